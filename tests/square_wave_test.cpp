// The square-wave generator and the track that places tones on an output stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/sound/square_wave.h"
#include "console/sound/tone_track.h"

namespace tumkins {
namespace {

// Frames per second. The expected counts below rest on it: a period is 96 frames at 500 Hz and 48
// at 1000 Hz.
constexpr int kRate = 48000;
constexpr std::int16_t kLoud = 1000;

// `first` is the frame within the tone at which the piece begins. The buffer starts out full of 7,
// which is neither a loud level nor silence, so a frame the renderer leaves unwritten fails the
// comparison.
std::vector<std::int16_t> Wave(int frequency, std::int64_t first, size_t frames) {
  std::vector<std::int16_t> out(frames, 7);
  RenderSquareWave(frequency, kRate, first, kLoud, out);
  return out;
}

// Sign changes from low to high, each one period of the wave.
int RisingEdges(const std::vector<std::int16_t>& samples) {
  int edges = 0;
  for (size_t i = 1; i < samples.size(); ++i) edges += samples[i - 1] < 0 && samples[i] > 0;
  return edges;
}

TEST(SquareWave, HasItsFrequencyInZeroCrossings) {
  // Many of these do not divide the rate: 4321 Hz has about 11.1 frames to a period and 19999 Hz
  // about 2.4. Rounding a period to whole frames would drift and give a wrong count over the
  // second.
  for (int frequency : {37, 48, 50, 200, 220, 300, 500, 1000, 4321, 19999}) {
    SCOPED_TRACE(frequency);
    const std::vector<std::int16_t> second = Wave(frequency, 0, kRate);
    // Over one second the wave rises through zero once per period after the first.
    EXPECT_EQ(RisingEdges(second), frequency - 1);
    for (std::int16_t sample : second) ASSERT_TRUE(sample == kLoud || sample == -kLoud);
  }
}

TEST(SquareWave, StartsHighAndSpendsHalfOfEachPeriodHigh) {
  const std::vector<std::int16_t> wave = Wave(500, 0, 96);  // one period: 96 frames
  for (size_t i = 0; i < wave.size(); ++i) {
    EXPECT_EQ(wave[i], i < 48 ? kLoud : -kLoud) << i;
  }
}

TEST(SquareWave, PiecesJoinWithoutAJumpInPhase) {
  // A period of 441 Hz is about 108.8 frames, so pieces of 333 frames begin in mid-period and join
  // only if the phase is worked out from `first`. The last piece has just 4 frames.
  const std::vector<std::int16_t> whole = Wave(441, 0, 4000);
  std::vector<std::int16_t> joined;
  for (std::int64_t first = 0; first < 4000; first += 333) {
    const std::vector<std::int16_t> piece =
        Wave(441, first, static_cast<size_t>(std::min<std::int64_t>(333, 4000 - first)));
    joined.insert(joined.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(joined, whole);
}

TEST(SquareWave, SilentWhereNoSoundCanBeMade) {
  // 20001 is just past the highest frequency that sounds. The buffer must still be overwritten
  // with zeros, not left as it was.
  for (int frequency : {0, 20001, 24000, 32767, -5}) {
    SCOPED_TRACE(frequency);
    EXPECT_EQ(Wave(frequency, 0, 500), std::vector<std::int16_t>(500, 0));
  }
  EXPECT_TRUE(Audible(20000, kRate));
  EXPECT_FALSE(Audible(20000, 40000));  // half the rate: every sample on the same edge
}

TEST(SquareWave, FramesOfTheGamesToneLengths) {
  constexpr double kPeriod = 2048.0 / 1193180.0;
  struct Case {
    double seconds;
    std::int64_t frame;
  };
  // clang-format off
  for (const Case& c : {Case{33 * kPeriod, 2719}, Case{4 * 33 * kPeriod, 10875},
                        Case{25 * 33 * kPeriod, 67970}, Case{0, 0}, Case{0.5 / kRate, 1},
                        Case{-1.0, -kRate}}) {
    SCOPED_TRACE(c.seconds);
    // The nearest frame is taken, with a half going up: 33 periods are 2718.8 frames, giving 2719.
    // Four times that length gives 10875, not 4 * 2719 = 10876, so times must be converted whole,
    // not summed from rounded parts. Negative times stay negative.
    EXPECT_EQ(FrameAt(c.seconds, kRate), c.frame);
  }
}

// Each call continues the stream where the last one stopped, so the frames given to Add count from
// the track's start, not from the next buffer.
std::vector<std::int16_t> Render(ToneTrack& track, size_t frames) {
  std::vector<std::int16_t> out(frames, 7);
  // clang-format on
  track.Render(out);
  return out;
}

TEST(ToneTrack, SoundsEachToneOnItsFramesAndSilenceAround) {
  ToneTrack track(kRate, kLoud);
  // The end frame is not part of the tone: 100 to 292 is 192 frames, and the next tone can begin
  // on 292 itself.
  track.Add(500, 100, 292);  // two periods
  track.Add(1000, 292, 340);
  const std::vector<std::int16_t> out = Render(track, 400);
  std::vector<std::int16_t> expected(400, 0);
  RenderSquareWave(500, kRate, 0, kLoud, std::span(expected).subspan(100, 192));
  // Every tone starts its own wave from phase 0, even directly after another.
  RenderSquareWave(1000, kRate, 0, kLoud, std::span(expected).subspan(292, 48));
  EXPECT_EQ(out, expected);
  EXPECT_TRUE(track.Idle());
  EXPECT_EQ(track.Rendered(), 400);
}

TEST(ToneTrack, RenderingInChunksGivesTheSameStream) {
  ToneTrack whole(kRate, kLoud), chunked(kRate, kLoud);
  for (ToneTrack* track : {&whole, &chunked}) {
    // The tones begin and end inside chunks of 240 frames, so a chunk can hold silence and a tone,
    // or two tones. The 14400 frames make exactly 60 chunks, which keeps both streams the same
    // length.
    track->Add(48, 17, 2736);
    track->Add(500, 2736, 13611);
  }
  const std::vector<std::int16_t> expected = Render(whole, 14400);
  std::vector<std::int16_t> joined;
  while (joined.size() < expected.size()) {
    const std::vector<std::int16_t> chunk = Render(chunked, 240);
    joined.insert(joined.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(joined, expected);
}

TEST(ToneTrack, ALateToneLosesItsBeginningButKeepsItsEnd) {
  ToneTrack track(kRate, kLoud);
  Render(track, 240);
  track.Add(500, 200, 300);  // 40 frames already written
  const std::vector<std::int16_t> out = Render(track, 240);
  std::vector<std::int16_t> expected(240, 0);
  // The phase counts from the planned start at 200, so the wave enters at its frame 40. Frames 240
  // to 299 of the stream are the first 60 of this buffer.
  RenderSquareWave(500, kRate, 40, kLoud, std::span(expected).subspan(0, 60));
  EXPECT_EQ(out, expected);

  // 480 frames are written by now and the end is exclusive, so nothing remains and the tone must
  // not be queued at all.
  track.Add(500, 100, 480);  // over before anything of it can be written
  EXPECT_TRUE(track.Idle());
}

TEST(ToneTrack, ANewerToneCutsTheSoundingOneShort) {
  ToneTrack track(kRate, kLoud);
  track.Add(200, 0, 1000);
  track.Add(300, 1000, 2000);
  track.Add(1000, 500, 600);  // replaces the rest of the 200 Hz and the 300 Hz after it
  const std::vector<std::int16_t> out = Render(track, 1000);
  // Zeros from 600 on check that the 200 Hz tone does not resume after the one that cut it. Idle
  // below shows that the 300 Hz tone, due only at 1000, is gone too.
  std::vector<std::int16_t> expected(1000, 0);
  RenderSquareWave(200, kRate, 0, kLoud, std::span(expected).subspan(0, 500));
  RenderSquareWave(1000, kRate, 0, kLoud, std::span(expected).subspan(500, 100));
  EXPECT_EQ(out, expected);
  EXPECT_TRUE(track.Idle());
}

TEST(ToneTrack, ClearSilencesAtOnceAndEndIsAfterTheLastTone) {
  ToneTrack track(kRate, kLoud);
  track.Add(200, 0, 1000);
  track.Add(300, 1000, 2000);
  EXPECT_EQ(track.End(), 2000);
  Render(track, 100);
  track.Clear();
  // With no tones left, the end is the frame rendered so far, not 0 and not the old 2000.
  EXPECT_EQ(track.End(), 100);
  EXPECT_EQ(Render(track, 100), std::vector<std::int16_t>(100, 0));
}

}  // namespace
}  // namespace tumkins
