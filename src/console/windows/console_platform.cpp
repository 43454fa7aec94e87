#include "console/windows/console_platform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/keys/console_input.h"
#include "console/keys/console_keys.h"
#include "console/run_time_error.h"
#include "console/window_wait.h"
#include "console/windows/timing.h"

namespace tumkins {
namespace {

// How often, in seconds, a window too small for the game is measured again.
constexpr double kTooSmallRecheck = 0.25;

// A key event's fields, as KeyFromConsoleEvent takes them.
ConsoleKeyEvent KeyEventOf(const KEY_EVENT_RECORD& event) {
  return {event.bKeyDown != FALSE, event.wVirtualKeyCode, event.wVirtualScanCode,
          static_cast<char16_t>(event.uChar.UnicodeChar), event.dwControlKeyState};
}

// The console's input records, as TakeConsoleInput reads them.
class ConsoleRecords final : public ConsoleInput {
 public:
  explicit ConsoleRecords(HANDLE input) : input_(input) {}

  bool Waiting() override {
    const DWORD state = WaitForSingleObject(input_, 0);
    if (state == WAIT_FAILED) throw ConsoleLost();
    return state == WAIT_OBJECT_0;
  }

  std::size_t Read(ConsoleInputRecord* records, std::size_t room) override {
    INPUT_RECORD read[kTypeAhead];
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, read, static_cast<DWORD>(std::min(room, kTypeAhead)), &got)) {
      throw ConsoleLost();
    }
    for (DWORD i = 0; i < got; ++i) {
      ConsoleInputRecord& record = records[i];
      record = {};
      if (read[i].EventType == WINDOW_BUFFER_SIZE_EVENT) {
        record.kind = ConsoleInputRecord::Kind::kResize;
      } else if (read[i].EventType == KEY_EVENT) {
        const KEY_EVENT_RECORD& event = read[i].Event.KeyEvent;
        record.kind = ConsoleInputRecord::Kind::kKey;
        record.key = KeyEventOf(event);
        record.repeat = event.wRepeatCount;
      }
    }
    return got;
  }

 private:
  HANDLE input_;
};

// Whether the console belongs to this program alone, as one that Windows opened for it
// (started from Explorer or the Start menu) does: its window closes when the program ends.
// One shared with a shell (cmd, PowerShell, a Windows Terminal tab) stays.
bool ConsoleOfItsOwn() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

// Sizes a console window larger than the game's 80 x 25 (a new console window is 120 x 30,
// with thousands of rows to scroll back) to the game's size, window and buffer alike; the
// size it had, to give back at the end, where it was changed.
std::optional<CONSOLE_SCREEN_BUFFER_INFO> FitToTheGame(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return std::nullopt;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns < kScreenColumns || rows < kScreenRows ||
      (columns == kScreenColumns && rows == kScreenRows)) {
    return std::nullopt;  // too small (the notice says so), or the game's size already
  }
  // The window first: a buffer is never smaller than its window.
  SMALL_RECT game{0, 0, kScreenColumns - 1, kScreenRows - 1};
  if (!SetConsoleWindowInfo(output, TRUE, &game)) return std::nullopt;
  if (!SetConsoleScreenBufferSize(output, {kScreenColumns, kScreenRows})) {
    SetConsoleWindowInfo(output, TRUE, &info.srWindow);
    return std::nullopt;
  }
  return info;
}

// The title of an own console's window while its last screen is held.
constexpr wchar_t kHoldingTitle[] = L"Tumkins - press any key to close this window";

}  // namespace

ConsolePlatform::ConsolePlatform()
    : writer_(mode_.output(), mode_.start_cursor_size()),
      picture_({}),
      tones_(OpenToneOutput()),
      timer_(CreatePreciseTimer()),
      own_console_(ConsoleOfItsOwn()) {
  if (!timer_) throw ConsoleUnavailable("no timer for the program's waits");
  if (own_console_) size_before_ = FitToTheGame(mode_.output());
  if (const auto size = TakeSize()) picture_.Resize(*size);
}

ConsolePlatform::~ConsolePlatform() {
  tones_->Silence();
  // The picture stays; the cursor, already where the game left it, is shown again in its
  // start shape as the modes come back.
  mode_.Restore();
  // The buffer first, then the window within it.
  if (size_before_) {
    SetConsoleScreenBufferSize(mode_.output(), size_before_->dwSize);
    SetConsoleWindowInfo(mode_.output(), TRUE, &size_before_->srWindow);
  }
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

void ConsolePlatform::Draw(const std::optional<WindowPicture::Frame>& frame) {
  if (!frame) return;
  const TerminalSize size = frame->size;
  const ConsoleWrites* writes = nullptr;
  if (!TooSmall(size)) {
    writes = &planner_.Picture(frame->changes, frame->screen, std::min(size.rows, kScreenRows));
  } else if (frame->changes.redraw) {
    // Once for each size: the game's changes stay unseen meanwhile.
    writes = &planner_.Notice(TooSmallNotice(size), size.rows);
  }
  if (writes && !writer_.Carry(*writes)) throw ConsoleLost();
}

void ConsolePlatform::Present(const Screen& screen) { Draw(picture_.Present(screen)); }

void ConsolePlatform::ReadInput(std::vector<KeyText>& keys, std::size_t before) {
  ConsoleRecords records(mode_.input());
  const ConsoleInputTaken taken =
      TakeConsoleInput(records, picture_.too_small(), kQuitWhileTooSmall, keys, before);
  if (taken.quit) throw ProgramEnd{};
  mode_.TakeSignalledKeys(keys);
  // The size is read when the console reports a change of its buffer, and at every wake-up
  // while the window is too small: a console whose buffer is taller than its window reports
  // nothing when only the window's height changes. A game window within such a buffer needs
  // no such watch: its picture stays whole in the buffer, where the game goes on drawing it.
  if (taken.resized || picture_.too_small()) {
    if (const auto size = TakeSize()) Draw(picture_.Redraw(*size));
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

void ConsolePlatform::HoldLastScreen() {
  if (!own_console_) return;
  // The title says how to close the window, where it has a title to give back (Wine's
  // console on a terminal has none, and would set the terminal's own).
  std::wstring title(1024, L'\0');
  title.resize(GetConsoleTitleW(title.data(), static_cast<DWORD>(title.size())));
  if (!title.empty()) SetConsoleTitleW(kHoldingTitle);
  // Keys typed while the hall of fame was drawn do not close it unseen.
  DiscardKeys();
  HANDLE handles[2] = {mode_.input(), mode_.signal_event()};
  for (bool key = false; !key;) {
    const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0) break;  // Control-C or Control-Break, or the console is gone
    INPUT_RECORD records[kTypeAhead];
    DWORD got = 0;
    if (!ReadConsoleInputW(mode_.input(), records, kTypeAhead, &got)) break;
    for (DWORD i = 0; i < got && !key; ++i) {
      key = records[i].EventType == KEY_EVENT &&
            !KeyFromConsoleEvent(KeyEventOf(records[i].Event.KeyEvent)).empty();
    }
  }
  if (!title.empty()) SetConsoleTitleW(title.c_str());
}

void ConsolePlatform::StartTone(int frequency, double start, double length) {
  tones_->Play(frequency, start, length);
}

void ConsolePlatform::Silence() { tones_->Silence(); }

}  // namespace tumkins
