#pragma once

namespace tumkins {

// The title screen with its question, and the instructions when the player wants them.
// Returns when the player goes on to play; Escape ends the program.
void ShowTitle();

}  // namespace tumkins
