// The step's time on the clock and the keys that steer, pause and quit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/console.h"
#include "garden/game_state.h"
#include "garden/steering.h"
#include "garden_test_support.h"
#include "test_support.h"

namespace tumkins {
namespace {

using testing::ClockAt;
using testing::kTick;

float DelayOf(int speed) { return static_cast<float>(1.1 - speed / 15.0); }

// Runs one ReadKeyTimed at `speed` on `platform` from virtual time 0 and returns when
// it ended; `code` receives its result.
double TimedStep(VirtualPlatform& platform, int speed, std::int16_t& code) {
  testing::StartFresh(platform);
  game.Speed = static_cast<std::int16_t>(speed);
  code = ReadKeyTimed();
  return platform.Now();
}

TEST(StepTime, EndsAtTheFirstTickThatReachesTheDelay) {
  for (int speed = 4; speed <= 15; ++speed) {
    const double day = 43200.0 + 0.013 * speed;  // a different place within a tick each time
    VirtualPlatform platform(day);
    std::int16_t code = -1;
    const double end = TimedStep(platform, speed, code);
    EXPECT_EQ(code, 0);
    const float start_reading = ClockAt(day, 0);
    EXPECT_GE(ClockAt(day, end) - start_reading, DelayOf(speed)) << speed;
    EXPECT_LT(ClockAt(day, end - kTick) - start_reading, DelayOf(speed)) << speed;
  }
}

TEST(StepTime, SleepsOnceToItsEndAndOnceMoreForAKey) {
  for (int speed : {4, 10, 15}) {
    VirtualPlatform quiet(43200.0 + 0.02 * speed);
    std::int16_t code;
    TimedStep(quiet, speed, code);
    EXPECT_EQ(quiet.waits(), 1) << "woken before the step's end at speed " << speed;

    VirtualPlatform steered(43200.0 + 0.02 * speed);
    steered.TypeSpecialAt(0.03, 72);
    TimedStep(steered, speed, code);
    EXPECT_EQ(code, 72);
    EXPECT_EQ(steered.waits(), 2) << speed;
  }
}

TEST(StepTime, AStepOverMidnightLastsItsDelay) {
  VirtualPlatform platform(86400.0 - 0.3);
  std::int16_t code;
  const double end = TimedStep(platform, 4, code);
  // Within a tick of the delay, as any step is: it started somewhere within a tick.
  EXPECT_GT(end, DelayOf(4) - kTick);
  EXPECT_LT(end, DelayOf(4) + kTick + 0.011);
  EXPECT_LT(ClockAt(86400.0 - 0.3, end), 1.0f);  // the clock has started again
}

TEST(StepTime, AnEarlyKeyDoesNotShortenTheStepAndLaterKeysWait) {
  VirtualPlatform quiet;
  std::int16_t code;
  const double full_step = TimedStep(quiet, 4, code);

  VirtualPlatform platform;
  platform.TypeAt(0.05, "a");
  platform.TypeAt(0.1, "b");
  platform.TypeSpecialAt(0.2, 72);
  testing::StartFresh(platform);
  game.Speed = 4;
  EXPECT_EQ(ReadKeyTimed(), 'a');
  EXPECT_EQ(platform.Now(), full_step);
  // The next steps take the waiting keys one each, at the start of their time.
  EXPECT_EQ(ReadKeyTimed(), 'b');
  EXPECT_EQ(ReadKeyTimed(), 72);
  EXPECT_EQ(PollKey(), "");
}

TEST(StepTime, EscapeEndsTheProgramAtOnce) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  testing::PutCell(12, 46, 1);
  game.Speed = 4;
  platform.TypeAt(0.3, "\x1b");
  EXPECT_EQ(testing::RunUntilEnd([] { ReadKeyTimed(); }), "end");
  EXPECT_EQ(platform.Now(), 0.3);
  EXPECT_EQ(testing::Shown().cells, Screen::BlankCells());
}

// A paste in play fills the keyboard; an Escape typed after it is still acted on, within
// as many steps as the keyboard holds keys.
TEST(StepTime, EscapeAfterAPasteEndsTheProgramWithinFifteenSteps) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  game.Speed = 10;
  platform.TypeTextAt(0.05, std::string(5000, 'x'));
  platform.TypeAt(0.06, "\x1b");
  int steps = 0;
  EXPECT_EQ(testing::RunUntilEnd([&] {
              for (; steps < 100; ++steps) ReadKeyTimed();
            }),
            "end");
  EXPECT_LE(steps, 15);  // typed in the first step (number 0), taken at most 15 steps on
  EXPECT_EQ(platform.keys_left(), 0u);
}

struct KeyCase {
  const char* name;
  KeyText key;
  int col_step, row_step;
  const char* outcome;  // "steers", "nothing", "pauses", "ends"
};

TEST(Steering, EachKeyHasItsEffect) {
  const KeyCase cases[] = {
      {"up arrow", {'\0', 72}, 0, -1, "steers"},
      {"down arrow", {'\0', 80}, 0, 1, "steers"},
      {"left arrow", {'\0', 75}, -1, 0, "steers"},
      {"right arrow", {'\0', 77}, 1, 0, "steers"},
      {"8", "8", 0, -1, "steers"},
      {"2", "2", 0, 1, "steers"},
      {"4", "4", -1, 0, "steers"},
      {"6", "6", 1, 0, "steers"},
      {"H", "H", 0, -1, "steers"},
      {"P", "P", 0, 1, "steers"},
      {"K", "K", -1, 0, "steers"},
      {"M", "M", 1, 0, "steers"},
      {"h", "h", 0, 0, "nothing"},
      {"p", "p", 0, 0, "nothing"},
      {"k", "k", 0, 0, "nothing"},
      {"m", "m", 0, 0, "nothing"},
      {"5", "5", 0, 0, "nothing"},
      {"a", "a", 0, 0, "nothing"},
      {"Enter", "\r", 0, 0, "nothing"},
      {"Home", {'\0', 71}, 0, 0, "nothing"},
      {"F2", {'\0', 60}, 0, 0, "nothing"},
      {"e acute", "\x82", 0, 0, "nothing"},
      {"F1", {'\0', 59}, 0, 0, "pauses"},
      {";", ";", 0, 0, "pauses"},
      {"Escape", "\x1b", 0, 0, "ends"},
      {"a key ending in 27", {'\0', 27}, 0, 0, "ends"},
  };
  VirtualPlatform quiet;
  std::int16_t code;
  const double step_end = TimedStep(quiet, 10, code);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPlatform platform;
    platform.TypeAt(0.02, c.key);
    platform.TypeAt(3.0, "z");  // ends a pause, if there is one
    testing::StartFresh(platform);
    testing::PutCell(5, 5, 'x');
    game.Speed = 10;
    std::int16_t col_step = 9, row_step = 9;
    const std::string how = testing::RunUntilEnd([&] { ReadSteering(col_step, row_step); });
    const std::string outcome(c.outcome);
    if (outcome == "ends") {
      EXPECT_EQ(how, "end");
      EXPECT_EQ(platform.Now(), 0.02);
      EXPECT_EQ(testing::Shown().cells, Screen::BlankCells());
      continue;
    }
    EXPECT_EQ(how, "returned");
    EXPECT_EQ(col_step, c.col_step);
    EXPECT_EQ(row_step, c.row_step);
    EXPECT_EQ(platform.Now(), outcome == "pauses" ? 3.0 : step_end);
    // A pause took the "z"; otherwise it is still to come.
    EXPECT_EQ(platform.keys_left(), outcome == "pauses" ? 0u : 1u);
  }
}

TEST(Steering, ThePauseBeginsAfterTheStepAndAnyKeyButEscapeEndsIt) {
  VirtualPlatform quiet;
  std::int16_t code;
  const double step_end = TimedStep(quiet, 10, code);
  const struct {
    const char* name;
    double pause_key_at;
    KeyText pause_key;
    const char* how;
    double ends_at;
  } cases[] = {
      {"a key typed within the step", 0.03, "x", "returned", step_end},
      {"an arrow, which does not steer", 2.0, {'\0', 80}, "returned", 2.0},
      {"Escape", 2.0, "\x1b", "end", 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPlatform platform;
    platform.TypeSpecialAt(0.01, 59);
    platform.TypeAt(c.pause_key_at, c.pause_key);
    testing::StartFresh(platform);
    testing::PutCell(5, 5, 'x');
    game.Speed = 10;
    std::int16_t col_step = 9, row_step = 9;
    EXPECT_EQ(testing::RunUntilEnd([&] { ReadSteering(col_step, row_step); }), c.how);
    EXPECT_EQ(platform.Now(), c.ends_at);
    if (std::string(c.how) == "end") {
      EXPECT_EQ(testing::Shown().cells, Screen::BlankCells());
    } else {
      EXPECT_EQ(col_step, 0);
      EXPECT_EQ(row_step, 0);
      EXPECT_EQ(PollKey(), "");
    }
  }
}

}  // namespace
}  // namespace tumkins
