/*
 * Takes keys, checks the window, then sleeps, round and round; new keys or the deadline end the
 * wait only while the window is large enough.
 */
#include "console/window_wait.h"

#include <algorithm>

#include "console/run_time_error.h"

namespace tumkins {

void WaitHoldingWhileTooSmall(WaitSteps& steps, double deadline, std::vector<KeyText>& keys) {
  const std::size_t before = keys.size();
  const auto quit_asked = [&] {
    // Worked out at each call, since appending may move the vector's storage.
    const auto from = keys.begin() + static_cast<std::ptrdiff_t>(before);
    return std::find(from, keys.end(), kQuitWhileTooSmall) != keys.end();
  };
  bool all_taken = steps.TakeWaiting(keys, before);
  for (;;) {
    const bool too_small = steps.WindowTooSmall();
    if (too_small && quit_asked()) throw ProgramEnd{};
    if (!too_small && (keys.size() > before || (all_taken && steps.Now() >= deadline))) return;
    steps.SleepAndTake(too_small ? kNoDeadline : deadline, keys, before);
    // After one sleep, a passed deadline is enough to return without keys.
    all_taken = true;
  }
}

}  // namespace tumkins
