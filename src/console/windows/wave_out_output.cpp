#include "console/windows/wave_out_output.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "console/square_wave.h"
#include "console/windows/timing.h"

namespace tumkins {
namespace {

constexpr int kRate = 44100;
// Longer than every tone of the game, so that each of those is one block.
constexpr std::int64_t kBlockFrames = 2 * kRate;
// A square wave at full scale is harsh; this is loud enough.
constexpr std::int16_t kAmplitude = 6000;
// Longer than any tone the speaker takes (65535 ticks).
constexpr double kLongestTone = 86400.0;

struct Tone {
  int frequency;
  double start;
  double length;
};

// One block handed to the device, kept until the device is done with it.
struct Block {
  WAVEHDR header{};
  std::vector<std::int16_t> samples;
};

class WaveOutOutput : public ToneOutput {
 public:
  WaveOutOutput(HWAVEOUT device, HANDLE done, HANDLE wake, HANDLE timer)
      : device_(device), done_(done), wake_(wake), timer_(timer), thread_([this] { Run(); }) {}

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
    if (!std::isfinite(start) || !std::isfinite(length) || length <= 0) return;
    {
      std::lock_guard<std::mutex> hold(lock_);
      waiting_.push_back({frequency, start, std::min(length, kLongestTone)});
    }
    SetEvent(wake_);
  }

  void Silence() override {
    {
      std::lock_guard<std::mutex> hold(lock_);
      waiting_.clear();
      silence_ = true;
    }
    SetEvent(wake_);
    // At the end of the program the tone must stop now, not when the thread next runs.
    waveOutReset(device_);
  }

 private:
  void Run() {
    for (;;) {
      double next_start = 0;
      bool have_next = false;
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (stop_) return;
        if (silence_) {
          silence_ = false;
          sounding_ = {};
          left_ = 0;
          waveOutReset(device_);
        }
        if (!waiting_.empty()) {
          const Tone& next = waiting_.front();
          if (next.start <= MonotonicSeconds()) {
            // A tone that begins cuts the one before it short, as on the speaker.
            sounding_ = next;
            rendered_ = 0;
            left_ = FrameAt(next.length, kRate);
            waiting_.pop_front();
            continue;
          }
          next_start = next.start;
          have_next = true;
        }
      }
      FreeBlocks(false);
      while (left_ > 0 && queued_ < 2) QueueBlock();
      Sleep(have_next ? next_start : -1);
    }
  }

  // Renders the sounding tone's next block and hands it to the device.
  void QueueBlock() {
    const std::int64_t frames = std::min(left_, kBlockFrames);
    Block& block = blocks_.emplace_back();
    block.samples.resize(static_cast<std::size_t>(frames));
    RenderSquareWave(sounding_.frequency, kRate, rendered_, kAmplitude, block.samples);
    rendered_ += frames;
    left_ -= frames;
    block.header.lpData = reinterpret_cast<LPSTR>(block.samples.data());
    block.header.dwBufferLength = static_cast<DWORD>(frames * sizeof(std::int16_t));
    if (waveOutPrepareHeader(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR) {
      blocks_.pop_back();
      left_ = 0;
      return;
    }
    if (waveOutWrite(device_, &block.header, sizeof block.header) != MMSYSERR_NOERROR) {
      waveOutUnprepareHeader(device_, &block.header, sizeof block.header);
      blocks_.pop_back();
      left_ = 0;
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

  // Until a command, a block played, or `until` (negative: no time limit).
  void Sleep(double until) {
    HANDLE handles[3] = {wake_, done_, timer_};
    DWORD count = 2;
    if (until >= 0) {
      if (!SetTimerAfter(timer_, until - MonotonicSeconds())) return;
      count = 3;
    }
    WaitForMultipleObjects(count, handles, FALSE, INFINITE);
  }

  HWAVEOUT device_;
  HANDLE done_;   // set by the device when a block has played
  HANDLE wake_;   // set by Play, Silence and the end
  HANDLE timer_;  // the next tone's start

  std::mutex lock_;  // guards what follows, up to the thread's own state
  std::deque<Tone> waiting_;
  bool silence_ = false;
  bool stop_ = false;

  // The thread's own.
  Tone sounding_{};
  std::int64_t rendered_ = 0;
  std::int64_t left_ = 0;
  std::list<Block> blocks_;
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
