#include "console/screen/console_writes.h"

#include <algorithm>

#include "console/screen/glyphs.h"

namespace tumkins {
namespace {

std::u16string Glyphs(const Screen& screen, int row, int first, int last) {
  std::u16string text;
  for (int column = first; column <= last; ++column) text += GlyphUtf16(screen.At(row, column));
  return text;
}

// Where a console on a terminal (Wine's) leaves the terminal's cursor after writing `run`
// while the console's cursor is hidden: after its last cell, or at the first of the blanks
// that end the row (4 or more, from `blank_from` on), which it erases to the row's end
// rather than writing them.
int EndColumn(const TextRun& run, int blank_from) {
  const int last = run.column + static_cast<int>(run.text.size()) - 1;
  return last < blank_from ? last + 1 : std::max(run.column, blank_from);
}

// The first column of the blanks that end `row` of `screen`, when there are 4 or more;
// else past the row's end.
int BlankFrom(const Screen& screen, int row) {
  int from = kScreenColumns + 1;
  while (from > 1 && GlyphUtf16(screen.At(row, from - 1)) == u' ') --from;
  return kScreenColumns + 1 - from >= 4 ? from : kScreenColumns + 1;
}

// A hidden cursor is not shown on the terminal behind such a console, nor moved there:
// the terminal's cursor waits where the last write left it. So the writes end where the
// game's cursor stands, as a terminal's would: the run that ends there goes last, or one
// that a few more cells take there, or one cell is written again that ends there (none can
// for column 1 of a row that is not blank).
void EndAtHiddenCursor(const Screen& screen, const CursorState& cursor,
                       std::vector<TextRun>& runs) {
  if (cursor.visible) return;
  const int blank_from = BlankFrom(screen, cursor.row);
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    if (run->row != cursor.row || EndColumn(*run, blank_from) != cursor.column) continue;
    std::rotate(run.base() - 1, run.base(), runs.end());
    return;
  }
  const int column = cursor.column >= blank_from ? cursor.column : cursor.column - 1;
  if (column < 1) return;
  // A run a little before that cell reaches it with a few more characters, not a call.
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const int last = run->column + static_cast<int>(run->text.size()) - 1;
    if (run->row != cursor.row || last >= column || column - last - 1 > kRunJoinGap) continue;
    TextRun longer = *run;
    longer.text += Glyphs(screen, cursor.row, last + 1, column);
    if (EndColumn(longer, blank_from) != cursor.column) break;
    *run = std::move(longer);
    std::rotate(run.base() - 1, run.base(), runs.end());
    return;
  }
  runs.push_back({cursor.row, column, Glyphs(screen, cursor.row, column, column)});
}

}  // namespace

char16_t GlyphUtf16(std::uint8_t code) { return static_cast<char16_t>(GlyphCodePoint(code)); }

const ConsoleWrites& ConsoleWritePlanner::Picture(const ScreenChanges& changes,
                                                  const Screen& screen, int visible_rows) {
  writes_.clear = changes.redraw;
  writes_.runs.clear();
  for (const CellSpan& span : changes.spans) {
    if (span.row > visible_rows) break;
    int first = span.first, last = span.last;
    if (changes.redraw) {
      // The cleared window already shows the blanks at either end.
      while (first <= last && GlyphUtf16(screen.At(span.row, first)) == u' ') ++first;
      while (last >= first && GlyphUtf16(screen.At(span.row, last)) == u' ') --last;
      if (first > last) continue;
    }
    if (!writes_.runs.empty()) {
      TextRun& before = writes_.runs.back();
      const int before_last = before.column + static_cast<int>(before.text.size()) - 1;
      if (before.row == span.row && first - before_last - 1 <= kRunJoinGap) {
        before.text += Glyphs(screen, span.row, before_last + 1, last);
        continue;
      }
    }
    writes_.runs.push_back({span.row, first, Glyphs(screen, span.row, first, last)});
  }

  CursorState cursor = changes.cursor;
  cursor.row = std::min(cursor.row, std::max(visible_rows, 1));
  writes_.cursor = cursor;
  if (changes.redraw || !changes.spans.empty() || cursor.row != cursor_.row ||
      cursor.column != cursor_.column) {
    EndAtHiddenCursor(screen, cursor, writes_.runs);
  }
  writes_.move_cursor =
      changes.redraw || cursor.row != cursor_.row || cursor.column != cursor_.column;
  writes_.set_cursor_look = changes.redraw || cursor.visible != cursor_.visible ||
                            cursor.insert_shape != cursor_.insert_shape;
  cursor_ = cursor;
  return writes_;
}

const ConsoleWrites& ConsoleWritePlanner::Notice(const std::vector<std::string>& lines, int rows) {
  writes_.clear = true;
  writes_.runs.clear();
  int row = 1;
  for (const std::string& line : lines) {
    if (row > rows) break;
    writes_.runs.push_back({row++, 1, std::u16string(line.begin(), line.end())});  // ASCII
  }
  writes_.cursor = {std::min(row, std::max(rows, 1)), 1, false, false};
  // The hidden cursor's place, as on a picture: a blank row, erased from column 1 on.
  if (row <= rows) writes_.runs.push_back({row, 1, u" "});
  writes_.move_cursor = true;
  writes_.set_cursor_look = true;
  return writes_;
}

}  // namespace tumkins
