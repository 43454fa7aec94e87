#include "console/windows/wave_out_output.h"

#include <windows.h>

#include <mmsystem.h>  // after windows.h, whose types it takes

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "console/sound/tone_stream.h"
#include "console/windows/timing.h"

namespace tumkins {
namespace {

constexpr int kRate = 44100;
// Room for the longest run of tones the game sounds (the game-over pair, 1.6 s) in one
// block; a longer tone goes in blocks of this, two queued at a time.
constexpr std::size_t kBlockFrames = 2 * kRate;
// A square wave at full scale is harsh; this is loud enough.
constexpr std::int16_t kAmplitude = 6000;
// How much later than its start a tone is heard: the lead-in covers the thread's wake-up
// and the device's start, so that each tone keeps its place in the schedule.
constexpr double kToneDelay = 0.030;

// One block handed to the device, kept until the device is done with it.
struct Block {
  WAVEHDR header{};
  std::vector<std::int16_t> samples;
};

class WaveOutOutput : public ToneOutput {
 public:
  WaveOutOutput(HWAVEOUT device, HANDLE done, HANDLE wake, HANDLE timer)
      : device_(device),
        done_(done),
        wake_(wake),
        timer_(timer),
        stream_(kRate, kAmplitude, kToneDelay),
        thread_([this] { Run(); }) {}

  ~WaveOutOutput() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stop_ = true;
    }
    SetEvent(wake_);
    thread_.join();
    waveOutReset(device_);
    FreeBlocks(true);
    waveOutClose(device_);
    for (HANDLE handle : {done_, wake_, timer_}) CloseHandle(handle);
  }

  void Play(int frequency, double start, double length) override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stream_.Add(frequency, start, length);
    }
    SetEvent(wake_);
  }

  void Silence() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      silence_ = true;
    }
    // At the end of the program the tone must stop now, not when the thread next runs.
    waveOutReset(device_);
    SetEvent(wake_);
  }

 private:
  void Run() {
    for (;;) {
      FreeBlocks(false);
      double due = ToneStream::kNever;
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (stop_) return;
        const double now = MonotonicSeconds();
        if (silence_) {
          silence_ = false;
          waveOutReset(device_);
          stream_.Cut(now);
        }
        if (queued_ < 2) {
          due = stream_.Due();
          if (due <= now) {
            const std::span<const std::int16_t> taken = stream_.Take(now, kBlockFrames);
            if (!taken.empty()) {
              Queue(taken);
              continue;
            }
          }
        }
      }
      Sleep(due);
    }
  }

  // Hands a copy of `samples` to the device.
  void Queue(std::span<const std::int16_t> samples) {
    Block& block = blocks_.emplace_back();
    block.samples.assign(samples.begin(), samples.end());
    block.header.lpData = reinterpret_cast<LPSTR>(block.samples.data());
    block.header.dwBufferLength = static_cast<DWORD>(block.samples.size() * sizeof(std::int16_t));
    if (waveOutPrepareHeader(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR) {
      blocks_.pop_back();
      return;
    }
    if (waveOutWrite(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(device_, &block.header, sizeof block.header);
      blocks_.pop_back();
      return;
    }
    ++queued_;
  }

  // Gives back the blocks the device has played (all of them, after a reset).
  void FreeBlocks(bool all) {
    for (auto block = blocks_.begin(); block != blocks_.end();) {
      if (!all && !(block->header.dwFlags & WHDR_DONE)) {
        ++block;
        continue;
      }
      waveOutUnprepareHeader(device_, &block->header, sizeof block->header);
      block = blocks_.erase(block);
    }
    queued_ = static_cast<int>(blocks_.size());
  }

  // Until a command, a block played, or `until` (ToneStream::kNever: no time limit).
  void Sleep(double until) {
    HANDLE handles[3] = {wake_, done_, timer_};
    DWORD count = 2;
    if (until < ToneStream::kNever) {
      if (!SetTimerAfter(timer_, until - MonotonicSeconds())) return;
      count = 3;
    }
    WaitForMultipleObjects(count, handles, FALSE, INFINITE);
  }

  HWAVEOUT device_;
  HANDLE done_;   // set by the device when a block has played
  HANDLE wake_;   // set by Play, Silence and the end
  HANDLE timer_;  // the next tone's start

  std::mutex lock_;  // guards the three below
  ToneStream stream_;
  bool silence_ = false;
  bool stop_ = false;

  std::list<Block> blocks_;  // the thread's own
  int queued_ = 0;

  std::thread thread_;  // last: it starts once everything above is set up
};

}  // namespace

std::unique_ptr<ToneOutput> OpenWaveOutOutput() {
  if (waveOutGetNumDevs() == 0) return nullptr;
  HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE timer = CreatePreciseTimer();
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kRate * 2;
  HWAVEOUT device = nullptr;
  if (!done || !wake || !timer ||
      waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(done), 0,
                  CALLBACK_EVENT) != MMSYSERR_NOERROR) {
    for (HANDLE handle : {done, wake, timer}) {
      if (handle) CloseHandle(handle);
    }
    return nullptr;
  }
  return std::make_unique<WaveOutOutput>(device, done, wake, timer);
}

}  // namespace tumkins
