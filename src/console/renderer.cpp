/*
 * Builds the escape sequences and glyphs that take a terminal from its remembered picture to the
 * wanted one. Render picks between the too-small notice, a full redraw and an update, and the last
 * two go through WriteCells, which reaches each changed cell by the cheapest move MoveTo finds.
 * The remembered cells, cursor place, visibility and shape must match what was sent, so every
 * returned string has to reach the terminal, in order. Invalidate drops that memory; Finish relies
 * on it to place the cursor at the end.
 */
#include "console/renderer.h"

#include <algorithm>

namespace tumkins {
namespace {

// Light grey on black, and no autowrap, so that the cells of column 80 (rows 24 and 25
// above all) never make the terminal wrap or scroll.
constexpr std::string_view kGameModes = "\x1b[0;37;40m\x1b[?7l";
// Homes the cursor as well as erasing, so callers can count on row 1, column 1 afterwards.
constexpr std::string_view kClearAll = "\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kInsertShape = "\x1b[6 q";  // a steady bar
constexpr std::string_view kStartShape = "\x1b[0 q";   // the terminal's own default

// More changed cells than this and clearing the terminal may be cheaper.
constexpr std::size_t kTryClearAbove = 160;

void AppendNumber(int value, std::string& out) { out += std::to_string(value); }

// CSI row;column H, leaving out the parameters that are 1.
void AppendCursorPosition(int row, int column, std::string& out) {
  // Row 5, column 1 gives "5H" after the CSI, row 1, column 7 gives ";7H", and the home position
  // just "H".
  out += "\x1b[";
  if (row != 1) AppendNumber(row, out);
  if (column != 1) {
    out += ';';
    AppendNumber(column, out);
  }
  out += 'H';
}

void AppendRelative(int count, char final, std::string& out) {
  out += "\x1b[";
  if (count != 1) AppendNumber(count, out);
  out += final;
}

// Strictly shorter wins, so on a tie the earlier candidate stays. An empty candidate would always
// win, so callers must pass a real move.
void Consider(std::string candidate, std::string& best) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

// Length of the UTF-8 sequence a lead byte opens, 0 for a byte that opens none.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, and leads above F4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string TooSmallNotice(TerminalSize size) {
  return "tumkins needs a terminal of at least " + std::to_string(kMinimumColumns) + " x " +
         std::to_string(kMinimumRows) + "; this one is " + std::to_string(size.columns) +
         " x " + std::to_string(size.rows);
}

std::string PrintableGlyph(std::string_view text) {
  const std::string fallback = "?";
  if (text.empty()) return fallback;
  const auto lead = static_cast<unsigned char>(text[0]);
  const int length = SequenceLength(lead);
  if (length == 0 || static_cast<int>(text.size()) != length) return fallback;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 94 80
  // thus yields 2, then 0x94, then 0x2500.
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return fallback;
    point = point << 6 | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF) return fallback;  // overlong or too big
  if (point >= 0xD800 && point <= 0xDFFF) return fallback;            // a surrogate
  if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) return fallback;  // C0, DEL, C1
  return std::string(text);
}

Renderer::Renderer(const GlyphTable& glyphs, bool cursor_shapes) : cursor_shapes_(cursor_shapes) {
  for (int code = 0; code < 256; ++code) {
    glyphs_[code] = PrintableGlyph(glyphs[code]);
    canonical_[code] = static_cast<std::uint8_t>(code);
    // Codes sent as the same text, such as all that fell back to "?", share the smallest one, so
    // exchanging them on screen sends nothing.
    for (int earlier = 0; earlier < code; ++earlier) {
      if (glyphs_[earlier] == glyphs_[code]) {
        canonical_[code] = static_cast<std::uint8_t>(earlier);
        break;
      }
    }
  }
}

void Renderer::Invalidate() {
  picture_ = false;
  notice_ = false;
  cursor_row_ = 0;
  cursor_visible_ = -1;
  // While no shape sequence has been sent, the terminal still has its start shape, and
  // insert_shape_ stays 0 so that none is sent needlessly.
  if (shape_changed_) insert_shape_ = -1;
}

void Renderer::MoveTo(int row, int column, int from_row, int from_column,
                      std::string& out) const {
  if (row == from_row && column == from_column) return;
  std::string best;
  AppendCursorPosition(row, column, best);
  // With from_row 0 (unknown) neither branch applies, and only the absolute position is used. The
  // relative moves need a known starting place.
  if (from_row == row) {
    if (column == 1) Consider("\r", best);
    std::string absolute;
    AppendRelative(column, 'G', absolute);
    Consider(std::move(absolute), best);
    // Never left empty: equal columns in the same row returned at the top.
    std::string relative;
    if (column > from_column) AppendRelative(column - from_column, 'C', relative);
    if (column < from_column) {
      if (from_column - column == 1) relative = "\b";
      else AppendRelative(from_column - column, 'D', relative);
    }
    Consider(std::move(relative), best);
  } else if (from_row != 0 && from_column == column) {
    std::string relative;
    if (row > from_row) AppendRelative(row - from_row, 'B', relative);
    else AppendRelative(from_row - row, 'A', relative);
    Consider(std::move(relative), best);
  }
  out += best;
}

// Scans row by row, left to right, so the cells passed over between two writes in a row already
// match `shown`. Rows below visible_rows are neither sent nor marked as shown.
void Renderer::WriteCells(const Screen& screen, int visible_rows, Cells& shown, int& row,
                          int& column, std::string& out) const {
  for (int r = 1; r <= visible_rows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const std::uint8_t code = screen.At(r, c);
      if (Same(code, shown[r - 1][c - 1])) continue;
      std::string move;
      MoveTo(r, c, row, column, move);
      if (row == r && column < c) {
        // The cells in between are unchanged: sending them again may be shorter.
        std::string gap;
        // From column 5 to 7 the move takes 4 bytes ("\x1b[2C"), while two one-byte glyphs take 2
        // and win; two three-byte glyphs would lose. The loop stops once the gap is no shorter.
        for (int g = column; g < c && gap.size() < move.size(); ++g) gap += glyphs_[shown[r - 1][g - 1]];
        if (gap.size() < move.size()) move = std::move(gap);
      }
      out += move;
      out += glyphs_[code];
      shown[r - 1][c - 1] = code;
      // Past column 80 the cursor's place depends on the terminal: forget it.
      row = c == kScreenColumns ? 0 : r;
      column = c + 1;
    }
  }
}

std::string Renderer::RenderNotice(TerminalSize size) {
  // The notice is sent once; a new size or Invalidate clears the flag and lets it be sent again.
  if (notice_) return {};
  std::string out;
  if (cursor_visible_ != 0) out += kHideCursor;
  out += "\x1b[0m";
  out += kClearAll;
  const std::string text = TooSmallNotice(size);
  // At least 1, so that each row takes some text even when the terminal reports zero columns.
  const std::size_t width = static_cast<std::size_t>(std::max(size.columns, 1));
  int row = 1;
  for (std::size_t at = 0; at < text.size() && row <= size.rows; at += width, ++row) {
    AppendCursorPosition(row, 1, out);
    out += text.substr(at, width);
  }
  if (row <= size.rows) AppendCursorPosition(row, 1, out);  // where the shell would go on
  notice_ = true;
  // The notice has overwritten the game's picture, so the next Render at a sufficient size must
  // redraw everything.
  picture_ = false;
  cursor_visible_ = 0;
  cursor_row_ = 0;
  sent_anything_ = true;
  return out;
}

std::string Renderer::Render(const Screen& screen, TerminalSize size) {
  if (!(size == size_)) {
    Invalidate();
    size_ = size;
  }
  if (size.columns < kMinimumColumns || size.rows < kMinimumRows) return RenderNotice(size);

  std::string out;
  const int visible_rows = std::min(size.rows, kScreenRows);
  if (!screen.cursor_visible && cursor_visible_ != 0) {
    out += kHideCursor;  // first, so that it does not flit over the cells being drawn
    cursor_visible_ = 0;
  }
  if (!picture_) {
    // The modes go before the clear, since many terminals erase with the current background
    // colour.
    out += kGameModes;
    out += kClearAll;
    shown_ = Screen::BlankCells();
    cursor_row_ = cursor_column_ = 1;
    WriteCells(screen, visible_rows, shown_, cursor_row_, cursor_column_, out);
    picture_ = true;
    notice_ = false;
  } else {
    // Works on copies, because these changes may yet be dropped in favour of clearing; the members
    // are updated only once the choice is made.
    Cells shown = shown_;
    int row = cursor_row_, column = cursor_column_;
    std::string changes;
    WriteCells(screen, visible_rows, shown, row, column, changes);
    if (changes.size() > kTryClearAbove) {
      // After a ClearScreen, blanking the terminal and drawing what is not blank is
      // usually far shorter than writing every changed cell.
      Cells blank = Screen::BlankCells();
      // kClearAll leaves the cursor at home, so drawing starts from a known place.
      int clear_row = 1, clear_column = 1;
      std::string cleared(kClearAll);
      WriteCells(screen, visible_rows, blank, clear_row, clear_column, cleared);
      if (cleared.size() < changes.size()) {
        changes = std::move(cleared);
        shown = blank;
        row = clear_row;
        column = clear_column;
      }
    }
    out += changes;
    shown_ = shown;
    cursor_row_ = row;
    cursor_column_ = column;
  }

  // Compared with what was last sent, so the sequence goes out only on a change, or after
  // Invalidate made the shape unknown.
  if (cursor_shapes_ && insert_shape_ != (screen.insert_shape ? 1 : 0)) {
    out += screen.insert_shape ? kInsertShape : kStartShape;
    insert_shape_ = screen.insert_shape ? 1 : 0;
    shape_changed_ = true;
  }
  // A cursor standing past column 80 is shown in column 80.
  final_row_ = std::clamp(screen.cursor_row, 1, visible_rows);
  final_column_ = std::clamp(screen.cursor_column, 1, kScreenColumns);
  // A hidden cursor is not moved, which saves bytes; its place is still kept in final_row_ and
  // final_column_ for Finish.
  if (screen.cursor_visible) {
    MoveTo(final_row_, final_column_, cursor_row_, cursor_column_, out);
    cursor_row_ = final_row_;
    cursor_column_ = final_column_;
    if (cursor_visible_ != 1) out += kShowCursor;
    cursor_visible_ = 1;
  }
  if (!out.empty()) sent_anything_ = true;
  return out;
}

std::string Renderer::RestoreModes() const {
  std::string out = "\x1b[0m\x1b[?7h";
  // shape_changed_ is never reset, so the start shape is restored even if the game has already
  // gone back to it.
  if (cursor_shapes_ && shape_changed_) out += kStartShape;
  out += kShowCursor;
  return out;
}

std::string Renderer::Finish() const {
  if (!sent_anything_) return {};
  std::string out;
  // After a notice there is no picture, and the cursor stays where the notice left it.
  if (picture_) MoveTo(final_row_, final_column_, cursor_row_, cursor_column_, out);
  out += RestoreModes();
  return out;
}

}  // namespace tumkins
