/*
 * Turns performance counter readings into seconds, and waits given in seconds into due times for a
 * waitable timer.
 */
#include "console/windows/timing.h"

#include <algorithm>
#include <cmath>

// Older MinGW headers lack it.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace tumkins {

double MonotonicSeconds() {
  static const double frequency = [] {
    LARGE_INTEGER value;
    QueryPerformanceFrequency(&value);
    return static_cast<double>(value.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

HANDLE CreatePreciseTimer() {
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
  // The fallback is manual-reset: once fired, it stays signalled until it is set again.
  return timer ? timer : CreateWaitableTimerW(nullptr, TRUE, nullptr);
}

bool SetTimerAfter(HANDLE timer, double seconds) {
  LARGE_INTEGER due;  // negative: relative, in 100 ns units
  // A wait of 0.5 s becomes -5000000. Zero or less becomes 0, which leaves the timer unset and
  // returns false.
  due.QuadPart = -static_cast<LONGLONG>(std::ceil(std::clamp(seconds, 0.0, 86400.0) * 1e7));
  return due.QuadPart != 0 && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
}

}  // namespace tumkins
