// Every way out of the program silences the speaker, also while a long tone sounds.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/run_time_error.h"
#include "flow/error_report.h"
#include "flow/program.h"
#include "test_support.h"

namespace tumkins {
namespace {

TEST(ToneStop, EndProgramSilencesTheSoundingTone) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  EXPECT_EQ(testing::RunUntilEnd([] {
              PlayTone(50, 25);  // 1.4 s, still sounding when the program ends
              EndProgram();
            }),
            "end");
  EXPECT_EQ(platform.silences(), 1);
  EXPECT_LE(console.tones_end, platform.Now());
}

TEST(ToneStop, ARunTimeErrorSilencesBeforeItsReportWaits) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  platform.TypeAt(5.0, "x");  // answers "Hit any key to return to system"
  EXPECT_EQ(testing::RunUntilEnd([] {
              PlayTone(50, 25);
              try {
                PlayTone(20, 1);  // below 37 Hz: "Illegal function call"
              } catch (const RunTimeError& error) {
                ReportRunTimeError(error);
              }
            }),
            "end");
  EXPECT_GE(platform.silences(), 1);
  // Silenced when the error struck, not only at the end, 5 s later, when the tone was over.
  EXPECT_LE(console.tones_end, 1.0) << "the tone was left to sound through the report";
}

}  // namespace
}  // namespace tumkins
