// Taking the Windows console's input at a wake-up, over the console's records as the
// platform reads them (ConsoleInput), so that what is asked of the console is tested, and
// counted, without one.
//
// Each read of the console's records is a round trip to the console's host; whether any
// wait is not (a wait of no time on the input handle, which the console signals while
// records wait). So an ordinary wake-up reads once at most: only when records wait, and
// no more of them than the keyboard has room for, the rest staying in the console's own
// buffer for the next wait (the handle stays signalled), so that a wait hands over at
// most a keyboard's worth. Only while the window is too small for the game is the input
// read on to its end, the keys beyond the room dropped, to reach a resize behind them.
#pragma once

#include <cstddef>
#include <vector>

#include "console/keys/console_keys.h"
#include "console/platform.h"

namespace tumkins {

// One of the console's input records, as far as the game cares.
struct ConsoleInputRecord {
  enum class Kind { kKey, kResize, kOther };  // kOther: focus, menu and mouse events
  Kind kind = Kind::kOther;
  ConsoleKeyEvent key;  // kKey
  int repeat = 1;       // kKey: a key held down may come as one event with a count
};

class ConsoleInput {
 public:
  // Whether records wait, without a round trip to the console.
  virtual bool Waiting() = 0;
  // Reads up to `room` waiting records into `records` (one at least waits): how many.
  virtual std::size_t Read(ConsoleInputRecord* records, std::size_t room) = 0;

 protected:
  ~ConsoleInput() = default;
};

struct ConsoleInputTaken {
  bool resized = false;  // the console reported a change of its buffer
  bool quit = false;     // `quit_key` came while the window was too small
};

// Takes what waits in `input`: the keys appended to `keys`, at most kTypeAhead beyond its
// first `before` (a key with a count as that many keys, as room allows), as said above.
ConsoleInputTaken TakeConsoleInput(ConsoleInput& input, bool too_small, const KeyText& quit_key,
                                   std::vector<KeyText>& keys, std::size_t before);

}  // namespace tumkins
