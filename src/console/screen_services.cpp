// The screen services: text output with its line ends and scrolling, the cursor, and
// reading a cell back.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/console_state.h"
#include "console/run_time_error.h"

namespace tumkins {
namespace {

Screen& screen() { return console.screen; }

void CheckRange(int value, int low, int high, const char* operation) {
  if (value < low || value > high) RaiseRunTimeError(kIllegalFunctionCall, operation);
}

}  // namespace

void ClearScreen() {
  screen().cells = Screen::BlankCells();
  screen().cursor_row = 1;
  screen().cursor_column = 1;
}

void MoveCursor(std::optional<int> row, std::optional<int> column, std::optional<int> visible) {
  // All checks come before the first store, so a value out of range is raised with the cursor
  // still untouched.
  if (row) CheckRange(*row, 1, kScreenRows, "MoveCursor row");
  if (column) CheckRange(*column, 1, kScreenColumns, "MoveCursor column");
  if (visible) CheckRange(*visible, 0, 1, "MoveCursor visible");
  if (row) screen().cursor_row = *row;
  if (column) screen().cursor_column = *column;
  if (visible) screen().cursor_visible = *visible == 1;
}

void LineEnd() {
  Screen& s = screen();
  s.cursor_column = 1;
  // From row 23 the cursor just moves to 24. From 24 or 25 the text scrolls instead and the cursor
  // ends on 24.
  if (s.cursor_row < kScreenRows - 1) {
    ++s.cursor_row;
    return;
  }
  // Rows 1..24 scroll up; row 25 never moves.
  std::move(s.cells.begin() + 1, s.cells.begin() + (kScreenRows - 1), s.cells.begin());
  s.cells[kScreenRows - 2].fill(' ');
  s.cursor_row = kScreenRows - 1;
}

void WriteCharacter(std::uint8_t code) {
  Screen& s = screen();
  // The line end waits for the next character, so filling row 24 up to column 80 does not scroll
  // by itself.
  if (s.cursor_column > kScreenColumns) LineEnd();
  s.At(s.cursor_row, s.cursor_column) = code;
  ++s.cursor_column;
}

void PrintText(std::string_view text) {
  // From column 71 there is room for 10 characters: a text of 11 starts on a new row rather than
  // being split. In column 1 a new row would gain nothing, so a text over 80 characters runs on
  // from row to row.
  const int room = kScreenColumns + 1 - screen().cursor_column;
  if (static_cast<int>(text.size()) > room && screen().cursor_column != 1) LineEnd();
  for (char c : text) WriteCharacter(static_cast<std::uint8_t>(c));
}

void PrintLine(std::string_view text) {
  PrintText(text);
  // After a text that ends in column 80 this is the only line end, so no blank row follows.
  LineEnd();
}

void PrintNumber(std::int16_t value) {
  std::string text = value < 0 ? "-" : " ";
  // Negated as an int, so -32768 has its positive counterpart. 5 is printed as " 5 " and -5 as "-5
  // ".
  text += std::to_string(value < 0 ? -static_cast<int>(value) : static_cast<int>(value));
  text += ' ';
  PrintText(text);
}

int ReadCell(int row, int column) {
  CheckRange(row, 1, kScreenRows, "ReadCell row");
  CheckRange(column, 1, kScreenColumns, "ReadCell column");
  return screen().At(row, column);
}

int CursorRow() { return screen().cursor_row; }

// Can be 81, which MoveCursor refuses.
int CursorColumn() { return screen().cursor_column; }

void MoveCursorPastRowEnd(int row) {
  // Checks the row; column 81 is past the range allowed there, so it is stored directly
  // afterwards.
  MoveCursor(row, kScreenColumns);
  screen().cursor_column = kScreenColumns + 1;
}

void SetInsertCursor(bool insert) { screen().insert_shape = insert; }

void PresentScreen() {
  if (console.platform) console.platform->Present(screen());
}

}  // namespace tumkins
