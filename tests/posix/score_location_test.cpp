// SNAKE.SCR kept elsewhere than in the current directory: in the player's data directory,
// made at the first save, or in a shared directory, which must be there.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "../score_file_test_support.h"
#include "../test_support.h"
#include "console/run_time_error.h"
#include "scores/posix/located_score_storage.h"
#include "scores/score_storage.h"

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

// A directory on the way to the player's file that is a symbolic link is followed only
// when the link belongs to the player or to root, as SNAKE.SCR's own links are: another
// user's, whether it stands for the game's own directory or for one above it, is neither
// read through nor written through, and nothing is made where it leads.
TEST(ScoreLocationTest, ADirectoryLinkOfAnotherUserIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "making links of other users takes root";
  constexpr uid_t kOther = 65533;
  testing::TemporaryCurrentDirectory directory;
  const fs::path elsewhere = directory.path() / "elsewhere";
  const struct {
    const char* label;
    const char* link;  // under the data directory "data", which leads to `elsewhere`
    uid_t owner;
    bool followed;
  } cases[] = {
      {"the game's directory, another user's link", "data/tumkins", kOther, false},
      {"a directory above it, another user's link", "data/share", kOther, false},
      {"the game's directory, root's link", "data/tumkins", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fs::create_directories(elsewhere / "tumkins");
    WriteFile(elsewhere / "tumkins/SNAKE.SCR", "OLD, 1 \r\n");
    fs::create_directory(directory.path() / "data");
    const fs::path link = directory.path() / c.link;
    const bool game_directory = link.filename() == "tumkins";
    fs::create_symlink(game_directory ? elsewhere / "tumkins" : elsewhere, link);
    ASSERT_EQ(::lchown(link.c_str(), c.owner, 0), 0);
    const fs::path data = game_directory ? directory.path() / "data" : link;
    const ScoreLocation location{(data / "tumkins/SNAKE.SCR").string(), true};

    EXPECT_EQ(Reads(location), c.followed);
    const int error = ErrorOf([&] {
      RewriteScoreFileAt(location, [](ScoreBytes*) { return std::string("NEW, 2 \r\n"); });
    });
    EXPECT_EQ(error, c.followed ? 0 : kPathFileAccessError);
    const char* kept = c.followed ? "NEW, 2 \r\n" : "OLD, 1 \r\n";
    EXPECT_EQ(ReadFile(elsewhere / "tumkins/SNAKE.SCR"), kept);
    EXPECT_TRUE(fs::is_symlink(link));
    fs::remove_all(directory.path() / "data");
    fs::remove_all(elsewhere);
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
