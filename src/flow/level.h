#pragma once

namespace tumkins {

// The level screen: waits for 0, 1 or 2 and sets Level from it; Escape ends the program.
void ChooseLevel();

}  // namespace tumkins
