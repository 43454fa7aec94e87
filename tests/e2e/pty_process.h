// The game binary run in a pseudo-terminal of its own, with its output fed to an
// emulator. For the end-to-end tests and the terminal benchmarks.
//
// The pty is made with openpty() and the child takes the slave as its controlling
// terminal (what forkpty() does); the parent keeps the slave open as well, so that it can
// read the terminal's settings after the child is gone and compare them with those
// before, and so that the master never sees a hang-up while output is still being read.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <termios.h>

#include "system_features.h"
// openpty() and login_tty(): <pty.h> and <utmp.h> on Linux, <libutil.h> on FreeBSD,
// <util.h> on macOS and the other BSDs.
#if TUMKINS_HAVE_PTY_H
#include <pty.h>
#endif
#if TUMKINS_HAVE_UTMP_H
#include <utmp.h>
#endif
#if TUMKINS_HAVE_LIBUTIL_H
#include <libutil.h>
#endif
#if TUMKINS_HAVE_UTIL_H
#include <util.h>
#endif
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "emulator.h"

namespace tumkins::e2e {

// A fresh directory under the system's temporary one, removed with everything in it.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumkins-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline double SecondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct PtyOptions {
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";
  std::filesystem::path directory{};  // the working directory (SNAKE.SCR lives there)
  bool ignore_hangup = false;         // started as nohup starts a program
  // Started as a job by a shell with job control: in a process group of its own, in the
  // terminal's foreground while it runs and out of it while it is stopped. The process
  // is then the shell; the game's pid is ForegroundGroup() while it runs.
  bool as_job = false;
  std::vector<std::string> environment{};  // more variables, NAME=value
  std::vector<std::string> arguments{};    // after the program's name (for a runner such as wine)
  // The emulator's answers to the program's questions go back to it, as a real terminal's
  // do; otherwise the terminal answers nothing and the tests answer for it.
  bool answers = false;
};

class PtyProcess {
 public:
  PtyProcess(const std::string& binary, const PtyOptions& options)
      : emulator_(options.rows, options.columns), answers_(options.answers) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("openpty failed");
    }
    tcgetattr(slave_, &settings_before_);
    // Everything the child needs is made before fork(): it only calls what is safe there.
    const std::string directory = options.directory.string();
    std::vector<std::string> environment = {"TERM=" + options.term, "LANG=" + options.lang,
                                            "PATH=/usr/bin:/bin"};
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    // A sanitizer build of the game takes the test run's sanitizer settings, Wine the
    // test run's prefix.
    for (const char* name :
         {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "WINEPREFIX", "WINEDEBUG"}) {
      if (const char* value = std::getenv(name))
        environment.push_back(std::string(name) + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {binary};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      close(master_);
      if (options.ignore_hangup) signal(SIGHUP, SIG_IGN);
      rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (login_tty(slave_) != 0) _exit(126);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
      if (options.as_job) RunAsJob(argv.data(), envp.data());
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    started_at_ = SecondsNow();
  }

  ~PtyProcess() {
    if (!status_) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    close(master_);
    close(slave_);
  }
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  Emulator& screen() { return emulator_; }
  const std::string& output() const { return output_; }
  pid_t pid() const { return pid_; }
  double started_at() const { return started_at_; }
  const termios& settings_before() const { return settings_before_; }
  termios SettingsNow() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
  }

  // Changes the terminal's settings behind the child's back, as a shell does while the
  // child is stopped.
  void SetSettings(const termios& settings) { tcsetattr(slave_, TCSANOW, &settings); }

  // Waits until the child is stopped by a signal.
  bool WaitUntilStopped(double seconds) {
    const double end = SecondsNow() + seconds;
    while (SecondsNow() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
        if (WIFSTOPPED(status)) return true;
        status_ = status;
        return false;
      }
      Drain();
      usleep(2000);
    }
    return false;
  }

  // Writes all of `bytes`. While the terminal takes no more, the child's output is read,
  // so that a long input never stalls a child that is waiting to write.
  void Type(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = write(master_, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
      } else if (written < 0 && errno == EAGAIN) {
        pollfd ready = {master_, POLLIN | POLLOUT, 0};
        poll(&ready, 1, 2);
        Drain();
      } else if (written < 0 && errno != EINTR) {
        throw std::runtime_error("write to pty failed");
      }
    }
  }

  // Tells the terminal its new size; the kernel sends the child SIGWINCH.
  void Resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
    emulator_.Resize(rows, columns);
  }

  // Reads the child's output into the emulator until `done` holds or `seconds` pass.
  bool PumpUntil(const std::function<bool()>& done, double seconds) {
    const double end = SecondsNow() + seconds;
    for (;;) {
      if (done()) return true;
      const double left = end - SecondsNow();
      if (left <= 0) return false;
      pollfd readable = {master_, POLLIN, 0};
      // A short poll, so that the child's end is seen soon even when it writes nothing.
      if (poll(&readable, 1, std::clamp(static_cast<int>(left * 1000), 1, 2)) > 0) Drain();
      if (!status_) Reap(false);
    }
  }

  // Waits for the child to end, reading its output; the wait status, or none on timeout.
  std::optional<int> WaitForExit(double seconds) {
    PumpUntil([this] { return status_.has_value(); }, seconds);
    Drain();
    return status_;
  }

  // Reads whatever output is there now.
  void Drain() {
    char buffer[8192];
    for (;;) {
      const ssize_t count = read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      const std::string_view bytes(buffer, static_cast<std::size_t>(count));
      output_.append(bytes);
      emulator_.Write(bytes);
      if (answers_) {
        const std::string answers = emulator_.TakeAnswers();
        if (!answers.empty()) Type(answers);
      }
      if (on_output_) on_output_(bytes);
    }
  }

  // What is left unread in the terminal's input once the program has ended: what the
  // shell would read next.
  std::string InputLeft() {
    termios settings{}, raw{};
    tcgetattr(slave_, &settings);
    raw = settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(slave_, TCSANOW, &raw);
    std::string left;
    char buffer[256];
    for (ssize_t count; (count = read(slave_, buffer, sizeof buffer)) > 0;)
      left.append(buffer, static_cast<std::size_t>(count));
    tcsetattr(slave_, TCSANOW, &settings);
    return left;
  }

  void OnOutput(std::function<void(std::string_view)> callback) {
    on_output_ = std::move(callback);
  }

  // The process group in the terminal's foreground.
  pid_t ForegroundGroup() const { return tcgetpgrp(master_); }

 private:
  // In the child, as a shell runs a job: the game in a process group of its own, given
  // the terminal; the terminal taken back whenever the game stops; the game's end passed
  // on as this process's own. Calls only what is safe after fork().
  [[noreturn]] static void RunAsJob(char* const argv[], char* const envp[]) {
    signal(SIGTTOU, SIG_IGN);  // a shell may hand the terminal on from the background
    const pid_t job = fork();
    if (job < 0) _exit(126);
    if (job == 0) {
      setpgid(0, 0);
      tcsetpgrp(STDIN_FILENO, getpgrp());
      signal(SIGTTOU, SIG_DFL);
      execve(argv[0], argv, envp);
      _exit(127);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    for (;;) {
      int status = 0;
      if (waitpid(job, &status, WUNTRACED) != job) {
        if (errno == EINTR) continue;
        _exit(126);
      }
      if (WIFSTOPPED(status)) {
        tcsetpgrp(STDIN_FILENO, getpgrp());
        continue;
      }
      if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
      signal(WTERMSIG(status), SIG_DFL);
      kill(getpid(), WTERMSIG(status));
      _exit(126);
    }
  }

  void Reap(bool block) {
    int status = 0;
    if (waitpid(pid_, &status, block ? 0 : WNOHANG) == pid_) status_ = status;
  }

  Emulator emulator_;
  bool answers_ = false;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  double started_at_ = 0;
  termios settings_before_{};
  std::optional<int> status_;
  std::string output_;
  std::function<void(std::string_view)> on_output_;
};

// Whether two terminal settings are the same in every field that matters.
inline bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace tumkins::e2e
