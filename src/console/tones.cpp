// The tone schedule: each tone starts when the one before it ends, and PlayTone waits
// only until the tone before it has at most one period left.
#include <algorithm>

#include "console/console.h"
#include "console/console_state.h"
#include "console/run_time_error.h"

namespace tumkins {

void PlayTone(int frequency, float duration) {
  if (frequency < 0 || (frequency >= 1 && frequency <= 36) || frequency > 32767) {
    RaiseRunTimeError(kIllegalFunctionCall, "PlayTone frequency");
  }
  if (!(duration >= 0.0f) || duration >= 65535.5f) {
    RaiseRunTimeError(kIllegalFunctionCall, "PlayTone duration");
  }
  Platform& platform = *console.platform;
  if (duration == 0.0f) {
    StopTones();
    return;
  }
  const long n = static_cast<long>(RoundHalfEven(RoundToSingle(duration * 22.0f)));
  if (n == 0) return;

  // A tone asked for while the one before still sounds is queued behind it: it starts
  // where that one ends, however late the wait below wakes, as the speaker's own queue
  // would have it. Only a tone asked for in silence starts at the moment it is asked.
  const bool queued = platform.Now() < console.tones_end;
  const double ready = RoundToDouble(console.tones_end - kTonePeriod);
  if (platform.Now() < ready) {
    PresentScreen();
    while (platform.Now() < ready) CollectKeys(ready);
  }
  const double start = queued ? console.tones_end : platform.Now();
  const double length = RoundToDouble(static_cast<double>(n + n / 2) * kTonePeriod);
  platform.StartTone(frequency, start, length);
  console.tones_end = RoundToDouble(start + length);
}

void StopTones() {
  if (!console.platform) return;
  console.platform->Silence();
  console.tones_end = std::min(console.tones_end, console.platform->Now());
}

}  // namespace tumkins
