// The speaker's sound as samples: a square wave of a tone's frequency at a sample rate.
#pragma once

#include <cstdint>
#include <span>

namespace tumkins {

// Whether `frequency` can be heard through an output of `rate` samples a second: above
// 20 kHz, or at half the rate or more, a square wave turns into noise or nothing.
bool Audible(int frequency, int rate);

// The frame on which a stream of `rate` frames a second stands `seconds` after its first
// frame. Tones are cut on these frames, so a tone that ends where the next starts leaves
// no gap and no overlap whatever the rounding.
std::int64_t FrameAt(double seconds, int rate);

// Fills `out` with frames `first`, `first` + 1, ... of a square wave that starts at frame
// 0 on its rising edge: +`amplitude` for the first half of each period, -`amplitude` for
// the second. Exact in integers, so the phase never drifts however long the tone.
// Silence where the frequency is not `Audible`.
void RenderSquareWave(int frequency, int rate, std::int64_t first, std::int16_t amplitude,
                      std::span<std::int16_t> out);

}  // namespace tumkins
