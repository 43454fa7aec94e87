#pragma once

namespace tumkins {

// The instructions screen: the story, the keys, and a wait for any key to go on to play.
// Escape ends the program.
void ShowInstructions();

}  // namespace tumkins
