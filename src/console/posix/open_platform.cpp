/*
 * Makes the POSIX terminal the program's platform.
 */
#include "console/open_platform.h"

#include "console/posix/terminal_platform.h"

namespace tumkins {

// Throws TerminalUnavailable, never returns null, when there is no terminal.
std::unique_ptr<Platform> OpenPlatform() { return std::make_unique<TerminalPlatform>(); }

}  // namespace tumkins
