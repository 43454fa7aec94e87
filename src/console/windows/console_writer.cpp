#include "console/windows/console_writer.h"

namespace tumkins {

ConsoleWriter::ConsoleWriter(HANDLE output, DWORD start_cursor_size)
    : output_(output), start_cursor_size_(start_cursor_size) {}

void ConsoleWriter::set_window(SMALL_RECT window, SHORT buffer_columns) {
  window_ = window;
  buffer_columns_ = buffer_columns;
}

bool ConsoleWriter::Carry(const ConsoleWrites& writes) const {
  // A cursor to be hidden goes first and one to be shown last, so that it never flits over
  // the cells being written (a console on a terminal shows it after each call).
  const bool hide_first = writes.set_cursor_look && !writes.cursor.visible;
  if (hide_first) SetLook(writes.cursor);
  DWORD done = 0;
  if (writes.clear) {
    // Whole rows of the buffer, so that a window scrolled sideways is blank too.
    const DWORD cells =
        static_cast<DWORD>(buffer_columns_) * static_cast<DWORD>(window_.Bottom - window_.Top + 1);
    const COORD top{0, window_.Top};
    FillConsoleOutputCharacterW(output_, L' ', cells, top, &done);
    FillConsoleOutputAttribute(output_, kGameColours, cells, top, &done);
  }
  for (const TextRun& run : writes.runs) {
    const COORD at{static_cast<SHORT>(window_.Left + run.column - 1),
                   static_cast<SHORT>(window_.Top + run.row - 1)};
    // wchar_t is UTF-16 here, as everywhere on Windows.
    if (!WriteConsoleOutputCharacterW(output_, reinterpret_cast<const wchar_t*>(run.text.data()),
                                      static_cast<DWORD>(run.text.size()), at, &done)) {
      return false;
    }
  }
  if (writes.move_cursor) {
    SetConsoleCursorPosition(output_, {static_cast<SHORT>(window_.Left + writes.cursor.column - 1),
                                       static_cast<SHORT>(window_.Top + writes.cursor.row - 1)});
  }
  if (writes.set_cursor_look && !hide_first) SetLook(writes.cursor);
  return true;
}

void ConsoleWriter::SetLook(const CursorState& cursor) const {
  // The insert mode's shape is the PC's full block.
  const CONSOLE_CURSOR_INFO info{cursor.insert_shape ? 100 : start_cursor_size_,
                                 cursor.visible ? TRUE : FALSE};
  SetConsoleCursorInfo(output_, &info);
}

}  // namespace tumkins
