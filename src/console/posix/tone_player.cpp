#include "console/posix/tone_player.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <span>
#include <vector>

#include "console/posix/alsa_device.h"
#include "console/square_wave.h"
#include "console/tone_track.h"

namespace tumkins {
namespace {

constexpr int kRate = 48000;
constexpr int kChunkFrames = 240;  // 5 ms: the step in which samples are written
constexpr double kChunk = double(kChunkFrames) / kRate;
// Samples are written until the device holds this much; a tone reaches the player at the
// latest when its start is due, so kToneDelay must cover this and one chunk more.
constexpr double kWriteAhead = 0.010;
static_assert(kWriteAhead + 2 * kChunk <= kToneDelay);
// The device's buffer has room for far more than is kept in it, so writes never wait.
constexpr double kBufferLatency = 0.060;
// Longer than any tone the speaker takes (65535 ticks), short enough for exact frames.
constexpr double kLongestTone = 86400.0;
// After this long without a tone the stream stops, and the player sleeps until the next
// command: most of the time (menus, the tables, a name typed) nothing sounds at all.
constexpr double kRestAfter = 2.0;
// A square wave at full scale is harsh; this is loud enough.
constexpr std::int16_t kAmplitude = 6000;

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

class Player {
 public:
  Player(AlsaDevice& device, int commands)
      : device_(device), commands_(commands), track_(kRate, kAmplitude),
        chunk_(kChunkFrames), base_(Now()) {}

  void Run() {
    for (;;) {
      const double now = Now();
      if (!resting_) {
        if (!track_.Idle()) sounded_ = now;
        if (now - sounded_ >= kRestAfter) {
          device_.Flush();
          pending_ = chunk_.size();
          resting_ = true;
        } else if (!Fill(now)) {
          return;
        }
      }
      if (!Receive(resting_ ? -1 : WaitFor(now))) return;
    }
  }

 private:
  // The moment frame `frame` is heard.
  double TimeOf(std::int64_t frame) const { return base_ + double(frame) / kRate; }

  // Writes samples until the device holds kWriteAhead. False when the device is lost.
  bool Fill(double now) {
    if (pending_ == chunk_.size() && TimeOf(track_.Rendered()) < now - kBufferLatency) {
      // The player fell far behind (it was not scheduled, or the device stalled): what
      // should have sounded meanwhile is past. A short lag is made up by writing faster;
      // a device that ran dry meanwhile says so, and the stream is placed anew.
      track_.SkipTo(FrameAt(now - base_, kRate));
    }
    for (;;) {
      if (pending_ == chunk_.size()) {
        if (TimeOf(track_.Rendered()) >= now + kWriteAhead) return true;
        track_.Render(chunk_);
        pending_ = 0;
      }
      const std::int64_t first = track_.Rendered() - std::int64_t(chunk_.size() - pending_);
      const long written = device_.Write(std::span(chunk_).subspan(pending_));
      if (written < 0) return false;
      if (device_.TakeRestart()) {
        // The device ran dry and starts over empty: what is written now is heard now.
        base_ = now - double(first) / kRate;
      }
      pending_ += static_cast<size_t>(written);
      if (pending_ < chunk_.size()) {
        // The device is full: it plays slower than the clock runs. What it holds is
        // heard over its whole buffer from now.
        base_ = now + kBufferLatency - double(track_.Rendered() - (chunk_.size() - pending_)) / kRate;
        return true;
      }
    }
  }

  // Milliseconds until samples are due again.
  int WaitFor(double now) const {
    const double due = pending_ < chunk_.size() ? now + kChunk
                                                : TimeOf(track_.Rendered()) - kWriteAhead;
    return std::clamp(static_cast<int>(std::ceil((due - now) * 1000)), 0, 100);
  }

  // Takes every command that arrives within `timeout` ms. False when the game is gone.
  bool Receive(int timeout) {
    pollfd ready{commands_, POLLIN, 0};
    const int polled = poll(&ready, 1, timeout);
    if (polled < 0) return errno == EINTR;
    if (polled == 0) return true;
    for (;;) {
      ToneCommand command{};
      const ssize_t got = recv(commands_, &command, sizeof command, MSG_DONTWAIT);
      if (got == 0) return false;
      if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      if (got != sizeof command) continue;
      if (resting_ && command.kind == ToneCommand::kPlay) Wake();
      Apply(command);
    }
  }

  void Apply(const ToneCommand& command) {
    if (command.kind == ToneCommand::kPlay) {
      if (!std::isfinite(command.start) || !std::isfinite(command.length)) return;
      const double begin = command.start + kToneDelay - base_;
      const double length = std::clamp(command.length, 0.0, kLongestTone);
      if (std::abs(begin) > kLongestTone) return;
      track_.Add(command.frequency, FrameAt(begin, kRate), FrameAt(begin + length, kRate));
    } else if (command.kind == ToneCommand::kSilence) {
      track_.Clear();
      device_.Flush();
      pending_ = chunk_.size();
      Empty();
    }
  }

  // The device has nothing left to play: the next frame written is heard at once.
  void Empty() { base_ = Now() - double(track_.Rendered()) / kRate; }

  void Wake() {
    resting_ = false;
    sounded_ = Now();
    Empty();
  }

  AlsaDevice& device_;
  int commands_;
  ToneTrack track_;
  std::vector<std::int16_t> chunk_;
  size_t pending_ = kChunkFrames;  // where the unwritten part of chunk_ begins
  double base_;                    // when frame 0 is heard
  double sounded_ = Now();         // when a tone was last queued or sounding
  bool resting_ = false;           // the stream is stopped until a command comes
};

}  // namespace

void RunTonePlayer(int commands) {
  std::unique_ptr<AlsaDevice> device = AlsaDevice::Open(kRate, kBufferLatency);
  if (!device) return;
  Player(*device, commands).Run();
}

}  // namespace tumkins
