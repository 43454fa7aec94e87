#include "garden/set_up.h"

#include "console/console.h"

namespace tumkins {

void SetUpGarden() {
  MoveCursor(std::nullopt, std::nullopt, 0);
  ClearScreen();
}

void PlaceEgg() {}

}  // namespace tumkins
