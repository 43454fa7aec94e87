// Engine cost per game step: a game of 1000 steps on the virtual platform, steered by an
// autopilot round the garden's outer lanes, timed on the host's clock (goal: a few
// microseconds per step). The virtual clock jumps, so only the engine's own work counts.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "console/console.h"
#include "console/console_state.h"
#include "console/run_time_error.h"
#include "console/virtual/virtual_platform.h"
#include "garden/game_state.h"
#include "garden/play.h"
#include "garden/set_up.h"

using namespace tumkins;

namespace {

constexpr int kSteps = 1000;

// Types the next turn (anticlockwise) whenever the cell ahead of the head is taken, and
// Escape once the game has made its steps.
class Autopilot : public VirtualPlatform {
 public:
  void WaitForKeys(double deadline, std::vector<KeyText>& keys) override {
    const int steps = StepsMade();
    if (steps >= kSteps) {
      keys.push_back("\x1b");
    } else if (steps != steered_at_) {
      const int row = game.SnakeRing.row[game.HeadIndex] + game.RowStep;
      const int column = game.SnakeRing.column[game.HeadIndex] + game.ColStep;
      const int ahead = ReadCell(row, column);
      if (ahead != 32 && ahead != 2) {
        keys.push_back(KeyText{'\0', static_cast<char>(Turn())});
        steered_at_ = steps;
      }
    }
    VirtualPlatform::WaitForKeys(deadline, keys);
  }

  // Step tones lie between 48 and 180 Hz; the egg and game-over tones do not. Counted
  // from where the last count stopped: counting the whole log at every wait would cost
  // more than the steps themselves.
  int StepsMade() {
    for (; counted_ < tones().size(); ++counted_) {
      const int frequency = tones()[counted_].frequency;
      if (frequency >= 48 && frequency <= 180) ++steps_;
    }
    return steps_;
  }

 private:
  static int Turn() {
    if (game.ColStep == 1) return 72;   // right, then up
    if (game.RowStep == -1) return 75;  // up, then left
    if (game.ColStep == -1) return 80;  // left, then down
    return 77;                          // down, then right
  }
  int steered_at_ = -1;
  size_t counted_ = 0;
  int steps_ = 0;
};

struct Run {
  double wall_us_per_step;
  double cpu_us_per_step;
  int steps;
  int eggs;
  double game_seconds;
};

Run PlayOnce() {
  Autopilot platform;
  AttachPlatform(platform);
  game = GameState{};
  game.Level = 1;
  console.random_state = 1234567;  // two of its eggs fall on the lanes the autopilot takes
  const auto wall_start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  try {
    SetUpGarden();
    PlayGame();
  } catch (const ProgramEnd&) {
  }
  const std::clock_t cpu_end = std::clock();
  const auto wall_end = std::chrono::steady_clock::now();
  const int steps = platform.StepsMade();
  return Run{std::chrono::duration<double, std::micro>(wall_end - wall_start).count() / steps,
             1e6 * static_cast<double>(cpu_end - cpu_start) / CLOCKS_PER_SEC / steps, steps,
             game.EggsEaten, platform.Now()};
}

}  // namespace

int main() {
  std::vector<Run> runs;
  for (int i = 0; i < 9; ++i) runs.push_back(PlayOnce());
  std::sort(runs.begin(), runs.end(),
            [](const Run& a, const Run& b) { return a.wall_us_per_step < b.wall_us_per_step; });
  const Run& median = runs[runs.size() / 2];
  std::printf("game of %d steps (%d eggs, %.0f s of game time) on the virtual platform\n",
              median.steps, median.eggs, median.game_seconds);
  std::printf("engine cost per step: %.2f us wall (median of %zu, best %.2f), %.2f us CPU\n",
              median.wall_us_per_step, runs.size(), runs.front().wall_us_per_step,
              median.cpu_us_per_step);
  if (median.steps < kSteps) std::printf("note: the snake crashed before %d steps\n", kSteps);
  return 0;
}
