// The tones go to a player process of their own, which keeps ALSA's device and its
// timing out of the game. Where libasound cannot be loaded (macOS, a BSD without
// ALSA), the player finds no device and ends at once, and the game is silent.
#include "console/posix/alsa_output.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "console/posix/tone_player.h"
#include "system_features.h"

#if TUMKINS_HAVE_PR_SET_PDEATHSIG
#include <sys/prctl.h>
#endif

namespace tumkins {
namespace {

// The player process: cut off from the terminal and from the game's signal handlers,
// and ended by the kernel when the game ends, whichever way it does. (Without a death
// signal it ends when its socket closes, which the game's end closes too.)
[[noreturn]] void BecomePlayer(int commands, pid_t game) {
#if TUMKINS_HAVE_PR_SET_PDEATHSIG
  prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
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
#if TUMKINS_HAVE_CLOSE_RANGE
  if (close_range(4u, ~0u, 0) != 0)
#endif
    for (int fd = 4; fd < 1024; ++fd) close(fd);
  try {
    RunTonePlayer(3);
  } catch (...) {
  }
  _exit(0);
}

// The player while it runs; 0 once it has been reaped.
volatile std::sig_atomic_t running_player = 0;

// A player that ends early (it found no device) is reaped at once, not left a zombie
// for the rest of the game.
void ReapPlayer(int) {
  const int saved = errno;
  const pid_t player = running_player;
  if (player > 0 && waitpid(player, nullptr, WNOHANG) == player) running_player = 0;
  errno = saved;
}

class AlsaOutput : public ToneOutput {
 public:
  AlsaOutput(pid_t player, int commands, const struct sigaction& previous)
      : player_(player), commands_(commands), previous_(previous) {}

  ~AlsaOutput() override {
    // Closing the socket tells the player to stop; one that does not is killed.
    close(commands_);
    if (!Ended(0.1)) {
      kill(player_, SIGKILL);
      Ended(0.1);
    }
    sigaction(SIGCHLD, &previous_, nullptr);
  }

  void Play(int frequency, double start, double length) override {
    Send(ToneCommand{ToneCommand::kPlay, frequency, start, length});
  }
  void Silence() override { Send(ToneCommand{ToneCommand::kSilence, 0, 0, 0}); }

 private:
  // Never waits: when the player is gone or stuck, the tone is lost, not the game's time.
  // A player that is gone raises no SIGPIPE in the game.
  void Send(const ToneCommand& command) {
#if TUMKINS_HAVE_MSG_NOSIGNAL
    (void)send(commands_, &command, sizeof command, MSG_DONTWAIT | MSG_NOSIGNAL);
#else
    // SIGPIPE held back while sending, and the one the send raised taken off again.
    sigset_t pipe, pending, saved;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &saved);
    const bool broken =
        send(commands_, &command, sizeof command, MSG_DONTWAIT) < 0 && errno == EPIPE;
    if (broken && !was_pending) {
      sigpending(&pending);
      int taken = 0;
      if (sigismember(&pending, SIGPIPE)) sigwait(&pipe, &taken);
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
#endif
  }

  // Sleeps until the player has ended and is reaped, at most `seconds`.
  bool Ended(double seconds) {
    sigset_t child, saved;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, &saved);
    timespec left{0, static_cast<long>(seconds * 1e9)};
    bool ended = false;
    for (;;) {
      const pid_t done = running_player == 0 ? player_ : waitpid(player_, nullptr, WNOHANG);
      if (done == player_ || done < 0) {
        running_player = 0;
        ended = true;
        break;
      }
      timespec before{}, after{};
      clock_gettime(CLOCK_MONOTONIC, &before);
#if TUMKINS_HAVE_SIGTIMEDWAIT
      if (sigtimedwait(&child, nullptr, &left) < 0 && errno == EAGAIN) break;
#else
      // Looked at again every millisecond: SIGCHLD, held back, cannot cut the sleep short.
      timespec step{0, left.tv_sec > 0 ? 1'000'000L : std::min(left.tv_nsec, 1'000'000L)};
      nanosleep(&step, nullptr);
#endif
      clock_gettime(CLOCK_MONOTONIC, &after);
      const long spent =
          (after.tv_sec - before.tv_sec) * 1'000'000'000L + (after.tv_nsec - before.tv_nsec);
      const long remaining = left.tv_sec * 1'000'000'000L + left.tv_nsec - spent;
      if (remaining <= 0) break;
      left = {remaining / 1'000'000'000L, remaining % 1'000'000'000L};
    }
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    return ended;
  }

  pid_t player_;
  int commands_;
  struct sigaction previous_;
};

}  // namespace

std::unique_ptr<ToneOutput> OpenAlsaOutput() {
  int ends[2];
#if TUMKINS_HAVE_SOCK_CLOEXEC
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
#else
  // The game starts no other program meanwhile, so close-on-exec may come a moment later.
  if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) return nullptr;
  for (int end : ends) fcntl(end, F_SETFD, FD_CLOEXEC);
#endif
  struct sigaction reap = {}, previous = {};
  reap.sa_handler = ReapPlayer;
  sigemptyset(&reap.sa_mask);
  reap.sa_flags = SA_RESTART | SA_NOCLDSTOP;
  sigaction(SIGCHLD, &reap, &previous);
  // Held back until the player's pid is known, so that an early end is not missed.
  sigset_t child, saved;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child, &saved);
  const pid_t game = getpid();
  const pid_t player = fork();
  if (player == 0) BecomePlayer(ends[1], game);
  if (player > 0) running_player = player;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  close(ends[1]);
  if (player < 0) {
    close(ends[0]);
    sigaction(SIGCHLD, &previous, nullptr);
    return nullptr;
  }
  return std::make_unique<AlsaOutput>(player, ends[0], previous);
}

}  // namespace tumkins
