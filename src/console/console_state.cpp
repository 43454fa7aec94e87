/*
 * Holds the state the console services share, and resets it when a platform is attached.
 */
#include "console/console_state.h"
#include "console/console.h"

#include <cmath>

namespace tumkins {

ConsoleState console;

void AttachPlatform(Platform& platform) {
  console = ConsoleState{};
  // Only the address is kept, so the platform must outlive its use.
  console.platform = &platform;
  console.now_at_anchor = platform.Now();
  console.day_at_anchor = platform.TimeOfDay();
  console.tones_end = console.now_at_anchor;
}

double RoundHalfEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  // 2.5 gives 2; -2.5 has the odd floor -3, so gives -2.
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace tumkins
