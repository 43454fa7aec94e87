// The garden's set-up picture and state, and where eggs may land.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "garden/game_state.h"
#include "garden/play.h"
#include "garden/set_up.h"
#include "garden/snake.h"
#include "garden_test_support.h"
#include "test_support.h"

namespace tumkins {
namespace {

// The garden after set-up at `level`, without its egg.
std::vector<std::string> StartPicture(char level) {
  // Written in the form GardenPicture returns, with one readable character per glyph and no
  // trailing spaces, which is why row 25 is an empty string. Stakes stand on odd rows 3 to 21 at
  // odd columns 23 to 57. The snake fills columns 22 to 46 of row 12, an even row and so free of
  // stakes.
  std::vector<std::string> rows = {
      "                    _______________________________________",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #OOOOOOOOOOOOOOOOOOOOOOOO@            #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    # + + + + + + + + + + + + + + + + + + #",
      "                    #                                     #",
      "                    #######################################",
      "                    ######Eggs Eaten: 0      Level: ?######",
      "",
  };
  // Puts the level in place of the '?' at row 24, column 53; both indexes count from 0, hence 23
  // and 52.
  rows[23][53 - 1] = level;
  return rows;
}

// The picture with its one egg taken out; the egg must lie where eggs may.
std::vector<std::string> PictureWithoutEgg() {
  // EXPECT is used because ASSERT cannot return from a function that has a value to return. With
  // no egg or several, the failure is recorded and the picture is still built, which helps the
  // comparison that follows.
  const auto eggs = testing::CellsShowing(2);
  EXPECT_EQ(eggs.size(), 1u);
  for (auto [row, column] : eggs) {
    EXPECT_TRUE(row >= 2 && row <= 22 && column >= 22 && column <= 47) << row << "," << column;
    // Changes the screen itself and leaves game.EggOnBoard alone, so checks that need the egg must
    // come before this helper.
    testing::PutCell(row, column, ' ');
  }
  return testing::GardenPicture();
}

// The ring lists the snake from head to tail: slot 1 is column 46, slot 25 is column 22. Speed and
// GrowthCount are not checked here because set-up leaves both as they were.
void ExpectStartState() {
  EXPECT_EQ(game.HeadIndex, 1);
  EXPECT_EQ(game.TailIndex, 25);
  EXPECT_EQ(SnakeLength(), 25);
  for (int slot = 1; slot <= 25; ++slot) {
    EXPECT_EQ(game.SnakeRing.row[slot], 12) << slot;
    EXPECT_EQ(game.SnakeRing.column[slot], 47 - slot) << slot;
  }
  EXPECT_EQ(game.RowStep, 0);
  EXPECT_EQ(game.ColStep, 1);
  EXPECT_EQ(game.EggsEaten, 0);
  EXPECT_EQ(game.EggOnBoard, 1);
  EXPECT_FALSE(testing::Shown().cursor_visible);
}

// Starts from values and a screen unlike the expected result, so that set-up has to do the work
// itself. The mark at row 25, column 80 sits in the last cell, outside the garden, and disappears
// only if the whole screen is cleared.
TEST(GardenSetUp, DrawsTheGardenAndGivesTheStartingState) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  MoveCursor(std::nullopt, std::nullopt, 1);
  testing::PutCell(25, 80, 'x');  // whatever was on the screen goes
  game.Level = 1;
  game.Speed = 9;
  game.GrowthCount = 7;
  SetUpGarden();
  ExpectStartState();
  EXPECT_EQ(game.Speed, 9);  // left for PlayGame to compute
  EXPECT_EQ(game.GrowthCount, 7);
  EXPECT_EQ(PictureWithoutEgg(), StartPicture('1')) << testing::ScreenDump();
}

// Row 17 and column 35 are both odd, so that cell holds a stake and both numbers are drawn again.
// Drawing the column first, or keeping one number of a refused pair, would use up the generator's
// sequence differently and move the egg.
TEST(GardenSetUp, DrawsTheRowBeforeTheColumnAndRedrawsOnAnOccupiedCell) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  SetUpGarden();
  // The unseeded generator first gives row 17, column 35, a stake; then row 14, column 28.
  EXPECT_EQ(testing::CellsShowing(2), (std::vector<std::pair<int, int>>{{14, 28}}));
}

// The egg area has 21 * 26 = 546 cells; 130 stakes and 25 snake cells leave 391. Set-up takes one
// for its own egg, so even the last of the 300 draws still finds 91 empty cells and can end.
TEST(GardenSetUp, EggsLandOnlyOnEmptyCellsOfRows2To22AndColumns22To47) {
  VirtualPlatform platform;
  int lowest_row = 99, highest_row = 0, lowest_column = 99, highest_column = 0;
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    testing::StartFresh(platform);
    SeedRandom(seed * 1234.5);
    SetUpGarden();
    // 300 of the 391 empty cells of the egg area: many draws are refused on the way.
    for (int egg = 0; egg < 300; ++egg) {
      const Screen before = testing::Shown();
      PlaceEgg();
      // PlaceEgg leaves the cursor just right of the egg it wrote, hence the - 1. The position
      // must be read before anything else writes to the console.
      const int row = CursorRow(), column = CursorColumn() - 1;
      ASSERT_EQ(before.At(row, column), ' ') << row << "," << column;
      Screen after = testing::Shown();
      ASSERT_EQ(after.At(row, column), 2);
      // Blanks the egg in the copy only. On the console it stays, so the garden fills up and later
      // draws meet more occupied cells.
      after.At(row, column) = ' ';
      ASSERT_EQ(after.cells, before.cells) << "only the egg's cell changes";
      lowest_row = std::min(lowest_row, row);
      highest_row = std::max(highest_row, row);
      lowest_column = std::min(lowest_column, column);
      highest_column = std::max(highest_column, column);
    }
  }
  // Equality, not just a bound: over 20 seeds the eggs must also reach each edge of the area, so a
  // range one too narrow fails too.
  EXPECT_EQ(lowest_row, 2);
  EXPECT_EQ(highest_row, 22);
  EXPECT_EQ(lowest_column, 22);
  EXPECT_EQ(highest_column, 47);
}

TEST(GardenSetUp, ASecondGameStartsFromTheSamePictureAndState) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  game.Level = 0;
  SetUpGarden();
  // The first step eats an egg, the second turns the snake back into itself.
  testing::MoveEggTo(12, 47);
  // At level 0 the speed is 4 and a step lasts about 1.1 - 4 / 15 = 0.83 seconds, so a left arrow
  // at 1.0 misses the first step and is taken by the second.
  platform.TypeSpecialAt(1.0, 75);
  EXPECT_EQ(testing::RunUntilEnd(PlayGame), "returned");
  ASSERT_EQ(game.EggsEaten, 1);
  // Together with the egg count, proves that the first game left state for set-up to reset;
  // without this the second half could pass on untouched values.
  ASSERT_EQ(game.ColStep, -1);
  game.Level = 2;
  SetUpGarden();
  ExpectStartState();
  EXPECT_EQ(game.GrowthCount, 1);  // kept from the first game
  EXPECT_EQ(PictureWithoutEgg(), StartPicture('2')) << testing::ScreenDump();
}

}  // namespace
}  // namespace tumkins
