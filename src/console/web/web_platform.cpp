#include "console/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "console/keys/browser_keys.h"
#include "console/screen/glyphs.h"

// The page's side of the platform (page.js, in the same module) does the DOM and the
// audio work; these are its entry points.
EM_JS(void, PageSetRow, (int row, const char* text), { TumkinsPage.setRow(row, UTF8ToString(text)); });
EM_JS(void, PageSetCursor, (int row, int column, int visible, int insert),
      { TumkinsPage.setCursor(row, column, visible, insert); });
EM_JS(double, PageTimeOfDay, (), {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
});
EM_JS(void, PageTone, (int frequency, double start, double length),
      { TumkinsPage.tone(frequency, start, length); });
EM_JS(void, PageSilence, (), { TumkinsPage.silence(); });
EM_JS(void, PageEnded, (), { TumkinsPage.ended(); });
// Suspends the program until the page reports a key or `milliseconds` pass (negative:
// until a key). One timer at the deadline, nothing that polls.
EM_ASYNC_JS(void, PageSleep, (double milliseconds), { await TumkinsPage.sleep(milliseconds); });

namespace tumkins {
namespace {

// The platform the page's key presses go to: none before the program starts or after
// it has ended, when the page's keys are the browser's again.
WebPlatform* active = nullptr;

}  // namespace

// A key value ("ArrowUp", a character) is short; the page writes it here as UTF-8.
char key_buffer[64];

WebPlatform::WebPlatform() { active = this; }

WebPlatform::~WebPlatform() {
  active = nullptr;
  PageSilence();
  PageEnded();
}

double WebPlatform::Now() { return emscripten_get_now() / 1000.0; }

double WebPlatform::TimeOfDay() { return PageTimeOfDay(); }

void WebPlatform::WaitForKeys(double deadline, std::vector<KeyText>& keys) {
  for (;;) {
    if (!typed_.empty()) {
      for (KeyText& key : typed_) keys.push_back(std::move(key));
      typed_.clear();
      return;
    }
    const double now = Now();
    if (now >= deadline) return;
    // A timer may fire a little before its time as performance.now() sees it; the loop
    // then sleeps the rest.
    PageSleep(deadline >= kNoDeadline ? -1.0 : std::max((deadline - now) * 1000.0, 0.0));
  }
}

void WebPlatform::DiscardKeys() { typed_.clear(); }

void WebPlatform::Present(const Screen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string text;
    for (std::uint8_t code : screen.cells[row - 1]) text += GlyphUtf8(code);
    if (shown_ && text == shown_rows_[row - 1]) continue;
    PageSetRow(row, text.c_str());
    shown_rows_[row - 1] = std::move(text);
  }
  // Past column 80 the cursor waits at the row's last cell, as on a terminal.
  const int column = std::clamp(screen.cursor_column, 1, kScreenColumns);
  if (!shown_ || screen.cursor_row != cursor_row_ || column != cursor_column_ ||
      screen.cursor_visible != cursor_visible_ || screen.insert_shape != insert_shape_) {
    cursor_row_ = screen.cursor_row;
    cursor_column_ = column;
    cursor_visible_ = screen.cursor_visible;
    insert_shape_ = screen.insert_shape;
    PageSetCursor(cursor_row_, cursor_column_, cursor_visible_, insert_shape_);
  }
  shown_ = true;
}

void WebPlatform::StartTone(int frequency, double start, double length) {
  PageTone(frequency, start, length);
}

void WebPlatform::Silence() { PageSilence(); }

bool WebPlatform::TakeKey(std::string_view key, int modifiers) {
  KeyText text = BrowserKey(key, modifiers);
  if (text.empty()) return false;
  // Beyond a keyboard's worth the page's keys are dropped, so that a held key cannot
  // bury an Escape (the console's queue holds as many again).
  if (typed_.size() < kTypeAhead) typed_.push_back(std::move(text));
  return true;
}

}  // namespace tumkins

// The page's keydown handler calls these, also while the program sleeps in a wait:
// tumkins_key only queues the key (it never waits), and the page then wakes the wait.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* tumkins_key_buffer() { return tumkins::key_buffer; }

// The key value written into the buffer, with the modifiers (Shift 1, Alt 2, Control 4).
// 1 when the game takes the key.
EMSCRIPTEN_KEEPALIVE int tumkins_key(int modifiers) {
  if (!tumkins::active) return 0;
  tumkins::key_buffer[sizeof tumkins::key_buffer - 1] = '\0';
  return tumkins::active->TakeKey(tumkins::key_buffer, modifiers) ? 1 : 0;
}

}
