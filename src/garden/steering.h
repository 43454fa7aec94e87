// Pacing and steering: one step's time spent watching for one key.
#pragma once

#include <cstdint>

namespace tumkins {

// Waits out the step's time (from Speed) and returns the last code of the key taken
// during it (pc_keys::LastCode: a character or a scan code alike, so that H is the Up
// arrow), the digits 8, 2, 4, 6 read as the arrows' codes; 0 when no key came. At most one
// key is taken; later ones stay queued. Escape ends the program at once.
std::int16_t ReadKeyTimed();

// Spends one step's time and yields the requested direction: both 0 when no steering
// key came. F1 (or ";", its code) pauses after the step's time until a key; Escape ends
// the program.
void ReadSteering(std::int16_t& col_step, std::int16_t& row_step);

}  // namespace tumkins
