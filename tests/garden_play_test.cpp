// Whole games on the virtual platform: steps, collisions, eggs, growth and tones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "garden/game_state.h"
#include "garden/play.h"
#include "garden/set_up.h"
#include "garden/snake.h"
#include "garden/speed.h"
#include "garden_test_support.h"
#include "test_support.h"

namespace tumkins {
namespace {

constexpr double kToneOfOneTick = 33 * kTonePeriod;

// A fresh run at `level`, set up, with its egg moved out of the snake's way.
void StartGame(VirtualPlatform& platform, int level, int egg_row = 2, int egg_column = 22) {
  testing::StartFresh(platform);
  game.Level = static_cast<std::int16_t>(level);
  SetUpGarden();
  testing::MoveEggTo(egg_row, egg_column);
}

std::vector<double> StartsOf(const VirtualPlatform& platform, int frequency) {
  std::vector<double> starts;
  for (const ToneRecord& tone : platform.tones())
    if (tone.frequency == frequency) starts.push_back(tone.start);
  return starts;
}

TEST(Play, WithNoKeyTheThirteenthStepHitsTheRightWall) {
  const double day = 43200.0;
  VirtualPlatform platform(day);
  StartGame(platform, 2);
  ASSERT_EQ(testing::RunUntilEnd(PlayGame), "returned");

  const auto picture = testing::GardenPicture();
  EXPECT_EQ(picture[11],
            std::string(20, ' ') + "#" + std::string(13, ' ') + std::string(24, 'O') + "@")
      << testing::ScreenDump();
  EXPECT_EQ(game.HeadIndex, 129);  // 13 slots down from 1, past slot 141
  EXPECT_EQ(game.TailIndex, 12);
  EXPECT_EQ(SnakeLength(), 25);

  // One 120 Hz tone per step, each step ending at the first tick that reaches the delay.
  const std::vector<double> steps = StartsOf(platform, 10 * 12);
  ASSERT_EQ(steps.size(), 13u);
  const float delay = static_cast<float>(1.1 - 10 / 15.0);
  double step_start = 0;
  for (double step_end : steps) {
    EXPECT_GE(testing::ClockAt(day, step_end) - testing::ClockAt(day, step_start), delay);
    EXPECT_LT(testing::ClockAt(day, step_end - testing::kTick) - testing::ClockAt(day, step_start),
              delay);
    step_start = step_end;
  }

  // The game-over tones follow the last step tone; the 50 Hz one is still sounding.
  const auto& tones = platform.tones();
  ASSERT_EQ(tones.size(), 15u);
  EXPECT_EQ(tones[13], (ToneRecord{500, steps.back() + kToneOfOneTick, 4 * kToneOfOneTick}));
  EXPECT_EQ(tones[14].frequency, 50);
  EXPECT_NEAR(tones[14].start, tones[13].start + tones[13].length, 1e-9);
  EXPECT_NEAR(platform.Now(), tones[14].start - kTonePeriod, 1e-9);
}

TEST(Play, ReversingEndsTheGameOnTheFirstStep) {
  VirtualPlatform platform;
  StartGame(platform, 0);
  platform.TypeSpecialAt(0.1, 75);
  ASSERT_EQ(testing::RunUntilEnd(PlayGame), "returned");
  // The head has moved onto its second cell; the old head is body; the tail went.
  EXPECT_EQ(testing::GardenPicture()[11],
            std::string(20, ' ') + "# " + std::string(22, 'O') + "@O            #");
  EXPECT_EQ(StartsOf(platform, 4 * 12).size(), 1u);
  EXPECT_EQ(platform.tones().size(), 3u);
}

TEST(Play, RunningIntoTheTailsCellEndsTheGameAndLeavesItBlank) {
  VirtualPlatform platform;
  StartGame(platform, 1);
  // An eight-cell snake around the stake at row 11, column 45, heading up into its tail.
  for (int column = 22; column <= 46; ++column) testing::PutCell(12, column, ' ');
  const int cells[8][2] = {{11, 44}, {12, 44}, {12, 45}, {12, 46},
                           {11, 46}, {10, 46}, {10, 45}, {10, 44}};
  for (int slot = 1; slot <= 8; ++slot) {
    game.SnakeRing.row[slot] = static_cast<std::int16_t>(cells[slot - 1][0]);
    game.SnakeRing.column[slot] = static_cast<std::int16_t>(cells[slot - 1][1]);
    testing::PutCell(cells[slot - 1][0], cells[slot - 1][1], slot == 1 ? 1 : 'O');
  }
  game.HeadIndex = 1;
  game.TailIndex = 8;
  game.RowStep = -1;
  game.ColStep = 0;
  ASSERT_EQ(testing::RunUntilEnd(PlayGame), "returned");
  const auto picture = testing::GardenPicture();
  EXPECT_EQ(picture[9].substr(43, 3), " OO");
  EXPECT_EQ(picture[10].substr(43, 3), "O+O");
  EXPECT_EQ(picture[11].substr(43, 3), "OOO");
  EXPECT_EQ(StartsOf(platform, 7 * 12).size(), 1u) << "the game ended on its first step";
}

TEST(Play, AnEggIsEatenCountedAndReplacedAndDelaysTheStepByThreeTones) {
  VirtualPlatform quiet;
  StartGame(quiet, 0);
  ASSERT_EQ(testing::RunUntilEnd(PlayGame), "returned");
  const double first_step_end = StartsOf(quiet, 48).front();

  VirtualPlatform platform;
  StartGame(platform, 0, 12, 47);
  ASSERT_EQ(testing::RunUntilEnd(PlayGame), "returned");
  EXPECT_EQ(game.EggsEaten, 1);
  EXPECT_EQ(game.GrowthCount, 1);
  EXPECT_EQ(game.EggOnBoard, 1);
  EXPECT_EQ(SnakeLength(), 26);
  // The counter's sign place, digit and trailing space on columns 38..40.
  EXPECT_EQ(testing::GardenPicture()[23].substr(20), "######Eggs Eaten: 1      Level: 0######");
  // The new egg lies where eggs may, not on the snake (which ended on the wall).
  const auto eggs = testing::CellsShowing(2);
  ASSERT_EQ(eggs.size(), 1u);
  EXPECT_NE(eggs[0].first, 12);

  // Egg tones at the end of the step's time, then the step tone three tone lengths later.
  const auto& tones = platform.tones();
  ASSERT_GE(tones.size(), 4u);
  const double t = first_step_end;
  EXPECT_EQ(tones[0], (ToneRecord{300, t, kToneOfOneTick}));
  EXPECT_EQ(tones[1].frequency, 200);
  EXPECT_NEAR(tones[1].start, t + kToneOfOneTick, 1e-9);
  EXPECT_EQ(tones[2].frequency, 220);
  EXPECT_NEAR(tones[2].start, t + 2 * kToneOfOneTick, 1e-9);
  EXPECT_EQ(tones[3].frequency, 48);
  EXPECT_NEAR(tones[3].start, t + 3 * kToneOfOneTick, 1e-9);
}

TEST(Play, TheNewSpeedTakesEffectFromTheNextStep) {
  VirtualPlatform platform;
  StartGame(platform, 1, 12, 47);
  game.EggsEaten = 2;  // speed 7; the third egg brings speed 8
  ASSERT_EQ(testing::RunUntilEnd(PlayGame), "returned");
  std::vector<int> step_tones;
  for (const ToneRecord& tone : platform.tones())
    if (tone.frequency < 200) step_tones.push_back(tone.frequency);
  ASSERT_GE(step_tones.size(), 2u);
  EXPECT_EQ(step_tones[0], 84);
  EXPECT_EQ(step_tones[1], 96);
  EXPECT_EQ(testing::ScreenRow(24).substr(37, 3), " 3 ");
}

TEST(Play, AQuickSeriesOfKeysIsTakenOnePerStep) {
  VirtualPlatform platform;
  StartGame(platform, 0);
  platform.TypeSpecialAt(0.1, 72);
  platform.TypeSpecialAt(0.1, 72);
  platform.TypeSpecialAt(0.1, 75);
  ASSERT_EQ(testing::RunUntilEnd(PlayGame), "returned");
  // Slots 141, 140, 139, ... hold the heads of steps 1, 2, 3, ...
  const int path[4][2] = {{11, 46}, {10, 46}, {10, 45}, {10, 44}};
  for (int step = 0; step < 4; ++step) {
    EXPECT_EQ(game.SnakeRing.row[141 - step], path[step][0]) << step;
    EXPECT_EQ(game.SnakeRing.column[141 - step], path[step][1]) << step;
  }
  // On along row 10 to the left wall.
  EXPECT_EQ(testing::GardenPicture()[9],
            std::string(20, ' ') + "@" + std::string(24, 'O') + std::string(13, ' ') + "#");
}

TEST(Play, TheSnakeGrowsOnEachEggUntilGrowthCountReaches140AcrossGames) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  const struct {
    int growth_before;  // -1: as the games before left it
    int length_after;
    int growth_after;
  } games[] = {{0, 26, 1}, {138, 26, 139}, {-1, 25, 140}, {-1, 25, 140}};
  for (const auto& g : games) {
    if (g.growth_before >= 0) game.GrowthCount = static_cast<std::int16_t>(g.growth_before);
    SetUpGarden();
    testing::MoveEggTo(12, 47);
    ASSERT_EQ(testing::RunUntilEnd(PlayGame), "returned");
    EXPECT_EQ(game.EggsEaten, 1);
    EXPECT_EQ(SnakeLength(), g.length_after) << g.growth_before;
    EXPECT_EQ(game.GrowthCount, g.growth_after) << g.growth_before;
  }
}

TEST(Play, AFullRingStopsGrowingInsteadOfOverwritingItsTail) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  ClearScreen();
  // 141 cells: head at row 10, column 71, body left along row 10, back right along row 11.
  std::vector<std::pair<int, int>> cells;
  for (int column = 71; column >= 1; --column) cells.emplace_back(10, column);
  for (int column = 1; column <= 70; ++column) cells.emplace_back(11, column);
  ASSERT_EQ(cells.size(), 141u);
  for (int slot = 1; slot <= 141; ++slot) {
    auto [row, column] = cells[slot - 1];
    game.SnakeRing.row[slot] = static_cast<std::int16_t>(row);
    game.SnakeRing.column[slot] = static_cast<std::int16_t>(column);
    testing::PutCell(row, column, slot == 1 ? 1 : 'O');
  }
  game.HeadIndex = 1;
  game.TailIndex = 141;
  game.ColStep = 1;
  game.Speed = 4;
  game.GrowthCount = 100;
  testing::PutCell(10, 72, 2);
  game.EggOnBoard = 1;
  ASSERT_EQ(SnakeLength(), 141);

  EatEgg();
  StepSnake();
  EXPECT_EQ(SnakeLength(), 141);
  EXPECT_EQ(game.HeadIndex, 141);
  EXPECT_EQ(game.TailIndex, 140);
  EXPECT_EQ(game.SnakeRing.row[141], 10);
  EXPECT_EQ(game.SnakeRing.column[141], 72);
  EXPECT_EQ(game.SnakeRing.column[140], 69);  // the new tail: row 11, column 69
  EXPECT_EQ(ReadCell(10, 72), 1);
  EXPECT_EQ(ReadCell(10, 71), 'O');
  EXPECT_EQ(ReadCell(11, 70), ' ');  // the old tail went
  EXPECT_EQ(ReadCell(11, 69), 'O');
  EXPECT_EQ(game.GrowthCount, 101);
  EXPECT_EQ(testing::CellsShowing(2).size(), 1u);  // and a new egg came
}

// 1.1 - speed / 15 in double precision, stored in single: the same bits on every FPU.
TEST(Speed, StepDelayIsTheDoubleDelayStoredInSinglePrecision) {
  const float delays[] = {0x1.19999ap+0f, 0x1.088888p+0f, 0x1.eeeeeep-1f, 0x1.ccccccp-1f,
                          0x1.aaaaaap-1f, 0x1.888888p-1f, 0x1.666666p-1f, 0x1.444444p-1f,
                          0x1.222222p-1f, 0x1p-1f,        0x1.bbbbbcp-2f, 0x1.777778p-2f,
                          0x1.333334p-2f, 0x1.dddddep-3f, 0x1.555556p-3f, 0x1.99999ap-4f};
  for (int speed = 0; speed <= 15; ++speed) {
    EXPECT_EQ(StepDelay(static_cast<std::int16_t>(speed)), delays[speed]) << speed;
  }
  EXPECT_EQ(StepDelay(17), 0.02f);  // the floor, which play never reaches
}

TEST(Speed, FollowsTheTableForEveryLevel) {
  // Each level's speeds as runs: (speed, last egg count with it).
  const std::vector<std::vector<std::pair<int, int>>> runs = {
      {{4, 8}, {5, 15}, {6, 24}, {7, 31}, {8, 40}},
      {{7, 2}, {8, 9}, {9, 14}, {10, 21}, {11, 26}, {12, 40}},
      {{10, 2}, {11, 5}, {12, 10}, {13, 13}, {14, 18}, {15, 40}},
  };
  for (int level = 0; level <= 2; ++level) {
    int eggs = 0;
    for (auto [speed, last] : runs[level]) {
      for (; eggs <= last; ++eggs) {
        EXPECT_EQ(SpeedFor(static_cast<std::int16_t>(level), static_cast<std::int16_t>(eggs)),
                  speed)
            << "level " << level << ", eggs " << eggs;
      }
    }
  }
  // The caps hold however many eggs.
  EXPECT_EQ(SpeedFor(0, 32767), 8);
  EXPECT_EQ(SpeedFor(1, 1000), 12);
  EXPECT_EQ(SpeedFor(2, 1000), 15);
}

}  // namespace
}  // namespace tumkins
