#include "console/vt/terminal_capabilities.h"

#include <string_view>

namespace tumkins {
namespace {

// Whether `term` is the terminal type `name` or one of its variants (`name`-256color ...).
bool OfType(std::string_view term, std::string_view name) {
  return term.starts_with(name) && (term.size() == name.size() || term[name.size()] == '-');
}

}  // namespace

TerminalCapabilities AnsiCapabilities(bool cursor_shapes) {
  TerminalCapabilities capabilities;
  if (cursor_shapes) {
    capabilities.insert_shape = "\x1b[6 q";  // a steady bar
    capabilities.start_shape = "\x1b[0 q";   // the terminal's own default, in most of them
  }
  return capabilities;
}

void AddKnownCapabilities(const char* term, TerminalCapabilities& capabilities) {
  if (term == nullptr) return;
  const std::string_view type = term;
  const bool kitty = OfType(type, "xterm-kitty");
  const bool decscusr = kitty || OfType(type, "foot") || OfType(type, "wezterm") ||
                        OfType(type, "alacritty") || OfType(type, "mlterm");
  if (decscusr && (capabilities.insert_shape.empty() || capabilities.start_shape.empty())) {
    const TerminalCapabilities ansi = AnsiCapabilities(true);
    capabilities.insert_shape = ansi.insert_shape;
    capabilities.start_shape = ansi.start_shape;
  }
  if (kitty && !capabilities.start_shape.empty()) {
    capabilities.reports_cursor_style = false;
    capabilities.start_shape = AnsiCapabilities(true).start_shape;  // its user's default
  }
  if (OfType(type, "rxvt-unicode") &&
      (capabilities.cursor_colour_on.empty() || capabilities.cursor_colour_off.empty())) {
    capabilities.cursor_colour_on = std::string("\x1b]12;") + kCursorColour + "\x07";
    // xterm's reset. urxvt 9.30 ignores it, and cannot be asked for its colour either: there
    // the light grey stays after the game.
    capabilities.cursor_colour_off = "\x1b]112\x07";
  }
}

}  // namespace tumkins
