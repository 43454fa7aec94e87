// The platform in a web page: the cell buffer as the page's 25 rows of text (each row the
// screen diff names set again), keydown events through GameKey, performance.now() for
// time, and tones through WebAudio. The page learns what the game's keys are for, to offer
// the touch controls that fit.
//
// The game's blocking waits stay as they are: a wait suspends the program (Asyncify)
// and the page's event loop runs until a key or the wait's deadline resumes it.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"
#include "console/screen/screen_diff.h"

namespace tumkins {

class WebPlatform : public Platform {
 public:
  // Takes the page's keyboard. Nothing is drawn until the first Present.
  WebPlatform();
  // Hands the page back: the last picture stays and the page says the game has ended.
  ~WebPlatform() override;

  double Now() override;
  double TimeOfDay() override;
  void WaitForKeys(double deadline, std::vector<KeyText>& keys) override;
  void DiscardKeys() override;
  void Present(const Screen& screen) override;
  void StartTone(int frequency, double start, double length) override;
  void Silence() override;
  void ExpectKeys(const KeyboardUse& use) override;

  // A key press the page reports (KeyboardEvent.key and the modifiers, as GameKey takes
  // them; the touch controls and the name field report theirs alike). True when the game
  // takes the key, so that the browser does not act on it as well.
  bool TakeKey(std::string_view key, int modifiers);

 private:
  std::deque<KeyText> typed_;  // not yet collected by the game
  KeyboardUse use_;
  ScreenDiff diff_;  // what changed since the page's rows and cursor were last set
};

}  // namespace tumkins
