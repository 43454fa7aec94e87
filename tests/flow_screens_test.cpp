// The title, instructions and level screens, and what each key does at their waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "flow/level.h"
#include "flow/title.h"
#include "flow_test_support.h"
#include "garden/game_state.h"
#include "test_support.h"

namespace tumkins {
namespace {

using testing::ExpectPicture;
using testing::IsBlank;
using testing::RunUntilEnd;
using testing::WaitRecorder;

const KeyText kEscape = "\x1b";
const KeyText kEnter = "\r";
// Keys without a character are two bytes, a zero and then a code. The braced list keeps both,
// where a plain C string would end at the zero.
const KeyText kUp = {'\0', 72};
const KeyText kF1 = {'\0', 59};

// The name becomes part of the GoogleTest test name, so it must be unique within its suite and
// made of letters and digits; that is why "~" is listed as Tilde.
struct KeyCase {
  const char* name;
  KeyText key;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Runs one screen function at a time against a platform that records the screen at each wait. A
// test scripts its keys, calls the function inside RunUntilEnd, and learns from "returned" or
// "end" whether the screen went on or ended the program. After that, the number of waits tells how
// far it got, and waits[i] holds what was on show at that point.
class FlowScreens : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartFresh(platform); }
  // One key per second, so that each is read at a wait of its own.
  void Type(const std::vector<KeyText>& keys) {
    // The first key comes at second 1, the next at 2, and so on. A second call would start again
    // at 1, so a test passes its keys in one list.
    double at = 1;
    for (const KeyText& key : keys) platform.TypeAt(at++, key);
  }
  void ExpectEndedOnBlankScreen() {
    EXPECT_TRUE(IsBlank(testing::Shown())) << testing::ScreenDump();
    EXPECT_EQ(CursorRow(), 1);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_TRUE(platform.presented().cursor_visible);  // handed back shown
  }
  WaitRecorder platform;
};

TEST_F(FlowScreens, TitleScreenWaitsAfterItsQuestionWithTheCursorHidden) {
  Type({"N"});
  EXPECT_EQ(RunUntilEnd([] { ShowTitle(); }), "returned");
  // An ASSERT, because the next line indexes waits and must not run when none was recorded.
  ASSERT_EQ(platform.waits.size(), 1u);
  ExpectPicture(platform.waits[0], testing::kTitlePicture, 18, 60, false);
}

TEST_F(FlowScreens, InstructionsScreenWaitsAfterItsPromptWithTheCursorHidden) {
  // The first key answers the title question and brings up the instructions; the second lets them
  // finish. The picture wanted is therefore waits[1].
  Type({"Y", "x"});
  EXPECT_EQ(RunUntilEnd([] { ShowTitle(); }), "returned");
  ASSERT_EQ(platform.waits.size(), 2u);
  ExpectPicture(platform.waits[1], testing::kInstructionsPicture, 21, 52, false);
}

TEST_F(FlowScreens, LevelScreenWaitsAfterItsPromptWithTheCursorHidden) {
  Type({"1"});
  EXPECT_EQ(RunUntilEnd([] { ChooseLevel(); }), "returned");
  ASSERT_EQ(platform.waits.size(), 1u);
  ExpectPicture(platform.waits[0], testing::kLevelPicture, 15, 49, false);
}

TEST_F(FlowScreens, EscapeAtTheTitleQuestionEndsOnABlankScreen) {
  Type({kEscape});
  EXPECT_EQ(RunUntilEnd([] { ShowTitle(); }), "end");
  // A single wait shows that Escape took effect at the question, without passing through the
  // instructions.
  EXPECT_EQ(platform.waits.size(), 1u);
  ExpectEndedOnBlankScreen();
}

class TitleAnswer : public FlowScreens, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TitleAnswer, NAndLowerNSkipTheInstructions) {
  Type({GetParam().key});
  EXPECT_EQ(RunUntilEnd([] { ShowTitle(); }), "returned");
  ASSERT_EQ(platform.waits.size(), 1u);
  // Not echoed: the title stays as it was, the cursor after the question.
  EXPECT_EQ(testing::Shown().cells, platform.waits[0].cells);
  EXPECT_EQ(CursorColumn(), 60);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, TitleAnswer,
                         ::testing::Values(KeyCase{"N", "N"}, KeyCase{"n", "n"}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class TitleYes : public FlowScreens, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(TitleYes, EveryOtherKeyShowsTheInstructions) {
  // The instructions wait for a key of their own, so "x" is there to let ShowTitle return.
  Type({GetParam().key, "x"});
  EXPECT_EQ(RunUntilEnd([] { ShowTitle(); }), "returned");
  ASSERT_EQ(platform.waits.size(), 2u);
  // Index 27 is column 28, and the 24 characters run to column 51, which leaves the cursor at
  // column 52 as the picture test expects.
  EXPECT_EQ(testing::Row(platform.waits[1], 21).substr(27, 24), "<Strike any key to play>");
}

// ControlC counts as an ordinary answer here and does not end the run.
INSTANTIATE_TEST_SUITE_P(Keys, TitleYes,
                         ::testing::Values(KeyCase{"Y", "Y"}, KeyCase{"y", "y"},
                                           KeyCase{"Enter", kEnter}, KeyCase{"Space", " "},
                                           KeyCase{"Digit", "2"}, KeyCase{"Up", kUp},
                                           KeyCase{"F1", kF1}, KeyCase{"ControlC", "\x03"},
                                           // Upper-casing stops at z: these are not N.
                                           KeyCase{"Tilde", "~"}, KeyCase{"NWithTilde", "\xA4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowScreens, EscapeAtTheInstructionsPromptEndsOnABlankScreen) {
  Type({"Y", kEscape});
  EXPECT_EQ(RunUntilEnd([] { ShowTitle(); }), "end");
  // Two waits show that Escape was read at the prompt and not at the title question.
  EXPECT_EQ(platform.waits.size(), 2u);
  ExpectEndedOnBlankScreen();
}

class StrikeAnyKey : public FlowScreens, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StrikeAnyKey, EveryKeyButEscapeGoesOnToPlay) {
  // "y" brings up the instructions, so the key under test is read at the second wait. N has no
  // special meaning there.
  Type({"y", GetParam().key});
  EXPECT_EQ(RunUntilEnd([] { ShowTitle(); }), "returned");
  ASSERT_EQ(platform.waits.size(), 2u);
  // The same cells as at the wait: the key is not echoed, and the instructions are still on show
  // when ShowTitle returns.
  EXPECT_EQ(testing::Shown().cells, platform.waits[1].cells);
  EXPECT_EQ(CursorColumn(), 52);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, StrikeAnyKey,
                         ::testing::Values(KeyCase{"N", "N"}, KeyCase{"n", "n"},
                                           KeyCase{"Y", "Y"}, KeyCase{"Enter", kEnter},
                                           KeyCase{"Digit", "0"}, KeyCase{"Up", kUp},
                                           KeyCase{"F1", kF1}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class LevelDigit : public FlowScreens, public ::testing::WithParamInterface<int> {};

TEST_P(LevelDigit, SetsLevelAtOnce) {
  // Turns 0, 1, 2 into 1, 2, 0, so the check on Level cannot pass on a value left from before.
  game.Level = static_cast<std::int16_t>((GetParam() + 1) % 3);  // some other level before
  Type({std::string(1, static_cast<char>('0' + GetParam()))});
  EXPECT_EQ(RunUntilEnd([] { ChooseLevel(); }), "returned");
  EXPECT_EQ(game.Level, GetParam());
  EXPECT_EQ(platform.waits.size(), 1u);
  // Not echoed: the prompt's row is as it was drawn.
  EXPECT_EQ(testing::Row(testing::Shown(), 15), testing::Row(platform.waits[0], 15));
}

// With no name generator GoogleTest numbers the cases by position, which here equals the level.
INSTANTIATE_TEST_SUITE_P(Levels, LevelDigit, ::testing::Values(0, 1, 2));

class LevelIgnored : public FlowScreens, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LevelIgnored, KeyIsIgnoredWithoutEchoOrSound) {
  // An ignored key leads to a second wait, and the valid "2" then ends the prompt. One wait would
  // mean the first key had been accepted.
  Type({GetParam().key, "2"});
  EXPECT_EQ(RunUntilEnd([] { ChooseLevel(); }), "returned");
  ASSERT_EQ(platform.waits.size(), 2u);
  // The second wait is compared with the first, so any mark left by the ignored key would show up.
  EXPECT_EQ(platform.waits[1].cells, platform.waits[0].cells);
  EXPECT_EQ(platform.waits[1].cursor_column, 49);
  EXPECT_TRUE(platform.tones().empty());
  EXPECT_EQ(game.Level, 2);
}

// Digit3 is the first digit above the valid levels 0 to 2.
INSTANTIATE_TEST_SUITE_P(Keys, LevelIgnored,
                         ::testing::Values(KeyCase{"Digit3", "3"}, KeyCase{"Digit9", "9"},
                                           KeyCase{"N", "N"}, KeyCase{"y", "y"},
                                           KeyCase{"Enter", kEnter}, KeyCase{"Space", " "},
                                           KeyCase{"Up", kUp}, KeyCase{"F1", kF1},
                                           KeyCase{"ControlC", "\x03"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlowScreens, EscapeAtTheLevelPromptEndsOnABlankScreen) {
  // Set beforehand to show that neither the ignored "7" nor the Escape changes the level.
  game.Level = 1;
  Type({"7", kEscape});
  EXPECT_EQ(RunUntilEnd([] { ChooseLevel(); }), "end");
  EXPECT_EQ(platform.waits.size(), 2u);
  EXPECT_EQ(game.Level, 1);
  ExpectEndedOnBlankScreen();
}

}  // namespace
}  // namespace tumkins
