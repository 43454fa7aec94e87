// What changed in the cell buffer since the last picture: the one comparison every
// platform draws from, so that each writes only the changes, in its own terms.
#pragma once

#include <vector>

#include "console/screen/screen.h"

namespace tumkins {

// A run of changed cells on one row: columns first..last, 1-based.
struct CellSpan {
  int row;
  int first;
  int last;
  bool operator==(const CellSpan&) const = default;
};

// The cursor as it is to be shown. Past the row's end (after a character written in
// column 80) it waits in column 80, as on a terminal.
struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = false;
  bool insert_shape = false;  // the second shape, of the name entry's insert mode
  bool operator==(const CursorState&) const = default;
};

struct ScreenChanges {
  // Everything is to be drawn: the first picture, or the one after Invalidate().
  bool redraw = false;
  // The cells that differ from the last picture, top row first and left to right, each
  // run as long as it goes; every row whole when `redraw` is set.
  std::vector<CellSpan> spans;
  CursorState cursor;
  bool cursor_changed = false;  // place, visibility or shape; always set with `redraw`

  bool None() const { return !redraw && !cursor_changed && spans.empty(); }
};

class ScreenDiff {
 public:
  // What changed in `screen` since the last call; `screen` becomes the last picture. An
  // unchanged picture costs one comparison of the buffers.
  const ScreenChanges& Next(const Screen& screen);

  // The platform's picture is lost (a resize, the console handed back and taken again):
  // the next answer redraws everything.
  void Invalidate() { valid_ = false; }

  // The last picture: what a platform redraws after a resize. Only once there has been one.
  bool HasPicture() const { return presented_; }
  const Screen& Last() const { return last_; }

 private:
  Screen last_;
  bool presented_ = false;
  bool valid_ = false;
  ScreenChanges changes_;
};

// The cursor of `screen` as it is shown.
CursorState ShownCursor(const Screen& screen);

}  // namespace tumkins
