// Console calls (writes and cursor calls) that the Windows console platform makes to show
// the screen diff's changes, counted on the plan it carries out: per step of a game that an
// autopilot steers to the eggs (goal: at most 4 on an ordinary step), for the title screen
// from the program's start to its question, and for a whole garden drawn again after a
// resize. The plan is plain C++, so this runs natively.
#include <cstdio>
#include <memory>

#include "console/screen/console_writes.h"
#include "console/screen/screen_diff.h"
#include "flow/title.h"
#include "steered_game.h"

using namespace tumkins;

namespace {

// As the Windows platform draws on a window of 80 x 25: nothing when the diff finds no change.
struct ConsoleCalls {
  std::size_t operator()(const Screen& screen) {
    const ScreenChanges& changes = diff.Next(screen);
    return changes.None() ? 0 : planner.Picture(changes, screen, kScreenRows).Calls();
  }
  ScreenDiff diff;
  ConsoleWritePlanner planner;
};

bench::PresentCost NewConsole() {
  return
      [calls = std::make_shared<ConsoleCalls>()](const Screen& screen) { return (*calls)(screen); };
}

// The presents up to the title screen's question, which waits for a key the script lacks.
class TitleWatcher : public VirtualPlatform {
 public:
  void Present(const Screen& screen) override {
    VirtualPlatform::Present(screen);
    calls += cost(screen);
    ++presents;
  }
  bench::PresentCost cost = NewConsole();
  std::size_t calls = 0;
  int presents = 0;
};

}  // namespace

int main() {
  const bench::StepCosts costs = bench::SteerGames(NewConsole);
  std::printf(
      "Windows console calls (writes and cursor calls) per step, steered to the eggs: %zu steps; "
      "ordinary steps %.2f calls each (goal <= 4; at most %zu): %.2f going straight (%zu), "
      "%.2f on a turn (%zu); %.2f on a step that eats (%zu)\n",
      costs.steps, costs.ordinary, costs.ordinary_most, costs.straight, costs.straight_count,
      costs.turned, costs.turned_count, costs.eating, costs.eating_count);

  TitleWatcher title;
  AttachPlatform(title);
  try {
    ShowTitle();
  } catch (const ScriptExhausted&) {
  }
  std::printf("the title screen, from the start to its question: %zu calls in %d presents\n",
              title.calls, title.presents);

  // A garden redrawn whole, as after a resize.
  VirtualPlatform garden;
  AttachPlatform(garden);
  game = GameState{};
  game.Level = 1;
  SetUpGarden();
  PresentScreen();
  ConsoleCalls calls;
  calls(garden.presented());
  calls.diff.Invalidate();
  std::printf("a garden drawn again whole (after a resize): %zu calls\n",
              calls(garden.presented()));
  return 0;
}
