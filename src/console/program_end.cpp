#include "console/console.h"
#include "console/console_state.h"
#include "console/run_time_error.h"

namespace tumkins {

void EndProgram() {
  StopTones();
  console.screen.cursor_visible = true;
  console.screen.insert_shape = false;
  PresentScreen();
  throw ProgramEnd{};
}

}  // namespace tumkins
