// What the console services need of the outside world, and nothing more.
//
// The console services hold all of the game's console logic; a platform only keeps
// time, waits, shows the cell buffer and sounds tones. The terminal platform does this
// on a POSIX terminal (posix/), the web platform in a browser's page (web/), the console
// platform on a Windows console (windows/) and the virtual platform in tests and
// benchmarks (virtual/). Each draws what the screen diff says has changed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/keyboard_use.h"
#include "console/screen/screen.h"

namespace tumkins {

// One key as the keyboard gives it: a single code page 437 character for an ordinary
// key, or code 0 followed by the scan code for a special key.
using KeyText = std::string;

// Control-Break, as the PC's keyboard hands it over: code 0 with scan code 0. A key poll
// passes over it, a key wait reads it as code 0, and the name entry ends the program on it.
// Only a platform whose keyboard has the key (a Windows console) delivers it.
inline const KeyText kControlBreak("\0\0", 2);

inline constexpr double kNoDeadline = 1e300;

// The keys typed that the game has not read yet, at most: a PC's keyboard buffer holds 15.
inline constexpr std::size_t kTypeAhead = 15;

class Platform {
 public:
  virtual ~Platform() = default;

  // A monotonic time in seconds.
  virtual double Now() = 0;

  // The local time of day in seconds since midnight, with its fraction. Read once at
  // start; the clock then follows Now() from there.
  virtual double TimeOfDay() = 0;

  // Sleeps until a key arrives or Now() reaches `deadline` (never spins), then appends
  // the keys that have arrived to `keys`, at most kTypeAhead of them: the others come on
  // the next calls, so that a reader that takes keys as fast as they come loses none of a
  // paste, while what waits here stays bounded. A deadline in the past only collects keys.
  virtual void WaitForKeys(double deadline, std::vector<KeyText>& keys) = 0;

  // Drops every key typed but not yet collected.
  virtual void DiscardKeys() = 0;

  // Shows the cell buffer and the cursor as they are now.
  virtual void Present(const Screen& screen) = 0;

  // Sounds `frequency` Hz (0: silence) from Now() == `start` for `length` seconds. The
  // start may lie in the future: the tone schedule, not the platform, decides it.
  virtual void StartTone(int frequency, double start, double length) = 0;

  // Stops the sounding tone and forgets the ones not yet started.
  virtual void Silence() = 0;

  // What the keys the game waits for next are for. A platform whose keyboard is a real
  // one ignores it.
  virtual void ExpectKeys(const KeyboardUse& /*use*/) {}

  // The program's last screen, the hall of fame, is shown, and the program ends after
  // this. A platform whose window closes with the program (a Windows console window of
  // the program's own) holds it there until a key, changing none of its cells; the
  // others return at once.
  virtual void HoldLastScreen() {}
};

}  // namespace tumkins
