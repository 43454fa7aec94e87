// Every way out of the program silences the speaker, also while a long tone sounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "console/console.h"
#include "console/console_state.h"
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

// The report lets the sounding tone play on; the key that answers it ends the program,
// which cuts what is left.
TEST(ToneStop, ARunTimeErrorReportLetsTheToneSoundUntilItsKey) {
  const double tone_end = 825 * kTonePeriod;  // PlayTone(50, 25): 1.416 s
  for (const double key_at : {5.0, 0.7}) {
    VirtualPlatform platform;
    testing::StartFresh(platform);
    platform.TypeAt(key_at, "x");  // answers "Hit any key to return to system"
    EXPECT_EQ(testing::RunUntilEnd([] {
                PlayTone(50, 25);
                try {
                  PlayTone(20, 1);  // below 37 Hz: "Illegal function call"
                } catch (const RunTimeError& error) {
                  ReportRunTimeError(error);
                }
              }),
              "end");
    EXPECT_EQ(platform.silences(), 1) << "silenced before the end, key at " << key_at;
    EXPECT_DOUBLE_EQ(console.tones_end, std::min(tone_end, key_at)) << key_at;
  }
}

}  // namespace
}  // namespace tumkins
