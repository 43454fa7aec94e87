// The platform on a real terminal: raw mode, VT output through the renderer, keys
// through the key decoder, the monotonic clock, and tones through a ToneOutput.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys/key_decoder.h"
#include "console/platform.h"
#include "console/posix/terminal_mode.h"
#include "console/screen/window_picture.h"
#include "console/sound/tone_output.h"
#include "console/vt/vt_renderer.h"
#include "console/window_wait.h"

namespace tumkins {

// The terminal went away under the program (its input ended or output failed).
struct TerminalLost : std::runtime_error {
  TerminalLost() : std::runtime_error("the terminal has gone away") {}
};

class TerminalPlatform : public Platform, private WaitSteps {
 public:
  // Takes the terminal on standard input and output; throws TerminalUnavailable when
  // they are not a terminal. Nothing is drawn until the first Present.
  TerminalPlatform();
  // Hands the terminal back: the last picture stays, the cursor is shown where the game
  // left it in its start-up shape, and the saved settings return.
  ~TerminalPlatform() override;

  double Now() override;
  double TimeOfDay() override;
  void WaitForKeys(double deadline, std::vector<KeyText>& keys) override;
  void DiscardKeys() override;
  void Present(const Screen& screen) override;
  void StartTone(int frequency, double start, double length) override;
  void Silence() override;

 private:
  // The window's size, when a resize or a return from being stopped came: the picture is
  // then to be drawn whole again.
  std::optional<TerminalSize> TakeEvents();
  bool WindowTooSmall() override;
  bool TakeWaiting(std::vector<KeyText>& keys, std::size_t before) override;
  void SleepAndTake(double deadline, std::vector<KeyText>& keys, std::size_t before) override;
  void Send(std::string_view bytes);
  // Sends the renderer's bytes for what the picture has to draw, if anything.
  void Draw(const std::optional<WindowPicture::Frame>& frame);
  // Reads what the terminal has sent, once all read before is decoded.
  void ReadInput(std::vector<KeyText>& keys);
  // Reads what the terminal has sent and drops it, as a full keyboard does its keys, but
  // for a Control-C (the notice shows): that ends the program.
  void DropInput();
  // Decodes the bytes read until kTypeAhead keys have come or none are left.
  void DecodeInput(std::vector<KeyText>& keys);
  // Hands what the terminal reported among the keys to the renderer.
  void TakeReports();
  // The answers asked for at start have come, or their time is up.
  void RepliesIn();
  // When what the decoder holds is to be settled: after the Escape quiet time, or for a
  // device control string, its own time.
  double SettleTime() const;
  // At the end: answers still due soon after the start (an Escape typed ahead) are read,
  // briefly, so that they do not land at the shell.
  void AwaitReplies();

  TerminalMode mode_;
  VtRenderer renderer_;
  WindowPicture picture_;
  KeyDecoder decoder_;
  std::string input_;        // one read's bytes, decoded a keyboard's worth at a time
  std::size_t decoded_ = 0;  // how many of them the decoder has had
  std::unique_ptr<ToneOutput> tones_;
  double last_input_ = 0;  // when the last input bytes came, for the Escape quiet time
  double asked_at_ = 0;    // when the terminal was asked for its cursor style
  bool replies_due_ = false;
  std::optional<double> string_since_;  // when the device string held began to come
};

}  // namespace tumkins
