// The Windows platform's time: the monotonic clock and precise timers, shared by the
// console's waits and its tone thread.
#pragma once

#include <windows.h>

namespace tumkins {

// Seconds from the performance counter, which never goes back and does not follow
// changes of the system time.
double MonotonicSeconds();

// A waitable timer to the 100 ns where the system has one (Windows 10 1803 and later), so
// that a wait for the next clock tick ends right at it and not a scheduler tick later; an
// ordinary one elsewhere. Null when none can be made.
HANDLE CreatePreciseTimer();

// Sets `timer` to fire `seconds` from now, rounded up so that a wait on it never ends early.
// False when that moment has come already (or the timer cannot be set): nothing to wait for.
bool SetTimerAfter(HANDLE timer, double seconds);

}  // namespace tumkins
