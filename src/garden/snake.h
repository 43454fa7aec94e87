// Moving the snake and eating an egg.
#pragma once

#include <cstdint>

namespace tumkins {

// The ring slot below `slot`: slot 1 is followed by slot 141.
std::int16_t SlotBelow(std::int16_t slot);

// The snake's length in cells, from HeadIndex and TailIndex.
int SnakeLength();

// Moves the snake one cell in the current direction, the tail following unless an egg
// was just eaten and the snake may still grow; places a new egg after one was eaten.
void StepSnake();

// Sounds the egg tones, counts and shows the egg, and advances GrowthCount.
void EatEgg();

}  // namespace tumkins
