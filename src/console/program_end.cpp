/*
 * Both exits throw ProgramEnd only after the tones are silenced and a last frame, with the cursor
 * visible in its start shape, is presented.
 */
#include "console/console.h"
#include "console/console_state.h"
#include "console/run_time_error.h"

namespace tumkins {

namespace {

void ShowEnd() {
  StopTones();
  console.screen.cursor_visible = true;
  console.screen.insert_shape = false;
  PresentScreen();
}

}  // namespace

void EndProgram() {
  ShowEnd();
  throw ProgramEnd{};
}

void EndProgramOnLastScreen() {
  ShowEnd();
  console.platform->HoldLastScreen();
  throw ProgramEnd{};
}

}  // namespace tumkins
