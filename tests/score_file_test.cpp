// SNAKE.SCR: the reader over the file's bytes, the number conversion, the writer, and
// loading and saving in a temporary current directory.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/run_time_error.h"
#include "scores/score_bytes.h"
#include "scores/score_file.h"
#include "scores/score_number.h"
#include "scores/score_state.h"
#include "test_support.h"

namespace tumkins {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The run-time error number `body` raises, 0 when it raises none.
int ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

// A table whose every entry is recognisable, to see which entries a load touched.
ScoreTable MarkedTable() {
  ScoreTable table;
  for (int k = 1; k <= 30; ++k) table[k] = ScoreEntry{"OLD" + std::to_string(k), static_cast<std::int16_t>(k)};
  return table;
}

ScoreTable DefaultTable() {
  ScoreTable table;
  for (int k = 1; k <= 30; ++k) table[k] = ScoreEntry{"TUMKINS THE SNAKE", 0};
  return table;
}

std::string Lines(int count) {
  std::string data;
  for (int k = 1; k <= count; ++k) data += "P" + std::to_string(k) + ", " + std::to_string(k) + " \r\n";
  return data;
}

// ---- Reading the bytes --------------------------------------------------------------

struct ReadCase {
  const char* label;
  std::string data;
  std::vector<ScoreEntry> entries;  // expected entries 1..n; the rest keep their marks
  int error = 0;
};

// The bytes handed over a few at a time, as a file may give them.
class DribbledBytes final : public ScoreBytes {
 public:
  DribbledBytes(std::string_view data, std::size_t piece) : data_(data), piece_(piece) {}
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
  for (std::size_t piece : {c.data.size() + 1, std::size_t{1}, std::size_t{3}}) {
    ScoreTable table = MarkedTable();
    DribbledBytes bytes(c.data, piece);
    int error = ErrorOf([&] { ReadScoreData(bytes, table); });
    EXPECT_EQ(error, c.error) << "pieces of " << piece;
    if (c.error != 0) continue;
    const ScoreTable marked = MarkedTable();
    for (int k = 1; k <= 30; ++k) {
      const ScoreEntry& want = k <= static_cast<int>(c.entries.size()) ? c.entries[k - 1] : marked[k];
      EXPECT_EQ(table[k].name, want.name) << "entry " << k << ", pieces of " << piece;
      EXPECT_EQ(table[k].score, want.score) << "entry " << k << ", pieces of " << piece;
    }
  }
}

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
        ReadCase{"items_kept_to_4096_characters",
                 std::string(5000, 'N') + ", 12 \r\n\"" + std::string(5000, 'Q') + "\",7",
                 {{std::string(4096, 'N'), 12}, {std::string(4096, 'Q'), 7}}},
        ReadCase{"exponents", "A,1E2\r\nB,2.5D1\r\nC,-1.5e+1\r\nD,1e-400",
                 {{"A", 100}, {"B", 25}, {"C", -15}, {"D", 0}}},
        ReadCase{"thirty_records_then_more", Lines(30) + "EXTRA, 9 \r\n\r\n  ",
                 {{"P1", 1}, {"P2", 2}, {"P3", 3}, {"P4", 4}, {"P5", 5}, {"P6", 6}, {"P7", 7},
                  {"P8", 8}, {"P9", 9}, {"P10", 10}, {"P11", 11}, {"P12", 12}, {"P13", 13},
                  {"P14", 14}, {"P15", 15}, {"P16", 16}, {"P17", 17}, {"P18", 18}, {"P19", 19},
                  {"P20", 20}, {"P21", 21}, {"P22", 22}, {"P23", 23}, {"P24", 24}, {"P25", 25},
                  {"P26", 26}, {"P27", 27}, {"P28", 28}, {"P29", 29}, {"P30", 30}}}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- The number conversion ----------------------------------------------------------

struct NumberCase {
  const char* item;
  int value;  // or the error when `overflow`
  bool overflow = false;
};

TEST(ConvertScoreTest, FormsRoundingAndRange) {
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
  for (const NumberCase& c : cases) {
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
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), 30u);
  EXPECT_EQ(got[1], "NEG,-5 \r");
  EXPECT_EQ(got[2], ",-32768 \r");
  EXPECT_EQ(got[3], "MAX, 32767 \r");
  EXPECT_EQ(got[4], "\"SMITH, J\", 3 \r");
  EXPECT_EQ(got[5], "\t\"Q, 1 \r");
}

TEST(WriteScoreDataTest, StorableNamesReadBackUnchanged) {
  const std::vector<std::string> names = {
      "", "TUMKINS THE SNAKE", "A,B", ",", " LEAD", "TRAIL ", " ", "   ", "\tTAB", "TAB\t",
      "MID\tTAB", "\"QUOTE", "\"", "\"A B\"", "MID\"DLE", "CR\rIN", "LF\nIN", "\n\rX",
      "X\r\n", "\xC7\x80\xFF\x01\x1B[2J", std::string(255, 'W'), std::string(300, ','),
      "\x01\x02\x03\x04\x1B\x7F", "A  B",
  };
  ScoreTable table = DefaultTable();
  for (std::size_t i = 0; i < names.size(); ++i) {
    ASSERT_TRUE(CanStoreName(names[i])) << i;
    table[static_cast<int>(i) + 1] = {names[i], static_cast<std::int16_t>(i * 1000 - 12000)};
  }
  ScoreTable back = MarkedTable();
  ReadScoreData(WriteScoreData(table), back);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(back[k], table[k]) << "entry " << k;
}

TEST(WriteScoreDataTest, NamesTheFormatCannotCarry) {
  const std::vector<std::string> refused = {"A\x1A" "B", "\x1A", "A\0B"s, "\"A,B", " \"X", "X\" "};
  ScoreTable table = DefaultTable();
  for (std::size_t i = 0; i < refused.size(); ++i) {
    EXPECT_FALSE(CanStoreName(refused[i])) << i;
    table[static_cast<int>(i) + 1].name = refused[i];
  }
  // Even so, what is written stays a readable file of 30 records.
  ScoreTable back = MarkedTable();
  EXPECT_EQ(ErrorOf([&] { ReadScoreData(WriteScoreData(table), back); }), 0);
  EXPECT_EQ(back[1].name, "AB");
  EXPECT_EQ(back[4].name, "'A,B");
  EXPECT_EQ(back[30], table[30]);
}

// ---- Loading and saving in the current directory ------------------------------------

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

class ScoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { scores = ScoresState{}; }
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    return names;
  }
  static mode_t ModeOf(const char* path) {
    struct stat info {};
    ::stat(path, &info);
    return info.st_mode & 07777;
  }

  testing::TemporaryCurrentDirectory directory_;
  const fs::path& dir_ = directory_.path();
};

// Runs `body` as an ordinary user and gives the run-time error number it raised (0 for
// none). Permission bits do not stop root, so as root it runs in a child process that
// has given up root; -1 when that is not possible here.
int ErrorAsOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) return ErrorOf(body);
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(250);
    int error = 251;
    try {
      error = ErrorOf(body);
    } catch (...) {
    }
    ::_exit(error);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 250) {
    return -1;
  }
  return WEXITSTATUS(status);
}

TEST_F(ScoreFileTest, MissingFileGivesDefaultsAndCreatesNothing) {
  ScoreTable table = MarkedTable();
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 1);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(table[k], (ScoreEntry{"TUMKINS THE SNAKE", 0}));
  EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(ScoreFileTest, DirectoryOrFifoOfThatNameCountsAsMissing) {
  for (bool fifo : {false, true}) {
    fifo ? ::mkfifo("SNAKE.SCR", 0666) : ::mkdir("SNAKE.SCR", 0777);
    ScoreTable table = MarkedTable();
    LoadScores(table);
    EXPECT_EQ(scores.ScoreFileMissing, 1) << fifo;
    EXPECT_EQ(table[30].name, "TUMKINS THE SNAKE");
    fs::remove("SNAKE.SCR");
  }
}

TEST_F(ScoreFileTest, SaveThenLoadIsByteExact) {
  ScoreTable table = DefaultTable();
  table[1] = {"ANN", 12};
  table[15] = {"SMITH, J", -7};
  SaveScores(table);
  EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(table));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});

  ScoreTable back;
  scores.ScoreFileMissing = 1;
  LoadScores(back);
  EXPECT_EQ(scores.ScoreFileMissing, 0);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(back[k], table[k]) << k;

  SaveScores(DefaultTable());
  EXPECT_EQ(fs::file_size("SNAKE.SCR"), 690u);
}

TEST_F(ScoreFileTest, EmptyFileChangesNoEntry) {
  WriteFile("SNAKE.SCR", "");
  ScoreTable table = MarkedTable();
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 0);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(table[k], MarkedTable()[k]);
}

TEST_F(ScoreFileTest, DamagedFileRaisesFromLoad) {
  WriteFile("SNAKE.SCR", "A, 1 \r\nB,40000 \r\n");
  ScoreTable table;
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), kOverflow);
  WriteFile("SNAKE.SCR", "A, 1 \r\nB");
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), kInputPastEndOfFile);
}

TEST_F(ScoreFileTest, SaveKeepsPermissionBitsAndNewFileFollowsUmask) {
  mode_t old_mask = ::umask(027);
  SaveScores(DefaultTable());
  EXPECT_EQ(ModeOf("SNAKE.SCR"), 0640u);
  ::chmod("SNAKE.SCR", 0604);
  SaveScores(DefaultTable());
  ::umask(old_mask);
  EXPECT_EQ(ModeOf("SNAKE.SCR"), 0604u);
}

TEST_F(ScoreFileTest, SaveThroughSymbolicLinkKeepsTheLink) {
  fs::create_directory("real");
  WriteFile("real/scores", "OLD, 1 \r\n");
  fs::create_symlink("real/scores", "SNAKE.SCR");
  SaveScores(DefaultTable());
  EXPECT_TRUE(fs::is_symlink("SNAKE.SCR"));
  EXPECT_EQ(ReadFile("real/scores"), WriteScoreData(DefaultTable()));
}

// A file that nobody may write stays as it is, for root as for anyone: root writes it
// only after making it writable on purpose.
TEST_F(ScoreFileTest, ReadOnlyFileFailsAndStaysUntouched) {
  const std::string old = "OLD, 1 \r\n";
  for (bool ordinary_user : {true, false}) {
    WriteFile("SNAKE.SCR", old);
    ::chmod("SNAKE.SCR", 0444);
    ::chmod(dir_.c_str(), 0777);  // the directory stays writable: only the file refuses
    int error = ordinary_user ? ErrorAsOrdinaryUser([] { SaveScores(DefaultTable()); })
                              : ErrorOf([] { SaveScores(DefaultTable()); });
    if (error < 0) continue;  // root cannot be given up here
    EXPECT_EQ(error, kPathFileAccessError) << ordinary_user;
    EXPECT_EQ(ReadFile("SNAKE.SCR"), old);
    EXPECT_EQ(ModeOf("SNAKE.SCR"), 0444u);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
    fs::remove("SNAKE.SCR");
  }
}

// Only a regular file is written or renamed over. A FIFO and a socket stand in for a
// device: as the name itself, or behind a symbolic link, as a dangling link too.
TEST_F(ScoreFileTest, AnythingButARegularFileFailsTheSaveAndStays) {
  fs::create_directory("other");
  ASSERT_EQ(::mkfifo("other/fifo", 0666), 0);
  int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "other/socket");
  ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* label;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"fifo", [] { ::mkfifo("SNAKE.SCR", 0666); }},
      {"link_to_fifo", [] { fs::create_symlink("other/fifo", "SNAKE.SCR"); }},
      {"link_to_socket", [] { fs::create_symlink("other/socket", "SNAKE.SCR"); }},
      {"link_to_directory", [] { fs::create_directory_symlink("other", "SNAKE.SCR"); }},
      {"dangling_link", [] { fs::create_symlink("other/nothing", "SNAKE.SCR"); }},
  };
  for (const Case& c : cases) {
    c.make();
    const auto status_before = fs::symlink_status("SNAKE.SCR").type();
    ScoreTable table = MarkedTable();
    EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), 0) << c.label;
    EXPECT_EQ(scores.ScoreFileMissing, 1) << c.label;
    EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError) << c.label;
    EXPECT_EQ(fs::symlink_status("SNAKE.SCR").type(), status_before) << c.label;
    EXPECT_EQ(fs::status("other/fifo").type(), fs::file_type::fifo) << c.label;
    EXPECT_EQ(fs::status("other/socket").type(), fs::file_type::socket) << c.label;
    EXPECT_FALSE(fs::exists("other/nothing")) << c.label;
    auto names = DirectoryNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SNAKE.SCR", "other"})) << c.label;
    fs::remove("SNAKE.SCR");
  }
  ::close(socket_fd);
}

// A save that was cut short between making its temporary file and renaming it leaves
// that file behind; the next save removes it, but never one of a game still running.
TEST_F(ScoreFileTest, SaveRemovesTemporaryFilesOfSavesCutShort) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string left = ".SNAKE.SCR." + std::to_string(gone) + ".1.tmp";
  const std::string running = ".SNAKE.SCR." + std::to_string(::getppid()) + ".1.tmp";
  for (bool file_exists : {false, true}) {
    WriteFile(left, "HALF");
    WriteFile(running, "BUSY");
    SaveScores(DefaultTable());
    EXPECT_FALSE(fs::exists(left)) << file_exists;
    EXPECT_TRUE(fs::exists(running)) << file_exists;
    EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(DefaultTable()));
  }
}

// A file of half a gigabyte, held almost wholly as a hole: a name, NUL bytes (which names
// drop) and its score. Loading it stays within a few megabytes.
TEST_F(ScoreFileTest, HugeFileLoadsInLittleMemory) {
  constexpr off_t kSize = off_t{1} << 29;
  {
    std::string tail = ", 7 \r\n";
    int fd = ::open("SNAKE.SCR", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_EQ(::pwrite(fd, "ANN", 3, 0), 3);
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), kSize - off_t(tail.size())), ssize_t(tail.size()));
    ::close(fd);
  }
  pid_t child = ::fork();
  if (child == 0) {
    ScoreTable table = MarkedTable();
    int error = ErrorOf([&] { LoadScores(table); });
    ::_exit(error == 0 && table[1] == ScoreEntry{"ANN", 7} && table[2] == MarkedTable()[2] ? 0 : 1);
  }
  int status = 0;
  struct rusage usage {};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "peak kilobytes";
}

// Where a new file renamed into place would not be the same file (a shared directory
// the player cannot write, another hard link, another owner), the file is rewritten in
// place: same inode, owner and links, nothing left beside it.
TEST_F(ScoreFileTest, SaveRewritesInPlaceWhereARenameWouldChangeTheFile) {
  struct Case {
    const char* label;
    std::function<void()> arrange;
    bool as_ordinary_user;
  };
  const Case cases[] = {
      {"directory_not_writable", [&] { ::chmod(dir_.c_str(), 0555); }, true},
      {"other_hard_link", [] { fs::create_hard_link("SNAKE.SCR", "LINKED"); }, false},
      {"other_owner", [] { [[maybe_unused]] int r = ::chown("SNAKE.SCR", 65534, 65534); }, false},
  };
  for (const Case& c : cases) {
    WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
    ::chmod("SNAKE.SCR", 0666);
    c.arrange();
    struct stat before {};
    ::stat("SNAKE.SCR", &before);
    int error = c.as_ordinary_user ? ErrorAsOrdinaryUser([] { SaveScores(DefaultTable()); })
                                   : ErrorOf([] { SaveScores(DefaultTable()); });
    ::chmod(dir_.c_str(), 0700);
    if (error < 0) GTEST_SKIP() << "cannot give up root here to test a permission denial";
    EXPECT_EQ(error, 0) << c.label;
    struct stat after {};
    ::stat("SNAKE.SCR", &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.label;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.label;
    EXPECT_EQ(after.st_nlink, before.st_nlink) << c.label;
    EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(DefaultTable())) << c.label;
    fs::remove("LINKED");
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"}) << c.label;
    fs::remove("SNAKE.SCR");
  }
}

TEST_F(ScoreFileTest, UnreadableFileCountsAsMissing) {
  WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
  ::chmod("SNAKE.SCR", 0);
  ::chmod(dir_.c_str(), 0777);
  int error = ErrorAsOrdinaryUser([] {
    ScoreTable table;
    LoadScores(table);
    if (scores.ScoreFileMissing != 1 || table[1].name != "TUMKINS THE SNAKE") {
      RaiseRunTimeError(1, "unexpected");
    }
  });
  if (error < 0) GTEST_SKIP() << "cannot give up root here to test a permission denial";
  EXPECT_EQ(error, 0);
}

TEST_F(ScoreFileTest, RemovedCurrentDirectory) {
  ::rmdir(dir_.c_str());
  ScoreTable table;
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 1);
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
}

// Another program that locks SNAKE.SCR as a game does while it saves, then runs
// `meanwhile` and ends, which releases the lock. Made once the lock is held.
class OtherProgramHoldingTheFile {
 public:
  explicit OtherProgramHoldingTheFile(const std::function<void()>& meanwhile) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      int fd = ::open("SNAKE.SCR", O_RDWR);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      char byte = ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      [[maybe_unused]] ssize_t w = ::write(ready[1], &byte, 1);
      meanwhile();
      ::_exit(0);
    }
    char byte = 0;
    locked_ = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~OtherProgramHoldingTheFile() { End(); }
  bool locked() const { return locked_; }
  void End() {
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  bool locked_ = false;
};

TEST_F(ScoreFileTest, FileLockedByAnotherProgram) {
  const std::string old = "OLD, 1 \r\n";
  WriteFile("SNAKE.SCR", old);
  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  OtherProgramHoldingTheFile other([&] {
    char byte = 0;
    [[maybe_unused]] ssize_t r = ::read(release[0], &byte, 1);
  });
  ASSERT_TRUE(other.locked());
  ScoreTable table;
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), kPermissionDenied);
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPermissionDenied);
  EXPECT_EQ(ReadFile("SNAKE.SCR"), old);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
  [[maybe_unused]] ssize_t w = ::write(release[1], "x", 1);
  other.End();
  for (int fd : release) ::close(fd);
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), 0);
}

// Two games that loaded the same file save one after the other: the second ranks its
// entry into the file as the first left it, so both entries are kept.
TEST_F(ScoreFileTest, ASaveRanksIntoTheFileAsItIsNow) {
  ScoreTable loaded = DefaultTable();
  loaded[11] = {"OLD", 4};
  SaveScores(loaded);
  SaveNewEntry(loaded, 0, {"ALPHA", 5});
  const ScoreTable saved = SaveNewEntry(loaded, 0, {"BRAVO", 5});
  ScoreTable back;
  LoadScores(back);
  EXPECT_EQ(back[1], (ScoreEntry{"ALPHA", 5}));
  EXPECT_EQ(back[2], (ScoreEntry{"BRAVO", 5}));  // an equal score ranks below
  EXPECT_EQ(back[3], (ScoreEntry{"TUMKINS THE SNAKE", 0}));
  EXPECT_EQ(back[11], (ScoreEntry{"OLD", 4}));
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(saved[k], back[k]) << k;

  // Ten better games saved meanwhile: the entry drops out, and theirs stay.
  ScoreTable better = back;
  for (int k = 21; k <= 30; ++k) better[k] = {"BETTER", 9};
  SaveScores(better);
  SaveNewEntry(loaded, 2, {"CHARLIE", 9});
  EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(better));
}

// The lock of a game that is saving is waited for, and when that game has renamed a new
// file into place meanwhile, the save goes into the new file.
TEST_F(ScoreFileTest, ASaveWaitsForTheGameThatHoldsTheFile) {
  ScoreTable loaded = DefaultTable();
  SaveScores(loaded);
  OtherProgramHoldingTheFile other([] {
    ::usleep(300000);
    ScoreTable theirs = DefaultTable();
    theirs[1] = {"ALPHA", 3};
    WriteFile("theirs", WriteScoreData(theirs));
    ::rename("theirs", "SNAKE.SCR");
  });
  ASSERT_TRUE(other.locked());
  EXPECT_EQ(ErrorOf([&] { SaveNewEntry(loaded, 0, {"BRAVO", 2}); }), 0);
  other.End();
  ScoreTable back;
  LoadScores(back);
  EXPECT_EQ(back[1], (ScoreEntry{"ALPHA", 3}));
  EXPECT_EQ(back[2], (ScoreEntry{"BRAVO", 2}));
}

TEST_F(ScoreFileTest, FailureWhileWritingLeavesTheOldFile) {
  const std::string old = "OLD, 1 \r\n";
  WriteFile("SNAKE.SCR", old);
  // A file size limit below the table's 690 bytes makes the write fail half-way
  // (EFBIG, with SIGXFSZ ignored), the way a full disk would.
  struct FileSizeLimit {
    struct rlimit saved {};
    void (*handler)(int) = SIG_DFL;
    bool set = false;
    explicit FileSizeLimit(rlim_t bytes) {
      if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return;
      struct rlimit small = saved;
      small.rlim_cur = bytes;
      handler = ::signal(SIGXFSZ, SIG_IGN);
      set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      ::signal(SIGXFSZ, handler);
    }
  };
  // The second time with another hard link, so that the file is rewritten in place.
  for (bool in_place : {false, true}) {
    if (in_place) fs::create_hard_link("SNAKE.SCR", "LINKED");
    int error = 0;
    {
      FileSizeLimit limit(100);
      ASSERT_TRUE(limit.set);
      error = ErrorOf([] { SaveScores(DefaultTable()); });
    }
    EXPECT_EQ(error, kDiskFull) << in_place;
    EXPECT_EQ(ReadFile("SNAKE.SCR"), old) << in_place;
    fs::remove("LINKED");
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"}) << in_place;
  }
}

// Many games saving at once, into a file that is not there yet and then into one that
// is, every one of them having loaded the file before any saved: every entry is kept.
TEST_F(ScoreFileTest, GamesSavingAtOnceKeepEveryEntry) {
  constexpr int kGames = 8;
  for (int round = 0; round < 3; ++round) {
    ScoreTable loaded;
    LoadScores(loaded);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> games;
    for (int game = 1; game <= kGames; ++game) {
      pid_t child = ::fork();
      if (child == 0) {
        ::close(start[1]);
        char byte = 0;
        [[maybe_unused]] ssize_t r = ::read(start[0], &byte, 1);
        const std::string name = "R" + std::to_string(round) + "G" + std::to_string(game);
        ::_exit(ErrorOf([&] { SaveNewEntry(loaded, round, {name, static_cast<std::int16_t>(game)}); }));
      }
      games.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);  // all of them go
    for (pid_t child : games) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
    }
    ScoreTable back;
    LoadScores(back);
    for (int game = 1; game <= kGames; ++game) {
      const ScoreEntry want{"R" + std::to_string(round) + "G" + std::to_string(game),
                            static_cast<std::int16_t>(game)};
      EXPECT_EQ(back[10 * round + kGames + 1 - game], want) << round;
    }
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
  }
}

TEST_F(ScoreFileTest, DirectoryInThePlaceOfTheFileFailsSave) {
  fs::create_directory("SNAKE.SCR");
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
  EXPECT_TRUE(fs::is_directory("SNAKE.SCR"));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
}

}  // namespace
}  // namespace tumkins
