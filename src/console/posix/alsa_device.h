// ALSA's default playback device, reached through libasound.so.2 loaded at run time, so
// that the program neither links against ALSA nor needs it to be installed.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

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

  // Writes what the device takes now without waiting and returns how many frames that
  // was (0 when its buffer is full). Recovers from an underrun and starts the stream
  // once frames are in it. Negative when the device is lost.
  long Write(std::span<const std::int16_t> frames);

  // Throws away what is buffered, so that the sound stops at once.
  void Flush();

  // Whether the stream ran dry and started over since the last call: the frames written
  // since then are heard at once, not after what the buffer held.
  bool TakeRestart() { return std::exchange(restarted_, false); }

 private:
  struct Library;
  AlsaDevice(std::unique_ptr<Library> library, void* pcm);

  std::unique_ptr<Library> library_;
  void* pcm_;
  bool running_ = false;
  bool restarted_ = false;
};

}  // namespace tumkins
