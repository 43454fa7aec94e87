// The console services' state: the one aggregate behind every service, seen only by the
// services themselves (and by the benchmarks, which seed a game's random numbers here).
// The game, and the tests, go through console.h.
#pragma once

#include <cstdint>
#include <deque>

#include "console/console.h"

namespace tumkins {

struct ConsoleState {
  Platform* platform = nullptr;
  Screen screen;
  std::deque<KeyText> keys;  // typed, not yet read by the game: at most kTypeAhead

  // The clock follows the platform's monotonic time from one reading of the time of day.
  double day_at_anchor = 0;
  double now_at_anchor = 0;

  // The tone schedule: when the last tone started and queued so far stops sounding.
  double tones_end = 0;

  std::uint32_t random_state = 327680;  // 24 bits
};

extern ConsoleState console;

}  // namespace tumkins
