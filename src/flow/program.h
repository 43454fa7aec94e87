// The program's top-level flow and its ways to the end.
#pragma once

#include "console/platform.h"

namespace tumkins {

// Seeds the random numbers, shows the title, runs games until the player declines
// another, shows the hall of fame and ends. Never returns: every way out is an exception.
[[noreturn]] void RunProgram();

// Runs the program on `platform` from program-start state to its end, writing the
// run-time error report when an error ends it. Returns the exit status.
int RunToEnd(Platform& platform);

}  // namespace tumkins
