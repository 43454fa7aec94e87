// Tones placed on an output stream from their times and handed out in whole blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/sound/square_wave.h"
#include "console/sound/tone_stream.h"

namespace tumkins {
namespace {

constexpr int kRate = 48000;
constexpr std::int16_t kLoud = 1000;
constexpr double kDelay = 0.02;  // 960 frames
constexpr std::size_t kMost = 1 << 20;

std::vector<std::int16_t> Take(ToneStream& stream, double now, std::size_t most = kMost) {
  const std::span<const std::int16_t> block = stream.Take(now, most);
  return {block.begin(), block.end()};
}

// `lead` frames of silence, then `frames` of a wave of `frequency` from its rising edge.
std::vector<std::int16_t> Expected(std::size_t lead, int frequency, std::size_t frames) {
  std::vector<std::int16_t> out(lead + frames, 0);
  RenderSquareWave(frequency, kRate, 0, kLoud, std::span(out).subspan(lead));
  return out;
}

TEST(ToneStream, ATonesBlockIsItsLeadInAndTheWholeTone) {
  ToneStream stream(kRate, kLoud, kDelay);
  EXPECT_EQ(stream.Due(), ToneStream::kNever);
  stream.Add(440, 10.0, 0.05);
  EXPECT_EQ(stream.Due(), 10.0);
  EXPECT_TRUE(Take(stream, 9.99).empty()) << "taken before its start";
  // Taken late: the lead-in is shorter, and the tone is still heard kDelay after its start.
  EXPECT_EQ(Take(stream, 10.005), Expected(720, 440, 2400));
  EXPECT_DOUBLE_EQ(stream.End(), 10.07);
  EXPECT_EQ(stream.Due(), ToneStream::kNever);
}

TEST(ToneStream, TonesThatFollowOnAreAppendedWithoutAGap) {
  ToneStream stream(kRate, kLoud, kDelay);
  constexpr double kTone = 33 * 2048.0 / 1193180.0;  // one tick's tone: 2718.7 frames
  stream.Add(300, 5.0, kTone);
  std::vector<std::int16_t> heard = Take(stream, 5.0);
  // Each next note comes shortly before the one before it ends, while it still sounds.
  stream.Add(200, 5.0 + kTone, kTone);
  EXPECT_LT(stream.Due(), 5.0) << "a note that carries on is due at once";
  for (std::int16_t s : Take(stream, 5.0 + kTone - 0.002)) heard.push_back(s);
  stream.Add(220, 5.0 + 2 * kTone, kTone);
  for (std::int16_t s : Take(stream, 5.0 + 2 * kTone - 0.002)) heard.push_back(s);

  std::vector<std::int16_t> expected(FrameAt(kDelay + 3 * kTone, kRate), 0);
  const std::int64_t edges[] = {FrameAt(kDelay, kRate), FrameAt(kDelay + kTone, kRate),
                                FrameAt(kDelay + 2 * kTone, kRate),
                                FrameAt(kDelay + 3 * kTone, kRate)};
  const int frequencies[] = {300, 200, 220};
  for (int i = 0; i < 3; ++i) {
    RenderSquareWave(
        frequencies[i], kRate, 0, kLoud,
        std::span(expected).subspan(size_t(edges[i]), size_t(edges[i + 1] - edges[i])));
  }
  EXPECT_EQ(heard, expected);
}

TEST(ToneStream, AfterItHasPlayedOutTheNextToneStartsWithItsLeadIn) {
  ToneStream stream(kRate, kLoud, kDelay);
  stream.Add(500, 1.0, 0.01);
  Take(stream, 1.0);
  // Long after: no silence for the time between, only the lead-in.
  stream.Add(50, 3.0, 0.01);
  EXPECT_EQ(Take(stream, 3.0), Expected(960, 50, 480));
  EXPECT_DOUBLE_EQ(stream.End(), 3.03);
}

TEST(ToneStream, CutForgetsTheQueueAndPlacesTheNextToneAfresh) {
  ToneStream stream(kRate, kLoud, kDelay);
  stream.Add(300, 1.0, 0.2);
  Take(stream, 1.0);
  stream.Add(600, 1.2, 0.05);  // carries on: would be due at once
  stream.Cut(1.05);
  EXPECT_EQ(stream.Due(), ToneStream::kNever);
  EXPECT_DOUBLE_EQ(stream.End(), 1.05);
  EXPECT_TRUE(Take(stream, 1.06).empty());
  // Heard kDelay after its start, though the frames cut were meant to sound until 1.22.
  stream.Add(700, 1.1, 0.01);
  EXPECT_EQ(Take(stream, 1.1), Expected(960, 700, 480));
}

TEST(ToneStream, ALongToneComesInBlocksOfAtMostTheSizeAsked) {
  ToneStream whole(kRate, kLoud, kDelay), pieces(kRate, kLoud, kDelay);
  whole.Add(50, 0.0, 1.4);
  pieces.Add(50, 0.0, 1.4);
  const std::vector<std::int16_t> expected = Take(whole, 0.0);
  std::vector<std::int16_t> joined;
  for (double now = 0; pieces.Due() <= now; now += 0.3) {
    const std::vector<std::int16_t> block = Take(pieces, now, 24000);
    EXPECT_LE(block.size(), 24000u);
    joined.insert(joined.end(), block.begin(), block.end());
  }
  EXPECT_EQ(joined, expected);
  EXPECT_EQ(expected.size(), 960u + 67200u);
}

}  // namespace
}  // namespace tumkins
