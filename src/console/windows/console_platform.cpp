#include "console/windows/console_platform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/keys/console_keys.h"
#include "console/run_time_error.h"
#include "console/window_wait.h"
#include "console/windows/timing.h"

namespace tumkins {
namespace {

// How often, in seconds, a window too small for the game is measured again.
constexpr double kTooSmallRecheck = 0.25;

}  // namespace

ConsolePlatform::ConsolePlatform()
    : writer_(mode_.output(), mode_.start_cursor_size()),
      picture_({}),
      tones_(OpenToneOutput()),
      timer_(CreatePreciseTimer()) {
  if (!timer_) throw ConsoleUnavailable("no timer for the program's waits");
  if (const auto size = TakeSize()) picture_.Resize(*size);
}

ConsolePlatform::~ConsolePlatform() {
  tones_->Silence();
  // The picture stays; the cursor, already where the game left it, is shown again in its
  // start shape as the modes come back.
  mode_.Restore();
  CloseHandle(timer_);
}

double ConsolePlatform::Now() { return MonotonicSeconds(); }

double ConsolePlatform::TimeOfDay() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
}

std::optional<TerminalSize> ConsolePlatform::TakeSize() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(mode_.output(), &info)) return std::nullopt;  // as it was
  const TerminalSize size{info.srWindow.Bottom - info.srWindow.Top + 1,
                          info.srWindow.Right - info.srWindow.Left + 1};
  const bool moved = info.srWindow.Top != window_.Top || info.srWindow.Left != window_.Left;
  window_ = info.srWindow;
  writer_.set_window(window_, info.dwSize.X);
  if (size == picture_.size() && !moved) return std::nullopt;
  return size;
}

void ConsolePlatform::Draw(const Screen& screen, const ScreenChanges& changes, TerminalSize size) {
  const ConsoleWrites* writes = nullptr;
  if (!TooSmall(size)) {
    writes = &planner_.Picture(changes, screen, std::min(size.rows, kScreenRows));
  } else if (changes.redraw) {  // once for each size: the game's changes stay unseen meanwhile
    writes = &planner_.Notice(TooSmallNotice(size), size.rows);
  }
  if (writes && !writer_.Carry(*writes)) throw ConsoleLost();
}

void ConsolePlatform::Present(const Screen& screen) {
  if (const auto frame = picture_.Present(screen)) Draw(frame->screen, frame->changes, frame->size);
}

void ConsolePlatform::ReadInput(std::vector<KeyText>& keys, std::size_t before) {
  bool resized = false;
  for (;;) {
    const std::size_t room = kTypeAhead - std::min(kTypeAhead, keys.size() - before);
    // A keyboard's worth a wait: the rest stays in the console's own buffer. Only while the
    // window is too small is it read on (and its keys dropped), to reach a resize behind it.
    if (room == 0 && !picture_.too_small()) break;
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(mode_.input(), &waiting)) throw ConsoleLost();
    if (waiting == 0) break;
    INPUT_RECORD records[kTypeAhead];
    DWORD got = 0;
    const DWORD wanted = std::min<DWORD>(waiting, static_cast<DWORD>(room > 0 ? room : kTypeAhead));
    if (!ReadConsoleInputW(mode_.input(), records, wanted, &got)) throw ConsoleLost();
    for (DWORD i = 0; i < got; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) resized = true;
      if (record.EventType != KEY_EVENT) continue;  // focus, menu and mouse events
      const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
      const KeyText key = KeyFromConsoleEvent(
          {event.bKeyDown != FALSE, event.wVirtualKeyCode, event.wVirtualScanCode,
           static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState});
      if (key.empty()) continue;
      // Also when the keyboard is full: this one ends the program while the notice shows.
      if (key == kQuitWhileTooSmall && picture_.too_small()) throw ProgramEnd{};
      // A key held down may come as one event with a count; what the keyboard has no
      // room for is dropped, as on the PC.
      for (int n = std::max<int>(event.wRepeatCount, 1); n > 0 && keys.size() - before < kTypeAhead;
           --n) {
        keys.push_back(key);
      }
    }
  }
  mode_.TakeSignalledKeys(keys);
  // The size is read when the console reports a change of its buffer, and at every wake-up
  // while the window is too small: a console whose buffer is taller than its window reports
  // nothing when only the window's height changes. A game window within such a buffer needs
  // no such watch: its picture stays whole in the buffer, where the game goes on drawing it.
  if (resized || picture_.too_small()) {
    if (const auto size = TakeSize()) {
      if (const auto frame = picture_.Redraw(*size))
        Draw(frame->screen, frame->changes, frame->size);
    }
  }
}

void ConsolePlatform::Sleep(double deadline) {
  HANDLE handles[3] = {mode_.input(), mode_.signal_event(), timer_};
  DWORD count = 2;
  if (deadline < kNoDeadline) {
    if (!SetTimerAfter(timer_, deadline - Now())) return;
    count = 3;
  }
  if (WaitForMultipleObjects(count, handles, FALSE, INFINITE) == WAIT_FAILED) throw ConsoleLost();
  if (count == 3) CancelWaitableTimer(timer_);
}

void ConsolePlatform::WaitForKeys(double deadline, std::vector<KeyText>& keys) {
  WaitHoldingWhileTooSmall(*this, deadline, keys);
}

bool ConsolePlatform::WindowTooSmall() { return picture_.too_small(); }

bool ConsolePlatform::TakeWaiting(std::vector<KeyText>& keys, std::size_t before) {
  ReadInput(keys, before);
  return true;
}

void ConsolePlatform::SleepAndTake(double deadline, std::vector<KeyText>& keys,
                                   std::size_t before) {
  // While too small, the size is looked at again every so often too, for a window made
  // large again without a resize event (see ReadInput).
  Sleep(picture_.too_small() ? Now() + kTooSmallRecheck : deadline);
  ReadInput(keys, before);
}

void ConsolePlatform::DiscardKeys() {
  FlushConsoleInputBuffer(mode_.input());
  std::vector<KeyText> dropped;
  mode_.TakeSignalledKeys(dropped);
}

void ConsolePlatform::StartTone(int frequency, double start, double length) {
  tones_->Play(frequency, start, length);
}

void ConsolePlatform::Silence() { tones_->Silence(); }

}  // namespace tumkins
