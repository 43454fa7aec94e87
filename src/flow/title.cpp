#include "flow/title.h"

#include "console/console.h"

namespace tumkins {

void ShowTitle() { ClearScreen(); }

}  // namespace tumkins
