#include "garden/speed.h"

#include "console/console.h"
#include "garden/game_state.h"

namespace tumkins {
namespace {

struct SpeedRule {
  float eggs_per_step;  // eggs eaten per unit of speed
  float start;
  std::int16_t cap;
};

// Childrens, Normal, Expert.
constexpr SpeedRule kRules[] = {{8.0f, 3.5f, 8}, {6.0f, 7.0f, 12}, {4.0f, 10.0f, 15}};

}  // namespace

std::int16_t SpeedFor(std::int16_t level, std::int16_t eggs_eaten) {
  // Level is only ever 0..2; anything else takes the Expert rule rather than read
  // past the table.
  const SpeedRule& rule = kRules[level >= 0 && level <= 1 ? level : 2];
  // Single precision, as the game's reals are.
  const float share = RoundToSingle(static_cast<float>(eggs_eaten) / rule.eggs_per_step);
  const float exact = RoundToSingle(share + rule.start);
  const double rounded = RoundHalfEven(exact);
  return rounded > rule.cap ? rule.cap : static_cast<std::int16_t>(rounded);
}

void ComputeSpeed() { game.Speed = SpeedFor(game.Level, game.EggsEaten); }

float StepDelay(std::int16_t speed) {
  // In double precision, then stored in single.
  const double share = RoundToDouble(speed / 15.0);
  const float delay = RoundToSingle(static_cast<float>(RoundToDouble(1.1 - share)));
  return delay < 0.02f ? 0.02f : delay;
}

}  // namespace tumkins
