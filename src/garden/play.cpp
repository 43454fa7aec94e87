#include "garden/play.h"

#include "console/console.h"

namespace tumkins {

void PlayGame() {
  PlayTone(500, 4);
  PlayTone(50, 25);
}

}  // namespace tumkins
