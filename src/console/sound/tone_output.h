// Where a platform's tones go: a sound device, or nowhere. Each platform's folder defines
// OpenToneOutput.
#pragma once

#include <memory>

namespace tumkins {

class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // Sounds `frequency` Hz (0: silence) from the platform's monotonic time `start` (seconds)
  // for `length` seconds. Never blocks; the caller's schedule decides every start.
  virtual void Play(int frequency, double start, double length) = 0;
  // Stops the sounding tone and forgets the ones not yet started.
  virtual void Silence() = 0;
};

// The best output this session can have; a silent one when there is no sound to be had.
std::unique_ptr<ToneOutput> OpenToneOutput();

// An output that sounds nothing: the game keeps the same timing, as the schedule is the
// console services'.
std::unique_ptr<ToneOutput> SilentToneOutput();

}  // namespace tumkins
