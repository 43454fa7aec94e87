// The state of a game: module-level variables the garden's routines read and write.
#pragma once

#include <array>
#include <cstdint>

namespace tumkins {

inline constexpr int kRingSlots = 141;

struct GameState {
  std::int16_t Level = 0;       // 0 Childrens, 1 Normal, 2 Expert
  std::int16_t Speed = 0;       // 4..15, recomputed every step
  std::int16_t EggsEaten = 0;   // the game's score
  std::int16_t EggOnBoard = 0;  // 0 only between eating an egg and placing the next
  std::int16_t RowStep = 0;     // the direction: exactly one of the two is non-zero
  std::int16_t ColStep = 0;
  // The snake's cells, slots 1..141 (slot 0 unused), head at HeadIndex, tail at
  // TailIndex, both walking downward and wrapping from 1 to 141. A snake that fills
  // every slot stops growing (StepSnake), so the head never takes the tail's slot.
  struct {
    std::array<std::int16_t, kRingSlots + 1> row{};
    std::array<std::int16_t, kRingSlots + 1> column{};
  } SnakeRing;
  std::int16_t HeadIndex = 0;
  std::int16_t TailIndex = 0;
  std::int16_t GrowthCount = 0;  // eggs eaten since program start, up to 140; never reset
};

extern GameState game;

}  // namespace tumkins
