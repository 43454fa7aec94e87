// The game's pace: the speed by level and eggs eaten, and the step's time it gives.
#pragma once

#include <cstdint>

namespace tumkins {

// The speed rule: Speed from Level and EggsEaten, rounded half to even, then capped.
std::int16_t SpeedFor(std::int16_t level, std::int16_t eggs_eaten);

// Sets Speed for the step about to start.
void ComputeSpeed();

// The step's time in seconds for `speed`, never below 0.02.
float StepDelay(std::int16_t speed);

}  // namespace tumkins
