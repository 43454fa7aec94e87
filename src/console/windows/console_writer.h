// Carries out ConsoleWrites on a Windows console with its own calls: each run written where
// it stands (WriteConsoleOutputCharacterW, which leaves the cursor and the colours alone),
// a clear as one fill of characters and one of the game's colours, the cursor's place and
// look set each by one call. No VT sequence is ever written: every console, Wine's on a
// terminal included, keeps its picture and cursor in step from these calls alone.
#pragma once

#include <windows.h>

#include "console/screen/console_writes.h"

namespace tumkins {

class ConsoleWriter {
 public:
  // `start_cursor_size`: the cursor's size (percent of a cell) for the ordinary shape.
  ConsoleWriter(HANDLE output, DWORD start_cursor_size);

  // Where the game's window is in the console's buffer, and the buffer's width.
  void set_window(SMALL_RECT window, SHORT buffer_columns);

  // Does what `writes` says; false when the console is gone.
  bool Carry(const ConsoleWrites& writes) const;

 private:
  void SetLook(const CursorState& cursor) const;

  HANDLE output_;
  DWORD start_cursor_size_;
  SMALL_RECT window_{0, 0, 79, 24};
  SHORT buffer_columns_ = 80;
};

// Light grey on black.
inline constexpr WORD kGameColours = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;

}  // namespace tumkins
