#include "console/posix/alsa_device.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <vector>

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#define TUMKINS_HAVE_DLOPEN 1
#endif

namespace tumkins {

// The handful of libasound's functions the device uses, declared here from ALSA's
// documented interface so that no ALSA header is needed to build.
struct AlsaDevice::Library {
  using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                const char* format, ...);
  int (*set_error_handler)(ErrorHandler) = nullptr;
  int (*open)(void** pcm, const char* name, int stream, int mode) = nullptr;
  int (*set_params)(void* pcm, int format, int access, unsigned channels, unsigned rate,
                    int soft_resample, unsigned latency_us) = nullptr;
  int (*get_params)(void* pcm, unsigned long* buffer_size, unsigned long* period_size) = nullptr;
  std::size_t (*sw_params_sizeof)() = nullptr;
  int (*sw_params_current)(void* pcm, void* params) = nullptr;
  int (*sw_params_set_start_threshold)(void* pcm, void* params, unsigned long frames) = nullptr;
  int (*sw_params_set_avail_min)(void* pcm, void* params, unsigned long frames) = nullptr;
  int (*sw_params)(void* pcm, void* params) = nullptr;
  int (*poll_descriptors_count)(void* pcm) = nullptr;
  int (*poll_descriptors)(void* pcm, pollfd* fds, unsigned space) = nullptr;
  int (*poll_descriptors_revents)(void* pcm, pollfd* fds, unsigned count,
                                  unsigned short* revents) = nullptr;
  long (*writei)(void* pcm, const void* buffer, unsigned long frames) = nullptr;
  int (*recover)(void* pcm, int err, int silent) = nullptr;
  int (*drop)(void* pcm) = nullptr;
  int (*prepare)(void* pcm) = nullptr;
  int (*close)(void* pcm) = nullptr;
  void* handle = nullptr;

  // Sets the software parameters that `change` touches; false when the device refuses.
  template <typename Change>
  bool ChangeSoftware(void* pcm, Change change) const {
    std::vector<unsigned char> params(sw_params_sizeof());
    return sw_params_current(pcm, params.data()) >= 0 && change(params.data()) >= 0 &&
           sw_params(pcm, params.data()) >= 0;
  }
};

namespace {

constexpr int kStreamPlayback = 0;   // SND_PCM_STREAM_PLAYBACK
constexpr int kNonBlocking = 1;      // SND_PCM_NONBLOCK
constexpr int kAccessReadWrite = 3;  // SND_PCM_ACCESS_RW_INTERLEAVED
constexpr int kFormatS16 = std::endian::native == std::endian::little ? 2 : 3;  // S16_LE, S16_BE

// ALSA prints its complaints on stderr, which is the game's terminal.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
#ifdef TUMKINS_HAVE_DLOPEN
  function = reinterpret_cast<Function>(dlsym(handle, name));
#endif
  return function != nullptr;
}

}  // namespace

// Loads the library once for the life of the process: the device is closed and opened
// again, and libasound does not survive being unloaded in between. Null when it is
// missing or lacks a function.
const AlsaDevice::Library* AlsaDevice::Load() {
  static const Library* const loaded = []() -> const Library* {
#ifdef TUMKINS_HAVE_DLOPEN
    static Library library;
    Library& l = library;
    l.handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!l.handle) return nullptr;
    void* h = l.handle;
    if (!Find(h, "snd_lib_error_set_handler", l.set_error_handler) ||
        !Find(h, "snd_pcm_open", l.open) || !Find(h, "snd_pcm_set_params", l.set_params) ||
        !Find(h, "snd_pcm_get_params", l.get_params) ||
        !Find(h, "snd_pcm_sw_params_sizeof", l.sw_params_sizeof) ||
        !Find(h, "snd_pcm_sw_params_current", l.sw_params_current) ||
        !Find(h, "snd_pcm_sw_params_set_start_threshold", l.sw_params_set_start_threshold) ||
        !Find(h, "snd_pcm_sw_params_set_avail_min", l.sw_params_set_avail_min) ||
        !Find(h, "snd_pcm_sw_params", l.sw_params) ||
        !Find(h, "snd_pcm_poll_descriptors_count", l.poll_descriptors_count) ||
        !Find(h, "snd_pcm_poll_descriptors", l.poll_descriptors) ||
        !Find(h, "snd_pcm_poll_descriptors_revents", l.poll_descriptors_revents) ||
        !Find(h, "snd_pcm_writei", l.writei) || !Find(h, "snd_pcm_recover", l.recover) ||
        !Find(h, "snd_pcm_drop", l.drop) || !Find(h, "snd_pcm_prepare", l.prepare) ||
        !Find(h, "snd_pcm_close", l.close)) {
      return nullptr;
    }
    l.set_error_handler(IgnoreAlsaError);
    return &library;
#else
    return nullptr;
#endif
  }();
  return loaded;
}

std::unique_ptr<AlsaDevice> AlsaDevice::Open(int rate, double latency) {
  const Library* library = Load();
  if (!library) return nullptr;
  const Library& l = *library;

  // Non-blocking, so that a device held by another program fails the open instead of
  // waiting for it, and a full buffer never stops the writer.
  void* pcm = nullptr;
  if (l.open(&pcm, "default", kStreamPlayback, kNonBlocking) < 0 || !pcm) return nullptr;
  unsigned long buffer = 0, period = 0;
  const bool ready = l.set_params(pcm, kFormatS16, kAccessReadWrite, 1, static_cast<unsigned>(rate),
                                  1, static_cast<unsigned>(latency * 1e6)) >= 0 &&
                     l.get_params(pcm, &buffer, &period) >= 0 && buffer > 0 &&
                     // The stream starts with the first frame written: every write is a whole run
                     // of tones with its lead-in, so nothing is gained by holding it back.
                     l.ChangeSoftware(pcm, [&](void* params) {
                       return l.sw_params_set_start_threshold(pcm, params, 1);
                     });
  if (!ready) {
    l.close(pcm);
    return nullptr;
  }
  return std::unique_ptr<AlsaDevice>(new AlsaDevice(l, pcm, buffer));
}

AlsaDevice::AlsaDevice(const Library& library, void* pcm, std::size_t buffer_frames)
    : library_(library), pcm_(pcm), buffer_frames_(buffer_frames) {}

AlsaDevice::~AlsaDevice() {
  library_.drop(pcm_);
  library_.close(pcm_);
}

long AlsaDevice::Write(std::span<const std::int16_t> frames) {
  long written = library_.writei(pcm_, frames.data(), frames.size());
  if (written == -EAGAIN) return 0;
  if (written < 0) {
    // Run dry (the end of the last run of tones) or suspended: prepare it again.
    if (library_.recover(pcm_, static_cast<int>(written), 1) < 0) return -1;
    written = library_.writei(pcm_, frames.data(), frames.size());
    if (written == -EAGAIN) return 0;
    if (written < 0) return -1;
  }
  return written;
}

void AlsaDevice::Stop() {
  library_.drop(pcm_);
  library_.prepare(pcm_);
}

void AlsaDevice::SetWakeUp(std::size_t avail_min) {
  if (avail_min == avail_min_) return;
  avail_min_ = avail_min;
  library_.ChangeSoftware(pcm_, [&](void* params) {
    return library_.sw_params_set_avail_min(pcm_, params, avail_min);
  });
}

int AlsaDevice::PollFor(std::size_t frames, pollfd* fds, int most) {
  SetWakeUp(std::clamp<std::size_t>(frames, 1, buffer_frames_));
  const int count = library_.poll_descriptors_count(pcm_);
  if (count <= 0 || count > most) return 0;
  return std::max(library_.poll_descriptors(pcm_, fds, static_cast<unsigned>(count)), 0);
}

bool AlsaDevice::Ready(pollfd* fds, int count) {
  unsigned short revents = 0;
  if (library_.poll_descriptors_revents(pcm_, fds, static_cast<unsigned>(count), &revents) < 0) {
    return true;
  }
  return (revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) != 0;
}

}  // namespace tumkins
