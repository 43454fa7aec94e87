#pragma once

namespace tumkins {

// Draws the ten best games of all three levels side by side.
void ShowHallOfFame();

}  // namespace tumkins
