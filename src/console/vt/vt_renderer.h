// Turns the screen diff's changes into the bytes that bring a VT terminal's picture up to
// date.
//
// A pure piece: no I/O. The terminal shows the last picture (the diff's), so each Render
// writes the runs the diff names, as they come, in an order and with the cursor moves that
// cost few bytes, and leaves the terminal's cursor where the game's cursor is, shown or
// hidden (a terminal that cannot hide it, a screen reader or a braille display follows
// it). It keeps no copy of the cells: only where the terminal's cursor stands, the place
// it holds saved, and the modes. The whole terminal is redrawn only the first time, when
// the changes say so (resize, the terminal handed back and taken again), when the
// terminal's size changed, or when clearing it costs fewer bytes than the changes (after
// a ClearScreen); a redraw writes the cells that the clear does not leave as they should
// be (every cell where the clear leaves the terminal's own background).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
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
  // where the renderer never changes the cursor's shape or the answer is not to be
  // believed. The answer may come at any time (CursorStyleReported) and is the shape
  // handed back; a terminal that has not answered gets its user's default shape instead
  // (DECSCUSR 0), since the shape of its terminfo entry may not be the one its user chose.
  std::string AskCursorStyle();
  // The terminal's answer: DECSCUSR's parameter, 0..6. Taken only once asked.
  void CursorStyleReported(int style);

 private:
  // The terminal's cursor; row 0 when unknown (after a cell in column 80, whose
  // cursor place depends on the terminal).
  struct Position {
    int row = 0;
    int column = 0;
  };
  // The order the runs are written in and where the cursor is saved on the way: the runs
  // in the diff's order, but for one written first or last.
  struct Plan {
    std::size_t moved;
    bool first;
    std::size_t save_at;  // before which run the cursor is saved (runs' count: nowhere)
  };

  // The terminal's content, cursor and modes are unknown: this Render redraws all.
  void Invalidate();
  std::string RenderNotice(TerminalSize size);
  std::string GameModes();
  // The cursor's shape as the terminal had it at start.
  std::string StartShape() const;
  // The runs of cells that a clear of the terminal does not leave showing what `screen`
  // has, on the terminal's first `visible_rows` rows.
  std::vector<CellSpan> RunsAfterClear(const Screen& screen, int visible_rows) const;
  // Writes the cells of `spans` and ends with the terminal's cursor at `cursor`, starting
  // from `at` with `saved` in the terminal's saved place; updates `at` and `saved`.
  void WriteChanges(const Screen& screen, std::span<const CellSpan> spans, Position cursor,
                    Position& at, std::optional<Position>& saved, std::string& out) const;
  // The same, in the order and with the save that `plan` gives; false where the plan
  // saves an unknown place.
  bool WritePlanned(const Screen& screen, std::span<const CellSpan> spans, Plan plan,
                    Position cursor, Position& at, std::optional<Position>& saved,
                    std::string& out) const;
  void WriteSpan(const Screen& screen, const CellSpan& span, Position& at, std::string& out) const;
  // The shortest bytes that take the cursor from `from` to `to`; sending the cells in
  // between again is one way, so the screen is needed.
  void MoveTo(Position to, Position from, const Screen& screen, std::string& out) const;

  GlyphTable glyphs_;
  TerminalCapabilities capabilities_;
  bool shapes_;  // the terminal can set the insert shape and undo it

  // What the terminal shows; meaningful while picture_ is true.
  bool picture_ = false;
  bool notice_ = false;
  bool modes_ = false;  // the keypad and cursor colour are set
  TerminalSize size_;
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
