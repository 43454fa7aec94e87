/*
 * Checks the text built for an error number and address, the address derived from the operation
 * named when an error is raised, and what the printed report does to the screen and keyboard. The
 * screen tests put a scripted platform in place, leave some output behind, then run the report
 * inside RunUntilEnd, whose result "end" means the program was ended rather than returned to.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/run_time_error.h"
#include "flow/error_report.h"
#include "test_support.h"

namespace tumkins {
namespace {

using testing::ScreenRow;

// Fills up to the 80 columns of a ScreenRow. Text longer than 80 would wrap the unsigned
// subtraction, so callers must keep within a row.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

TEST(ErrorReport, MessagesByNumber) {
  const struct {
    int number;
    const char* message;
    // clang-format off
  } cases[] = {{5, "Illegal function call"},  {6, "Overflow"},
               {62, "Input past end of file"}, {57, "Device I/O error"},
               {61, "Disk full"},              {70, "Permission denied"},
               {71, "Disk not ready"},         {75, "Path/File access error"},
               {53, "Unprintable error"},      {76, "Unprintable error"}};
  // clang-format on
  for (const auto& c : cases) {
    // The address is four upper-case hex digits on each side, leading zero kept: 0x0A1B prints as
    // 0A1B.
    EXPECT_EQ(ErrorReportLine(RunTimeError{c.number, 0x0A1B, 0xC2D3}),
              std::string(c.message) + " in line 0 of module TUMKINS  at address 0A1B:C2D3");
  }
}

TEST(ErrorReport, TheSameOperationAlwaysGivesTheSameAddress) {
  auto address = [](const char* operation) {
    try {
      RaiseRunTimeError(kOverflow, operation);
    } catch (const RunTimeError& e) {
      return std::make_pair(e.segment, e.offset);
    }
    // Reached when nothing was thrown. Both names would then give 0:0, and the EXPECT_NE below
    // would fail.
    return std::make_pair<std::uint16_t, std::uint16_t>(0, 0);
  };
  EXPECT_EQ(address("ReadCell row"), address("ReadCell row"));
  EXPECT_NE(address("ReadCell row"), address("ReadCell column"));
}

TEST(ErrorReport, WrittenWhereOutputStoppedThenOneKeyEndsTheProgram) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  MoveCursor(3, 1);
  PrintText("garden");
  platform.TypeAt(0.1, "a");  // typed during the pause: discarded
  platform.TypeAt(2.0, "b");
  const std::string end = testing::RunUntilEnd([] {
    ReportRunTimeError(RunTimeError{5, 0x1234, 0xABCD});
  });
  EXPECT_EQ(end, "end");
  EXPECT_EQ(ScreenRow(3), Padded("garden"));
  EXPECT_EQ(ScreenRow(4),
            Padded("Illegal function call in line 0 of module TUMKINS  at address 1234:ABCD"));
  EXPECT_EQ(ScreenRow(5), Padded(""));
  EXPECT_EQ(ScreenRow(6), Padded("Hit any key to return to system"));
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(platform.Now(), 2.0);  // it was "b" that ended it
  EXPECT_EQ(platform.keys_left(), 0u);
  EXPECT_TRUE(platform.presented().cursor_visible);
}

TEST(ErrorReport, ScrollsWhenOutputStoppedAtTheBottom) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  MoveCursor(24, 1);
  PrintText("last");
  platform.TypeAt(1.0, "k");
  // Four line ends, after "last", the message, the blank row and the prompt, move "last" from row
  // 24 to row 20.
  testing::RunUntilEnd([] { ReportRunTimeError(RunTimeError{6, 0, 0}); });
  // Each line end on row 24 moves rows 1..24 up: the report ends on the bottom rows.
  EXPECT_EQ(ScreenRow(20), Padded("last"));
  EXPECT_EQ(ScreenRow(21).substr(0, 8), "Overflow");
  EXPECT_EQ(ScreenRow(23), Padded("Hit any key to return to system"));
  EXPECT_EQ(ScreenRow(24), Padded(""));
}

}  // namespace
}  // namespace tumkins
