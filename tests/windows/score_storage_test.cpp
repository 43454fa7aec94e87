// Loading and saving SNAKE.SCR on a Windows file system: a file other programs hold open
// or locked, read-only files, hard links, and the error for each Windows failure.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../score_file_test_support.h"
#include "../test_support.h"
#include "console/run_time_error.h"
#include "scores/ranking.h"
#include "scores/score_file.h"
#include "scores/score_state.h"
#include "scores/windows/file_error.h"

namespace tumkins {
namespace {

namespace fs = std::filesystem;
using testing::DefaultTable;
using testing::ErrorOf;
using testing::MarkedTable;
using testing::ReadFile;
using testing::WriteFile;

TEST(ScoreFileErrorTest, WindowsErrorsGiveTheGamesMessages) {
  struct Case {
    DWORD error;
    int number;
  };
  // clang-format off
  for (const Case& c : {Case{ERROR_ACCESS_DENIED, kPathFileAccessError},
                        Case{ERROR_WRITE_PROTECT, kPathFileAccessError},
                        Case{ERROR_PATH_NOT_FOUND, kPathFileAccessError},
                        Case{ERROR_SHARING_VIOLATION, kPermissionDenied},
                        Case{ERROR_LOCK_VIOLATION, kPermissionDenied},
                        Case{ERROR_DISK_FULL, kDiskFull},
                        Case{ERROR_HANDLE_DISK_FULL, kDiskFull},
                        Case{ERROR_NOT_READY, kDiskNotReady},
                        Case{ERROR_CRC, kDeviceIOError},
                        Case{ERROR_GEN_FAILURE, kDeviceIOError},
                        Case{ERROR_INVALID_FUNCTION, kUnmappedFileError}}) {
    EXPECT_EQ(ScoreFileErrorFor(c.error), c.number) << c.error;
  }
}

// Another program's handle on a file, closed at the end.
struct OtherProgram {
  HANDLE file;
  // clang-format on
  OtherProgram(const wchar_t* path, DWORD share)
      : file(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~OtherProgram() {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
};

class WindowsScoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { scores = ScoresState{}; }
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  testing::TemporaryCurrentDirectory directory_;
};

TEST_F(WindowsScoreFileTest, SaveReplacesTheFileAndLeavesNothingElse) {
  WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
  ScoreTable table = DefaultTable();
  table[1] = {"ANN", 12};
  SaveScores(table);
  EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(table));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
  ScoreTable back = MarkedTable();
  LoadScores(back);
  EXPECT_EQ(scores.ScoreFileMissing, 0);
  EXPECT_EQ(back[1], (ScoreEntry{"ANN", 12}));
}

TEST_F(WindowsScoreFileTest, MissingFileOrDirectoryOfThatNameGivesDefaults) {
  for (bool directory : {false, true}) {
    if (directory) fs::create_directory("SNAKE.SCR");
    ScoreTable table = MarkedTable();
    LoadScores(table);
    EXPECT_EQ(scores.ScoreFileMissing, 1);
    EXPECT_EQ(table[30], (ScoreEntry{"TUMKINS THE SNAKE", 0}));
  }
  // A directory in the file's place is not replaced.
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
  EXPECT_TRUE(fs::is_directory("SNAKE.SCR"));
}

TEST_F(WindowsScoreFileTest, ReadOnlyFileFailsAndStaysUntouched) {
  WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
  SetFileAttributesW(L"SNAKE.SCR", FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
  SetFileAttributesW(L"SNAKE.SCR", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFile("SNAKE.SCR"), "OLD, 1 \r\n");
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
}

TEST_F(WindowsScoreFileTest, FileOpenedWithoutSharingGivesPermissionDenied) {
  WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
  OtherProgram other(L"SNAKE.SCR", 0);
  ASSERT_NE(other.file, INVALID_HANDLE_VALUE);
  // Reading counts as a file that cannot be opened, as the open is what fails.
  ScoreTable table = MarkedTable();
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 1);
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPermissionDenied);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
}

TEST_F(WindowsScoreFileTest, FileLockedByAnotherProgramGivesPermissionDenied) {
  WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
  OtherProgram other(L"SNAKE.SCR", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  ASSERT_NE(other.file, INVALID_HANDLE_VALUE);
  OVERLAPPED at{};
  ASSERT_TRUE(LockFileEx(other.file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                         MAXDWORD, MAXDWORD, &at));
  ScoreTable table = MarkedTable();
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), kPermissionDenied);
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPermissionDenied);
  UnlockFileEx(other.file, 0, MAXDWORD, MAXDWORD, &at);
  EXPECT_EQ(ReadFile("SNAKE.SCR"), "OLD, 1 \r\n");
}

TEST_F(WindowsScoreFileTest, FileWithAnotherLinkIsRewrittenInPlace) {
  WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
  ASSERT_TRUE(CreateHardLinkW(L"SCORES.LNK", L"SNAKE.SCR", nullptr));
  SaveScores(DefaultTable());
  // Both names still lead to one file, which holds the new table: a new file moved into
  // SNAKE.SCR's place would have left the other name with the old one.
  EXPECT_EQ(ReadFile("SCORES.LNK"), WriteScoreData(DefaultTable()));
  EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(DefaultTable()));
}

// A save cut short leaves its temporary file behind; the next save removes it, whatever
// process id it is named for (one that runs now may have been given it), but not one that
// a game has open while it writes it.
TEST_F(WindowsScoreFileTest, SaveRemovesTemporaryFilesOfSavesCutShort) {
  wchar_t program[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION running{};
  ASSERT_TRUE(CreateProcessW(program, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                             nullptr, &start, &running));
  const std::string reused = ".SNAKE.SCR." + std::to_string(running.dwProcessId) + ".1.tmp";
  const std::wstring writing = L".SNAKE.SCR.1.2.tmp";
  WriteFile(reused, "HALF");
  WriteFile(fs::path(writing), "BUSY");
  {
    OtherProgram writer(writing.c_str(), FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(writer.file, INVALID_HANDLE_VALUE);
    SaveScores(DefaultTable());
  }
  TerminateProcess(running.hProcess, 0);
  CloseHandle(running.hThread);
  CloseHandle(running.hProcess);
  EXPECT_FALSE(fs::exists(reused));
  EXPECT_TRUE(fs::exists(fs::path(writing)));
  EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(DefaultTable()));
}

// A file damaged or removed while the player typed the name: the loaded table is saved
// with the entry placed.
TEST_F(WindowsScoreFileTest, AFileDamagedOrGoneAtTheSaveGetsTheLoadedTable) {
  for (bool damaged : {true, false}) {
    ScoreTable loaded = DefaultTable();
    loaded[1] = {"FIRST", 7};
    loaded[21] = {"KEPT", 9};
    SaveScores(loaded);
    if (damaged) {
      WriteFile("SNAKE.SCR", "A,");
    } else {
      fs::remove("SNAKE.SCR");
    }
    EXPECT_EQ(ErrorOf([&] { SaveNewEntry(loaded, 0, {"ANN", 5}); }), 0) << damaged;
    ScoreTable expected = loaded;
    PlaceEntry(expected, 0, {"ANN", 5});
    EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(expected)) << damaged;
  }
}

}  // namespace
}  // namespace tumkins
