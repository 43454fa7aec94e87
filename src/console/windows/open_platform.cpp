/*
 * Makes a new ConsolePlatform on each call; the caller owns it.
 */
#include "console/open_platform.h"

#include "console/windows/console_platform.h"

namespace tumkins {

std::unique_ptr<Platform> OpenPlatform() { return std::make_unique<ConsolePlatform>(); }

}  // namespace tumkins
