#include "console/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "console/keys/browser_keys.h"
#include "console/screen/glyphs.h"

// The JavaScript in EM_JS is left as written: clang-format takes it for C++.
// clang-format off
// The page's side of the platform (page.js and its modules, loaded ahead of the program)
// does the DOM and the audio work; Module.page holds its entry points.
//
// The page's way for keys into the program: the key value as UTF-8 in key_buffer, then
// tumkins_key. The page knows nothing of the program's memory.
EM_JS(void, PageOpen, (char* buffer, int size), {
  Module.page.open((key, modifiers) => {
    stringToUTF8(key, buffer, size);
    return Module._tumkins_key(modifiers) === 1;
  });
});
EM_JS(void, PageSetRow, (int row, const char* text), { Module.page.setRow(row, UTF8ToString(text)); });
EM_JS(void, PageSetCursor, (int row, int column, int visible, int insert),
      { Module.page.setCursor(row, column, visible, insert); });
EM_JS(double, PageTimeOfDay, (), {
  const now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() + now.getMilliseconds() / 1000;
});
EM_JS(void, PageTone, (int frequency, double start, double length),
      { Module.page.tone(frequency, start, length); });
EM_JS(void, PageSilence, (), { Module.page.silence(); });
EM_JS(void, PageEnded, (), { Module.page.ended(); });
EM_JS(void, PageExpectKeys, (int what, int eggs_eaten, int place),
      { Module.page.expectKeys(what, eggs_eaten, place); });
// Suspends the program until the page reports a key or `milliseconds` pass (negative:
// until a key). One timer at the deadline, nothing that polls.
EM_ASYNC_JS(void, PageSleep, (double milliseconds), { await Module.page.sleep(milliseconds); });
// clang-format on

namespace tumkins {
namespace {

// The platform the page's key presses go to: none before the program starts or after
// it has ended, when the page's keys are the browser's again.
WebPlatform* active = nullptr;

// The keys the page holds for the game beyond a keyboard's worth are dropped, so that a
// held key cannot bury an Escape (the console's queue holds as many again); the name
// entry takes a line's worth, as a phone's text field hands a pasted name over at once.
constexpr std::size_t kNameTypeAhead = 256;

}  // namespace

// A key value ("ArrowUp", a character) is short; the page writes it here as UTF-8.
char key_buffer[64];

WebPlatform::WebPlatform() {
  active = this;
  PageOpen(key_buffer, sizeof key_buffer);
}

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
      for (std::size_t taken = 0; taken < kTypeAhead && !typed_.empty(); ++taken) {
        keys.push_back(std::move(typed_.front()));
        typed_.pop_front();
      }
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
  const ScreenChanges& changes = diff_.Next(screen);
  // A row of the page is one text: each row with a change is set whole, once.
  int set = 0;
  for (const CellSpan& span : changes.spans) {
    if (span.row == set) continue;
    set = span.row;
    std::string text;
    for (std::uint8_t code : screen.cells[set - 1]) text += GlyphUtf8(code);
    PageSetRow(set, text.c_str());
  }
  if (changes.cursor_changed) {
    const CursorState& cursor = changes.cursor;
    PageSetCursor(cursor.row, cursor.column, cursor.visible, cursor.insert_shape);
  }
}

void WebPlatform::StartTone(int frequency, double start, double length) {
  PageTone(frequency, start, length);
}

void WebPlatform::Silence() { PageSilence(); }

void WebPlatform::ExpectKeys(const KeyboardUse& use) {
  if (use == use_) return;
  use_ = use;
  PageExpectKeys(use.what, use.eggs_eaten, use.place);
}

bool WebPlatform::TakeKey(std::string_view key, int modifiers) {
  KeyText text = GameKey(key, modifiers, use_.what);
  if (text.empty()) return false;
  if (typed_.size() < (use_.what == KeyboardUse::kName ? kNameTypeAhead : kTypeAhead)) {
    typed_.push_back(std::move(text));
  }
  return true;
}

}  // namespace tumkins

// The page's way for keys (PageOpen) calls this for each key, also while the program sleeps
// in a wait: tumkins_key only queues the key (it never waits), and the page then wakes the
// wait.
extern "C" {

// The key value written into the buffer, with the modifiers (Shift 1, Alt 2, Control 4).
// 1 when the game takes the key.
EMSCRIPTEN_KEEPALIVE int tumkins_key(int modifiers) {
  if (!tumkins::active) return 0;
  tumkins::key_buffer[sizeof tumkins::key_buffer - 1] = '\0';
  return tumkins::active->TakeKey(tumkins::key_buffer, modifiers) ? 1 : 0;
}
}
