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
#include "console/sound/tone_stream.h"

namespace tumkins {
namespace {

constexpr int kRate = 48000;
// Room for the longest run of tones the game sounds (the game-over pair, 1.6 s) in one
// write; a longer tone is written in pieces as the device makes room.
constexpr double kBufferLatency = 2.0;
// A stopped stream still costs a sound server; one that stays unused this long is
// closed. Longer than the slowest step, so that play does not open it once a step.
constexpr double kRestAfter = 1.0;
// A square wave at full scale is harsh; this is loud enough.
constexpr std::int16_t kAmplitude = 6000;
constexpr int kMostDescriptors = 8;

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Milliseconds from `now` until `when` for poll(), rounded up; -1 for never.
int Timeout(double now, double when) {
  if (when >= ToneStream::kNever) return -1;
  return static_cast<int>(std::clamp(std::ceil((when - now) * 1000), 0.0, 86400e3));
}

class Player {
 public:
  Player(std::unique_ptr<AlsaDevice> device, int commands)
      : device_(std::move(device)),
        commands_(commands),
        stream_(kRate, kAmplitude, kToneDelay),
        rest_from_(Now()) {}

  void Run() {
    for (;;) {
      if (!Feed(Now())) return;
      // Sleep until a command comes, the device has room or has played everything
      // written, the next tone queued ahead is due, or a rest is long enough.
      pollfd fds[1 + kMostDescriptors] = {{commands_, POLLIN, 0}};
      int count = 1;
      const double now = Now();
      double until = block_.empty() ? stream_.Due() : ToneStream::kNever;
      if (device_ && playing_) {
        const std::size_t room = block_.empty()
                                     ? device_->BufferFrames()
                                     : std::min(block_.size(), device_->BufferFrames() / 2);
        const int device_fds = device_->PollFor(room, fds + 1, kMostDescriptors);
        // A device that gives nothing to poll is taken to play as fast as the clock runs.
        blind_ = device_fds == 0;
        if (blind_) until = std::min(until, block_.empty() ? stream_.End() : now + 0.1);
        count += device_fds;
      } else if (device_) {
        until = std::min(until, rest_from_ + kRestAfter);
      }
      const int ready = poll(fds, static_cast<nfds_t>(count), Timeout(now, until));
      if (ready < 0 && errno != EINTR) return;
      if (ready > 0 && count > 1 && device_->Ready(fds + 1, count - 1)) device_ready_ = true;
      if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) && !Receive()) return;
    }
  }

 private:
  // Hands the device whatever is due and it has room for, stops it once it has played
  // everything and closes it after a rest. False when the device is lost.
  bool Feed(double now) {
    if (playing_ && block_.empty() && (device_ready_ || (blind_ && stream_.End() <= now))) {
      // Played out: running dry is how a run of tones ends.
      device_->Stop();
      playing_ = false;
      rest_from_ = now;
    }
    device_ready_ = false;
    if (block_.empty() && stream_.Due() <= now) {
      if (!device_) {
        // Opening may take longer than the lead-in (a sound server): the tones due are
        // still placed from `now`, so that they sound whole, late by what it took.
        device_ = AlsaDevice::Open(kRate, kBufferLatency);
        if (!device_) {
          // Taken by another program while it rested: these tones are lost, and the
          // next one asked for tries again.
          stream_.Cut(Now());
          return true;
        }
      }
      const std::span<const std::int16_t> taken = stream_.Take(now, device_->BufferFrames());
      block_.assign(taken.begin(), taken.end());
    }
    if (!block_.empty()) {
      const long written = device_->Write(block_);
      if (written < 0) return false;
      block_.erase(block_.begin(), block_.begin() + written);
      playing_ = true;
    } else if (device_ && !playing_ && now >= rest_from_ + kRestAfter) {
      device_.reset();
    }
    return true;
  }

  // Takes every command waiting. False when the game is gone.
  bool Receive() {
    for (;;) {
      ToneCommand command{};
      const ssize_t got = recv(commands_, &command, sizeof command, MSG_DONTWAIT);
      if (got == 0) return false;
      if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      if (got != sizeof command) continue;
      if (command.kind == ToneCommand::kPlay) {
        stream_.Add(command.frequency, command.start, command.length);
      } else if (command.kind == ToneCommand::kSilence) {
        Silence();
      }
    }
  }

  // Cuts the sounding tone at once and forgets the rest.
  void Silence() {
    const double now = Now();
    stream_.Cut(now);
    block_.clear();
    if (playing_) {
      device_->Stop();
      playing_ = false;
      rest_from_ = now;
    }
  }

  std::unique_ptr<AlsaDevice> device_;  // null while closed after a rest
  int commands_;
  ToneStream stream_;
  std::vector<std::int16_t> block_;  // taken from the stream, not yet written
  bool playing_ = false;             // frames written and maybe not yet heard
  bool device_ready_ = false;        // the device's descriptors said so
  bool blind_ = false;               // the device has no descriptors to poll
  double rest_from_;                 // when the device last stopped
};

}  // namespace

void RunTonePlayer(int commands) {
  std::unique_ptr<AlsaDevice> device = AlsaDevice::Open(kRate, kBufferLatency);
  if (!device) return;
  Player(std::move(device), commands).Run();
}

}  // namespace tumkins
