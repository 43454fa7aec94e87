#include "flow/error_report.h"

#include <cstdio>

#include "console/console.h"
#include "console/run_time_error.h"

namespace tumkins {
namespace {

// The report is written character by character: unlike PrintText it never starts a new
// row just because a text is too long for the rest of this one.
void Write(std::string_view text) {
  for (char c : text) WriteCharacter(static_cast<std::uint8_t>(c));
}

// Long enough that keys still held when the error struck are not taken as the answer.
constexpr double kReportPause = 0.5;

}  // namespace

std::string ErrorReportLine(const RunTimeError& error) {
  char place[10];
  std::snprintf(place, sizeof place, "%04X:%04X", error.segment, error.offset);
  std::string line(ErrorMessage(error.number));
  line += " in line 0 of module TUMKINS  at address ";
  line += place;
  return line;
}

// Neither part of the report silences the speaker: the tones sound on (the game-over
// pair, when the score file turns out damaged) until EndProgram after the key.
void ReportRunTimeError(const RunTimeError& error) {
  LineEnd();
  Write(ErrorReportLine(error));
  LineEnd();
  FinishErrorReport();
}

void FinishErrorReport() {
  LineEnd();
  Write("Hit any key to return to system");
  PresentScreen();
  CollectKeysFor(kReportPause);
  DiscardKeys();
  ExpectKeys({KeyboardUse::kReturnToSystem});
  WaitKey();
  LineEnd();
  EndProgram();
}

}  // namespace tumkins
