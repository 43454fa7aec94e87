// A platform's wait for keys where the window may be too small for the game: the one loop
// that holds the wait while it is, over the platform's own steps.
#pragma once

#include <cstddef>
#include <vector>

#include "console/platform.h"

namespace tumkins {

// Ends the program while the window is too small for the game, as a terminal's interrupt
// would: a window that cannot grow (tmux's status line takes a row of an 80 x 24 one) must
// not hold the player for ever. The other keys wait for the game.
inline const KeyText kQuitWhileTooSmall("\x03");  // Control-C

// What a platform does in a wait for keys.
class WaitSteps {
 public:
  virtual double Now() = 0;

  // Whether the window is too small for the game, as last measured.
  virtual bool WindowTooSmall() = 0;

  // Takes what has come already, without sleeping: keys appended to `keys` (at most
  // kTypeAhead beyond its first `before`), a resize into the window's size and picture.
  // True when that is all that came, so that a deadline already passed ends the wait at
  // once; false when only what was taken in before is looked at.
  virtual bool TakeWaiting(std::vector<KeyText>& keys, std::size_t before) = 0;

  // Sleeps until something comes or Now() reaches `deadline` (kNoDeadline: no limit), then
  // takes what came as TakeWaiting does. It may wake early. While the window is too small,
  // a kQuitWhileTooSmall that comes ends the program (ProgramEnd), also when the keys have
  // no room for it.
  virtual void SleepAndTake(double deadline, std::vector<KeyText>& keys, std::size_t before) = 0;

 protected:
  ~WaitSteps() = default;
};

// Platform::WaitForKeys over a platform's steps: returns once keys came or the deadline
// passed. While the window is too small the notice hides the game, so the wait holds,
// keeping the keys that come, until it is large enough again; a kQuitWhileTooSmall among
// them ends the program.
void WaitHoldingWhileTooSmall(WaitSteps& steps, double deadline, std::vector<KeyText>& keys);

}  // namespace tumkins
