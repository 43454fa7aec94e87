// What a console written cell by cell where the cells stand (a Windows console) is to do to
// show a picture's changes: runs of UTF-16 text, each written in place without moving the
// console's cursor, then the cursor's place and its look, each only when it changed.
//
// A pure piece: the platform carries the writes out with the console's own calls, one call
// a run and one for each cursor change, so that what a picture costs is counted here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen/screen_diff.h"

namespace tumkins {

// `text` written from (row, column) on, 1-based within the window, in the game's colours.
struct TextRun {
  int row;
  int column;
  std::u16string text;
  bool operator==(const TextRun&) const = default;
};

struct ConsoleWrites {
  // Every cell of the window blank in the game's colours (light grey on black), before the
  // runs: characters and colours, two calls.
  bool clear = false;
  std::vector<TextRun> runs;
  CursorState cursor;            // where and how the cursor is to be
  bool move_cursor = false;      // the cursor to cursor.row, cursor.column
  bool set_cursor_look = false;  // shown or hidden, in the insert block or the start shape

  // The console calls that carry these out.
  std::size_t Calls() const {
    return (clear ? 2 : 0) + runs.size() + (move_cursor ? 1 : 0) + (set_cursor_look ? 1 : 0);
  }
};

// Unchanged cells between two runs of a row that are written again rather than making a
// second call: a call costs more than a few characters.
inline constexpr int kRunJoinGap = 4;

class ConsoleWritePlanner {
 public:
  // What shows `changes` of `screen` on a window with `visible_rows` of the game's rows
  // (24 or 25): a redraw clears the window and writes each row's cells from its first to its
  // last that is not blank; other changes write their runs, those of a row joined where
  // little lies between. Rows past the window are not written, and the cursor waits on the
  // last one that is.
  const ConsoleWrites& Picture(const ScreenChanges& changes, const Screen& screen,
                               int visible_rows);

  // `lines` in place of the game on a cleared window of `rows` rows, as many as fit, each on
  // a row of its own (they fit its width); the cursor hidden at the start of the row after.
  // The picture that follows must be a redraw.
  const ConsoleWrites& Notice(const std::vector<std::string>& lines, int rows);

 private:
  ConsoleWrites writes_;
  CursorState cursor_;  // as the console has it, after a Picture
};

// The UTF-16 character that shows a code page 437 byte: one unit each, as every glyph lies
// in the basic multilingual plane.
char16_t GlyphUtf16(std::uint8_t code);

}  // namespace tumkins
