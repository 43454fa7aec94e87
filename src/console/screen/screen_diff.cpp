/*
 * Compares each screen with a kept copy of the last one and reports the changed cells as runs, or
 * every row whole while that copy does not count. The report is one object that each call fills
 * again, so it holds only until the next.
 */
#include "console/screen/screen_diff.h"

#include <algorithm>

namespace tumkins {

CursorState ShownCursor(const Screen& screen) {
  return {std::clamp(screen.cursor_row, 1, kScreenRows),
          std::clamp(screen.cursor_column, 1, kScreenColumns), screen.cursor_visible,
          screen.insert_shape};
}

const ScreenChanges& ScreenDiff::Next(const Screen& screen) {
  changes_.spans.clear();
  const CursorState cursor = ShownCursor(screen);
  changes_.redraw = !valid_;
  // Must come before changes_.cursor is overwritten, as that still holds the last shown cursor.
  changes_.cursor_changed = !valid_ || !(cursor == changes_.cursor);
  changes_.cursor = cursor;
  if (!valid_) {
    for (int row = 1; row <= kScreenRows; ++row) changes_.spans.push_back({row, 1, kScreenColumns});
  } else if (screen.cells != last_.cells) {
    for (int row = 1; row <= kScreenRows; ++row) {
      const auto& now = screen.cells[row - 1];
      const auto& before = last_.cells[row - 1];
      if (now == before) continue;
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (now[column - 1] == before[column - 1]) continue;
        std::vector<CellSpan>& spans = changes_.spans;
        // Changed columns 3, 4 and 6 give runs 3..4 and 6..6. Without the row test, a run ending
        // in column 4 would take in column 5 of a lower row.
        if (!spans.empty() && spans.back().row == row && spans.back().last == column - 1) {
          spans.back().last = column;
        } else {
          spans.push_back({row, column, column});
        }
      }
    }
  }
  last_ = screen;
  presented_ = true;
  valid_ = true;
  return changes_;
}

}  // namespace tumkins
