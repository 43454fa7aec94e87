#include "garden/play.h"

#include "console/console.h"
#include "garden/game_state.h"
#include "garden/garden_glyphs.h"
#include "garden/snake.h"
#include "garden/speed.h"
#include "garden/steering.h"

namespace tumkins {

using namespace garden_glyph;

void PlayGame() {
  ExpectKeys({KeyboardUse::kSteering});
  for (;;) {
    ComputeSpeed();
    std::int16_t col_step, row_step;
    ReadSteering(col_step, row_step);
    if (col_step != 0 || row_step != 0) {
      game.RowStep = row_step;
      game.ColStep = col_step;
    }
    // The cell in front is read before the snake moves: a snake running into its own
    // tail's cell ends the game although the tail would have left it in this step.
    const int ahead = ReadCell(game.SnakeRing.row[game.HeadIndex] + game.RowStep,
                               game.SnakeRing.column[game.HeadIndex] + game.ColStep);
    if (ahead == kEgg) EatEgg();
    StepSnake();
    if (ahead != kEgg && ahead != kEmpty) break;
  }
  // The steps' keys are over: a platform that stands in for keys must not pause now.
  ExpectKeys({KeyboardUse::kNothing});
  PlayTone(500, 4);
  PlayTone(50, 25);
}

}  // namespace tumkins
