#include "garden/snake.h"

#include <limits>
#include <string>

#include "console/console.h"
#include "garden/game_state.h"
#include "garden/garden_glyphs.h"
#include "garden/set_up.h"

namespace tumkins {

using namespace garden_glyph;

namespace {
constexpr std::int16_t kGrowthLimit = 140;
}

std::int16_t SlotBelow(std::int16_t slot) {
  return slot <= 1 ? static_cast<std::int16_t>(kRingSlots) : static_cast<std::int16_t>(slot - 1);
}

int SnakeLength() {
  return ((game.TailIndex - game.HeadIndex) % kRingSlots + kRingSlots) % kRingSlots + 1;
}

void StepSnake() {
  auto& ring = game.SnakeRing;
  PlayTone(game.Speed * 12, 1);

  const int old_row = ring.row[game.HeadIndex], old_column = ring.column[game.HeadIndex];
  MoveCursor(old_row, old_column);
  PrintText(std::string(1, kBody));

  // When every slot is in use the new head would take the tail's slot: the snake then
  // stops growing and the tail goes as on an ordinary step. The tail's cell is taken
  // before the head may overwrite its slot.
  const bool ring_full = SlotBelow(game.HeadIndex) == game.TailIndex;
  const int tail_row = ring.row[game.TailIndex], tail_column = ring.column[game.TailIndex];

  game.HeadIndex = SlotBelow(game.HeadIndex);
  ring.row[game.HeadIndex] = static_cast<std::int16_t>(old_row + game.RowStep);
  ring.column[game.HeadIndex] = static_cast<std::int16_t>(old_column + game.ColStep);
  MoveCursor(ring.row[game.HeadIndex], ring.column[game.HeadIndex]);
  // The head never stands below row 23, so this line end never scrolls.
  PrintLine(std::string(1, kHead));

  if (game.EggOnBoard == 1 || game.GrowthCount == kGrowthLimit || ring_full) {
    MoveCursor(tail_row, tail_column);
    PrintText(std::string(1, kEmpty));
    game.TailIndex = SlotBelow(game.TailIndex);
  }

  if (game.EggOnBoard == 0) PlaceEgg();
}

void EatEgg() {
  PlayTone(300, 1);
  PlayTone(200, 1);
  PlayTone(220, 1);
  // The score stops at the largest 16-bit count rather than wrap to a negative one.
  if (game.EggsEaten < std::numeric_limits<std::int16_t>::max()) ++game.EggsEaten;
  MoveCursor(24, 38);
  PrintNumber(game.EggsEaten);
  game.EggOnBoard = 0;
  if (++game.GrowthCount > kGrowthLimit) game.GrowthCount = kGrowthLimit;
}

}  // namespace tumkins
