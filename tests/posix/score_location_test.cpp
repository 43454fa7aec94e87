// SNAKE.SCR kept elsewhere than in the current directory: in the player's data directory,
// made at the first save, or in a shared directory, which must be there.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "console/run_time_error.h"
#include "scores/posix/located_score_storage.h"
#include "scores/score_storage.h"
#include "../score_file_test_support.h"
#include "../test_support.h"

namespace tumkins {
namespace {

namespace fs = std::filesystem;
using testing::ErrorOf;
using testing::ReadFile;
using testing::WriteFile;

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

bool Reads(const ScoreLocation& location) {
  return ReadScoreFileAt(location, [](ScoreBytes&) {});
}

TEST(ScoreLocationTest, TheFirstSaveMakesThePlayersDirectory) {
  testing::TemporaryCurrentDirectory directory;
  const fs::path home = directory.path() / "home";
  const ScoreLocation location{(home / ".local/share/tumkins/SNAKE.SCR").string(), true};
  EXPECT_FALSE(Reads(location));
  EXPECT_FALSE(fs::exists(home)) << "a load makes nothing";

  bool handed_bytes = true;
  const mode_t old_mask = ::umask(022);
  RewriteScoreFileAt(location, [&](ScoreBytes* current) {
    handed_bytes = current != nullptr;
    return std::string("NEW, 1 \r\n");
  });
  ::umask(old_mask);
  EXPECT_FALSE(handed_bytes);
  EXPECT_EQ(ReadFile(location.path), "NEW, 1 \r\n");
  for (const char* made : {"", ".local", ".local/share", ".local/share/tumkins"}) {
    EXPECT_EQ(ModeOf(home / made), 0700u) << "made for the player alone: " << made;
  }
  EXPECT_FALSE(fs::exists(directory.path() / "SNAKE.SCR"));

  // Once it is there, a save rewrites it.
  RewriteScoreFileAt(location, [](ScoreBytes* current) {
    EXPECT_NE(current, nullptr);
    return std::string("NEXT, 2 \r\n");
  });
  EXPECT_EQ(ReadFile(location.path), "NEXT, 2 \r\n");
  EXPECT_TRUE(Reads(location));
}

// A shared directory is the administrator's to make; a player without a home directory,
// or with a file where a directory must be, has nowhere to save.
TEST(ScoreLocationTest, APlaceThatCannotBeHadFailsTheSaveAndMakesNothing) {
  testing::TemporaryCurrentDirectory directory;
  WriteFile(directory.path() / "file", "");
  struct Case {
    const char* label;
    ScoreLocation location;
  };
  const std::string shared = (directory.path() / "games/tumkins/SNAKE.SCR").string();
  const std::string blocked = (directory.path() / "file/tumkins/SNAKE.SCR").string();
  const Case cases[] = {
      {"a shared directory that is not there", {shared, false}},
      {"no home directory", {"", true}},
      {"a file in the directory's way", {blocked, true}},
  };
  const auto save = [](const ScoreLocation& location) {
    RewriteScoreFileAt(location, [](ScoreBytes*) { return std::string("NEW, 1 \r\n"); });
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Reads(c.location)) << c.label;
    EXPECT_EQ(ErrorOf([&] { save(c.location); }), kPathFileAccessError) << c.label;
    const auto names = fs::directory_iterator(directory.path());
    EXPECT_EQ(std::distance(names, fs::directory_iterator()), 1) << c.label;
  }
}

// The player's place for the program's own loads and saves, for one test.
class KeptInUserPlace {
 public:
  explicit KeptInUserPlace(const fs::path& data_home) {
    if (const char* old = std::getenv("XDG_DATA_HOME")) old_ = old;
    ::setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    KeepScoresIn({ScorePlaceKind::kUser, ""});
  }
  ~KeptInUserPlace() {
    KeepScoresIn({});
    if (old_) {
      ::setenv("XDG_DATA_HOME", old_->c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }

 private:
  std::optional<std::string> old_;
};

// The program's own loads and saves go where its place and the environment say, both
// to the same file.
TEST(ScoreLocationTest, LoadsAndSavesGoToThePlayersFile) {
  testing::TemporaryCurrentDirectory directory;
  const fs::path data = directory.path() / "data";
  std::string loaded;
  bool read = false;
  {
    KeptInUserPlace place(data);
    RewriteScoreFile([](ScoreBytes*) { return std::string("NEW, 1 \r\n"); });
    read = ReadScoreFile([&](ScoreBytes& bytes) {
      char buffer[64];
      loaded.append(buffer, bytes.Read(buffer, sizeof buffer));
    });
  }
  EXPECT_EQ(ReadFile(data / "tumkins/SNAKE.SCR"), "NEW, 1 \r\n");
  EXPECT_TRUE(read);
  EXPECT_EQ(loaded, "NEW, 1 \r\n");
  EXPECT_FALSE(fs::exists(directory.path() / "SNAKE.SCR"));
}

}  // namespace
}  // namespace tumkins
