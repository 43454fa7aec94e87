// Run-time errors and the regular end of the program.
//
// Both unwind to the program's top level by exception, so every resource (the
// terminal's settings above all) is handed back by its destructor on the way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tumkins {

// The numbered run-time errors the game can raise.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kDeviceIOError = 57,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kPathFileAccessError = 75,
};

// The message the report shows for an error; "Unprintable error" for one that has none.
std::string_view ErrorMessage(int number);

// A run-time error: its number and the place of the failing operation, shown in the
// report as two groups of four hexadecimal digits.
struct RunTimeError {
  int number;
  std::uint16_t segment;
  std::uint16_t offset;
};

// Raises a run-time error. The place is derived from the operation's name, so the same
// failing operation always reports the same address.
[[noreturn]] void RaiseRunTimeError(int number, std::string_view operation);

// Thrown by EndProgram: the regular end, exit status 0.
struct ProgramEnd {};

// The regular end: stops the tones, shows the cursor where it stands in its start-up
// shape, leaves the screen as it is, and ends the program with exit status 0.
[[noreturn]] void EndProgram();

// EndProgram after the program's last screen, the hall of fame: where the window would
// close with the program, the platform first holds it until a key.
[[noreturn]] void EndProgramOnLastScreen();

// Thrown when Control-C ends the name entry: "*Break*" has been written, and the program
// ends as after a run-time error report, without the error's message line.
struct ProgramBreak {};

}  // namespace tumkins
