// The run-time error report that ends the program after an uncaught error.
#pragma once

#include <string>

#include "console/run_time_error.h"

namespace tumkins {

// The report's message line, without its line ends: the message, " in line 0 of module
// TUMKINS  at address " and the place as XXXX:XXXX.
std::string ErrorReportLine(const RunTimeError& error);

// Writes the report where output last stopped, then finishes as below.
[[noreturn]] void ReportRunTimeError(const RunTimeError& error);

// A line end, "Hit any key to return to system", a short pause in which typed keys are
// discarded, one key, a line end, and the end of the program with exit status 0.
[[noreturn]] void FinishErrorReport();

}  // namespace tumkins
