// The tones waiting to be sounded, placed on the frames of one output stream.
//
// Like the speaker, the track sounds one tone at a time: a tone that begins while an
// earlier one is still sounding cuts the earlier one short. Between tones it is silent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>

namespace tumkins {

class ToneTrack {
 public:
  ToneTrack(int rate, std::int16_t amplitude) : rate_(rate), amplitude_(amplitude) {}

  // Queues `frequency` Hz over frames [begin, end). Frames before `Rendered()` are gone:
  // a tone that arrives late loses its beginning but keeps its end, so the tones after
  // it still fall where they belong.
  void Add(int frequency, std::int64_t begin, std::int64_t end);

  // Forgets every tone, the one sounding included.
  void Clear() { tones_.clear(); }

  // Writes the next out.size() frames, from `Rendered()` on, and moves past them.
  void Render(std::span<std::int16_t> out);

  std::int64_t Rendered() const { return rendered_; }
  // The frame after the last queued tone; Rendered() when nothing is queued.
  std::int64_t End() const {
    return tones_.empty() ? rendered_ : std::max(rendered_, tones_.back().end);
  }
  bool Idle() const { return tones_.empty(); }

 private:
  struct Tone {
    int frequency;
    std::int64_t origin;  // where its wave starts, even when it sounds only later
    std::int64_t begin;
    std::int64_t end;
  };
  void DropFinished();

  int rate_;
  std::int16_t amplitude_;
  std::int64_t rendered_ = 0;
  std::deque<Tone> tones_;  // in order of `begin`, not overlapping
};

}  // namespace tumkins
