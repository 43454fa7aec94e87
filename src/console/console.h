// The console services the game calls: screen, keyboard, clock, tones and random numbers.
//
// They are plain procedures over one module-level aggregate, private to them
// (console_state.h). A run attaches a platform first; a test starts afresh by attaching a
// new virtual platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "console/screen/screen.h"

namespace tumkins {

// Makes `platform` the one beneath the services and resets every service to its state
// at program start (blank buffer, hidden cursor, empty key queue, unseeded generator).
void AttachPlatform(Platform& platform);

// --- Screen -------------------------------------------------------------------------
void ClearScreen();
// Each argument may be left out. Row 1..25, column 1..80, visible 0 or 1; anything else
// raises "Illegal function call".
void MoveCursor(std::optional<int> row, std::optional<int> column = std::nullopt,
                std::optional<int> visible = std::nullopt);
void PrintText(std::string_view text);
void PrintLine(std::string_view text);
void PrintNumber(std::int16_t value);
int ReadCell(int row, int column);
// Where the cursor stands: row 1..25, column 1..80, or 81 past the row's end after a
// character written in column 80.
int CursorRow();
int CursorColumn();
// The cursor past the end of `row`, where a character written in column 80 leaves it:
// the next character first makes a line end.
void MoveCursorPastRowEnd(int row);

// The pieces PrintText is made of, for output that has no "too long for the row" rule.
void WriteCharacter(std::uint8_t code);  // at the cursor, after a line end if past column 80
void LineEnd();

// The second cursor shape, shown while the name entry is in insert mode.
void SetInsertCursor(bool insert);

// Shows the current picture; every wait does this first.
void PresentScreen();

// --- Keyboard -----------------------------------------------------------------------
KeyText PollKey();   // at once: "" when no key waits
KeyText WaitKey();   // one character; a special key gives code 0 alone
KeyText ReadKey();   // waits like WaitKey but returns a special key whole (0, scan code)
void DiscardKeys();  // the keyboard's waiting keys are dropped
// Tells the platform what the keys the game waits for next are for.
void ExpectKeys(const KeyboardUse& use);

// Sleeps until a key arrives or the platform's time reaches `deadline`, and queues the
// keys that came, as many as the keyboard holds (kTypeAhead, Escape always). The one
// blocking wait beneath every wait of the game.
void CollectKeys(double deadline);
// Sleeps `seconds`, queueing the keys that come meanwhile.
void CollectKeysFor(double seconds);

// Sleeps until a key is waiting or the clock's tick count reaches `ticks`: a timed loop
// knows when its time is over and sleeps once until then, waking early only for a key.
void AwaitKeyOrClock(double ticks);

// Sleeps until the clock's tick count reaches `ticks`, queueing any keys that come
// meanwhile: for waits that must leave waiting keys for later (the rest of a game step).
void AwaitClock(double ticks);

// --- Clock --------------------------------------------------------------------------
inline constexpr double kTicksPerSecond = 1193180.0 / 65536.0;
float ClockSeconds();
// What ClockSeconds reads while the clock stands at the tick count `ticks`.
float ClockSecondsAt(double ticks);
// The clock's ticks since the midnight before the program started (not wrapped at later
// midnights), and the platform time at which a tick count is reached.
double ClockTicks();
double TickTime(double ticks);

// --- Speaker ------------------------------------------------------------------------
inline constexpr double kTonePeriod = 2048.0 / 1193180.0;
void PlayTone(int frequency, float duration);
void StopTones();  // silences the sounding tone and drops the waiting ones

// --- Random numbers -----------------------------------------------------------------
float RandomUnit();
void SeedRandom(double value);

// Rounds to the nearest integer, an exact half to the even neighbour.
double RoundHalfEven(double value);

// `value` rounded to single (or double) precision. An FPU that computes in a wider format
// (x87, i386's baseline) keeps excess bits in a value it holds in a register, and a
// comparison or a floor would see them: a reading of the clock compared with the same
// reading stored would differ. Every real the game stores or compares goes through these,
// each operation's result rounded as it is made, so that the game plays alike on every
// FPU; the platform's own time (Platform::Now) is only compared with deadlines made from
// it, where excess bits move a wait by less than a nanosecond. A volatile store is the one
// rounding no compiler setting skips.
inline float RoundToSingle(float value) {
  volatile float stored = value;
  return stored;
}
inline double RoundToDouble(double value) {
  volatile double stored = value;
  return stored;
}

}  // namespace tumkins
