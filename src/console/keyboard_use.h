// What the keyboard is for while the game waits, in the game's own terms. The game says so
// before each wait; a platform with controls of its own (a touch screen's buttons, a phone's
// text field) offers the keys that fit, and one with a real keyboard needs none of it.
#pragma once

#include <cstdint>

namespace tumkins {

struct KeyboardUse {
  enum What : std::uint8_t {
    kNothing,               // no key is read (the program has not started, or has ended)
    kInstructionsQuestion,  // "Do you want playing instructions? (Y/N)"
    kStrikeAnyKey,          // "<Strike any key to play>"
    kLevel,                 // "Enter desired level >": 0, 1 or 2
    kSteering,              // a game in play: the arrows, F1 to pause, Escape
    kPause,                 // a paused game: any key but Escape goes on
    kName,                  // the name entry on the level's table
    kPlayAgain,             // "Play Again? (Y/N)"
    kReturnToSystem,        // "Hit any key to return to system"
  };
  What what = kNothing;
  std::int16_t eggs_eaten = 0;  // kName and kPlayAgain: the game's score
  std::int16_t place = 0;       // kName: the new entry's place in its level's top ten, 1..10

  bool operator==(const KeyboardUse&) const = default;
};

}  // namespace tumkins
