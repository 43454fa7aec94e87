// Terminal types as their terminfo entries (ncurses 6.4) describe them, for the tests of
// the renderer and of the terminfo reader.
#pragma once

#include <string_view>

#include "console/vt/terminal_capabilities.h"

namespace tumkins::testing {

// DECSC and DECRC.
// clang-format off
inline constexpr const char* kSave = "\x1b" "7";
inline constexpr const char* kRestore = "\x1b" "8";
// clang-format on

struct TerminalType {
  std::string_view term;
  bool in_terminfo;  // false: no entry, so plain ANSI
  TerminalCapabilities capabilities;
};

inline const TerminalType kTerminalTypes[] = {
    {"xterm-256color",
     true,
     {"\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "\x1b[6 q", "\x1b[2 q", true, "", "", kSave, kRestore}},
    {"screen", true, {"\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "", "", false, "", "", kSave, kRestore}},
    {"st-256color",
     true,
     {"\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "\x1b[6 q", "\x1b[2 q", true, "", "", kSave, kRestore}},
    {"linux", true, {"", "", "", "", true, "", "", kSave, kRestore}},
    {"tmux-256color",
     true,
     {"\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "\x1b[6 q", "\x1b[2 q", false, "", "", kSave, kRestore}},
    {"dumb", true, {"", "", "", "", false, "", "", "", ""}},
    {"no-such-terminal", false, AnsiCapabilities(true)},
};

}  // namespace tumkins::testing
