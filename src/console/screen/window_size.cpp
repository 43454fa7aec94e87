#include "console/screen/window_size.h"

namespace tumkins {

std::string TooSmallNotice(TerminalSize size) {
  return "tumkins needs a terminal of at least " + std::to_string(kMinimumColumns) + " x " +
         std::to_string(kMinimumRows) + "; this one is " + std::to_string(size.columns) +
         " x " + std::to_string(size.rows) + ".\nControl-C quits.";
}

}  // namespace tumkins
