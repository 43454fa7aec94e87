// SNAKE.SCR's bytes: the reader, the number conversion and the writer.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/run_time_error.h"
#include "score_file_test_support.h"
#include "scores/score_bytes.h"
#include "scores/score_file.h"
#include "scores/score_number.h"
#include "scores/score_state.h"

namespace tumkins {
namespace {

using namespace std::string_literals;
using testing::DefaultTable;
using testing::ErrorOf;
using testing::MarkedTable;

// Gives count records in the layout the writer uses, so Lines(2) is "P1, 1 \r\nP2, 2 \r\n". The
// thirty-record case puts one more record and an empty line after Lines(30). An empty line raises
// an error in a shorter file, so that case passes only if reading stops once entry 30 is filled.
std::string Lines(int count) {
  std::string data;
  for (int k = 1; k <= count; ++k)
    data += "P" + std::to_string(k) + ", " + std::to_string(k) + " \r\n";
  return data;
}

// ---- Reading the bytes --------------------------------------------------------------

struct ReadCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores, as GoogleTest demands.
  const char* label;
  // A std::string rather than a C string, because some cases hold NUL bytes. Those literals need
  // the s suffix, without which the data would end at the first NUL.
  std::string data;
  std::vector<ScoreEntry> entries;  // expected entries 1..n; the rest keep their marks
  // 0 means that reading must succeed. With any other value the entries are not compared, so those
  // cases leave them empty.
  int error = 0;
};

// The bytes handed over a few at a time, as a file may give them.
class DribbledBytes final : public ScoreBytes {
 public:
  // The piece must be at least 1, since a Read that returns 0 bytes looks the same as the end of
  // the data. The bytes are only viewed, so the string passed in has to outlive this object.
  DribbledBytes(std::string_view data, std::size_t piece) : data_(data), piece_(piece) {}
  // Hands over the smallest of the buffer's size, the piece and what is left, then drops those
  // bytes from the front of the view. With "A, 1" and pieces of 3 the calls give 3 bytes, 1 byte
  // and then 0.
  std::size_t Read(char* buffer, std::size_t size) override {
    std::size_t count = data_.copy(buffer, std::min(size, piece_));
    data_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view data_;
  std::size_t piece_;
};

class ScoreReaderTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScoreReaderTest, ReadsEntriesOrRaises) {
  const ReadCase& c = GetParam();
  // The first size gives the whole file in one read, and the + 1 keeps it above zero for the empty
  // file. Pieces of 1 part every CR from its LF, and pieces of 3 put the breaks at shifting
  // places, so a reader that loses its state between two reads fails here.
  for (std::size_t piece : {c.data.size() + 1, std::size_t{1}, std::size_t{3}}) {
    // A fresh table for each piece size, or entries left from the pass before could hide a record
    // that was not read.
    ScoreTable table = MarkedTable();
    DribbledBytes bytes(c.data, piece);
    int error = ErrorOf([&] { ReadScoreData(bytes, table); });
    EXPECT_EQ(error, c.error) << "pieces of " << piece;
    // After an error only its number is checked; what the table holds by then is left open.
    if (c.error != 0) continue;
    const ScoreTable marked = MarkedTable();
    for (int k = 1; k <= 30; ++k) {
      // The table counts from 1 and the expected entries from 0. With two expected entries, k = 2
      // is compared with entries[1], and from k = 3 on the entry must still have its mark, which
      // shows that the reader touched nothing past the last record.
      const ScoreEntry& want =
          k <= static_cast<int>(c.entries.size()) ? c.entries[k - 1] : marked[k];
      EXPECT_EQ(table[k].name, want.name) << "entry " << k << ", pieces of " << piece;
      EXPECT_EQ(table[k].score, want.score) << "entry " << k << ", pieces of " << piece;
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, ScoreReaderTest,
    ::testing::Values(
        ReadCase{"saved_lines", "ANN, 12 \r\nBOB,-3 \r\n", {{"ANN", 12}, {"BOB", -3}}},
        ReadCase{"spaces_around_name_and_score", "  BOB  ,  7  ", {{"BOB", 7}}},
        ReadCase{"quoted_name_with_commas_and_spaces", "\"  SMITH, J  \", 5 \r\n\"A,B\",6",
                 {{"  SMITH, J  ", 5}, {"A,B", 6}}},
        ReadCase{"quoted_name_with_line_end", "\"A\r\nB\"\r\n9", {{"A\r\nB", 9}}},
        ReadCase{"quoted_name_drops_nul", "\"A\0B\",1"s, {{"AB", 1}}},
        ReadCase{"fraction_abc_and_trailing_letters", "A,12.5\r\nB,13.5\r\nC,abc\r\nD,12abc\r\n",
                 {{"A", 12}, {"B", 14}, {"C", 0}, {"D", 12}}},
        ReadCase{"overflow", "A,40000\r\n", {}, kOverflow},
        ReadCase{"end_mark_after_a_line", "A, 1 \r\n\x1A" "B, 2 \r\n", {{"A", 1}}},
        ReadCase{"end_mark_inside_a_name", "AB\x1A" "CD, 5 \r\n", {}, kInputPastEndOfFile},
        ReadCase{"end_mark_inside_a_score", "A, 1\x1A" "2 \r\n", {{"A", 1}}},
        ReadCase{"no_final_line_end", "A, 1 \r\nB, 2", {{"A", 1}, {"B", 2}}},
        ReadCase{"empty_file", "", {}},
        ReadCase{"only_an_end_mark", "\x1A", {}},
        ReadCase{"ends_after_a_comma", "A,", {}, kInputPastEndOfFile},
        ReadCase{"name_without_score", "A, 1 \r\nB", {}, kInputPastEndOfFile},
        ReadCase{"quoted_name_to_the_end", "\"AB", {}, kInputPastEndOfFile},
        ReadCase{"followed_by_an_empty_line", "A, 1 \r\n\r\n", {}, kInputPastEndOfFile},
        ReadCase{"followed_by_spaces", "A, 1 \r\n   ", {}, kInputPastEndOfFile},
        ReadCase{"record_over_two_lines", "A\r\n5\r\n", {{"A", 5}}},
        ReadCase{"lf_and_nul_dropped_in_name", "A\nB\0C, 1 \r\n"s, {{"ABC", 1}}},
        ReadCase{"cr_after_dropped_lf_kept_in_name", "AB\n\rCD, 4 \r\n", {{"ABCD", 4}}},
        ReadCase{"leading_tabs_trimmed_trailing_tab_kept", "\t A\t, 1", {{"A\t", 1}}},
        // LF alone is dropped, not a line end: the score item runs on into the next line.
        ReadCase{"lf_only_lines_run_together", "A,1\nB,2\n", {}, kInputPastEndOfFile},
        ReadCase{"empty_score_items", "A,,B,\r\n", {{"A", 0}, {"B", 0}}},
        ReadCase{"hex_and_octal", "A,&H1F\r\nB,&H7FFF\r\nC,&O17\r\nD,&17\r\n",
                 {{"A", 31}, {"B", 32767}, {"C", 15}, {"D", 15}}},
        ReadCase{"hex_beyond_the_range", "A,&H1F\r\nB,&HFFFF\r\n", {}, kOverflow},
        ReadCase{"long_names_kept_whole",
                 std::string(5000, 'N') + ", 12 \r\n\"" + std::string(5000, 'Q') + "\",7",
                 {{std::string(5000, 'N'), 12}, {std::string(5000, 'Q'), 7}}},
        // Leading zeros and blanks inside a number change nothing, however many there are.
        ReadCase{"long_score_items_keep_their_value",
                 "ZEROS," + std::string(4100, '0') + "7\r\nTABS," + std::string(4100, '\t') +
                     "8\r\nHALF,2.5" + std::string(4100, '0') + "1\r\nHEX,&H" +
                     std::string(4100, '0') + "1F\r\nTINY,0." + std::string(4100, '0') +
                     "9\r\nTAIL,6" + std::string(4100, '\n') + "5\r\n",
                 {{"ZEROS", 7}, {"TABS", 8}, {"HALF", 3}, {"HEX", 31}, {"TINY", 0}, {"TAIL", 65}}},
        ReadCase{"long_score_item_past_the_range", "A,1" + std::string(5000, '0') + "\r\n", {},
                 kOverflow},
        ReadCase{"exponents", "A,1E2\r\nB,2.5D1\r\nC,-1.5e+1\r\nD,1e-400",
                 {{"A", 100}, {"B", 25}, {"C", -15}, {"D", 0}}},
        ReadCase{"thirty_records_then_more", Lines(30) + "EXTRA, 9 \r\n\r\n  ",
                 {{"P1", 1}, {"P2", 2}, {"P3", 3}, {"P4", 4}, {"P5", 5}, {"P6", 6}, {"P7", 7},
                  {"P8", 8}, {"P9", 9}, {"P10", 10}, {"P11", 11}, {"P12", 12}, {"P13", 13},
                  {"P14", 14}, {"P15", 15}, {"P16", 16}, {"P17", 17}, {"P18", 18}, {"P19", 19},
                  {"P20", 20}, {"P21", 21}, {"P22", 22}, {"P23", 23}, {"P24", 24}, {"P25", 25},
                  {"P26", 26}, {"P27", 27}, {"P28", 28}, {"P29", 29}, {"P30", 30}}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// ---- The number conversion ----------------------------------------------------------

struct NumberCase {
  const char* item;
  int value;  // or the error when `overflow`
  bool overflow = false;
};

TEST(ConvertScoreTest, FormsRoundingAndRange) {
  // clang-format off
  const NumberCase cases[] = {
      {"0", 0}, {"7", 7}, {"+7", 7}, {"-7", -7}, {"007", 7}, {"1\t2", 12},
      {"", 0}, {"-", 0}, {".", 0}, {"e5", 0}, {"abc", 0}, {"12abc", 12}, {"1.2.3", 1},
      {"0.5", 0}, {"1.5", 2}, {"2.5", 2}, {"-2.5", -2}, {"-3.5", -4}, {"2.5000001", 3},
      {"2.4999999", 2}, {".5", 0}, {".51", 1}, {"0.05", 0},
      {"32767", 32767}, {"-32768", -32768}, {"32767.4", 32767}, {"-32768.5", -32768},
      {"32767.5", 0, true}, {"32768", 0, true}, {"-32769", 0, true}, {"99999", 0, true},
      {"1e4", 10000}, {"1E+4", 10000}, {"12345e-3", 12}, {"5e", 5}, {"5e+", 5}, {"1e5", 0, true},
      {"1d2", 100}, {"0e99999999999999999999", 0}, {"1e99999999999999999999", 0, true},
      {"1e-99999999999999999999", 0},
      {"000000000000000000000000000000000000000012", 12},
      {"12.000000000000000000000000000000000000000001", 12},
      {"2.500000000000000000000000000000000000000001", 3},
      {"123456789012345678901234567890", 0, true},
      {"&H7FFF", 32767}, {"&h00007fff", 32767}, {"&HFG", 15}, {"&H", 0},
      {"&H8000", 0, true}, {"&HFFFF", 0, true}, {"&h0000ffff", 0, true}, {"&H10000", 0, true},
      {"&HFFFFFFFFFFFFFFFFFFFFFFFF", 0, true},
      {"&O77777", 32767}, {"&o7", 7}, {"&777", 511}, {"&8", 0}, {"&O100000", 0, true},
      {"&O177777", 0, true},
      {"&", 0}, {"&X1", 0}, {"-&H10", 0},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    // Both are reset for each item, so an error from one cannot be taken for the next one's.
    int error = 0;
    int value = 0;
    try {
      value = ConvertScore(c.item);
    } catch (const RunTimeError& e) {
      error = e.number;
    }
    if (c.overflow) {
      EXPECT_EQ(error, kOverflow) << c.item;
    } else {
      EXPECT_EQ(error, 0) << c.item;
      EXPECT_EQ(value, c.value) << c.item;
    }
  }
}

// ---- Writing ------------------------------------------------------------------------

TEST(WriteScoreDataTest, LinesAreByteExact) {
  // 690 is 30 lines of 23 bytes: 17 for the name, 1 for the comma, 3 for " 0 " and 2 for CR LF.
  const std::string defaults = WriteScoreData(DefaultTable());
  EXPECT_EQ(defaults.size(), 690u);
  EXPECT_EQ(defaults.substr(0, 23), "TUMKINS THE SNAKE, 0 \r\n");
  EXPECT_EQ(defaults.substr(690 - 23), "TUMKINS THE SNAKE, 0 \r\n");

  ScoreTable table = DefaultTable();
  table[1] = {"ANN", 12};
  table[2] = {"NEG", -5};
  table[3] = {"", -32768};
  table[4] = {"MAX", 32767};
  table[5] = {"SMITH, J", 3};
  table[6] = {"\"Q", 1};
  const std::string data = WriteScoreData(table);
  EXPECT_EQ(data.substr(0, 10), "ANN, 12 \r\n");
  std::istringstream lines(data);
  std::vector<std::string> got;
  // getline cuts at the LF and removes it, so the lines expected below still end in CR. This works
  // only while no name in this table contains an LF.
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  // Stops the test here if lines are missing, since the indexing below would run past the vector.
  // got counts from 0, so got[1] is table[2].
  ASSERT_EQ(got.size(), 30u);
  // The minus sign takes the place of the blank that stands before a positive score.
  EXPECT_EQ(got[1], "NEG,-5 \r");
  EXPECT_EQ(got[2], ",-32768 \r");
  EXPECT_EQ(got[3], "MAX, 32767 \r");
  EXPECT_EQ(got[4], "\"SMITH, J\", 3 \r");
  // The tab keeps the quote from being the first byte of the item, where it would open a quoted
  // name. The reader trims leading tabs, so the name comes back without it.
  EXPECT_EQ(got[5], "\t\"Q, 1 \r");
}

TEST(WriteScoreDataTest, StorableNamesReadBackUnchanged) {
  // clang-format off
  const std::vector<std::string> names = {
      "", "TUMKINS THE SNAKE", "A,B", ",", " LEAD", "TRAIL ", " ", "   ", "\tTAB", "TAB\t",
      "MID\tTAB", "\"QUOTE", "\"", "\"A B\"", "MID\"DLE", "CR\rIN", "LF\nIN", "\n\rX",
      "X\r\n", "\xC7\x80\xFF\x01\x1B[2J", std::string(255, 'W'), std::string(300, ','),
      "\x01\x02\x03\x04\x1B\x7F", "A  B",
  };
  // clang-format on
  ScoreTable table = DefaultTable();
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(CanStoreName(names[i])) << i;
    // Scores run from -12000 in steps of 1000, so no two names share one and a swapped or shifted
    // record shows up. The list must stay within the table's 30 entries.
    table[static_cast<int>(i) + 1] = {names[i], static_cast<std::int16_t>(i * 1000 - 12000)};
  }
  // Starts from the marked table, not the default one, so that an entry the reader skipped cannot
  // pass as read.
  ScoreTable back = MarkedTable();
  ReadScoreData(WriteScoreData(table), back);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(back[k], table[k]) << "entry " << k;
}

// An end mark would cut the file short and a NUL is dropped on reading. The others need quotes
// around them to keep a comma or an outer space, yet hold a quote themselves, which would close
// the name early.
TEST(WriteScoreDataTest, NamesTheFormatCannotCarry) {
  // clang-format off
  const std::vector<std::string> refused = {"A\x1A" "B", "\x1A", "A\0B"s, "\"A,B", " \"X", "X\" "};
  // clang-format on
  ScoreTable table = DefaultTable();
  for (std::size_t i = 0; i < refused.size(); ++i) {
    EXPECT_FALSE(CanStoreName(refused[i])) << i;
    table[static_cast<int>(i) + 1].name = refused[i];
  }
  // Even so, what is written stays a readable file of 30 records.
  ScoreTable back = MarkedTable();
  EXPECT_EQ(ErrorOf([&] { ReadScoreData(WriteScoreData(table), back); }), 0);
  EXPECT_EQ(back[1].name, "AB");
  // The double quote is written as a single one, which lets the name be quoted for its comma.
  EXPECT_EQ(back[4].name, "'A,B");
  // The last record still lines up, so none of the refused names added or swallowed a record on
  // the way.
  EXPECT_EQ(back[30], table[30]);
}

}  // namespace
}  // namespace tumkins
