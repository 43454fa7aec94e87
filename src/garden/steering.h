// Pacing and steering: one step's time spent watching for one key.
#pragma once

#include <cstdint>

namespace tumkins {

// Waits out the step's time (from Speed) and returns the code of the last character of
// the key taken during it, the digits 8, 2, 4, 6 read as H, P, K, M; 0 when no key came.
// At most one key is taken; later ones stay queued. Escape ends the program at once.
std::int16_t ReadKeyTimed();

// Spends one step's time and yields the requested direction: both 0 when no steering
// key came. F1 or ";" pauses after the step's time until a key; Escape ends the program.
void ReadSteering(std::int16_t& col_step, std::int16_t& row_step);

}  // namespace tumkins
