// The real binary in play with its tones: CPU of the game and its tone player together
// and their wake-ups, over 20 s of a game at the Expert level (goal: at most 0.1 % of a
// core and 10 wake-ups a second together). ALSA's default device is its file plugin over
// a null device, so that this runs without a sound card. An autopilot steers the snake
// round the garden's outer lanes. `bench_sound_in_play BINARY` measures another build.
//
// TUMKINS_BENCH_ALSA_CONFIG names another ALSA configuration for the game (PULSE_SERVER
// is passed on with it), and TUMKINS_BENCH_SERVER the pid of a sound server whose CPU
// and wake-ups are then shown too: bench/pulse_null_sink.sh runs it so.
#include <cstdio>

#ifdef TUMKINS_HAVE_VTERM
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/e2e/pty_process.h"

using namespace tumkins::e2e;

namespace {

constexpr double kPlay = 20;

// Seconds on a CPU and voluntary context switches (sleeps that ended in a wake-up) of
// every thread of `pid` so far.
struct Usage {
  double cpu = 0;
  long wakeups = 0;
};

Usage UsageOf(pid_t pid) {
  Usage usage;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    double nanoseconds = 0;
    if (std::ifstream(task.path() / "schedstat") >> nanoseconds) usage.cpu += nanoseconds * 1e-9;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        usage.wakeups += std::stol(line.substr(24));
    }
  }
  return usage;
}

std::vector<pid_t> Children(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<pid_t> children;
  for (pid_t child; file >> child;) children.push_back(child);
  return children;
}

bool ShowsText(const Emulator& screen, std::string_view text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Turns the snake anticlockwise whenever the cell ahead of its head is taken.
class Autopilot {
 public:
  explicit Autopilot(PtyProcess& game) : game_(game) {}

  void Steer() {
    const Emulator& screen = game_.screen();
    for (int row = 1; row <= 23; ++row) {
      for (int column = 1; column <= 80; ++column) {
        if (screen.At(row, column) != U'\u263A') continue;
        if (row == row_ && column == column_) return;
        row_ = row;
        column_ = column;
        const char32_t ahead = screen.At(row + row_step_, column + col_step_);
        if (ahead == U' ' || ahead == U'\u263B') return;
        // right, then up; up, then left; left, then down; down, then right
        const int row_step = -col_step_, col_step = row_step_;
        row_step_ = row_step;
        col_step_ = col_step;
        game_.Type(row_step < 0   ? "\x1b[A"
                   : row_step > 0 ? "\x1b[B"
                   : col_step < 0 ? "\x1b[D"
                                  : "\x1b[C");
        return;
      }
    }
  }

 private:
  PtyProcess& game_;
  int row_ = 0, column_ = 0;
  int row_step_ = 0, col_step_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string binary = argc > 1 ? argv[1] : TUMKINS_BINARY;
  if (!dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    std::printf("sound_in_play needs libasound.so.2\n");
    return 0;
  }
  TemporaryDirectory directory;
  std::filesystem::path config = directory.path() / "asound.conf";
  std::string device = "ALSA's file plugin over null";
  std::string pass_on;
  if (const char* other = std::getenv("TUMKINS_BENCH_ALSA_CONFIG")) {
    config = other;
    device = config.string();
    if (const char* server = std::getenv("PULSE_SERVER"))
      pass_on = std::string("PULSE_SERVER='") + server + "' ";
  } else {
    std::ofstream(config) << "pcm.!default { type file slave.pcm { type null } file \""
                          << (directory.path() / "tones.raw").string()
                          << "\" format \"raw\" truncate false }\n";
  }
  const pid_t server =
      std::getenv("TUMKINS_BENCH_SERVER") ? std::atoi(std::getenv("TUMKINS_BENCH_SERVER")) : 0;
  const std::filesystem::path launcher = directory.path() / "launch";
  std::ofstream(launcher) << "#!/bin/sh\n"
                          << pass_on << "ALSA_CONFIG_PATH='" << config.string() << "' exec '"
                          << binary << "'\n";
  chmod(launcher.c_str(), 0755);
  PtyOptions options;
  options.directory = directory.path();
  PtyProcess game(launcher.string(), options);
  if (!game.PumpUntil([&] { return ShowsText(game.screen(), "Do you want playing"); }, 5)) {
    std::printf("the title screen did not appear\n");
    return 1;
  }
  game.Type("N");
  if (!game.PumpUntil([&] { return ShowsText(game.screen(), "Enter desired level"); }, 3)) {
    std::printf("the level screen did not appear\n");
    return 1;
  }
  const std::vector<pid_t> players = Children(game.pid());
  auto total = [&] {
    Usage usage = UsageOf(game.pid());
    for (pid_t player : players) {
      const Usage its = UsageOf(player);
      usage.cpu += its.cpu;
      usage.wakeups += its.wakeups;
    }
    return usage;
  };
  auto report = [&](const char* what, const Usage& from, const Usage& to, const Usage& server_from,
                    double seconds) {
    std::printf("  %s: %.3f %% of a core, %.1f wake-ups/s\n", what,
                100 * (to.cpu - from.cpu) / seconds, double(to.wakeups - from.wakeups) / seconds);
    if (server > 0) {
      const Usage server_to = UsageOf(server);
      std::printf("    and the sound server: %.3f %% of a core, %.1f wake-ups/s\n",
                  100 * (server_to.cpu - server_from.cpu) / seconds,
                  double(server_to.wakeups - server_from.wakeups) / seconds);
    }
  };

  // The level prompt: no tone for a while, so the player has closed the device.
  constexpr double kMenu = 5;
  std::printf("%s, tones to %s:\n", binary.c_str(), device.c_str());
  {
    game.PumpUntil([] { return false; }, 1.5);
    const Usage from = total(), server_from = UsageOf(server);
    const double start = SecondsNow();
    game.PumpUntil([] { return false; }, kMenu);
    report("waiting at the level prompt, game and player", from, total(), server_from,
           SecondsNow() - start);
  }
  game.Type("2");
  if (!game.PumpUntil([&] { return ShowsText(game.screen(), "Eggs Eaten"); }, 3)) {
    std::printf("the garden did not appear\n");
    return 1;
  }

  const Usage game_before = UsageOf(game.pid());
  const Usage server_before = UsageOf(server);
  const Usage before = total();
  const double start = SecondsNow();
  Autopilot autopilot(game);
  const bool ended =
      game.PumpUntil(
          [&] {
            autopilot.Steer();
            return SecondsNow() - start >= kPlay || ShowsText(game.screen(), "Play Again?") ||
                   ShowsText(game.screen(), "Redo") || ShowsText(game.screen(), "name");
          },
          kPlay + 1) &&
      SecondsNow() - start < kPlay;
  const Usage game_after = UsageOf(game.pid());
  const Usage after = total();
  const double elapsed = SecondsNow() - start;

  std::printf("  playing at the Expert level for %.1f s%s:\n", elapsed,
              ended ? " (the game ended early)" : "");
  report("game and player (goal <= 0.1 %, <= 10 wake-ups/s)", before, after, server_before,
         elapsed);
  std::printf("  game alone: %.3f %% of a core, %.1f wake-ups/s\n",
              100 * (game_after.cpu - game_before.cpu) / elapsed,
              double(game_after.wakeups - game_before.wakeups) / elapsed);
  if (players.empty()) std::printf("  (no tone player process)\n");
  return 0;
}
#else
int main() {
  std::printf("sound_in_play needs libvterm (libvterm-dev) to run the game in a pseudo-terminal\n");
  return 0;
}
#endif
