// The clock, the tone schedule and the random numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "console/console.h"
#include "test_support.h"

namespace tumkins {
namespace {

constexpr double kTick = 65536.0 / 1193180.0;
constexpr double kToneOfOneTick = 33 * kTonePeriod;  // 56.6 ms

TEST(Random, FirstNumbersWithAndWithoutSeeding) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  EXPECT_EQ(RandomUnit(), 11837123.0f / 16777216.0f);
  testing::StartFresh(platform);
  SeedRandom(0);
  EXPECT_EQ(RandomUnit(), 12820163.0f / 16777216.0f);
}

// The generator's state shows in the number drawn after it. A seed sets the state's top 16
// bits from the seed's bit pattern and keeps its low byte: 0x00 at the start, 0xC3 after the
// first draw (which leaves 0xB49EC3).
TEST(Random, SeedMixesTheTopOfTheBitPatternAndKeepsTheLowByte) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  SeedRandom(1.0);  // 0x3FF0000000000000: w = 0x3FF0 ^ 0x0000, the state 0x3FF000
  EXPECT_EQ(RandomUnit(), 12832451.0f / 16777216.0f);
  testing::StartFresh(platform);
  RandomUnit();
  SeedRandom(1.0);  // the state 0x3FF0C3
  EXPECT_EQ(RandomUnit(), 11442298.0f / 16777216.0f);
  testing::StartFresh(platform);
  RandomUnit();
  SeedRandom(-2.5);  // 0xC004000000000000: w = 0xC004 ^ 0x0000, the state 0xC004C3
  EXPECT_EQ(RandomUnit(), 8281210.0f / 16777216.0f);
}

TEST(Clock, MovesInTicksWithHundredths) {
  VirtualPlatform platform(3600.0);  // 01:00:00 at virtual time 0
  testing::StartFresh(platform);
  const int first_tick = static_cast<int>(std::floor(3600.0 / kTick));
  const double first_tick_time = first_tick * kTick;
  const float at_start = ClockSeconds();
  EXPECT_EQ(at_start, static_cast<float>(std::floor(first_tick_time * 100) / 100));
  // Within one tick the clock stands still; at the next tick it moves on.
  const double next = (first_tick + 1) * kTick - 3600.0;
  platform.Advance(next - 1e-6);
  EXPECT_EQ(ClockSeconds(), at_start);
  platform.Advance(2e-6);
  EXPECT_GT(ClockSeconds(), at_start);
  EXPECT_NEAR(ClockSeconds() - at_start, kTick, 0.011);
}

TEST(Clock, StartsAgainFromZeroAtMidnight) {
  VirtualPlatform platform(86399.9);
  testing::StartFresh(platform);
  EXPECT_GT(ClockSeconds(), 86399.0f);
  platform.Advance(0.2);
  EXPECT_LT(ClockSeconds(), 1.0f);
}

// Every reading of the day is handed back in single precision: equal to its own stored
// copy, and never behind the reading a tick before. An FPU that computes in a wider format
// (x87) handed back wider readings, so a step compared one with the stored reading of the
// same tick, found it a hair behind, took it for midnight and ended at once.
TEST(Clock, EveryReadingOfTheDayIsSinglePrecisionAndNeverGoesBack) {
  constexpr long long kTicksPerDay = 0x1800B0;
  long long wider = 0, backwards = 0;
  float before = 0;
  for (long long tick = 0; tick < kTicksPerDay; ++tick) {
    const float reading = ClockSecondsAt(static_cast<double>(tick));
    volatile float stored = reading;
    if (reading != stored) ++wider;
    if (reading < before) ++backwards;
    before = stored;
  }
  EXPECT_EQ(wider, 0);
  EXPECT_EQ(backwards, 0);
  // The last tick before midnight, in single precision (86399.94 is not a float), and the
  // first after it.
  EXPECT_EQ(ClockSecondsAt(kTicksPerDay - 1), 86399.9375f);
  EXPECT_EQ(ClockSecondsAt(kTicksPerDay), 0.0f);
  EXPECT_EQ(ClockSecondsAt(1), 0.05f);
}

TEST(Clock, AwaitKeyOrClockWakesAtTheTickOrAKey) {
  VirtualPlatform platform(100.0);
  testing::StartFresh(platform);
  const double later = ClockTicks() + 5;
  AwaitKeyOrClock(later);
  EXPECT_EQ(ClockTicks(), later);
  EXPECT_EQ(platform.waits(), 1);
  platform.TypeAt(platform.Now() + 0.01, "x");  // a key ends the wait before the tick
  const double woke_from = platform.Now();
  AwaitKeyOrClock(ClockTicks() + 5);
  EXPECT_NEAR(platform.Now() - woke_from, 0.01, 1e-9);
  AwaitKeyOrClock(ClockTicks() + 5);  // a key is waiting: no sleep
  EXPECT_EQ(platform.waits(), 2);
  EXPECT_EQ(PollKey(), "x");
}

TEST(Clock, AwaitClockQueuesTheKeysThatComeAndSleepsOnToTheTick) {
  VirtualPlatform platform(100.0);
  testing::StartFresh(platform);
  const double later = ClockTicks() + 5;
  platform.TypeAt(0.1, "a");
  AwaitClock(later);
  EXPECT_EQ(ClockTicks(), later);
  EXPECT_EQ(platform.waits(), 2);  // once to the key, once on to the tick
  EXPECT_EQ(PollKey(), "a");
}

TEST(Tones, EachWaitsForTheOneBefore) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  double returned[3];
  for (double& at : returned) {
    PlayTone(440, 1);
    at = platform.Now();
  }
  EXPECT_EQ(returned[0], 0.0);
  // Each returns once the tone before has at most one period left.
  EXPECT_NEAR(returned[1], kToneOfOneTick - kTonePeriod, 1e-9);
  EXPECT_NEAR(returned[2], 2 * kToneOfOneTick - kTonePeriod, 1e-9);
  // clang-format off
  const std::vector<ToneRecord> expected = {
      {440, 0.0, kToneOfOneTick}, {440, kToneOfOneTick, kToneOfOneTick},
      {440, 2 * kToneOfOneTick, kToneOfOneTick}};
  // clang-format on
  ASSERT_EQ(platform.tones().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(platform.tones()[i].frequency, expected[i].frequency);
    EXPECT_NEAR(platform.tones()[i].start, expected[i].start, 1e-9);
    EXPECT_NEAR(platform.tones()[i].length, expected[i].length, 1e-12);
  }
}

TEST(Tones, AQueuedToneFollowsOnEvenWhenTheWaitWakesLate) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  platform.set_lateness(2 * kTonePeriod);  // past the end of the tone before
  PlayTone(500, 1);
  PlayTone(50, 1);
  ASSERT_EQ(platform.tones().size(), 2u);
  EXPECT_NEAR(platform.tones()[1].start, kToneOfOneTick, 1e-9);
  // A tone asked for in silence starts when it is asked for.
  platform.Advance(1);
  const double asked = platform.Now();
  PlayTone(440, 1);
  EXPECT_EQ(platform.tones()[2].start, asked);
}

TEST(Tones, LengthsFollowTheDuration) {
  const struct {
    float duration;
    int periods;
  } cases[] = {{1, 33}, {4, 132}, {25, 825}, {0.5f, 16}, {0.02f, 0}, {0.03f, 1}, {0.07f, 3}};
  for (const auto& c : cases) {
    VirtualPlatform platform;
    testing::StartFresh(platform);
    PlayTone(100, c.duration);
    if (c.periods == 0) {
      EXPECT_TRUE(platform.tones().empty()) << c.duration;
    } else {
      ASSERT_EQ(platform.tones().size(), 1u) << c.duration;
      EXPECT_NEAR(platform.tones()[0].length, c.periods * kTonePeriod, 1e-12) << c.duration;
    }
  }
}

TEST(Tones, DurationZeroSilencesAndDropsTheQueue) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  PlayTone(300, 25);
  PlayTone(0, 0);
  EXPECT_EQ(platform.silences(), 1);
  const double before = platform.Now();
  PlayTone(200, 1);  // nothing left to wait for
  EXPECT_EQ(platform.Now(), before);
}

TEST(Tones, OutOfRangeArgumentsAreIllegalFunctionCalls) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  const struct {
    int frequency;
    float duration;
  } bad[] = {{-1, 1}, {1, 1}, {36, 1}, {32768, 1}, {100, -1}, {100, 65535.5f}};
  for (const auto& c : bad) {
    EXPECT_EQ(testing::RunUntilEnd([&] { PlayTone(c.frequency, c.duration); }), "error 5")
        << c.frequency << " " << c.duration;
  }
  EXPECT_EQ(testing::RunUntilEnd([] { PlayTone(37, 1); }), "returned");
  EXPECT_EQ(testing::RunUntilEnd([] { PlayTone(0, 1); }), "returned");
}

TEST(Keys, PollKeyNeverWaitsAndWaitKeyShortensSpecialKeys) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  platform.TypeSpecialAt(0.5, 72);
  platform.TypeAt(0.5, "a");
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(platform.Now(), 0.0);
  EXPECT_EQ(WaitKey(), std::string(1, '\0'));
  EXPECT_EQ(platform.Now(), 0.5);
  EXPECT_EQ(PollKey(), "a");
  platform.TypeSpecialAt(0.6, 59);
  EXPECT_EQ(ReadKey(), std::string("\0\x3b", 2));
}

// The keyboard holds 15 keys the game has not read (a special key is one) and drops what
// comes while it is full, but never an Escape: that takes the last place.
TEST(Keys, TheTypeAheadHoldsFifteenKeysAndAlwaysTheEscape) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  platform.TypeSpecialAt(0.5, 72);
  for (int i = 0; i < 40; ++i) platform.TypeAt(0.5, KeyText(1, static_cast<char>('A' + i)));
  platform.TypeAt(0.5, "\x1b");
  platform.TypeAt(0.5, "z");
  while (platform.keys_left() > 0) CollectKeys(1.0);
  EXPECT_EQ(ReadKey(), std::string("\0\x48", 2));
  for (int i = 0; i < 13; ++i) EXPECT_EQ(PollKey(), KeyText(1, static_cast<char>('A' + i)));
  EXPECT_EQ(PollKey(), "\x1b");
  EXPECT_EQ(PollKey(), "");
  // Room again: keys queue as before.
  platform.TypeTextAt(2, "xy");
  EXPECT_EQ(WaitKey(), "x");
  EXPECT_EQ(PollKey(), "y");
}

TEST(Keys, ControlBreakIsNothingToAPollAndCodeZeroToAWait) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  platform.TypeAt(0, kControlBreak);
  platform.TypeAt(0, "a");
  EXPECT_EQ(PollKey(), "a");
  platform.TypeAt(0.5, kControlBreak);
  EXPECT_EQ(WaitKey(), std::string(1, '\0'));
  platform.TypeAt(0.5, kControlBreak);  // at once: the clock stands at 0.5
  EXPECT_EQ(PollKey(), "");
}

TEST(Keys, WaitKeyShowsThePictureFirst) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  PrintText("hello");
  platform.TypeAt(1, "x");
  WaitKey();
  EXPECT_EQ(platform.presented().At(1, 1), 'h');
}

}  // namespace
}  // namespace tumkins
