#include "console/windows/console_platform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/screen/glyphs.h"
#include "console/run_time_error.h"
#include "console/vt/terminal_capabilities.h"
#include "console/windows/console_keys.h"
#include "console/windows/timing.h"
#include "console/window_wait.h"

namespace tumkins {
namespace {

// How often, in seconds, a window too small for the game is measured again.
constexpr double kTooSmallRecheck = 0.25;

}  // namespace

ConsolePlatform::ConsolePlatform()
    // The capabilities that ConsoleOutputSplitter carries out with the console's own calls:
    // the two cursor shapes; no keypad mode, cursor colour or saved cursor place.
    // Code page 437 as UTF-8: the console shows it in code page 65001.
    : renderer_(MakeGlyphTable(true), AnsiCapabilities(true)),
      picture_({}, [this](const Screen& screen, const ScreenChanges& changes, TerminalSize size) {
        Send(renderer_.Render(screen, changes, size));
      }),
      tones_(OpenToneOutput()),
      timer_(CreatePreciseTimer()) {
  if (!timer_) throw ConsoleUnavailable("no timer for the program's waits");
  if (const auto size = TakeSize()) picture_.Resize(*size);
}

ConsolePlatform::~ConsolePlatform() {
  tones_->Silence();
  Write(renderer_.Finish());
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
  TerminalSize size;  // a console that does not say: take it to be the game's own size
  if (GetConsoleScreenBufferInfo(mode_.output(), &info)) {
    size = {info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1};
    window_ = info.srWindow;
  }
  if (size == picture_.size()) return std::nullopt;
  splitter_.set_columns(size.columns);
  return size;
}

bool ConsolePlatform::Write(std::string_view bytes) {
  const HANDLE output = mode_.output();
  for (const ConsoleOutputPiece& piece : splitter_.Split(bytes)) {
    switch (piece.kind) {
      case ConsoleOutputPiece::kText:
        if (!WriteConsoleText(output, piece.text)) return false;
        break;
      case ConsoleOutputPiece::kMoveCursor:
        SetConsoleCursorPosition(output, {static_cast<SHORT>(window_.Left + piece.column - 1),
                                          static_cast<SHORT>(window_.Top + piece.row - 1)});
        break;
      case ConsoleOutputPiece::kShowCursor:
      case ConsoleOutputPiece::kInsertShape: {
        CONSOLE_CURSOR_INFO cursor;
        if (!GetConsoleCursorInfo(output, &cursor)) break;
        if (piece.kind == ConsoleOutputPiece::kShowCursor) cursor.bVisible = piece.on;
        else cursor.dwSize = piece.on ? 100 : mode_.start_cursor_size();  // the PC's block
        SetConsoleCursorInfo(output, &cursor);
        break;
      }
      case ConsoleOutputPiece::kClear: {
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (!GetConsoleScreenBufferInfo(output, &info)) break;
        const DWORD width = static_cast<DWORD>(window_.Right - window_.Left + 1);
        const DWORD cells = width * static_cast<DWORD>(window_.Bottom - window_.Top + 1);
        const COORD top{window_.Left, window_.Top};
        DWORD done = 0;
        FillConsoleOutputCharacterW(output, L' ', cells, top, &done);
        FillConsoleOutputAttribute(output, info.wAttributes, cells, top, &done);
        break;
      }
      case ConsoleOutputPiece::kGameColours:
        SetConsoleTextAttribute(output, piece.on ? FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE
                                                 : mode_.start_attributes());
        break;
    }
  }
  return true;
}

void ConsolePlatform::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!Write(bytes)) throw ConsoleLost();
}

void ConsolePlatform::Present(const Screen& screen) {
  if (const auto size = TakeSize()) picture_.Resize(*size);
  picture_.Present(screen);
}

void ConsolePlatform::ReadInput(std::vector<KeyText>& keys, std::size_t before) {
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
      if (record.EventType != KEY_EVENT) continue;  // resize, focus, menu and mouse events
      const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
      const KeyText key = KeyFromConsoleEvent({event.bKeyDown != FALSE, event.wVirtualKeyCode,
                                               event.wVirtualScanCode,
                                               static_cast<char16_t>(event.uChar.UnicodeChar),
                                               event.dwControlKeyState});
      if (key.empty()) continue;
      // Also when the keyboard is full: this one ends the program while the notice shows.
      if (key == kQuitWhileTooSmall && picture_.too_small()) throw ProgramEnd{};
      // A key held down may come as one event with a count; what the keyboard has no
      // room for is dropped, as on the PC.
      for (int n = std::max<int>(event.wRepeatCount, 1); n > 0 && keys.size() - before < kTypeAhead; --n) {
        keys.push_back(key);
      }
    }
  }
  mode_.TakeSignalledKeys(keys);
  // The size is read at every wake-up, not only on a resize event: a console whose buffer
  // is taller than its window sends none when only the window's height changes.
  if (const auto size = TakeSize()) picture_.Redraw(*size);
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
