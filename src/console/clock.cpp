// ClockSeconds: the time of day as the system clock tick shows it.
#include <cmath>

#include "console/console.h"
#include "console/console_state.h"

namespace tumkins {
namespace {
constexpr long long kTicksPerDay = 0x1800B0;  // the tick count starts again at midnight
}

double ClockTicks() {
  const double since_anchor = RoundToDouble(console.platform->Now() - console.now_at_anchor);
  const double day = RoundToDouble(console.day_at_anchor + since_anchor);
  return std::floor(RoundToDouble(day * kTicksPerSecond));
}

double TickTime(double ticks) {
  const double day = RoundToDouble(ticks / kTicksPerSecond);
  return RoundToDouble(console.now_at_anchor + RoundToDouble(day - console.day_at_anchor));
}

float ClockSeconds() { return ClockSecondsAt(ClockTicks()); }

float ClockSecondsAt(double tick_count) {
  long long ticks = static_cast<long long>(tick_count) % kTicksPerDay;
  if (ticks < 0) ticks += kTicksPerDay;
  const double seconds = RoundToDouble(static_cast<double>(ticks) / kTicksPerSecond);
  const long long whole = static_cast<long long>(seconds);
  const double fraction = RoundToDouble(seconds - static_cast<double>(whole));
  const int hundredths = static_cast<int>(RoundToDouble(fraction * 100));
  const long long hours = whole / 3600, minutes = whole / 60 % 60, secs = whole % 60;
  // Single precision throughout, each step rounded, as the readings are compared in it.
  const float part = RoundToSingle(static_cast<float>(hundredths) / 100.0f);
  return RoundToSingle(static_cast<float>(hours * 3600 + minutes * 60 + secs) + part);
}

}  // namespace tumkins
