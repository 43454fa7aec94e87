// Turns the screen diff's changes into the bytes that bring a VT terminal's picture up to
// date.
//
// A pure piece: no I/O. It remembers what the terminal shows and each Render writes only
// the cells the changes name that the terminal does not show already, in the order and
// with the cursor moves that cost fewest bytes, and leaves the terminal's cursor where the
// game's cursor is, shown or hidden (a terminal that cannot hide it, a screen reader or a
// braille display follows it). The whole terminal is redrawn only the first time, when
// the changes say so (resize, the terminal handed back and taken again), when the
// terminal's size changed, or when clearing it costs fewer bytes than the changes (after
// a ClearScreen).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screen/glyphs.h"
#include "console/screen/screen.h"
#include "console/screen/screen_diff.h"
#include "console/screen/window_size.h"
#include "console/vt/terminal_capabilities.h"

namespace tumkins {

class VtRenderer {
 public:
  // `glyphs`: what each code page 437 byte is sent as (each is checked with
  // PrintableGlyph); `capabilities`: the terminal's modes and how it erases.
  VtRenderer(const GlyphTable& glyphs, TerminalCapabilities capabilities);

  // The bytes that make the terminal show `screen`, whose `changes` since the last
  // picture the screen diff has found.
  std::string Render(const Screen& screen, const ScreenChanges& changes, TerminalSize size);

  // The bytes that hand the terminal back after the last Render: the picture stays, the
  // cursor is shown where the game left it in the shape and colour it had at start,
  // attributes, autowrap and the keypad are back to normal. Empty when nothing was ever
  // sent.
  std::string Finish() const;

  // The part of Finish that does not depend on the picture, for a signal handler.
  std::string RestoreModes() const;

  // The bytes that ask the terminal for its cursor style (DECRQSS, then DA1, whose answer
  // tells that the first one came or will not), for when the terminal is taken; empty
  // where the renderer never changes the cursor's shape or the answer is not to be believed. The
  // answer may come at any time (CursorStyleReported) and is the shape handed back; a terminal that
  // has not answered gets its user's default shape instead (DECSCUSR 0), since the
  // shape of its terminfo entry may not be the one its user chose.
  std::string AskCursorStyle();
  // The terminal's answer: DECSCUSR's parameter, 0..6. Taken only once asked.
  void CursorStyleReported(int style);

 private:
  // What the terminal shows in each cell: a code, or kUnpainted for a cell that its
  // clear left in the default background (a terminal without background colour erase).
  using Cells = std::array<std::array<std::int16_t, kScreenColumns>, kScreenRows>;
  static constexpr std::int16_t kUnpainted = -1;
  // The terminal's cursor; row 0 when unknown (after a cell in column 80, whose
  // cursor place depends on the terminal).
  struct Position {
    int row = 0;
    int column = 0;
  };
  // A run of changed cells on one row.
  struct Span {
    int row, first, last;
  };

  // The terminal's content, cursor and modes are unknown: this Render redraws all.
  void Invalidate();
  std::string RenderNotice(TerminalSize size);
  std::string GameModes();
  // The cursor's shape as the terminal had it at start.
  std::string StartShape() const;
  Cells ClearedCells() const;
  // Writes every cell of `changed` that differs from `shown` and ends with the terminal's
  // cursor at `cursor`, starting from `at` with `saved` in the terminal's saved place;
  // updates `shown`, `at` and `saved`.
  void WriteChanges(const Screen& screen, const std::vector<CellSpan>& changed, int visible_rows,
                    Position cursor, Cells& shown, Position& at, std::optional<Position>& saved,
                    std::string& out) const;
  // Puts the spans in the order that writes them and reaches `cursor` in fewest bytes;
  // returns before which span the cursor is best saved, so that a later move can start
  // from that place again (spans.size(): no save).
  std::size_t PlanSpans(const Screen& screen, Position at, Position cursor,
                        std::optional<Position> saved_before, std::vector<Span>& spans) const;
  void WriteSpan(const Screen& screen, const Span& span, Position& at, std::string& out) const;
  // The shortest bytes that take the cursor from `from` to `to`; sending the cells in
  // between again is one way, so the screen is needed.
  void MoveTo(Position to, Position from, const Screen& screen, std::string& out) const;
  bool Same(std::uint8_t code, std::int16_t shown) const {
    return shown != kUnpainted && canonical_[code] == canonical_[shown];
  }

  GlyphTable glyphs_;
  // The smallest code with the same glyph as each code: cells are compared by glyph.
  std::array<std::uint8_t, 256> canonical_{};
  TerminalCapabilities capabilities_;
  bool shapes_;  // the terminal can set the insert shape and undo it

  // What the terminal shows; meaningful while picture_ is true.
  bool picture_ = false;
  bool notice_ = false;
  bool modes_ = false;  // the keypad and cursor colour are set
  TerminalSize size_;
  Cells shown_{};
  Position cursor_;
  std::optional<Position> saved_;  // the place the terminal holds saved, if the picture's own
  int cursor_visible_ = -1;        // -1: unknown
  int insert_shape_ = 0;           // the start shape until the game asks for the other
  bool shape_changed_ = false;
  bool style_asked_ = false;
  std::optional<int> start_style_;  // DECSCUSR's parameter, as the terminal reported it
  bool sent_anything_ = false;
  // Where the game's cursor is to be shown at the end.
  Position final_{1, 1};
};

}  // namespace tumkins
