// ALSA's default playback device, reached through libasound.so.2 loaded at run time, so
// that the program neither links against ALSA nor needs it to be installed.
#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace tumkins {

class AlsaDevice {
 public:
  // Loads the library, silences its error messages and opens the default device for
  // 16-bit mono at `rate` frames a second with about `latency` seconds of buffer.
  // Null when the library is missing or no device opens. May take long (a sound server
  // that does not answer): call it only where a wait harms nobody.
  static std::unique_ptr<AlsaDevice> Open(int rate, double latency);

  ~AlsaDevice();
  AlsaDevice(const AlsaDevice&) = delete;
  AlsaDevice& operator=(const AlsaDevice&) = delete;

  // Writes what the device has room for now without waiting and returns how many frames
  // that was (0 when its buffer is full). The stream starts by itself with the first
  // frame; one that has run dry is prepared again. Negative when the device is lost.
  long Write(std::span<const std::int16_t> frames);

  // Stops the stream at once and throws away what it holds.
  void Stop();

  // The frames its buffer holds.
  std::size_t BufferFrames() const { return buffer_frames_; }

  // Fills `fds` with the descriptors that become ready once the device has room for
  // `frames` frames (its whole buffer: once it has played everything written) and
  // returns how many they are; at most `most`.
  int PollFor(std::size_t frames, pollfd* fds, int most);

  // Whether the descriptors filled by PollFor, after a poll, say that the device is ready.
  bool Ready(pollfd* fds, int count);

 private:
  struct Library;
  static const Library* Load();
  AlsaDevice(const Library& library, void* pcm, std::size_t buffer_frames);
  void SetWakeUp(std::size_t avail_min);

  const Library& library_;
  void* pcm_;
  std::size_t buffer_frames_;
  std::size_t avail_min_ = 0;
};

}  // namespace tumkins
