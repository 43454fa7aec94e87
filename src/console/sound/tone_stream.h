// The tones of an output stream that is written in whole blocks: each tone, or each run
// of tones that follow one another without a gap, is rendered whole together with the
// silence that leads up to it and handed to the device in one piece. Between runs the
// device may stop; nothing streams silence while no tone is due.
//
// Times are the platform's monotonic seconds. A tone commanded for `start` is heard
// `delay` later: the lead-in covers the moment between the command and the write, so
// that every tone keeps its place in the schedule however late the writer wakes.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "console/sound/tone_track.h"

namespace tumkins {

class ToneStream {
 public:
  static constexpr double kNever = 1e300;

  ToneStream(int rate, std::int16_t amplitude, double delay)
      : rate_(rate), delay_(delay), track_(rate, amplitude) {}

  // Queues `frequency` Hz (0: silence) from `start` for `length` seconds.
  void Add(int frequency, double start, double length);

  // When Take next has frames to give: at once for a tone that carries on from what was
  // taken, otherwise the earliest start queued; kNever when nothing is queued.
  double Due() const;

  // Renders, from where the last block ended, every tone due by `now` and the ones that
  // follow it without a gap, at most `most` frames; empty when nothing is due. A stream
  // whose frames have all been heard by `now` starts again: its next frame is heard now.
  std::span<const std::int16_t> Take(double now, std::size_t most);

  // The device has thrown away what it held (the tones were silenced): every tone is
  // forgotten, and the next frame written is heard at `now`.
  void Cut(double now);

  // When the last frame taken has been heard.
  double End() const { return FrameTime(track_.Rendered()); }

 private:
  struct Tone {
    int frequency;
    double start;
    double length;
  };
  double FrameTime(std::int64_t frame) const { return base_ + double(frame) / rate_; }
  std::int64_t FrameOf(double time) const;
  bool CarriesOn(const Tone& tone) const;

  int rate_;
  double delay_;
  ToneTrack track_;
  std::deque<Tone> waiting_;  // not yet on the track, in the order commanded
  double base_ = 0;           // when frame 0 is heard
  std::vector<std::int16_t> block_;
};

}  // namespace tumkins
