// Turns the renderer's VT output into what a Windows console is handed: runs of text, and
// the console's own calls for everything else (cursor place, visibility and shape,
// clearing, colours).
//
// Wine's console on a terminal passes VT sequences through to the terminal but counts
// their characters as printed ones and keeps a cursor of its own, so that it breaks lines
// and puts text where the terminal has no such place. Handed only text and calls, every
// console keeps its picture and cursor in step with the game's: Wine's, the Windows
// console and Windows Terminal alike.
//
// A pure piece: it follows the cursor through the sequences the renderer writes (CUP, CHA,
// CUU, CUD, CUF, CUB, RI, CR, LF and BS move it; text moves it one column a character, up to the
// last column, as nothing wraps) and knows nothing of the console. No sequence is ever
// handed on: one it does not know is dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tumkins {

struct ConsoleOutputPiece {
  enum Kind {
    kText,          // `text`: printable characters, in UTF-8
    kMoveCursor,    // to `row`, `column` (1-based, within the window)
    kShowCursor,    // `on`: shown or hidden
    kInsertShape,   // `on`: the insert mode's shape, or the shape the console had
    kClear,         // every cell of the window blank; the cursor stays
    kGameColours,   // `on`: light grey on black, or the colours the console had
  } kind;
  std::string text;
  int row = 0;
  int column = 0;
  bool on = false;
  bool operator==(const ConsoleOutputPiece&) const = default;
};

class ConsoleOutputSplitter {
 public:
  // `columns`: the window's width, where the cursor stops.
  explicit ConsoleOutputSplitter(int columns = 80) : columns_(columns) {}

  void set_columns(int columns) { columns_ = columns; }

  // The pieces that do what `vt` does. The cursor is followed from one call to the next.
  std::vector<ConsoleOutputPiece> Split(std::string_view vt);

 private:
  void MoveTo(int row, int column, std::vector<ConsoleOutputPiece>& pieces);

  int columns_;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace tumkins
