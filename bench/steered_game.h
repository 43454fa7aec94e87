// A game steered to the eggs as a player would, on the virtual platform, with what each
// present costs (bytes, console calls) counted per game step: for the benchmarks of the
// platforms' writers.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

#include "console/console.h"
#include "console/console_state.h"
#include "console/run_time_error.h"
#include "console/screen/screen.h"
#include "console/virtual/virtual_platform.h"
#include "garden/game_state.h"
#include "garden/play.h"
#include "garden/set_up.h"

namespace tumkins::bench {

// What presenting `screen` costs a platform's writer, which keeps what it has drawn.
using PresentCost = std::function<std::size_t(const Screen& screen)>;

// Steers the snake to each egg as a player would: of the turns that keep it out of
// walls, stakes and its own body (and out of a pocket too small for it), the one that
// brings the head nearest the egg. Every present's cost is counted per game step.
class SteeringPlayer : public VirtualPlatform {
 public:
  explicit SteeringPlayer(PresentCost cost) : cost_(std::move(cost)) {}

  struct Step {
    std::size_t cost;
    bool ate;     // an egg was eaten: the counter and a new egg change too
    bool turned;  // the head went another way than in the step before
  };

  void WaitForKeys(double deadline, std::vector<KeyText>& keys) override {
    std::vector<KeyText> typed;
    if (game.HeadIndex != 0 && game.HeadIndex != head_) StepMade(typed);
    Wait(deadline, typed, keys);
  }
  void Present(const Screen& screen) override {
    VirtualPlatform::Present(screen);
    // What is presented while the head stands where a step put it shows that step (and
    // the egg it ate).
    if (game.HeadIndex != shown_head_) {
      shown_head_ = game.HeadIndex;
      shown_.push_back({0, game.EggsEaten, {game.RowStep, game.ColStep}});
    }
    if (!shown_.empty()) shown_.back().cost += cost_(screen);
  }

  // The steps shown, each with what showing it cost; the garden's first picture before
  // them and the game's end after them apart.
  std::vector<Step> Steps() const {
    std::vector<Step> steps;
    for (std::size_t j = 1; j + 1 < shown_.size(); ++j) {
      steps.push_back({shown_[j].cost, shown_[j + 1].eggs != shown_[j].eggs,
                       shown_[j].direction != shown_[j - 1].direction});
    }
    return steps;
  }

 protected:
  // Hands the keys the player typed at this wait to the game, and waits: as the virtual
  // platform does, with the keys there at once.
  virtual void Wait(double deadline, const std::vector<KeyText>& typed,
                    std::vector<KeyText>& keys) {
    keys.insert(keys.end(), typed.begin(), typed.end());
    VirtualPlatform::WaitForKeys(deadline, keys);
  }
  // Counts `cost` for the step shown now, as a present's is.
  void AddCost(std::size_t cost) {
    if (!shown_.empty()) shown_.back().cost += cost;
  }

 private:
  struct Shown {
    std::size_t cost;
    int eggs;                      // eaten before the step: one it eats counts at the next
    std::array<int, 2> direction;  // of the step
  };

  void StepMade(std::vector<KeyText>& keys) {
    head_ = game.HeadIndex;
    if (++steps_ > kStepsPerGame) {
      keys.push_back("\x1b");  // enough of this game
      return;
    }
    const int turn = Turn();
    if (turn != 0) keys.push_back(KeyText{'\0', static_cast<char>(turn)});
  }

  static bool Free(int row, int column) {
    if (row < 1 || row > 25 || column < 1 || column > 80) return false;
    const int cell = ReadCell(row, column);
    return cell == 32 || cell == 2;
  }

  // How many free cells the snake could reach from (row, column), up to `enough`.
  static int Room(int row, int column, int enough) {
    std::array<std::array<bool, 81>, 26> seen{};
    std::deque<std::pair<int, int>> open{{row, column}};
    seen[row][column] = true;
    int count = 0;
    while (!open.empty() && count < enough) {
      auto [r, c] = open.front();
      open.pop_front();
      ++count;
      for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        if (Free(r + dr, c + dc) && !seen[r + dr][c + dc]) {
          seen[r + dr][c + dc] = true;
          open.push_back({r + dr, c + dc});
        }
      }
    }
    return count;
  }

  // The key for the best way on, or 0 to go straight on.
  static int Turn() {
    int egg_row = 0, egg_column = 0;
    for (int r = 2; r <= 22; ++r) {
      for (int c = 22; c <= 58; ++c) {
        if (ReadCell(r, c) == 2) egg_row = r, egg_column = c;
      }
    }
    const int row = game.SnakeRing.row[game.HeadIndex],
              column = game.SnakeRing.column[game.HeadIndex];
    const int enough = 200;
    struct Way {
      int row_step, column_step, key;
    } ways[] = {{-1, 0, 72}, {1, 0, 80}, {0, -1, 75}, {0, 1, 77}};
    int best_key = -1, best_score = -1000000;
    for (const Way& way : ways) {
      if (way.row_step == -game.RowStep && way.column_step == -game.ColStep) continue;
      const int r = row + way.row_step, c = column + way.column_step;
      if (!Free(r, c)) continue;
      const int room = Room(r, c, enough);
      const int distance = std::abs(r - egg_row) + std::abs(c - egg_column);
      const bool straight = way.row_step == game.RowStep && way.column_step == game.ColStep;
      const int score = (room >= enough ? 1000 : room * 4) - distance * 2 + (straight ? 1 : 0);
      if (score > best_score) best_score = score, best_key = straight ? 0 : way.key;
    }
    return best_key < 0 ? 0 : best_key;
  }

  static constexpr std::size_t kStepsPerGame = 500;
  PresentCost cost_;
  int head_ = 0;  // where the head stood at the last wait
  std::size_t steps_ = 0;
  int shown_head_ = 0;  // where it stood at the last present
  std::vector<Shown> shown_;
};

// What the steps of 20 steered games at level 1 cost, each game with its own seed and a
// writer of its own from `writer`, played by a `Player` (a SteeringPlayer).
struct StepCosts {
  std::size_t steps = 0;
  double ordinary = 0, straight = 0, turned = 0, eating = 0;  // the mean cost of each kind
  std::size_t straight_count = 0, turned_count = 0, eating_count = 0;
  std::size_t ordinary_most = 0;  // the dearest ordinary step
};

template <typename Player = SteeringPlayer>
StepCosts SteerGames(const std::function<PresentCost()>& writer) {
  std::vector<SteeringPlayer::Step> steps;
  for (int round = 0; round < 20; ++round) {
    Player player(writer());
    AttachPlatform(player);
    console.random_state = 1000003u * static_cast<unsigned>(round + 1) & 0xFFFFFF;
    game = GameState{};
    game.Level = 1;
    try {
      SetUpGarden();
      PlayGame();
    } catch (const ProgramEnd&) {
    } catch (const ScriptExhausted&) {
    }
    const auto played = player.Steps();
    steps.insert(steps.end(), played.begin(), played.end());
  }
  StepCosts costs;
  std::size_t straight = 0, turned = 0, eating = 0;
  for (const auto& step : steps) {
    ++costs.steps;
    if (step.ate) {
      ++costs.eating_count, eating += step.cost;
      continue;
    }
    costs.ordinary_most = std::max(costs.ordinary_most, step.cost);
    if (step.turned) ++costs.turned_count, turned += step.cost;
    else ++costs.straight_count, straight += step.cost;
  }
  auto per = [](std::size_t total, std::size_t count) {
    return count ? static_cast<double>(total) / count : 0.0;
  };
  costs.ordinary = per(straight + turned, costs.straight_count + costs.turned_count);
  costs.straight = per(straight, costs.straight_count);
  costs.turned = per(turned, costs.turned_count);
  costs.eating = per(eating, costs.eating_count);
  return costs;
}

}  // namespace tumkins::bench
