#include "scores/hall_of_fame.h"

#include "console/console.h"

namespace tumkins {

void ShowHallOfFame() { ClearScreen(); }

}  // namespace tumkins
