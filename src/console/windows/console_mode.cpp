#include "console/windows/console_mode.h"

#include <cstdlib>
#include <mutex>

namespace tumkins {
namespace {

// What the program changed, and what to put back: shared with the control handler and the
// crash filter, which run on threads of their own.
struct Saved {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD input_mode = 0;
  WORD attributes = 0;
  CONSOLE_CURSOR_INFO cursor{};
  HANDLE signal_event = nullptr;
  std::vector<KeyText> signalled;  // under `lock`
  std::mutex lock;                 // held while the modes are restored
  bool taken = false;
  LPTOP_LEVEL_EXCEPTION_FILTER previous_filter = nullptr;
};

Saved saved;

// With `saved.lock` held.
void RestoreLocked() {
  if (!saved.taken) return;
  saved.taken = false;
  SetConsoleTextAttribute(saved.output, saved.attributes);
  SetConsoleCursorInfo(saved.output, &saved.cursor);
  SetConsoleMode(saved.input, saved.input_mode);
}

void RestoreForExit() {
  std::lock_guard<std::mutex> hold(saved.lock);
  RestoreLocked();
}

BOOL WINAPI OnControl(DWORD event) {
  switch (event) {
    case CTRL_BREAK_EVENT:
    case CTRL_C_EVENT: {
      std::lock_guard<std::mutex> hold(saved.lock);
      // Like the PC's keyboard buffer, it takes no more than a handful of keys.
      if (saved.signalled.size() < 15) {
        saved.signalled.push_back(event == CTRL_BREAK_EVENT ? kControlBreak : KeyText(1, '\x03'));
      }
      SetEvent(saved.signal_event);
      return TRUE;
    }
    default:
      // The console closes, the user logs off or the system shuts down: the process ends
      // after this, by the default handler.
      RestoreForExit();
      return FALSE;
  }
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS* exception) {
  // The crash may have come while the lock was held: then the modes stay as they are
  // rather than the report hanging.
  if (saved.lock.try_lock()) {
    RestoreLocked();
    saved.lock.unlock();
  }
  return saved.previous_filter ? saved.previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

ConsoleMode::ConsoleMode() {
  std::lock_guard<std::mutex> hold(saved.lock);
  if (saved.taken) throw ConsoleUnavailable("the console is already taken");
  saved.input = GetStdHandle(STD_INPUT_HANDLE);
  saved.output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD output_mode = 0;  // the output's modes stay: no call the program makes depends on them
  if (!GetConsoleMode(saved.input, &saved.input_mode) ||
      !GetConsoleMode(saved.output, &output_mode)) {
    throw ConsoleUnavailable("standard input and output must be a console");
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  saved.attributes = GetConsoleScreenBufferInfo(saved.output, &info)
                         ? info.wAttributes
                         : FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
  if (!GetConsoleCursorInfo(saved.output, &saved.cursor)) saved.cursor = {25, TRUE};

  // Quick edit stays as the user set it (ENABLE_EXTENDED_FLAGS keeps the flags given).
  const DWORD input_mode =
      (saved.input_mode & ~(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                            ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT)) |
      ENABLE_WINDOW_INPUT;
  if (!SetConsoleMode(saved.input, input_mode)) {
    throw ConsoleUnavailable("the console's input cannot be set to single keys");
  }
  saved.taken = true;

  static std::once_flag hooks;
  std::call_once(hooks, [] {
    saved.signal_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnControl, TRUE);
    saved.previous_filter = SetUnhandledExceptionFilter(OnCrash);
    std::atexit(RestoreForExit);
  });
  saved.signalled.clear();
  ResetEvent(saved.signal_event);
}

ConsoleMode::~ConsoleMode() { Restore(); }

HANDLE ConsoleMode::input() const { return saved.input; }
HANDLE ConsoleMode::output() const { return saved.output; }
HANDLE ConsoleMode::signal_event() const { return saved.signal_event; }

void ConsoleMode::TakeSignalledKeys(std::vector<KeyText>& keys) {
  std::lock_guard<std::mutex> hold(saved.lock);
  ResetEvent(saved.signal_event);
  for (KeyText& key : saved.signalled) keys.push_back(std::move(key));
  saved.signalled.clear();
}

WORD ConsoleMode::start_attributes() const { return saved.attributes; }
DWORD ConsoleMode::start_cursor_size() const { return saved.cursor.dwSize; }

void ConsoleMode::Restore() {
  std::lock_guard<std::mutex> hold(saved.lock);
  RestoreLocked();
}

}  // namespace tumkins
