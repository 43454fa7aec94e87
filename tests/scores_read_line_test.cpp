// ReadLine: the editing keys on the line buffer, and the echo on the screen.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/run_time_error.h"
#include "scores/read_line.h"
#include "scores_test_support.h"

namespace tumkins {
namespace {

using testing::Cells;
using testing::RunUntilEnd;
using testing::ScreenRow;
using Outcome = LineEditor::Outcome;

// Keys without a character arrive as two bytes, a zero and then the scan code. The braces build
// the string from two single characters, so the zero byte is kept.
KeyText Scan(int code) { return KeyText{'\0', static_cast<char>(code)}; }

// Keys written as text: "<Name>" is one named key, anything else types its characters.
std::vector<KeyText> Keys(std::initializer_list<std::string_view> items) {
  // clang-format off
  static const std::map<std::string_view, KeyText> kNamed = {
      {"<Left>", Scan(75)},    {"<Right>", Scan(77)},   {"<Home>", Scan(71)},
      {"<End>", Scan(79)},     {"<Up>", Scan(72)},      {"<Down>", Scan(80)},
      {"<PgUp>", Scan(73)},    {"<PgDn>", Scan(81)},    {"<Ins>", Scan(82)},
      {"<Del>", Scan(83)},     {"<CLeft>", Scan(115)},  {"<CRight>", Scan(116)},
      {"<CEnd>", Scan(117)},   {"<CHome>", Scan(119)},  {"<F1>", Scan(59)},
      {"<F10>", Scan(68)},     {"<F11>", Scan(133)},    {"<F12>", Scan(134)},
      {"<AltX>", Scan(45)},    {"<ShiftF1>", Scan(84)}, {"<BS>", "\b"},
      {"<Break>", kControlBreak},
      {"<Tab>", "\t"},         {"<Esc>", "\x1b"},       {"<Enter>", "\r"},
  };
  // clang-format on
  std::vector<KeyText> keys;
  for (std::string_view item : items) {
    // The whole item has to match a name. A misspelt name, or a name with more text behind it in
    // the same item, is typed character by character instead of failing.
    if (auto named = kNamed.find(item); named != kNamed.end()) {
      keys.push_back(named->second);
    } else {
      // Each character becomes a key string of length one.
      for (char c : item) keys.push_back(KeyText(1, c));
    }
  }
  return keys;
}

// One row of the table below: the keys given to a new editor, then the line, the cursor as an
// index from 0, and the insert mode expected after the last key.
struct EditCase {
  const char* label;
  std::vector<KeyText> keys;
  std::string line;
  std::size_t cursor;
  bool insert = false;
  Outcome last = Outcome::kGoOn;  // what the last key gave
};
// Keeps failure messages to the label instead of a byte dump of the struct.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.label; }

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

class LineEditorTest : public ::testing::TestWithParam<EditCase> {};

// Drives the editor by itself, without a screen or a platform. Cursor moves and Enter switch
// insert mode off, while Backspace, Del, Tab and keys that beep leave it on. Tab goes to the next
// multiple of eight, so after "abc" it adds five spaces. The line holds at most 255 characters: a
// Tab at 250 adds five spaces and then beeps.
TEST_P(LineEditorTest, KeysGiveLineCursorAndMode) {
  const EditCase& c = GetParam();
  LineEditor editor;
  Outcome last = Outcome::kGoOn;
  // Every key is applied even when an earlier one gave Enter or a beep; the outcome compared is
  // the last key's.
  for (const KeyText& key : c.keys) last = editor.Apply(key);
  EXPECT_EQ(editor.line(), c.line);
  EXPECT_EQ(editor.cursor(), c.cursor);
  EXPECT_EQ(editor.insert(), c.insert);
  EXPECT_EQ(last, c.last);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorTest,
    ::testing::Values(
        EditCase{"typing", Keys({"ann lee"}), "ann lee", 7},
        EditCase{"control_letters_and_high_codes_are_typed",
                 Keys({"\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a\x80\xff"}),
                 "\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a\x80\xff", 13},
        EditCase{"overwrite_replaces", Keys({"abc", "<Home>", "XY"}), "XYc", 2},
        EditCase{"overwrite_adds_at_the_end", Keys({"abc", "<Left>", "XYZ"}), "abXYZ", 5},
        EditCase{"insert_puts_in_before", Keys({"abc", "<Home>", "<Ins>", "XY"}), "XYabc", 2, true},
        EditCase{"control_r_switches_insert", Keys({"abc", "<Left>", "\x12", "X"}), "abXc", 3, true},
        EditCase{"ins_twice_is_off", Keys({"abc", "<Home>", "<Ins>", "<Ins>", "X"}), "Xbc", 1},
        EditCase{"enter_returns_and_ends_insert", Keys({"ab", "<Ins>", "<Enter>"}), "ab", 2, false,
                 Outcome::kEnter},
        EditCase{"escape_clears", Keys({"abc", "<Left>", "<Ins>", "<Esc>"}), "", 0},
        EditCase{"control_u_clears", Keys({"abc", "\x15"}), "", 0},
        EditCase{"left_at_the_start_does_nothing", Keys({"<Left>", "ab", "<Home>", "<Left>"}), "ab", 0},
        EditCase{"control_bracket_is_left", Keys({"abc", "\x1d\x1d"}), "abc", 1},
        EditCase{"right_moves", Keys({"abc", "<Home>", "<Right>"}), "abc", 1},
        EditCase{"right_at_the_end_adds_a_space", Keys({"ab", "<Right>", "\x1c"}), "ab  ", 4},
        EditCase{"home_and_control_k", Keys({"abc", "<Home>", "x", "<End>", "\x0b"}), "xbc", 0},
        EditCase{"end_and_control_n", Keys({"abc", "<Home>", "<End>", "d", "\x0b", "\x0e"}), "abcd", 4},
        EditCase{"word_left", Keys({"ann  lee", "<CLeft>"}), "ann  lee", 5},
        EditCase{"word_left_twice_and_control_b", Keys({"ann  lee", "<CLeft>", "\x02"}), "ann  lee", 0},
        EditCase{"word_left_from_inside_a_word", Keys({"ann lee", "<Left>", "<CLeft>"}), "ann lee", 4},
        EditCase{"word_left_over_punctuation", Keys({"o'neil, j.", "<CLeft>"}), "o'neil, j.", 8},
        EditCase{"word_left_without_a_word_stays", Keys({"  -", "<CLeft>"}), "  -", 3},
        EditCase{"word_right", Keys({"ann  lee", "<Home>", "<CRight>"}), "ann  lee", 5},
        EditCase{"word_right_from_spaces_and_control_f",
                 Keys({"a  b c", "<Home>", "<Right>", "\x06"}), "a  b c", 3},
        EditCase{"word_right_without_a_next_word_stays", Keys({"ann lee  ", "<Home>", "<CRight>", "<CRight>"}),
                 "ann lee  ", 4},
        EditCase{"control_end_deletes_to_the_end", Keys({"abcdef", "<Home>", "<Right>", "<Right>", "<CEnd>"}),
                 "ab", 2},
        EditCase{"control_e_deletes_to_the_end", Keys({"abcdef", "<Left>", "<Left>", "\x05"}), "abcd", 4},
        EditCase{"backspace_deletes_before", Keys({"abc", "<Left>", "<BS>"}), "ac", 1},
        EditCase{"backspace_at_the_start_deletes_under", Keys({"abc", "<Home>", "<BS>"}), "bc", 0},
        EditCase{"backspace_on_an_empty_line", Keys({"<BS>"}), "", 0},
        EditCase{"del_deletes_under", Keys({"abc", "<Home>", "<Del>"}), "bc", 0},
        EditCase{"del_at_the_end_does_nothing", Keys({"abc", "<Del>"}), "abc", 3},
        EditCase{"tab_to_eight", Keys({"<Tab>"}), Repeat(' ', 8), 8},
        EditCase{"tab_to_the_next_multiple", Keys({"abc", "<Tab>", "x", "<Tab>"}), "abc     x       ", 16},
        EditCase{"tab_on_a_multiple_goes_eight_on", Keys({"abcdefgh", "<Tab>"}), "abcdefgh        ", 16},
        EditCase{"tab_overwrites_like_typing", Keys({"abcdefghij", "<Home>", "<Right>", "<Tab>"}), "a       ij", 8},
        EditCase{"tab_inserts_in_insert_mode", Keys({"ab", "<Home>", "<Ins>", "<Tab>"}), "        ab", 8, true},
        EditCase{"insert_kept_by_backspace_del_tab_and_beeps",
                 Keys({"abcd", "<Left>", "<Ins>", "<BS>", "<Del>", "<Tab>", "<Up>"}), "ab      ", 8, true,
                 Outcome::kBeep},
        EditCase{"insert_kept_by_f_keys_and_control_t", Keys({"<Ins>", "<F1>", "<F12>", "\x14"}), "", 0, true},
        EditCase{"insert_off_after_left", Keys({"ab", "<Ins>", "<Left>"}), "ab", 1},
        EditCase{"insert_off_after_right", Keys({"ab", "<Ins>", "<Right>"}), "ab ", 3},
        EditCase{"insert_off_after_home", Keys({"ab", "<Ins>", "<Home>"}), "ab", 0},
        EditCase{"insert_off_after_end", Keys({"ab", "<Ins>", "<End>"}), "ab", 2},
        EditCase{"insert_off_after_word_moves", Keys({"ab", "<Ins>", "<CLeft>", "<Ins>", "<CRight>"}), "ab", 0},
        EditCase{"insert_off_after_control_end", Keys({"ab", "<Ins>", "<CEnd>"}), "ab", 2},
        EditCase{"insert_off_after_control_j", Keys({"ab", "<Ins>", "\n"}), "ab", 2},
        EditCase{"keys_that_do_nothing", Keys({"ab", "<F1>", "<F10>", "<F11>", "<F12>", "\x14", "\n"}), "ab", 2},
        EditCase{"up_beeps", Keys({"ab", "<Up>"}), "ab", 2, false, Outcome::kBeep},
        EditCase{"down_beeps", Keys({"ab", "<Down>"}), "ab", 2, false, Outcome::kBeep},
        EditCase{"page_keys_beep", Keys({"<PgUp>", "<PgDn>"}), "", 0, false, Outcome::kBeep},
        EditCase{"control_home_beeps", Keys({"ab", "<CHome>"}), "ab", 2, false, Outcome::kBeep},
        EditCase{"alt_keys_beep", Keys({"<AltX>"}), "", 0, false, Outcome::kBeep},
        EditCase{"shifted_f_keys_beep", Keys({"<ShiftF1>"}), "", 0, false, Outcome::kBeep},
        EditCase{"control_g_beeps", Keys({"\x07"}), "", 0, false, Outcome::kBeep},
        EditCase{"control_l_beeps", Keys({"\x0c"}), "", 0, false, Outcome::kBeep},
        EditCase{"delete_character_beeps", Keys({"\x7f"}), "", 0, false, Outcome::kBeep},
        EditCase{"control_c_breaks_at_the_end", Keys({"abc", "<Home>", "\x03"}), "abc", 3, false,
                 Outcome::kBreak},
        EditCase{"control_break_breaks_at_the_end", Keys({"abc", "<Home>", "<Break>"}), "abc", 3,
                 false, Outcome::kBreak},
        EditCase{"typing_up_to_the_limit", Keys({Repeat('x', 255)}), Repeat('x', 255), 255},
        EditCase{"a_256th_character_beeps", Keys({Repeat('x', 255), "y"}), Repeat('x', 255), 255, false,
                 Outcome::kBeep},
        EditCase{"overwriting_a_full_line", Keys({Repeat('x', 255), "<Home>", "y"}), "y" + Repeat('x', 254), 1},
        EditCase{"inserting_into_a_full_line_beeps", Keys({Repeat('x', 255), "<Home>", "<Ins>", "y"}),
                 Repeat('x', 255), 0, true, Outcome::kBeep},
        EditCase{"right_at_a_full_end_beeps", Keys({Repeat('x', 255), "<Right>"}), Repeat('x', 255), 255, false,
                 Outcome::kBeep},
        EditCase{"tab_stops_at_the_limit", Keys({Repeat('x', 250), "<Tab>"}), Repeat('x', 250) + "     ", 255,
                 false, Outcome::kBeep}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

// ---- The echo on the screen ---------------------------------------------------------

class ReadLineTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartFresh(platform); }
  // Types `keys` one virtual second apart, so that each is read at a wait of its own.
  void Type(const std::vector<KeyText>& keys) {
    // next_ carries on between calls, so keys from several calls keep their order.
    for (const KeyText& key : keys) platform.TypeAt(next_++, key);
  }
  // Runs ReadLine on the queued keys, which have to include Enter for it to return. Any other
  // ending fails the check with a dump of the screen.
  std::string Read() {
    std::string line;
    EXPECT_EQ(RunUntilEnd([&] { line = ReadLine(); }), "returned") << testing::ScreenDump();
    return line;
  }
  VirtualPlatform platform;
  double next_ = 1;
};

TEST_F(ReadLineTest, EchoesAtTheCursorAndReturnsOnEnter) {
  MoveCursor(8, 30);
  Type(Keys({"ann lee", "<Left>", "<Left>", "<Enter>"}));
  EXPECT_EQ(Read(), "ann lee");
  // One cell on each side of the text is compared too, to show that the echo stays inside its own
  // columns.
  EXPECT_EQ(Cells(8, 29, 9), " ann lee ");
  // Seven letters from column 30 put the cursor in column 37, and two Lefts bring it back to 35.
  // Enter does not move it to the end.
  testing::ExpectCursor(8, 35, true);  // where it stood when Enter was pressed
  EXPECT_FALSE(testing::Shown().insert_shape);
  // A beep would show up here as a tone; no key in this line is refused.
  EXPECT_TRUE(platform.tones().empty());
}

TEST_F(ReadLineTest, ShowsTheCursorWhileWaitingInTheShapeOfTheMode) {
  // A platform that keeps the picture shown at each key wait.
  struct Recorder : VirtualPlatform {
    // The picture is copied before the base class waits, so each copy shows the state in which a
    // key is awaited, before that key has any effect.
    void WaitForKeys(double deadline, std::vector<KeyText>& keys) override {
      // Waits with a deadline are not waits for a key alone, so they are left out and the count
      // matches the number of keys.
      if (deadline >= kNoDeadline) waits.push_back(presented());
      VirtualPlatform::WaitForKeys(deadline, keys);
    }
    std::vector<Screen> waits;
  } recorder;
  // Takes the place of the platform that SetUp started, so the keys must be queued on the recorder
  // and not through Type.
  testing::StartFresh(recorder);
  MoveCursor(10, 30);
  for (const KeyText& key : Keys({"a", "<Ins>", "b", "<Left>", "<Enter>"}))
    recorder.TypeAt(next_++, key);
  EXPECT_EQ(RunUntilEnd([] { ReadLine(); }), "returned");
  // Stops the test on another count, since the loop below indexes five entries.
  ASSERT_EQ(recorder.waits.size(), 5u);
  // Entry i belongs to the wait before key i, so it shows the effect of the keys before it. The
  // shape changes after Ins, stays through "b" and goes back after Left. The columns follow in the
  // same way: "a" moves 30 to 31, "b" moves 31 to 32, and Left returns to 31.
  const bool insert_shape[] = {false, false, true, true, false};
  const int column[] = {30, 31, 31, 32, 31};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_TRUE(recorder.waits[i].cursor_visible) << "wait " << i;
    EXPECT_EQ(recorder.waits[i].insert_shape, insert_shape[i]) << "wait " << i;
    EXPECT_EQ(recorder.waits[i].cursor_row, 10) << "wait " << i;
    EXPECT_EQ(recorder.waits[i].cursor_column, column[i]) << "wait " << i;
  }
}

TEST_F(ReadLineTest, EditingInTheMiddleRewritesTheTailAndBlanksWhatWasRemoved) {
  MoveCursor(8, 30);
  PrintText("ZZZZZZZZZZZZ");  // what stood there before stays beyond the line
  MoveCursor(8, 30);
  // This leaves "aXYbcdef" with the cursor behind the Y, eight characters in columns 30 to 37.
  Type(Keys({"abcdef", "<Home>", "<Right>", "<Ins>", "XY"}));
  // End and three Lefts put the cursor on the d. Del removes the d and Backspace the c before it,
  // which leaves "aXYbef" with the cursor on the e, in column 34.
  Type(Keys({"<End>", "<Left>", "<Left>", "<Left>", "<Del>", "<BS>", "<Enter>"}));
  EXPECT_EQ(Read(), "aXYbef");
  // The line has shrunk from eight characters to six, so exactly two cells are blanked, and the
  // Z's from column 38 on stay.
  EXPECT_EQ(Cells(8, 30, 12), "aXYbef  ZZZZ");
  testing::ExpectCursor(8, 34, true);
}

// "xy" covers only two of the six cells, so the blanks after it show that Escape cleared the
// others.
TEST_F(ReadLineTest, EscapeBlanksTheWholeEcho) {
  MoveCursor(8, 30);
  Type(Keys({"abcdef", "<Esc>", "xy", "<Enter>"}));
  EXPECT_EQ(Read(), "xy");
  EXPECT_EQ(Cells(8, 30, 7), "xy     ");
}

TEST_F(ReadLineTest, ContinuesOnTheNextRowAfterColumnEighty) {
  MoveCursor(3, 75);
  // Six letters fit on row 3 and four go to row 4. Deleting the first one pulls "g" back over the
  // row end, and the cell behind "hij" has to be blanked on row 4.
  Type(Keys({"abcdefghij", "<Home>", "<Del>", "<Enter>"}));
  EXPECT_EQ(Read(), "bcdefghij");
  EXPECT_EQ(Cells(3, 75, 6), "bcdefg");
  EXPECT_EQ(Cells(4, 1, 4), "hij ");
  testing::ExpectCursor(3, 75, true);
}

// "ab" fills columns 79 and 80, so index 2 of the line is column 1 of the next row.
TEST_F(ReadLineTest, CursorOnTheNextRowWhenEditingThere) {
  MoveCursor(3, 79);
  Type(Keys({"abcd", "<Home>", "<Right>", "<Right>", "<Enter>"}));
  EXPECT_EQ(Read(), "abcd");
  testing::ExpectCursor(4, 1, true);
}

TEST_F(ReadLineTest, AtTheEndOfAFullRowTheCursorStandsPastColumnEighty) {
  MoveCursor(3, 79);
  Type(Keys({"ab", "<Enter>"}));
  EXPECT_EQ(Read(), "ab");
  // Column 81 means that the row is full and the next character will go to the row below. The
  // cursor does not wrap until there is one.
  testing::ExpectCursor(3, 81, true);
  EXPECT_EQ(Cells(4, 1, 80), std::string(80, ' '));
}

// The seventh letter scrolls the screen, so the line now starts on row 23. The edits after that
// must count from the moved start; counted from row 24 they would write over the wrong cells.
TEST_F(ReadLineTest, ScrollsOnTheLastRowAndKeepsEditingTheMovedText) {
  MoveCursor(24, 75);
  Type(Keys({"abcdefghij", "<Home>", "<Del>", "<End>", "<BS>", "<BS>", "<Enter>"}));
  EXPECT_EQ(Read(), "bcdefgh");
  EXPECT_EQ(Cells(23, 75, 6), "bcdefg");
  EXPECT_EQ(Cells(24, 1, 4), "h   ");
  EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
  // Of "bcdefgh" six letters fit on row 23, so the end of the line is behind the "h" in column 1
  // of row 24.
  testing::ExpectCursor(24, 2, true);
}

// The 255 characters take 51 cells of row 17, 80 each of rows 18 and 19, and 44 of row 20.
TEST_F(ReadLineTest, AFullLineFillsFourRowsAndTheLimitBeeps) {
  MoveCursor(17, 30);
  Type(Keys({std::string(255, 'x'), "yz", "<Enter>"}));
  // The two keys past the limit are dropped, and Enter still works on the full line.
  EXPECT_EQ(Read(), std::string(255, 'x'));
  EXPECT_EQ(Cells(17, 30, 51), std::string(51, 'x'));
  EXPECT_EQ(ScreenRow(18), std::string(80, 'x'));
  EXPECT_EQ(ScreenRow(19), std::string(80, 'x'));
  EXPECT_EQ(ScreenRow(20), std::string(44, 'x') + std::string(36, ' '));
  ASSERT_EQ(platform.tones().size(), 2u);  // one beep for each refused key
  EXPECT_EQ(platform.tones()[0].frequency, 800);
  EXPECT_LT(platform.tones()[0].length, 0.2);
}

// Though the keyboard holds only 15 keys, the entry takes them as they come: a pasted
// name arrives whole.
TEST_F(ReadLineTest, ANamePastedAtOnceArrivesWhole) {
  std::string name;
  // The letters run through the alphabet, so a lost or swapped key would change the result, which
  // a row of equal letters would not show.
  for (int i = 0; i < 200; ++i) name += static_cast<char>('a' + i % 26);
  MoveCursor(8, 30);
  // TypeTextAt puts the whole text at one moment, unlike Type, which spaces the keys a second
  // apart.
  platform.TypeTextAt(next_, name + "\r");
  EXPECT_EQ(Read(), name);
  // No key was refused on the way.
  EXPECT_TRUE(platform.tones().empty());
}

TEST_F(ReadLineTest, ControlCWritesBreakAtTheEndOfTheLineAndDropsWaitingKeys) {
  MoveCursor(8, 30);
  // Home puts the cursor on the "a", so the mark behind "abc" shows that the break goes to the end
  // of the line before it writes.
  Type(Keys({"abc", "<Home>"}));
  platform.TypeTextAt(next_, "\x03xyz\r");  // the keys behind Control-C are dropped
  EXPECT_EQ(RunUntilEnd([] { ReadLine(); }), "break");
  EXPECT_EQ(Cells(8, 30, 11), "abc*Break* ");
  // Three letters and the seven characters of the mark, counted from column 30, end in front of
  // column 40.
  testing::ExpectCursor(8, 40, true);
  EXPECT_EQ(platform.keys_left(), 0u);
  // The dropped keys must be gone from the keyboard buffer as well as from the platform, or a
  // later wait would take them as its answer.
  EXPECT_EQ(PollKey(), "");
}

}  // namespace
}  // namespace tumkins
