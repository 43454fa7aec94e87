#include "console/posix/terminal_mode.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tumkins {
namespace {

// Everything a signal handler reads lives here, at namespace scope.
termios saved_settings;
termios raw_settings;
volatile sig_atomic_t active = 0;  // the terminal is ours and in raw mode
// Handed back when the program was stopped and not taken again since: the shell's now.
volatile sig_atomic_t handed_back = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
int wake_pipe[2] = {-1, -1};
char restore_bytes[128];
volatile sig_atomic_t restore_length = 0;
bool exit_hook_registered = false;

// Every signal whose default action ends the process, apart from the faults below: those
// sent to end a program, the timers' and limits' ones and the others nobody here asks for.
// A trap or a refused system call goes on past its instruction, so it is raised again too.
// clang-format off
constexpr int kEndingSignals[] = {
    SIGTERM, SIGHUP,  SIGQUIT, SIGINT,  SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
    SIGXFSZ, SIGPIPE, SIGSYS,  SIGTRAP,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
// clang-format on
// Faults happen again when the faulting instruction is retried; they run on a stack of
// their own.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGCONT, SIGTSTP};
// The actions the signals had before the terminal was taken, by signal number.
struct sigaction previous_actions[NSIG];

// Calls `each` with every ending signal: the real-time ones, whose default action ends the
// process too, are only numbered when the program runs.
template <typename Each>
void ForEachEnding(Each each) {
  for (int s : kEndingSignals) each(s);
#ifdef SIGRTMIN
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) each(s);
#endif
}

template <typename Each>
void ForEachHandled(Each each) {
  ForEachEnding(each);
  for (int s : kFatalSignals) each(s);
  for (int s : kOtherSignals) each(s);
}

// A stack of its own for the fatal signals, so that even a stack overflow is handed back.
alignas(16) char signal_stack[64 * 1024];
stack_t previous_stack;

void WakeUp() {
  const char byte = 1;
  ssize_t ignored = write(wake_pipe[1], &byte, 1);
  (void)ignored;
}

// Whether the program's process group has the terminal: a job its shell has put in the
// background, or stopped and not yet brought back, must leave the terminal to the shell.
bool InForeground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Writes the restore bytes, then the saved settings. Async-signal-safe.
void HandBack() {
  if (!active || handed_back) return;
  if (restore_length > 0) {
    // CAN first: it cancels any escape sequence a write was cut off in.
    WriteAll(STDOUT_FILENO, "\x18");
    WriteAll(STDOUT_FILENO,
             std::string_view(restore_bytes, static_cast<std::size_t>(restore_length)));
  }
  // With SIGTTOU blocked, so that a program ending in the background is not stopped here
  // instead of ending.
  sigset_t block, previous;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &previous);
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Raw mode again, after the terminal was handed back or the shell changed it meanwhile.
void TakeBack() {
  // With SIGTSTP held off, so that a stop between the switch and the flag still hands the
  // terminal back.
  sigset_t block, previous;
  sigemptyset(&block);
  sigaddset(&block, SIGTSTP);
  sigprocmask(SIG_BLOCK, &block, &previous);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings) == 0) handed_back = 0;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void SetAction(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

// Puts back the action the signal had before the terminal was taken: the default one,
// or a handler of the runtime's own (a sanitizer's report on a fault).
void ResumePreviousAction(int signal_number) {
  sigaction(signal_number, &previous_actions[signal_number], nullptr);
}

// Hands the terminal back and ends the process as the signal would have.
void OnEndingSignal(int signal_number) {
  const int saved_errno = errno;
  HandBack();
  active = 0;
  ResumePreviousAction(signal_number);
  raise(signal_number);  // blocked while this handler runs: delivered when it returns
  errno = saved_errno;
}

void OnFatalSignal(int signal_number, siginfo_t* info, void*) {
  HandBack();
  active = 0;
  ResumePreviousAction(signal_number);
  // A fault happens again when the faulting instruction is retried on return; a signal
  // that was sent (kill, abort) has to be sent again.
  if (!info || info->si_code <= 0) raise(signal_number);
}

void OnResize(int) {
  const int saved_errno = errno;
  resized = 1;
  WakeUp();
  errno = saved_errno;
}

// Continued in the foreground, the program takes the terminal back at once. Continued in
// the background (by `bg`, or by the SIGCONT that follows a shell's SIGTERM to a stopped
// job) it leaves it alone here: stopped by SIGTTOU inside this handler, it would never
// get to a signal that came with the SIGCONT. TakeEvents takes it back instead.
void OnContinue(int) {
  const int saved_errno = errno;
  if (active && InForeground()) TakeBack();
  continued = 1;
  WakeUp();
  errno = saved_errno;
}

// Stops with the terminal handed back; takes it again when continued.
void OnStop(int) {
  const int saved_errno = errno;
  HandBack();
  if (active) handed_back = 1;
  SetAction(SIGTSTP, SIG_DFL, 0);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop takes effect here
  SetAction(SIGTSTP, OnStop, SA_RESTART);
  OnContinue(SIGCONT);
  errno = saved_errno;
}

// Whether the signal was ignored by whoever started the program (nohup, a shell without
// job control): such a signal stays ignored.
bool WasIgnored(int signal_number) { return previous_actions[signal_number].sa_handler == SIG_IGN; }

void AtExit() {
  HandBack();
  active = 0;
}

void InstallHandlers() {
  ForEachHandled([](int s) { sigaction(s, nullptr, &previous_actions[s]); });
  stack_t stack;
  stack.ss_sp = signal_stack;
  stack.ss_size = sizeof signal_stack;
  stack.ss_flags = 0;
  sigaltstack(&stack, &previous_stack);
  ForEachEnding([](int s) {
    if (!WasIgnored(s)) SetAction(s, OnEndingSignal, 0);
  });
  for (int s : kFatalSignals) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigaction(s, &action, nullptr);
  }
  SetAction(SIGWINCH, OnResize, SA_RESTART);
  SetAction(SIGCONT, OnContinue, SA_RESTART);
  if (!WasIgnored(SIGTSTP)) SetAction(SIGTSTP, OnStop, SA_RESTART);
}

void RemoveHandlers() {
  ForEachHandled([](int s) { sigaction(s, &previous_actions[s], nullptr); });
  sigaltstack(&previous_stack, nullptr);
}

bool MakePipe() {
  if (pipe(wake_pipe) != 0) return false;
  for (int fd : wake_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

void ClosePipe() {
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out = {fd, POLLOUT, 0};  // someone made the terminal non-blocking
      if (poll(&out, 1, 1000) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

TerminalMode::TerminalMode() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw TerminalUnavailable("standard input and output must be a terminal");
  }
  if (wake_pipe[0] >= 0) throw TerminalUnavailable("the terminal is already taken");
  if (tcgetattr(STDIN_FILENO, &saved_settings) != 0) {
    throw TerminalUnavailable(std::string("cannot read the terminal's settings: ") +
                              std::strerror(errno));
  }
  if (!MakePipe())
    throw TerminalUnavailable(std::string("cannot make a pipe: ") + std::strerror(errno));

  raw_settings = saved_settings;
  raw_settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP |
                                                 BRKINT | INPCK | PARMRK);
  raw_settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // the renderer sends no newline
  raw_settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw_settings.c_cflag |= CS8;
  raw_settings.c_cc[VMIN] = 0;  // reads return what is there; poll() does the waiting
  raw_settings.c_cc[VTIME] = 0;

  restore_length = 0;
  resized = 0;
  continued = 0;
  handed_back = 0;
  InstallHandlers();
  active = 1;  // before the switch, so that a signal during it still hands back
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings) != 0) {
    const int error = errno;
    active = 0;
    RemoveHandlers();
    ClosePipe();
    throw TerminalUnavailable(std::string("cannot switch the terminal to raw mode: ") +
                              std::strerror(error));
  }
  if (!exit_hook_registered) exit_hook_registered = std::atexit(AtExit) == 0;
}

TerminalMode::~TerminalMode() {
  Restore({});
  ClosePipe();
}

int TerminalMode::wake_fd() const { return wake_pipe[0]; }

TerminalMode::Events TerminalMode::TakeEvents() {
  char drain[64];
  while (read(wake_pipe[0], drain, sizeof drain) > 0) {
  }
  Events events;
  if (resized) {
    resized = 0;
    events.resized = true;
  }
  if (continued) {
    continued = 0;
    events.continued = true;
    // Where the handler could not: a program in the background is stopped here by
    // SIGTTOU until it is brought to the foreground, as any that takes its terminal is.
    if (active) TakeBack();
  }
  return events;
}

void TerminalMode::SetRestoreBytes(std::string_view bytes) {
  const std::size_t length = std::min(bytes.size(), std::size_t{120});
  restore_length = 0;
  std::memcpy(restore_bytes, bytes.data(), length);
  restore_length = static_cast<sig_atomic_t>(length);
}

void TerminalMode::Restore(std::string_view final_bytes) {
  if (restored_) return;
  restored_ = true;
  restore_length = 0;  // a signal from here on restores only the settings
  WriteAll(STDOUT_FILENO, final_bytes);
  if (active) tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
  active = 0;
  RemoveHandlers();
}

}  // namespace tumkins
