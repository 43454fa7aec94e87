// The terminal's capabilities as its terminfo entry describes them (the ncurses terminfo
// library, loaded at run time; nothing of curses' screen handling).
#pragma once

#include <optional>

#include "console/vt/terminal_capabilities.h"

namespace tumkins {

// The capabilities of the terminal type `term` (TERM's value), or none when terminfo
// has no entry for it (or there is no database, or no terminfo library at all).
std::optional<TerminalCapabilities> TerminfoCapabilities(const char* term);

// Whether a terminfo library can be loaded here at all (a cross build's sysroot may have
// none); without one every terminal type gets plain ANSI.
bool TerminfoLibraryLoads();

}  // namespace tumkins
