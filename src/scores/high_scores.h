#pragma once

namespace tumkins {

// Ranks the finished game among its level's ten best; when it enters, shows the level's
// table, takes the player's name and saves SNAKE.SCR.
void UpdateHighScores();

}  // namespace tumkins
