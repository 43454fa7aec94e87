// Turns the cell buffer into the bytes that bring a VT terminal's picture up to date.
//
// A pure piece: no I/O. It remembers what the terminal shows and each Render returns
// only the changed cells and the cursor, with the shortest cursor moves it knows. The
// whole terminal is redrawn only the first time, after Invalidate() (resize, the
// terminal handed back and taken again), or when clearing it costs fewer bytes than the
// changes (after a ClearScreen).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/screen.h"

namespace tumkins {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
  bool operator==(const TerminalSize&) const = default;
};

// The smallest terminal that shows the game: the game never writes on row 25.
inline constexpr int kMinimumRows = 24;
inline constexpr int kMinimumColumns = 80;

// The notice shown in place of the game on a terminal too small for it.
std::string TooSmallNotice(TerminalSize size);

// `text` if it is one printable character in UTF-8, else "?": nothing the renderer
// sends as a cell can be a control code (C0, DEL or C1) or break the UTF-8 stream.
std::string PrintableGlyph(std::string_view text);

class Renderer {
 public:
  using GlyphTable = std::array<std::string, 256>;

  // `glyphs`: what each code page 437 byte is sent as (each is checked with
  // PrintableGlyph). `cursor_shapes`: whether the terminal knows DECSCUSR.
  Renderer(const GlyphTable& glyphs, bool cursor_shapes);

  // The bytes that make the terminal show `screen`.
  std::string Render(const Screen& screen, TerminalSize size);

  // The terminal's content, cursor and modes are unknown: the next Render redraws all.
  void Invalidate();

  // The bytes that hand the terminal back after the last Render: the picture stays, the
  // cursor is shown where the game left it in the shape it had at start, attributes and
  // autowrap are back to normal. Empty when nothing was ever sent.
  std::string Finish() const;

  // The part of Finish that does not depend on the picture, for a signal handler.
  std::string RestoreModes() const;

  bool sent_anything() const { return sent_anything_; }

 private:
  using Cells = std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows>;

  std::string RenderNotice(TerminalSize size);
  // Writes every cell of `screen` that differs from `shown`, starting with the terminal
  // cursor at (row, column) (row 0: unknown); updates all three.
  void WriteCells(const Screen& screen, int visible_rows, Cells& shown, int& row, int& column,
                  std::string& out) const;
  void MoveTo(int row, int column, int from_row, int from_column, std::string& out) const;
  bool Same(std::uint8_t a, std::uint8_t b) const { return canonical_[a] == canonical_[b]; }

  GlyphTable glyphs_;
  // The smallest code with the same glyph as each code: cells are compared by glyph.
  std::array<std::uint8_t, 256> canonical_{};
  bool cursor_shapes_;

  // What the terminal shows; meaningful while picture_ is true.
  bool picture_ = false;
  bool notice_ = false;
  TerminalSize size_;
  Cells shown_{};
  int cursor_row_ = 0;  // 0: unknown
  int cursor_column_ = 0;
  int cursor_visible_ = -1;  // -1: unknown
  int insert_shape_ = 0;     // the start shape until the game asks for the other
  bool shape_changed_ = false;
  bool sent_anything_ = false;
  // Where the game's cursor is to be shown at the end.
  int final_row_ = 1;
  int final_column_ = 1;
};

}  // namespace tumkins
