// What a platform shows in its window: the screen diff, the window's size, and the rule
// that a window which lost its picture (resized, or handed back and taken again) gets it
// whole again.
#pragma once

#include <optional>

#include "console/screen/screen.h"
#include "console/screen/screen_diff.h"
#include "console/screen/window_size.h"

namespace tumkins {

class WindowPicture {
 public:
  // What the platform is to draw: `changes` of `screen` in a window of `size`; while
  // TooSmall(size), the too-small notice in the picture's place.
  struct Frame {
    const Screen& screen;
    const ScreenChanges& changes;
    TerminalSize size;
  };

  explicit WindowPicture(TerminalSize size) : size_(size) {}

  // What changed in `screen` since the last picture; nothing when nothing did.
  std::optional<Frame> Present(const Screen& screen);

  // The window is `size` now, or lost its picture: the next picture is drawn whole.
  void Resize(TerminalSize size);

  // The same, noticed while the game waits and so presents nothing: the last picture, if
  // there is one, whole, to be drawn at once.
  std::optional<Frame> Redraw(TerminalSize size);

  TerminalSize size() const { return size_; }
  bool too_small() const { return TooSmall(size_); }

 private:
  TerminalSize size_;
  ScreenDiff diff_;
};

}  // namespace tumkins
