// Helpers for tests on the virtual platform.
#pragma once

#include <functional>
#include <string>

#include "console/console.h"
#include "console/virtual_platform.h"

namespace tumkins::testing {

// Row `row` (1..25) of the console's buffer as text, code page 437 bytes as they are.
std::string ScreenRow(int row);
// The whole buffer as 25 lines, for readable failure messages.
std::string ScreenDump();

// Attaches `platform` and resets every subsystem's state to program start.
void StartFresh(VirtualPlatform& platform);

// Runs `body` and reports how it ended: "returned", "end" (EndProgram), "error N",
// "break", or "script exhausted".
std::string RunUntilEnd(const std::function<void()>& body);

}  // namespace tumkins::testing
