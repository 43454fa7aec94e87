// Console calls that the Windows console platform makes: the writes and cursor calls that
// show the screen diff's changes, counted on the plan it carries out, and the reads of the
// console's input, counted on what TakeConsoleInput asks of a console that holds the keys
// a player types. Per step of a game that an autopilot steers to the eggs (goal: at most 6
// calls in all on an ordinary step), for the title screen from the program's start to its
// question, and for a whole garden drawn again after a resize. The plan and the input's
// reading are plain C++, so this runs natively.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "console/keys/console_input.h"
#include "console/screen/console_writes.h"
#include "console/screen/screen_diff.h"
#include "console/window_wait.h"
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

// A console's input as the player fills it: a key's press comes when it is typed, its
// release at the next wait (a key is held for a while), so that a turn costs a read of its
// own for the release too, as it may on a real console.
class TypedInput final : public ConsoleInput {
 public:
  void Type(const KeyText& key) {
    ConsoleInputRecord record;
    record.kind = ConsoleInputRecord::Kind::kKey;
    if (key[0] == '\0') record.key.scan = static_cast<std::uint8_t>(key[1]);
    else record.key.character = static_cast<unsigned char>(key[0]);
    waiting_.push_back(record);
    record.key.down = false;
    released_.push_back(record);
  }
  // The releases typed at the wait before come now.
  void Release() {
    waiting_.insert(waiting_.end(), held_.begin(), held_.end());
    held_.swap(released_);
    released_.clear();
  }
  bool Waiting() override { return !waiting_.empty(); }
  std::size_t Read(ConsoleInputRecord* records, std::size_t room) override {
    ++reads;
    std::size_t got = 0;
    for (; got < room && !waiting_.empty(); ++got) {
      records[got] = waiting_.front();
      waiting_.pop_front();
    }
    return got;
  }
  std::size_t reads = 0;

 private:
  std::deque<ConsoleInputRecord> waiting_;
  std::vector<ConsoleInputRecord> held_, released_;
};

// A steered game that waits as the console platform does (WaitHoldingWhileTooSmall over
// TakeConsoleInput, on a window that fits), its reads of the input counted with each step's
// presents. Its clock jumps to each wait's deadline, as the virtual platform's does.
class ConsolePlayer : public bench::SteeringPlayer, private WaitSteps {
 public:
  using SteeringPlayer::SteeringPlayer;

 private:
  void Wait(double deadline, const std::vector<KeyText>& typed,
            std::vector<KeyText>& keys) override {
    input_.Release();
    for (const KeyText& key : typed) input_.Type(key);
    const std::size_t before = input_.reads;
    WaitHoldingWhileTooSmall(*this, deadline, keys);
    AddCost(input_.reads - before);
  }
  double Now() override { return VirtualPlatform::Now(); }
  bool WindowTooSmall() override { return false; }
  bool TakeWaiting(std::vector<KeyText>& keys, std::size_t before) override {
    TakeConsoleInput(input_, false, kQuitWhileTooSmall, keys, before);
    return true;
  }
  void SleepAndTake(double deadline, std::vector<KeyText>& keys, std::size_t before) override {
    if (!input_.Waiting()) {
      if (deadline >= kNoDeadline) throw ScriptExhausted();
      Advance(std::max(0.0, deadline - Now()));
    }
    TakeConsoleInput(input_, false, kQuitWhileTooSmall, keys, before);
  }
  TypedInput input_;
};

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
  const auto print = [](const char* what, const bench::StepCosts& costs) {
    std::printf(
        "%s per step, steered to the eggs: %zu steps; ordinary steps %.2f calls each (at most "
        "%zu): %.2f going straight (%zu), %.2f on a turn (%zu); %.2f on a step that eats (%zu)\n",
        what, costs.steps, costs.ordinary, costs.ordinary_most, costs.straight,
        costs.straight_count, costs.turned, costs.turned_count, costs.eating, costs.eating_count);
  };
  print("Windows console calls in all (goal <= 6 on an ordinary step)",
        bench::SteerGames<ConsolePlayer>(NewConsole));
  print("  writes and cursor calls", bench::SteerGames(NewConsole));
  print("  reads of the input", bench::SteerGames<ConsolePlayer>(
                                    [] { return [](const Screen&) -> std::size_t { return 0; }; }));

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
