// CPU the game uses while it waits for a key (goal: at most 0.1 % of a core), and while a
// game plays itself out at the Expert level, with the bytes it writes to the terminal.
// The real binary runs in a pseudo-terminal.
#include <cstdio>

#ifdef TUMKINS_HAVE_VTERM
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/e2e/pty_process.h"

using namespace tumkins::e2e;

namespace {

// Seconds on a CPU so far (the scheduler's own count, in nanoseconds).
// The process's CPU time so far, or -1 once it has ended.
double CpuSeconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = 0;
  if (schedstat >> nanoseconds) return nanoseconds * 1e-9;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");  // coarser: clock ticks
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  if (text.rfind(')') == std::string::npos) return -1;  // the process has ended
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long Wakeups(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

std::vector<pid_t> Children(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  pid_t child;
  while (file >> child) children.push_back(child);
  return children;
}

bool ShowsText(const Emulator& screen, std::string_view text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main() {
  TemporaryDirectory directory;
  PtyOptions options;
  options.directory = directory.path();
  PtyProcess game(TUMKINS_BINARY, options);
  if (!game.PumpUntil([&] { return ShowsText(game.screen(), "TUMKINS, THE EGG EATIN' SNAKE"); },
                      5)) {
    std::printf("the title screen did not appear\n");
    return 1;
  }
  const std::vector<pid_t> helpers = Children(game.pid());

  constexpr double kIdle = 10;
  const double cpu_before = CpuSeconds(game.pid());
  const long wakeups_before = Wakeups(game.pid());
  std::vector<double> helper_before;
  for (pid_t helper : helpers) helper_before.push_back(CpuSeconds(helper));
  const double start = SecondsNow();
  game.PumpUntil([] { return false; }, kIdle);
  const double elapsed = SecondsNow() - start;
  const double cpu = CpuSeconds(game.pid()) - cpu_before;
  std::printf("Waiting for a key on the title screen for %.1f s:\n", elapsed);
  std::printf("  game process: %.4f s of CPU = %.4f %% of a core (goal <= 0.1 %%), %ld wake-ups\n",
              cpu, 100 * cpu / elapsed, Wakeups(game.pid()) - wakeups_before);
  for (std::size_t i = 0; i < helpers.size(); ++i) {
    const double helper_after = CpuSeconds(helpers[i]);
    if (helper_after < 0 || helper_before[i] < 0) {
      std::printf("  its helper process %d (the tone player) ended meanwhile\n", helpers[i]);
      continue;
    }
    std::printf("  its helper process %d (the tone player): %.4f %% of a core\n", helpers[i],
                100 * (helper_after - helper_before[i]) / elapsed);
  }

  // A game left to itself: the snake runs on until it hits something.
  game.Type("N");
  if (!game.PumpUntil([&] { return ShowsText(game.screen(), "Expert"); }, 3)) {
    std::printf("the level screen did not appear\n");
    return 1;
  }
  game.Type("2");
  const std::size_t bytes_before = game.output().size();
  const double play_cpu_before = CpuSeconds(game.pid());
  const double play_start = SecondsNow();

  // Ordinary steps: the snake starts with its head (U+263A) at row 12, column 46 and runs
  // right along the free row; ten steps later it stands at column 56.
  auto head_at = [&](int column) { return game.screen().At(12, column) == U'\u263A'; };
  if (game.PumpUntil([&] { return head_at(46); }, 3)) {
    const std::size_t at_start = game.output().size();
    if (game.PumpUntil([&] { return head_at(56); }, 6)) {
      std::printf("Ordinary steps: %.1f bytes written per step (goal <= 24: three cells)\n",
                  static_cast<double>(game.output().size() - at_start) / 10);
    }
  }
  const bool ended = game.PumpUntil(
      [&] { return ShowsText(game.screen(), "Play Again?") || ShowsText(game.screen(), "name"); },
      4);
  const double play_time = SecondsNow() - play_start;
  const double play_cpu = CpuSeconds(game.pid()) - play_cpu_before;
  std::printf("Playing at the Expert level for %.1f s (%s):\n", play_time,
              ended ? "until the game ended" : "time-boxed");
  std::printf("  game process: %.4f %% of a core, %.0f bytes/s written to the terminal\n",
              100 * play_cpu / play_time,
              static_cast<double>(game.output().size() - bytes_before) / play_time);
  return 0;
}
#else
int main() {
  std::printf("idle_cpu needs libvterm (libvterm-dev) to run the game in a pseudo-terminal\n");
  return 0;
}
#endif
