// The console's modes, and handing them back on every way out.
//
// Taking the console saves its input mode, colours and cursor, then sets input to key and
// window events only: no processed input (Control-C arrives as a key), no line input, no
// echo. The output's modes stay as they are: the picture is written cell by cell in place,
// which no output mode affects, so any console will do, one without VT processing (before
// Windows 10) too. The code pages stay too: the picture goes out and the keys come in as
// UTF-16, which no code page converts (Wine's console on a terminal turns text into the
// terminal's bytes and back by the locale, whatever the code pages), so a program ended by
// force leaves them as they were. The saved state comes back when the object is destroyed
// (a normal end or an exception unwinding), at exit(), when the console is closed or the
// session ends, and before a crash report.
//
// Control-Break is always a signal to a console program, whatever the input mode: the
// handler takes it, sets an event the program's wait watches, and the program reads it
// as a key. Control-C comes as a key event with processed input off; a console that
// signals it all the same (Wine's, on a terminal) has it taken the same way, as code 3.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "console/platform.h"

namespace tumkins {

// Standard input or output is not a console, or its input cannot be set to single keys.
struct ConsoleUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ConsoleMode {
 public:
  // Takes the console on standard input and output. Only one may exist at a time.
  ConsoleMode();
  ~ConsoleMode();
  ConsoleMode(const ConsoleMode&) = delete;
  ConsoleMode& operator=(const ConsoleMode&) = delete;

  HANDLE input() const;
  HANDLE output() const;

  // Signalled while a Control-Break or a signalled Control-C waits to be taken.
  HANDLE signal_event() const;
  // Appends the keys signalled since the last call (kControlBreak, Control-C as code 3),
  // in the order they came, and resets the event.
  void TakeSignalledKeys(std::vector<KeyText>& keys);

  // The colours and cursor size the console had.
  WORD start_attributes() const;
  DWORD start_cursor_size() const;

  // Restores the saved state. Later calls, and the destructor after it, do nothing.
  void Restore();
};

}  // namespace tumkins
