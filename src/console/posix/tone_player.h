// The tone player: sounds the tones it is sent on ALSA's default device, each at the
// moment its start names, and leaves the device at rest between them.
#pragma once

#include <cstdint>

namespace tumkins {

// One message to the player. Times are CLOCK_MONOTONIC seconds.
struct ToneCommand {
  enum Kind : std::int32_t { kPlay = 1, kSilence = 2 };
  std::int32_t kind;
  std::int32_t frequency;
  double start;
  double length;
};

// How much later than its start a tone is heard: each tone is written with this much
// silence before it, so that it keeps its place however late the player wakes to it.
inline constexpr double kToneDelay = 0.020;

// Opens the device and plays the commands read from the socket `commands` (a datagram
// per command) until the other end closes it. Returns at once when no device opens.
void RunTonePlayer(int commands);

}  // namespace tumkins
