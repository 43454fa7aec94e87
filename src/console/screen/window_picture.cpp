#include "console/screen/window_picture.h"

namespace tumkins {

void WindowPicture::Present(const Screen& screen) {
  const ScreenChanges& changes = diff_.Next(screen);
  if (!changes.None()) draw_(screen, changes, size_);
}

void WindowPicture::Resize(TerminalSize size) {
  size_ = size;
  diff_.Invalidate();
}

void WindowPicture::Redraw(TerminalSize size) {
  Resize(size);
  if (diff_.HasPicture()) Present(diff_.Last());
}

}  // namespace tumkins
