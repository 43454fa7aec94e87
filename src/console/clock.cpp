// ClockSeconds: the time of day as the system clock tick shows it.
#include <cmath>

#include "console/console.h"
#include "console/console_state.h"

namespace tumkins {
namespace {
constexpr long long kTicksPerDay = 0x1800B0;  // the tick count starts again at midnight
}

double ClockTicks() {
  const double day = console.day_at_anchor + (console.platform->Now() - console.now_at_anchor);
  return std::floor(day * kTicksPerSecond);
}

double TickTime(double ticks) {
  return console.now_at_anchor + (ticks / kTicksPerSecond - console.day_at_anchor);
}

float ClockSeconds() { return ClockSecondsAt(ClockTicks()); }

float ClockSecondsAt(double tick_count) {
  long long ticks = static_cast<long long>(tick_count) % kTicksPerDay;
  if (ticks < 0) ticks += kTicksPerDay;
  const double seconds = static_cast<double>(ticks) / kTicksPerSecond;
  const long long whole = static_cast<long long>(seconds);
  const int hundredths = static_cast<int>((seconds - static_cast<double>(whole)) * 100);
  const long long hours = whole / 3600, minutes = whole / 60 % 60, secs = whole % 60;
  // Single precision throughout, as the readings are compared in it.
  return static_cast<float>(hours * 3600 + minutes * 60 + secs) +
         static_cast<float>(hundredths) / 100.0f;
}

}  // namespace tumkins
