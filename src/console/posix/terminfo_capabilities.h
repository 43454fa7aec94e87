// The terminal's capabilities as its terminfo entry describes them (the ncurses terminfo
// library; nothing of curses' screen handling).
#pragma once

#include <optional>

#include "console/terminal_capabilities.h"

namespace tumkins {

// The capabilities of the terminal type `term` (TERM's value), or none when terminfo
// has no entry for it (or no database at all).
std::optional<TerminalCapabilities> TerminfoCapabilities(const char* term);

}  // namespace tumkins
