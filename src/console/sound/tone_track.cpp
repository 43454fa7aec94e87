/*
 * Queues tones by absolute frame and renders them block by block; rendered_ divides the frames
 * already written from those Add may still change.
 */
#include "console/sound/tone_track.h"

#include <algorithm>

#include "console/sound/square_wave.h"

namespace tumkins {

void ToneTrack::Add(int frequency, std::int64_t origin, std::int64_t end) {
  const std::int64_t begin = std::max(origin, rendered_);
  if (end <= begin) return;
  // The new tone takes over from its beginning.
  while (!tones_.empty() && tones_.back().begin >= begin) tones_.pop_back();
  // Only the last tone left can reach past begin, since the tones don't overlap.
  if (!tones_.empty()) tones_.back().end = std::min(tones_.back().end, begin);
  tones_.push_back(Tone{frequency, origin, begin, end});
}

void ToneTrack::Render(std::span<std::int16_t> out) {
  const std::int64_t first = rendered_;
  const std::int64_t last = first + static_cast<std::int64_t>(out.size());
  std::fill(out.begin(), out.end(), std::int16_t{0});
  for (const Tone& tone : tones_) {
    if (tone.begin >= last) break;
    const std::int64_t from = std::max(tone.begin, first);
    const std::int64_t to = std::min(tone.end, last);
    if (from >= to) continue;
    // The phase counts from origin, not begin, so a tone that came late or spans several blocks
    // keeps its wave unbroken: origin 80 and from 100 start 20 frames in.
    RenderSquareWave(
        tone.frequency, rate_, from - tone.origin, amplitude_,
        out.subspan(static_cast<size_t>(from - first), static_cast<size_t>(to - from)));
  }
  rendered_ = last;
  DropFinished();
}

void ToneTrack::DropFinished() {
  while (!tones_.empty() && tones_.front().end <= rendered_) tones_.pop_front();
}

}  // namespace tumkins
