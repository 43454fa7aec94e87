#include "console/posix/alsa_output.h"

#ifdef __linux__

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "console/posix/tone_player.h"

namespace tumkins {
namespace {

// The player process: cut off from the terminal and from the game's signal handlers,
// and ended by the kernel when the game ends, whichever way it does.
[[noreturn]] void BecomePlayer(int commands, pid_t game) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != game) _exit(0);
  setpgid(0, 0);  // keys and window changes signal the game's group, not this one
  for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);

  const int null = open("/dev/null", O_RDWR);
  if (null < 0) _exit(0);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
  if (dup2(commands, 3) < 0) _exit(0);
  // Nothing of the game stays open here: not the terminal, not a file.
#ifdef SYS_close_range
  if (syscall(SYS_close_range, 4u, ~0u, 0u) != 0)
#endif
    for (int fd = 4; fd < 1024; ++fd) close(fd);
  try {
    RunTonePlayer(3);
  } catch (...) {
  }
  _exit(0);
}

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class AlsaOutput : public ToneOutput {
 public:
  AlsaOutput(pid_t player, int commands) : player_(player), commands_(commands) {}

  ~AlsaOutput() override {
    // Closing the socket tells the player to stop; one that does not is killed.
    close(commands_);
    if (!Reaped(0.1)) {
      kill(player_, SIGKILL);
      Reaped(0.1);
    }
  }

  void Play(int frequency, double start, double length) override {
    Send(ToneCommand{ToneCommand::kPlay, frequency, start, length});
  }
  void Silence() override { Send(ToneCommand{ToneCommand::kSilence, 0, 0, 0}); }

 private:
  // Never waits: when the player is gone or stuck, the tone is lost, not the game's time.
  void Send(const ToneCommand& command) {
    (void)send(commands_, &command, sizeof command, MSG_DONTWAIT | MSG_NOSIGNAL);
  }

  // Waits at most `seconds` for the player to end.
  bool Reaped(double seconds) {
    const double until = Now() + seconds;
    for (;;) {
      const pid_t done = waitpid(player_, nullptr, WNOHANG);
      if (done == player_ || done < 0) return true;
      if (Now() >= until) return false;
      const timespec pause{0, 2'000'000};
      nanosleep(&pause, nullptr);
    }
  }

  pid_t player_;
  int commands_;
};

}  // namespace

std::unique_ptr<ToneOutput> OpenAlsaOutput() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
  const pid_t game = getpid();
  const pid_t player = fork();
  if (player < 0) {
    close(ends[0]);
    close(ends[1]);
    return nullptr;
  }
  if (player == 0) BecomePlayer(ends[1], game);
  close(ends[1]);
  return std::make_unique<AlsaOutput>(player, ends[0]);
}

}  // namespace tumkins

#else  // no ALSA on this system

namespace tumkins {
std::unique_ptr<ToneOutput> OpenAlsaOutput() { return nullptr; }
}  // namespace tumkins

#endif
