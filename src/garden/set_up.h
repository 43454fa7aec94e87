#pragma once

namespace tumkins {

// Gives a game its starting state and draws the garden, the snake, the status line and
// the first egg.
void SetUpGarden();

// Draws an egg on a random empty cell and sets EggOnBoard.
void PlaceEgg();

}  // namespace tumkins
