/*
 * Prepares a new game in the shared state and on the screen. The screen is also the collision map:
 * PlaceEgg and PlayGame read cells back with ReadCell, so walls, stakes and snake must be drawn
 * before the first egg is placed. StepSnake calls PlaceEgg again after an egg is eaten.
 */
#include "garden/set_up.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "garden/game_state.h"
#include "garden/garden_glyphs.h"

namespace tumkins {

using namespace garden_glyph;

namespace {

constexpr int kLeftWall = 21, kRightWall = 59;
constexpr int kWidth = kRightWall - kLeftWall + 1;  // 39
constexpr int kStartRow = 12, kStartLength = 25;

// The largest whole number not above RandomUnit() x `span`, in single precision.
int DrawBelow(int span) {
  return static_cast<int>(std::floor(RoundToSingle(RandomUnit() * static_cast<float>(span))));
}

}  // namespace

void SetUpGarden() {
  MoveCursor(std::nullopt, std::nullopt, 0);

  game.HeadIndex = 1;
  game.TailIndex = kStartLength;
  // Slot 1, the head, gets column 46 and slot 25, the tail, column 22, matching the 24 body glyphs
  // and head drawn below.
  for (int slot = 1; slot <= kStartLength; ++slot) {
    game.SnakeRing.row[slot] = kStartRow;
    game.SnakeRing.column[slot] = static_cast<std::int16_t>(47 - slot);
  }
  game.RowStep = 0;
  game.ColStep = 1;
  game.EggsEaten = 0;

  ClearScreen();
  MoveCursor(1, kLeftWall);
  PrintLine(std::string(kWidth, kLowerHalfBlock));
  for (int row = 2; row <= 22; ++row) {
    MoveCursor(std::nullopt, kLeftWall);
    PrintText(std::string(1, kFullBlock));
    PrintText(std::string(kWidth - 2, kEmpty));
    PrintLine(std::string(1, kFullBlock));
  }
  MoveCursor(std::nullopt, kLeftWall);
  PrintLine(std::string(kWidth, kFullBlock));
  MoveCursor(std::nullopt, kLeftWall);
  PrintText(std::string(kWidth, kFullBlock));

  // Stakes take odd rows and columns only, so even ones stay open as lanes; the snake's row 12 is
  // one.
  for (int row = 3; row <= 21; row += 2) {
    for (int column = 23; column <= 57; column += 2) {
      MoveCursor(row, column);
      PrintText(std::string(1, kStake));
    }
  }

  MoveCursor(kStartRow, 22);
  PrintText(std::string(kStartLength - 1, kBody));
  PrintLine(std::string(1, kHead));

  MoveCursor(24, 27);
  // The 0 falls in column 39; EatEgg overwrites the count from column 38, so the two positions
  // must move together.
  PrintText("Eggs Eaten: 0");
  PrintText("      ");
  // The level in number form: its sign place, then the digit.
  PrintText("Level:" + std::string(game.Level < 0 ? "-" : " ") +
            std::to_string(std::abs(static_cast<int>(game.Level))));

  PlaceEgg();
}

void PlaceEgg() {
  int row, column;
  // A draw can hit a wall, such as row 23 or column 21, so occupied cells are drawn again.
  do {
    row = DrawBelow(22) + 2;  // the row is always drawn first
    column = DrawBelow(27) + 21;
  } while (ReadCell(row, column) != kEmpty);
  game.EggOnBoard = 1;
  MoveCursor(row, column);
  PrintText(std::string(1, kEgg));
}

}  // namespace tumkins
