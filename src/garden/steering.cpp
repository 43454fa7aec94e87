#include "garden/steering.h"

#include <string_view>

#include "console/console.h"
#include "console/run_time_error.h"
#include "garden/game_state.h"
#include "garden/speed.h"

namespace tumkins {
namespace {

constexpr char kEscape = 27;
constexpr float kSecondsPerDay = 86400.0f;

// Time from the reading `t0` to the reading `t` of the clock. The clock starts again from
// 0 at midnight, so a negative difference means midnight has passed: a day is added and
// a step over midnight lasts its delay like any other. Both readings are single
// precision, and so is their difference: a reading compared with itself gives 0.
float SecondsBetween(float t0, float t) {
  float elapsed = RoundToSingle(t - t0);
  if (elapsed < 0) elapsed = RoundToSingle(elapsed + kSecondsPerDay);
  return elapsed;
}

float SecondsSince(float t0) { return SecondsBetween(t0, ClockSeconds()); }

// The clock's tick count at which the step's time is over: the first tick whose reading
// lies `delay` or more after `t0`. Known as the step starts, so the step sleeps once
// until then instead of waking at every tick to look.
double EndOfStep(float t0, float delay) {
  double ticks = ClockTicks();
  while (SecondsBetween(t0, ClockSecondsAt(ticks)) < delay) ++ticks;
  return ticks;
}

[[noreturn]] void QuitGame() {
  ClearScreen();
  EndProgram();
}

}  // namespace

std::int16_t ReadKeyTimed() {
  const float t0 = ClockSeconds();
  const float delay = StepDelay(game.Speed);
  const double end = EndOfStep(t0, delay);

  // Watch for a key until one comes or the time is over. Between readings the wait
  // sleeps until a key or the step's end, so nothing is missed and nothing spins.
  KeyText key;  // at most one character
  for (;;) {
    const KeyText text = PollKey();
    if (!text.empty()) key = text.substr(text.size() - 1);
    if (!key.empty() || SecondsSince(t0) >= delay) break;
    AwaitKeyOrClock(end);
  }
  if (key == KeyText(1, kEscape)) QuitGame();

  // The rest of the step; keys typed meanwhile stay queued for the following steps.
  while (SecondsSince(t0) < delay) AwaitClock(end);

  if (key.empty()) return 0;
  constexpr std::string_view kKeypad = "8246", kArrows = "HPKM";
  if (const auto at = kKeypad.find(key[0]); at != std::string_view::npos) key[0] = kArrows[at];
  return static_cast<unsigned char>(key[0]);
}

void ReadSteering(std::int16_t& col_step, std::int16_t& row_step) {
  col_step = 0;
  row_step = 0;
  switch (ReadKeyTimed()) {
    case 72: row_step = -1; break;
    case 80: row_step = 1; break;
    case 75: col_step = -1; break;
    case 77: col_step = 1; break;
    case 59:
      // The pause: any key but Escape ends it and the snake goes on as it was.
      ExpectKeys({KeyboardUse::kPause});
      if (WaitKey() == KeyText(1, kEscape)) QuitGame();
      ExpectKeys({KeyboardUse::kSteering});
      break;
    default: break;
  }
}

}  // namespace tumkins
