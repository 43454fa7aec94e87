// The console of the machine the program runs on. Each platform's folder beneath
// console/ defines OpenPlatform; the build takes the one folder it targets.
#pragma once

#include <memory>

#include "console/platform.h"

namespace tumkins {

// Takes the machine's console for the program. Throws a std::exception whose what() says
// why when there is none to be had (standard input or output not a terminal, say).
std::unique_ptr<Platform> OpenPlatform();

}  // namespace tumkins
