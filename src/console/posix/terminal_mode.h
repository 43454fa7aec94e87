// The terminal's raw mode, and handing it back on every way out.
//
// Taking the terminal saves its settings and switches it to raw input: no echo, no
// line editing, no signals from keys (Control-C arrives as byte 3), no flow control, no
// CR/NL translation, reads that return at once. The saved settings come back when the
// object is destroyed (a normal end or an exception unwinding), at exit(), and from the
// handlers of the signals that end the process (SIGTERM, SIGHUP, SIGQUIT, SIGINT, and the
// fatal ones: SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), which then end it as the signal
// would have. SIGTSTP hands the terminal back while the process is stopped (a signal that
// ends it then leaves the terminal as the shell has it); on SIGCONT raw mode returns and a
// redraw is asked for (continued in the background, the process is stopped again by
// SIGTTOU as it takes the terminal, until it is in the foreground).
// Resizes (SIGWINCH) are reported too.
//
// Signal handlers only do async-signal-safe work: write(), tcgetpgrp(), tcsetattr() and
// a byte on a self-pipe that wakes the program's poll().
#pragma once

#include <stdexcept>
#include <string_view>

namespace tumkins {

// Standard input or output is not a terminal, or it cannot be put in raw mode.
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalMode {
 public:
  // Takes the terminal on standard input and output. Only one may exist at a time.
  TerminalMode();
  ~TerminalMode();
  TerminalMode(const TerminalMode&) = delete;
  TerminalMode& operator=(const TerminalMode&) = delete;

  // Readable when a signal has left events to take.
  int wake_fd() const;

  struct Events {
    bool resized = false;
    bool continued = false;  // the terminal was handed back meanwhile: redraw it all
  };
  // The events since the last call; empties the wake-up pipe.
  Events TakeEvents();

  // The bytes (at most 120) written to the terminal before its settings are restored
  // when a signal ends or stops the program: the modes the program changed, reset.
  void SetRestoreBytes(std::string_view bytes);

  // Writes `final_bytes`, then restores the saved settings and the signal handlers.
  // Later calls, and the destructor after it, do nothing.
  void Restore(std::string_view final_bytes);

 private:
  bool restored_ = false;
};

// Writes all of `bytes` to `fd`, retrying after EINTR, partial writes and EAGAIN.
// Returns false on any other failure.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace tumkins
