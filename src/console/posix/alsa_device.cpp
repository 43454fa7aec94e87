#include "console/posix/alsa_device.h"

#include <bit>
#include <cerrno>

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
  long (*writei)(void* pcm, const void* buffer, unsigned long frames) = nullptr;
  int (*recover)(void* pcm, int err, int silent) = nullptr;
  int (*start)(void* pcm) = nullptr;
  int (*drop)(void* pcm) = nullptr;
  int (*prepare)(void* pcm) = nullptr;
  int (*close)(void* pcm) = nullptr;
  void* handle = nullptr;

  ~Library() {
#ifdef TUMKINS_HAVE_DLOPEN
    if (handle) dlclose(handle);
#endif
  }
};

namespace {

constexpr int kStreamPlayback = 0;    // SND_PCM_STREAM_PLAYBACK
constexpr int kNonBlocking = 1;       // SND_PCM_NONBLOCK
constexpr int kAccessReadWrite = 3;   // SND_PCM_ACCESS_RW_INTERLEAVED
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

std::unique_ptr<AlsaDevice> AlsaDevice::Open(int rate, double latency) {
#ifdef TUMKINS_HAVE_DLOPEN
  auto library = std::make_unique<Library>();
  library->handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library->handle) return nullptr;
  void* h = library->handle;
  if (!Find(h, "snd_lib_error_set_handler", library->set_error_handler) ||
      !Find(h, "snd_pcm_open", library->open) ||
      !Find(h, "snd_pcm_set_params", library->set_params) ||
      !Find(h, "snd_pcm_writei", library->writei) ||
      !Find(h, "snd_pcm_recover", library->recover) ||
      !Find(h, "snd_pcm_start", library->start) || !Find(h, "snd_pcm_drop", library->drop) ||
      !Find(h, "snd_pcm_prepare", library->prepare) ||
      !Find(h, "snd_pcm_close", library->close)) {
    return nullptr;
  }
  library->set_error_handler(IgnoreAlsaError);

  // Non-blocking, so that a device held by another program fails the open instead of
  // waiting for it, and a full buffer never stops the writer.
  void* pcm = nullptr;
  if (library->open(&pcm, "default", kStreamPlayback, kNonBlocking) < 0 || !pcm) return nullptr;
  if (library->set_params(pcm, kFormatS16, kAccessReadWrite, 1, static_cast<unsigned>(rate),
                          1, static_cast<unsigned>(latency * 1e6)) < 0) {
    library->close(pcm);
    return nullptr;
  }
  return std::unique_ptr<AlsaDevice>(new AlsaDevice(std::move(library), pcm));
#else
  (void)rate;
  (void)latency;
  return nullptr;
#endif
}

AlsaDevice::AlsaDevice(std::unique_ptr<Library> library, void* pcm)
    : library_(std::move(library)), pcm_(pcm) {}

AlsaDevice::~AlsaDevice() {
  library_->drop(pcm_);
  library_->close(pcm_);
}

long AlsaDevice::Write(std::span<const std::int16_t> frames) {
  long written = library_->writei(pcm_, frames.data(), frames.size());
  if (written == -EAGAIN) return 0;
  if (written < 0) {
    // An underrun or a suspend: prepare the stream again and try once more.
    if (library_->recover(pcm_, static_cast<int>(written), 1) < 0) return -1;
    running_ = false;
    restarted_ = true;
    written = library_->writei(pcm_, frames.data(), frames.size());
    if (written == -EAGAIN) return 0;
    if (written < 0) return -1;
  }
  // The stream would start only once its buffer is full; the writer keeps it far from
  // full to keep the delay short, so it starts the stream itself.
  if (written > 0 && !running_) {
    library_->start(pcm_);
    running_ = true;
  }
  return written;
}

void AlsaDevice::Flush() {
  library_->drop(pcm_);
  library_->prepare(pcm_);
  running_ = false;
}

}  // namespace tumkins
