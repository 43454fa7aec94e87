#include "console/vt/terminal_capabilities.h"

namespace tumkins {

TerminalCapabilities AnsiCapabilities(bool cursor_shapes) {
  TerminalCapabilities capabilities;
  if (cursor_shapes) {
    capabilities.insert_shape = "\x1b[6 q";  // a steady bar
    capabilities.start_shape = "\x1b[0 q";   // the terminal's own default, in most of them
  }
  return capabilities;
}

}  // namespace tumkins
