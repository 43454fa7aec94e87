#include "garden/steering.h"

#include <optional>

#include "console/console.h"
#include "console/keys/pc_keys.h"
#include "console/run_time_error.h"
#include "garden/game_state.h"
#include "garden/speed.h"

namespace tumkins {
namespace {

using pc_keys::kEscapeCode;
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
  // sleeps until a key or the step's end, so nothing is missed and nothing spins. The
  // step reads one code of the key, its last.
  std::optional<std::uint8_t> code;
  for (;;) {
    const KeyText key = PollKey();
    if (!key.empty()) code = pc_keys::LastCode(key);
    if (code || SecondsSince(t0) >= delay) break;
    AwaitKeyOrClock(end);
  }
  if (code == kEscapeCode) QuitGame();

  // The rest of the step; keys typed meanwhile stay queued for the following steps.
  while (SecondsSince(t0) < delay) AwaitClock(end);

  if (!code) return 0;
  // The digits steer as the arrows of the keypad they stand on.
  switch (*code) {
    case '8': return pc_keys::kUp.plain;
    case '2': return pc_keys::kDown.plain;
    case '4': return pc_keys::kLeft.plain;
    case '6': return pc_keys::kRight.plain;
    default: return *code;
  }
}

void ReadSteering(std::int16_t& col_step, std::int16_t& row_step) {
  col_step = 0;
  row_step = 0;
  switch (ReadKeyTimed()) {
    case pc_keys::kUp.plain: row_step = -1; break;
    case pc_keys::kDown.plain: row_step = 1; break;
    case pc_keys::kLeft.plain: col_step = -1; break;
    case pc_keys::kRight.plain: col_step = 1; break;
    case pc_keys::FunctionKey(1).plain:
      // The pause: any key but Escape ends it and the snake goes on as it was.
      ExpectKeys({KeyboardUse::kPause});
      if (WaitKey() == KeyText(1, kEscapeCode)) QuitGame();
      ExpectKeys({KeyboardUse::kSteering});
      break;
    default: break;
  }
}

}  // namespace tumkins
