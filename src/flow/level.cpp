#include "flow/level.h"

#include "console/console.h"
#include "garden/game_state.h"

namespace tumkins {

void ChooseLevel() {
  ClearScreen();
  for (;;) {
    const KeyText key = WaitKey();
    if (key == "0" || key == "1" || key == "2") {
      game.Level = static_cast<std::int16_t>(key[0] - '0');
      return;
    }
  }
}

}  // namespace tumkins
