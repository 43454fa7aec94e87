// The player's own scores' directory on Windows, as an installed copy keeps SNAKE.SCR in
// %APPDATA%\tumkins\: made, with the folders above it, at the first save and not before,
// under a name beyond ASCII too; a player without one plays with fresh tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../score_file_test_support.h"
#include "../test_support.h"
#include "console/run_time_error.h"
#include "scores/score_file.h"
#include "scores/score_place.h"
#include "scores/score_state.h"

namespace tumkins {
namespace {

namespace fs = std::filesystem;
using testing::DefaultTable;
using testing::ErrorOf;
using testing::MarkedTable;

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class PlayersScoreDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { scores = ScoresState{}; }
  void TearDown() override { KeepScoresIn({}); }
  testing::TemporaryCurrentDirectory directory_;
};

TEST_F(PlayersScoreDirectoryTest, IsMadeAtTheFirstSaveWithTheFoldersAboveIt) {
  const fs::path players = fs::current_path() / u8"Zoë" / "AppData" / "tumkins";
  KeepScoresIn({ScorePlaceKind::kUser, Utf8(players) + "\\"});
  ScoreTable table = MarkedTable();
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 1);
  EXPECT_FALSE(fs::exists(fs::current_path() / u8"Zoë")) << "a load makes nothing";

  table = DefaultTable();
  table[1] = {"ANN", 12};
  SaveScores(table);
  EXPECT_TRUE(fs::is_regular_file(players / "SNAKE.SCR"));
  EXPECT_EQ(std::distance(fs::directory_iterator(players), {}), 1) << "SNAKE.SCR alone";
  EXPECT_FALSE(fs::exists("SNAKE.SCR")) << "nothing in the current directory";
  ScoreTable back = MarkedTable();
  LoadScores(back);
  EXPECT_EQ(back[1], (ScoreEntry{"ANN", 12}));
  // The next save finds the directory there.
  table[2] = {"BOB", 11};
  SaveScores(table);
  LoadScores(back);
  EXPECT_EQ(back[2], (ScoreEntry{"BOB", 11}));
}

TEST_F(PlayersScoreDirectoryTest, APlayerWithoutOneHasFreshTablesAndCannotSave) {
  KeepScoresIn({ScorePlaceKind::kUser, ""});
  ScoreTable table = MarkedTable();
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 1);
  EXPECT_EQ(table[1], (ScoreEntry{"TUMKINS THE SNAKE", 0}));
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
  EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(PlayersScoreDirectoryTest, AFileInTheDirectorysPlaceFailsTheSave) {
  testing::WriteFile("tumkins", "not a folder");
  KeepScoresIn({ScorePlaceKind::kUser, Utf8(fs::current_path() / "tumkins") + "\\"});
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
  EXPECT_EQ(testing::ReadFile("tumkins"), "not a folder");
}

}  // namespace
}  // namespace tumkins
