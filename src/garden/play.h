#pragma once

namespace tumkins {

// Runs one game step by step until the snake hits something, then sounds the game-over
// tones and returns.
void PlayGame();

}  // namespace tumkins
