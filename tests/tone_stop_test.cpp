// Every way out of the program silences the speaker, also while a long tone sounds.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/run_time_error.h"
#include "flow/error_report.h"
#include "flow/program.h"
#include "test_support.h"

namespace tumkins {
namespace {

// Nothing sounds or waits to sound: a tone asked for now starts at once, not behind the
// rest of one cut off.
void ExpectNoToneScheduled(VirtualPlatform& platform) {
  const double now = platform.Now();
  PlayTone(440, 1);
  ASSERT_FALSE(platform.tones().empty());
  EXPECT_EQ(platform.tones().back().start, now);
}

TEST(ToneStop, EndProgramSilencesTheSoundingTone) {
  VirtualPlatform platform;
  testing::StartFresh(platform);
  EXPECT_EQ(testing::RunUntilEnd([] {
              PlayTone(50, 25);  // 1.4 s, still sounding when the program ends
              EndProgram();
            }),
            "end");
  EXPECT_EQ(platform.silences(), 1);
  ExpectNoToneScheduled(platform);
}

// The report lets the sounding tone play on; the key that answers it ends the program,
// which cuts what is left.
TEST(ToneStop, ARunTimeErrorReportLetsTheToneSoundUntilItsKey) {
  // PlayTone(50, 25) sounds 1.416 s: the key comes after it or while it sounds.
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
    EXPECT_EQ(platform.Now(), key_at);
    ExpectNoToneScheduled(platform);
  }
}

}  // namespace
}  // namespace tumkins
