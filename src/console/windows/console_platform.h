// The platform on a Windows console: its modes through ConsoleMode, the picture's changes
// written in place through the console's own calls (ConsoleWritePlanner, ConsoleWriter),
// keys from the console's key events, the performance counter as the clock, waits on the
// input handle and a waitable timer, and tones through a ToneOutput.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "console/platform.h"
#include "console/screen/console_writes.h"
#include "console/screen/window_picture.h"
#include "console/sound/tone_output.h"
#include "console/window_wait.h"
#include "console/windows/console_mode.h"
#include "console/windows/console_writer.h"

namespace tumkins {

// The console went away under the program (its handles failed).
struct ConsoleLost : std::runtime_error {
  ConsoleLost() : std::runtime_error("the console has gone away") {}
};

class ConsolePlatform : public Platform, private WaitSteps {
 public:
  // Takes the console on standard input and output; throws ConsoleUnavailable when they
  // are not a console. A console of the program's own larger than 80 x 25 is made that
  // size until the end; one it shares stays as it is. Nothing is drawn until the first
  // Present.
  ConsolePlatform();
  // Hands the console back: the last picture stays, the cursor is shown where the game
  // left it in its start-up shape, and the saved modes return.
  ~ConsolePlatform() override;

  double Now() override;
  double TimeOfDay() override;
  void WaitForKeys(double deadline, std::vector<KeyText>& keys) override;
  void DiscardKeys() override;
  void Present(const Screen& screen) override;
  void StartTone(int frequency, double start, double length) override;
  void Silence() override;
  // Where the console is the program's own, waits for a key (see Platform).
  void HoldLastScreen() override;

 private:
  // Takes the input records waiting, without blocking: keys (up to kTypeAhead of them
  // beyond `keys`'s first `before`), Control-Break, resizes; one read of the console at
  // most while the window fits (TakeConsoleInput).
  void ReadInput(std::vector<KeyText>& keys, std::size_t before);
  // Reads the window's size and place in the buffer; the size when either changed.
  std::optional<TerminalSize> TakeSize();
  bool WindowTooSmall() override;
  bool TakeWaiting(std::vector<KeyText>& keys, std::size_t before) override;
  void SleepAndTake(double deadline, std::vector<KeyText>& keys, std::size_t before) override;
  // Draws what the picture has to draw, if anything: the frame's changes, or the too-small
  // notice; throws ConsoleLost when the console is gone.
  void Draw(const std::optional<WindowPicture::Frame>& frame);
  // Sleeps until input, a Control-Break or `deadline`.
  void Sleep(double deadline);

  ConsoleMode mode_;
  ConsoleWriter writer_;
  ConsoleWritePlanner planner_;
  WindowPicture picture_;
  std::unique_ptr<ToneOutput> tones_;
  HANDLE timer_;
  SMALL_RECT window_{0, 0, 79, 24};  // where in the buffer the window is: row 1 at its top
  bool own_console_;                 // the console closes with the program
  // An own console's size before the game sized it to 80 x 25.
  std::optional<CONSOLE_SCREEN_BUFFER_INFO> size_before_;
};

}  // namespace tumkins
