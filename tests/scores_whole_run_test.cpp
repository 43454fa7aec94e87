// Whole runs that enter a top ten: the name entry between the game and the play-again
// question, the hall of fame at the end, and Control-C at the name entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/program.h"
#include "flow_test_support.h"
#include "garden/game_state.h"
#include "scores/score_file.h"
#include "scores_test_support.h"

namespace tumkins {
namespace {

using testing::Row;
using testing::ScoreFileBytes;
using testing::WriteScoreFile;

// Level 0's scores are all -1, so any game at that level enters first.
class EnteringRun : public testing::InScoreDirectory {
 protected:
  void SetUp() override {
    InScoreDirectory::SetUp();
    for (int k = 1; k <= 30; ++k) {
      file_ += (k <= 10 ? "OLD" + std::to_string(k) + ",-1" : "KEEP" + std::to_string(k) + ", 50") +
               " \r\n";
    }
    WriteScoreFile(file_);
  }
  void TypeFrom(double at, std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) platform.TypeAt(at++, KeyText(key));
  }
  // Keys for the name entry come long after a game played without steering is over.
  static constexpr double kAfterTheGame = 10000;
  std::string file_;
  testing::WaitRecorder platform;
};

TEST_F(EnteringRun, TheNameIsTakenSavedAndShownInTheHallOfFame) {
  TypeFrom(1, {"N", "0"});
  TypeFrom(kAfterTheGame, {"a", "n", "n", "\r", "n"});
  EXPECT_EQ(RunToEnd(platform), 0);
  EXPECT_EQ(platform.keys_left(), 0u);

  // The play-again question stands below the level's table with the name as typed.
  const Screen& question = platform.waits.back();
  EXPECT_EQ(Row(question, 6).substr(29, 19), "LEVEL 0  HIGH SCORE");
  EXPECT_EQ(Row(question, 8).substr(29, 4), "ann ");
  EXPECT_EQ(Row(question, 23).substr(30, 19), "Play Again? (Y/N): ");

  ScoreTable saved;
  LoadScores(saved);
  EXPECT_EQ(saved[1], (ScoreEntry{"ANN", game.EggsEaten}));
  for (int r = 2; r <= 10; ++r)
    EXPECT_EQ(saved[r], (ScoreEntry{"OLD" + std::to_string(r - 1), -1}));
  EXPECT_EQ(saved[11], (ScoreEntry{"KEEP11", 50}));

  const Screen& end = platform.presented();
  // clang-format off
  EXPECT_EQ(Row(end, 10).substr(4, 5), "\xB3" "ANN ");
  // clang-format on
  EXPECT_EQ(Row(end, 11).substr(1, 9), " -1\xB3OLD1 ");
  EXPECT_EQ(end.cursor_row, 23);
  EXPECT_EQ(end.cursor_column, 1);
}

// A platform without a keyboard of its own learns before every wait what its keys are for.
TEST_F(EnteringRun, EveryWaitSaysWhatItsKeysAreFor) {
  TypeFrom(1, {"Y", "x", "0"});
  platform.TypeSpecialAt(5, 59);  // F1 in play
  platform.TypeAt(7, "x");
  TypeFrom(kAfterTheGame, {"a", "\r", "n"});
  EXPECT_EQ(RunToEnd(platform), 0);
  EXPECT_EQ(platform.keys_left(), 0u);
  using Use = KeyboardUse;
  // clang-format off
  const std::vector<KeyboardUse> expected = {
      {Use::kInstructionsQuestion}, {Use::kStrikeAnyKey}, {Use::kLevel}, {Use::kSteering},
      {Use::kPause}, {Use::kSteering}, {Use::kNothing}, {Use::kName, game.EggsEaten, 1},
      {Use::kPlayAgain, game.EggsEaten}};
  // clang-format on
  EXPECT_EQ(platform.keyboard_uses(), expected);
}

TEST_F(EnteringRun, ControlCAtTheNameEndsWithBreakAndTheReportAndSavesNothing) {
  TypeFrom(1, {"N", "0"});
  TypeFrom(kAfterTheGame, {"b", "o", "\x03"});
  platform.TypeAt(kAfterTheGame + 100, "x");  // after the report's pause
  EXPECT_EQ(RunToEnd(platform), 0);
  EXPECT_EQ(platform.keys_left(), 0u);
  const Screen& end = platform.presented();
  EXPECT_EQ(Row(end, 8).substr(29, 10), "bo*Break* ");
  EXPECT_EQ(Row(end, 9).substr(0, 32), "Hit any key to return to systemD");  // over OLD1
  EXPECT_EQ(end.cursor_row, 10);
  EXPECT_EQ(end.cursor_column, 1);
  EXPECT_EQ(ScoreFileBytes(), file_);
  EXPECT_EQ(platform.keyboard_uses().back(), KeyboardUse{KeyboardUse::kReturnToSystem});
}

}  // namespace
}  // namespace tumkins
