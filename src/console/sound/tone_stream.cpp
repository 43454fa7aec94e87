#include "console/sound/tone_stream.h"

#include <algorithm>
#include <cmath>

#include "console/sound/square_wave.h"

namespace tumkins {
namespace {
// Longer than any tone the speaker takes (65535 ticks), short enough for exact frames.
constexpr double kLongestTone = 86400.0;
}  // namespace

void ToneStream::Add(int frequency, double start, double length) {
  if (!std::isfinite(start) || !std::isfinite(length)) return;
  waiting_.push_back(Tone{frequency, start, std::clamp(length, 0.0, kLongestTone)});
}

std::int64_t ToneStream::FrameOf(double time) const {
  return FrameAt(time + delay_ - base_, rate_);
}

bool ToneStream::CarriesOn(const Tone& tone) const { return FrameOf(tone.start) <= track_.End(); }

double ToneStream::Due() const {
  if (track_.End() > track_.Rendered()) return -kNever;  // a tone longer than one block
  if (waiting_.empty()) return kNever;
  if (CarriesOn(waiting_.front())) return -kNever;
  return waiting_.front().start;
}

std::span<const std::int16_t> ToneStream::Take(double now, std::size_t most) {
  if (track_.Idle() && End() < now) {
    // Everything taken has been heard: the device has run dry, and what it is given
    // next it plays at once.
    base_ = now - double(track_.Rendered()) / rate_;
  }
  while (!waiting_.empty() && (waiting_.front().start <= now || CarriesOn(waiting_.front()))) {
    const Tone& tone = waiting_.front();
    const double from = tone.start + delay_ - base_;
    if (std::abs(from) <= kLongestTone) {
      track_.Add(tone.frequency, FrameAt(from, rate_), FrameAt(from + tone.length, rate_));
    }
    waiting_.pop_front();
  }
  const std::int64_t left = track_.End() - track_.Rendered();
  block_.resize(static_cast<std::size_t>(std::clamp<std::int64_t>(left, 0, std::int64_t(most))));
  track_.Render(block_);
  return block_;
}

void ToneStream::Cut(double now) {
  waiting_.clear();
  track_.Clear();
  base_ = now - double(track_.Rendered()) / rate_;
}

}  // namespace tumkins
