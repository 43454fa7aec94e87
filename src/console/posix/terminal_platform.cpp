#include "console/posix/terminal_platform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "console/posix/locale_text.h"
#include "console/posix/terminfo_capabilities.h"
#include "console/run_time_error.h"
#include "console/screen/glyphs.h"
#include "console/window_wait.h"
#include "system_features.h"

namespace tumkins {
namespace {

// How long the terminal must stay quiet after an ESC before it counts as the Escape key
// rather than the start of a sequence whose remaining bytes are still on their way.
constexpr double kEscapeQuietTime = 0.05;
// How long the terminal's answers are awaited after the question, and how long a device
// control string (the form of an answer) that has begun is held for its rest: a slow link
// may split an answer, but a terminal answers within a second or not at all.
constexpr double kReplyTime = 1.0;
// How long the end waits for answers still due, so that none lands at the shell.
constexpr double kEndWait = 0.1;

// From the terminal's terminfo entry; without one, plain ANSI. The Linux console has no
// DECSCUSR (it would show the sequence's tail as text).
TerminalCapabilities ReadCapabilities() {
  const char* term = std::getenv("TERM");
  TerminalCapabilities capabilities = TerminfoCapabilities(term).value_or(
      AnsiCapabilities(!(term && std::string_view(term).starts_with("linux"))));
  AddKnownCapabilities(term, capabilities);
  return capabilities;
}

TerminalSize QuerySize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    return {size.ws_row, size.ws_col};
  }
  return {};  // a terminal that does not say: take it to be the game's own size
}

// poll() on both descriptors for at most `seconds` (negative: without a time limit).
int Sleep(pollfd (&watched)[2], double seconds) {
#if TUMKINS_HAVE_PPOLL
  // To the nanosecond, so that a wait for the next clock tick ends right at it.
  if (seconds < 0) return ppoll(watched, 2, nullptr, nullptr);
  const double whole = std::floor(std::min(seconds, 86400.0));
  timespec limit{static_cast<time_t>(whole), static_cast<long>(std::ceil((seconds - whole) * 1e9))};
  if (limit.tv_nsec >= 1'000'000'000) limit = {limit.tv_sec + 1, 0};
  return ppoll(watched, 2, &limit, nullptr);
#else
  // Rounded up, so that the wait never ends before the deadline and loops idly.
  if (seconds < 0) return poll(watched, 2, -1);
  return poll(watched, 2, static_cast<int>(std::ceil(std::min(seconds, 86400.0) * 1000)));
#endif
}

double Seconds(const timespec& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

}  // namespace

TerminalPlatform::TerminalPlatform()
    : renderer_(MakeGlyphTable(LocaleIsUtf8()), ReadCapabilities()),
      picture_(QuerySize()),
      decoder_(LocaleTextEncoding()),
      tones_(OpenToneOutput()) {
  // Asked once, in raw mode so that the answer is not echoed, and not waited for: it comes
  // among the keys. A terminal that shows the question instead has it cleared by the first
  // picture. Not asked again after a stop: the shape an editor run meanwhile left is not the
  // player's. A failed write shows at the first picture.
  const std::string question = renderer_.AskCursorStyle();
  if (!question.empty()) {
    WriteAll(STDOUT_FILENO, question);
    asked_at_ = Now();
    replies_due_ = true;
    decoder_.ExpectReply(true);
  }
}

TerminalPlatform::~TerminalPlatform() {
  tones_->Silence();
  AwaitReplies();
  mode_.Restore(renderer_.Finish());
}

void TerminalPlatform::AwaitReplies() {
  if (!replies_due_) return;
  std::vector<KeyText> dropped;  // the game has ended: keys read here are for no one
  if (decoded_ < input_.size()) {
    decoder_.Feed(std::string_view(input_).substr(decoded_), dropped);
    input_.clear(), decoded_ = 0;
    TakeReports();
  }
  // A game that ran for a while had its answers long ago, or gets none: it never waits.
  const double start = Now();
  if (start >= asked_at_ + kReplyTime) return;
  const double end = start + kEndWait;
  while (replies_due_) {
    const double left = end - Now();
    if (left <= 0) return;
    pollfd in = {STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(std::ceil(left * 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || !(in.revents & POLLIN)) return;
    // A byte at a time: what comes after the answers is the shell's.
    char byte;
    if (read(STDIN_FILENO, &byte, 1) != 1) return;
    decoder_.Feed(std::string_view(&byte, 1), dropped);
    TakeReports();
  }
}

double TerminalPlatform::Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return Seconds(now);
}

double TerminalPlatform::TimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
         static_cast<double>(now.tv_nsec) * 1e-9;
}

void TerminalPlatform::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  // Before the write: a signal may end the program while the bytes are on their way.
  mode_.SetRestoreBytes(renderer_.RestoreModes());
  if (!WriteAll(STDOUT_FILENO, bytes)) throw TerminalLost();
}

std::optional<TerminalSize> TerminalPlatform::TakeEvents() {
  const TerminalMode::Events events = mode_.TakeEvents();
  if (!events.resized && !events.continued) return std::nullopt;
  return QuerySize();
}

void TerminalPlatform::Present(const Screen& screen) {
  if (const auto size = TakeEvents()) picture_.Resize(*size);
  // Waits present often (on every wake while keys flood in): an unchanged picture costs
  // only the diff's comparison.
  Draw(picture_.Present(screen));
}

void TerminalPlatform::Draw(const std::optional<WindowPicture::Frame>& frame) {
  if (frame) Send(renderer_.Render(frame->screen, frame->changes, frame->size));
}

void TerminalPlatform::ReadInput(std::vector<KeyText>& keys) {
  input_.resize(4096);
  const ssize_t count = read(STDIN_FILENO, input_.data(), input_.size());
  input_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
  decoded_ = 0;
  if (count > 0) {
    last_input_ = Now();
    if (replies_due_ && last_input_ >= asked_at_ + kReplyTime) RepliesIn();
    DecodeInput(keys);
  } else if (count == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
    throw TerminalLost();  // readable yet nothing to read: the terminal has hung up
  }
}

void TerminalPlatform::DropInput() {
  char bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0 &&
      std::string_view(bytes, static_cast<std::size_t>(count)).find(kQuitWhileTooSmall) !=
          std::string_view::npos) {
    throw ProgramEnd{};
  }
  if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
    throw TerminalLost();
}

void TerminalPlatform::DecodeInput(std::vector<KeyText>& keys) {
  // A byte makes at most one key: feeding no more bytes than keys are still wanted keeps
  // the keys handed over at a keyboard's worth, and leaves the rest of a paste read but
  // undecoded, for the next wait.
  const std::size_t before = keys.size();
  while (decoded_ < input_.size() && keys.size() - before < kTypeAhead) {
    const std::size_t wanted = kTypeAhead - (keys.size() - before);
    const std::size_t count = std::min(wanted, input_.size() - decoded_);
    decoder_.Feed(std::string_view(input_).substr(decoded_, count), keys);
    decoded_ += count;
  }
  if (decoded_ == input_.size()) input_.clear(), decoded_ = 0;
  TakeReports();
}

void TerminalPlatform::TakeReports() {
  if (const auto style = decoder_.TakeCursorStyle()) {
    renderer_.CursorStyleReported(*style);
    mode_.SetRestoreBytes(renderer_.Finish());  // what a signal hands back changes with it
  }
  if (decoder_.TakeAttributesReply()) RepliesIn();
  // A device string's time runs from when its first bytes were read.
  if (!decoder_.HoldsString()) string_since_.reset();
  else if (!string_since_) string_since_ = last_input_;
}

void TerminalPlatform::RepliesIn() {
  replies_due_ = false;
  decoder_.ExpectReply(false);
}

void TerminalPlatform::WaitForKeys(double deadline, std::vector<KeyText>& keys) {
  WaitHoldingWhileTooSmall(*this, deadline, keys);
}

bool TerminalPlatform::WindowTooSmall() { return picture_.too_small(); }

// What the last read left; the terminal itself is read only after a poll.
bool TerminalPlatform::TakeWaiting(std::vector<KeyText>& keys, std::size_t) {
  DecodeInput(keys);
  return false;
}

void TerminalPlatform::SleepAndTake(double deadline, std::vector<KeyText>& keys,
                                    std::size_t before) {
  // A keyboard's worth is kept: then the terminal is not read until the wait ends, unless
  // the notice shows; a Control-C then, decoded or not yet, ends the program.
  const bool too_small = picture_.too_small();
  if (too_small && input_.find(kQuitWhileTooSmall, decoded_) != std::string::npos) {
    throw ProgramEnd{};
  }
  const bool full = !input_.empty() || keys.size() - before >= kTypeAhead;
  double wake = deadline;
  if (decoder_.Pending() && !full) wake = std::min(wake, SettleTime());
  pollfd watched[2] = {{full && !too_small ? -1 : STDIN_FILENO, POLLIN, 0},
                       {mode_.wake_fd(), POLLIN, 0}};
  const int ready = Sleep(watched, wake < kNoDeadline ? std::max(wake - Now(), 0.0) : -1);
  if (ready < 0 && errno != EINTR) throw TerminalLost();
  if (ready > 0) {
    if (watched[1].revents & POLLIN) {
      if (const auto size = TakeEvents()) Draw(picture_.Redraw(*size));
    }
    if (watched[0].revents & POLLIN) {
      if (!full) {
        ReadInput(keys);
      } else if (picture_.too_small()) {
        DropInput();
      }
    } else if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      throw TerminalLost();
    }
  }
  if (input_.empty() && decoder_.Pending() && Now() >= SettleTime()) {
    if (decoder_.HoldsString()) {
      decoder_.DropString();
      string_since_.reset();
    } else {
      decoder_.Flush(keys);
      TakeReports();  // a device string may be left, begun by what was settled
    }
  }
}

double TerminalPlatform::SettleTime() const {
  if (decoder_.HoldsString() && string_since_) return *string_since_ + kReplyTime;
  return last_input_ + kEscapeQuietTime;
}

void TerminalPlatform::DiscardKeys() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  input_.clear();
  decoded_ = 0;
  decoder_.Clear();
}

void TerminalPlatform::StartTone(int frequency, double start, double length) {
  tones_->Play(frequency, start, length);
}

void TerminalPlatform::Silence() { tones_->Silence(); }

}  // namespace tumkins
