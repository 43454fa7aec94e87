/*
 * Makes the web platform the one that OpenPlatform returns.
 */
#include "console/open_platform.h"

#include "console/web/web_platform.h"

namespace tumkins {

std::unique_ptr<Platform> OpenPlatform() { return std::make_unique<WebPlatform>(); }

}  // namespace tumkins
