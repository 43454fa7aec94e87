// Whole runs of the program: the ways to its end and the cursor over a cycle of games.
//
// Play itself is left to run on its own (no steering keys: the snake runs into a wall),
// and the answers after it are scripted long after any such game is over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "flow/program.h"
#include "flow_test_support.h"
#include "garden/game_state.h"
#include "test_support.h"

namespace tumkins {
namespace {

using testing::ExpectPicture;
using testing::IsBlank;
using testing::Row;
using testing::WaitRecorder;

const KeyText kEscape = "\x1b";
constexpr double kAfterFirstGame = 10000;
constexpr double kAfterSecondGame = 20000;

// Each run starts in a directory of its own holding a SNAKE.SCR whose every place is out
// of reach of a game played without keys, so no run stops at a name entry.
class WholeRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string scores;
    for (int entry = 0; entry < 30; ++entry) scores += "ACE, 999 \r\n";
    testing::WriteScoreFile(scores);
  }
  // Keys one second apart from `at`, so that each is read at a wait of its own.
  void TypeFrom(double at, const std::vector<KeyText>& keys) {
    for (const KeyText& key : keys) platform.TypeAt(at++, key);
  }
  void ExpectEndedOnBlankScreen() {
    EXPECT_TRUE(IsBlank(platform.presented())) << testing::ScreenDump();
    EXPECT_EQ(platform.presented().cursor_row, 1);
    EXPECT_EQ(platform.presented().cursor_column, 1);
    EXPECT_TRUE(platform.presented().cursor_visible);
    EXPECT_FALSE(platform.presented().insert_shape);
  }
  // The hall of fame clears the screen before drawing its rows 5 to 20, so the prompt is
  // gone; only this way to the end moves the cursor to row 23 after it.
  void ExpectEndedOnHallOfFame() {
    EXPECT_EQ(Row(platform.presented(), 6).substr(14, 48),
              "E G G   E A T E R ' S   H A L L   O F   F A M E ");
    EXPECT_EQ(Row(platform.presented(), 23), std::string(80, ' '));
    EXPECT_EQ(platform.presented().cursor_row, 23);
    EXPECT_EQ(platform.presented().cursor_column, 1);
    EXPECT_TRUE(platform.presented().cursor_visible);
    EXPECT_FALSE(platform.presented().insert_shape);
  }
  void ExpectPlayAgainPrompt(const Screen& screen) {
    EXPECT_EQ(Row(screen, 23).substr(30, 19), "Play Again? (Y/N): ");
    EXPECT_EQ(screen.cursor_row, 23);
    EXPECT_EQ(screen.cursor_column, 50);
    EXPECT_TRUE(screen.cursor_visible);
  }
  WaitRecorder platform;

 private:
  testing::TemporaryCurrentDirectory directory_;
};

struct EscapeCase {
  const char* name;
  std::vector<KeyText> keys;  // the last one is the Escape
};
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

class EscapeAtAWait : public WholeRun, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeAtAWait, EndsAtOnceOnABlankScreenWithStatusZero) {
  // The seed the run must take, the clock's reading at start, and no number drawn from it:
  // the number drawn after the run is the first of that seed.
  VirtualPlatform twin;
  AttachPlatform(twin);
  SeedRandom(ClockSeconds());
  const float first = RandomUnit();

  TypeFrom(1, GetParam().keys);
  EXPECT_EQ(RunToEnd(platform), 0);
  EXPECT_EQ(platform.waits.size(), GetParam().keys.size());
  EXPECT_EQ(platform.keys_left(), 0u);
  ExpectEndedOnBlankScreen();
  EXPECT_EQ(platform.last_screen_holds(), 0) << "Escape ends at once";
  EXPECT_EQ(RandomUnit(), first);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Waits, EscapeAtAWait,
    ::testing::Values(EscapeCase{"TitleQuestion", {kEscape}},
                      EscapeCase{"StrikeAnyKey", {"Y", kEscape}},
                      EscapeCase{"LevelAfterInstructions", {"Y", "x", kEscape}},
                      EscapeCase{"LevelWithoutInstructions", {"n", kEscape}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

struct AgainCase {
  const char* name;
  KeyText key;
};
void PrintTo(const AgainCase& c, std::ostream* out) { *out << c.name; }

class PlayAgainNo : public WholeRun, public ::testing::WithParamInterface<AgainCase> {};

TEST_P(PlayAgainNo, ShowsTheHallOfFameAndEndsBelowIt) {
  TypeFrom(1, {"N", "1"});
  platform.TypeAt(kAfterFirstGame, GetParam().key);
  EXPECT_EQ(RunToEnd(platform), 0);
  ASSERT_EQ(platform.waits.size(), 3u);
  ExpectPlayAgainPrompt(platform.waits[2]);
  ExpectEndedOnHallOfFame();
  EXPECT_EQ(platform.last_screen_holds(), 1) << "the hall of fame is held";
  EXPECT_EQ(game.Level, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, PlayAgainNo,
                         ::testing::Values(AgainCase{"N", "N"}, AgainCase{"n", "n"},
                                           AgainCase{"Escape", kEscape}),
                         [](const auto& info) { return std::string(info.param.name); });

class PlayAgainYes : public WholeRun, public ::testing::WithParamInterface<AgainCase> {};

TEST_P(PlayAgainYes, StartsAnotherGameAtTheLevelScreen) {
  TypeFrom(1, {"N", "0"});
  TypeFrom(kAfterFirstGame, {GetParam().key, kEscape});
  EXPECT_EQ(RunToEnd(platform), 0);
  ASSERT_EQ(platform.waits.size(), 4u);
  // The title is not shown again; the level screen keeps the cursor the prompt showed.
  ExpectPicture(platform.waits[3], testing::kLevelPicture, 15, 49, true);
  ExpectEndedOnBlankScreen();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayAgainYes,
    ::testing::Values(AgainCase{"Y", "Y"}, AgainCase{"y", "y"}, AgainCase{"Enter", "\r"},
                      AgainCase{"Space", " "}, AgainCase{"Digit", "7"},
                      AgainCase{"Up", KeyText{'\0', 72}}, AgainCase{"F1", KeyText{'\0', 59}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(WholeRun, CursorIsHiddenUntilThePlayAgainPromptAndShownFromThenOn) {
  TypeFrom(1, {"Y", "x", "0"});
  TypeFrom(kAfterFirstGame, {"y", "2"});
  platform.TypeAt(kAfterSecondGame, "n");
  EXPECT_EQ(RunToEnd(platform), 0);
  ASSERT_EQ(platform.waits.size(), 6u);
  ExpectPicture(platform.waits[0], testing::kTitlePicture, 18, 60, false);
  ExpectPicture(platform.waits[1], testing::kInstructionsPicture, 21, 52, false);
  ExpectPicture(platform.waits[2], testing::kLevelPicture, 15, 49, false);
  ExpectPlayAgainPrompt(platform.waits[3]);
  ExpectPicture(platform.waits[4], testing::kLevelPicture, 15, 49, true);
  ExpectPlayAgainPrompt(platform.waits[5]);
  ExpectEndedOnHallOfFame();
  EXPECT_EQ(game.Level, 2);
}

}  // namespace
}  // namespace tumkins
