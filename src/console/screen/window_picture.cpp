/*
 * Turns screens into frames to draw; a frame refers to the diff's own report, which the next call
 * overwrites.
 */
#include "console/screen/window_picture.h"

namespace tumkins {

std::optional<WindowPicture::Frame> WindowPicture::Present(const Screen& screen) {
  const ScreenChanges& changes = diff_.Next(screen);
  if (changes.None()) return std::nullopt;
  return Frame{screen, changes, size_};
}

void WindowPicture::Resize(TerminalSize size) {
  size_ = size;
  diff_.Invalidate();
}

std::optional<WindowPicture::Frame> WindowPicture::Redraw(TerminalSize size) {
  Resize(size);
  if (!diff_.HasPicture()) return std::nullopt;
  // Resize has just invalidated the diff, so even this unchanged picture comes back whole.
  return Present(diff_.Last());
}

}  // namespace tumkins
