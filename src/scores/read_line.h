// The edited line entry with which the player types a name.
#pragma once

#include <cstddef>
#include <string>

#include "console/platform.h"

namespace tumkins {

// The line being typed and what each key does to it, without any screen.
//
// Word moves take a word to be a run of the letters A-Z, a-z and the digits; where
// there is no word before (Control-Left) or after (Control-Right) the cursor, the
// cursor stays. Right at the end of the line adds a space, which the length limit may
// refuse like a typed character. Tab enters its spaces one by one and stops at the
// first one the limit refuses.
class LineEditor {
 public:
  static constexpr std::size_t kLimit = 255;

  enum class Outcome {
    kGoOn,   // the key was taken; wait for the next one
    kBeep,   // refused (or partly refused): beep, then wait for the next one
    kEnter,  // the line is finished
    kBreak,  // Control-C: the cursor now stands at the end of the line
  };

  Outcome Apply(const KeyText& key);

  const std::string& line() const { return line_; }
  std::size_t cursor() const { return cursor_; }  // 0..line().size()
  bool insert() const { return insert_; }

 private:
  bool Type(char c);  // false when the length limit refuses it
  void WordLeft();
  void WordRight();

  std::string line_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

// The short tone of a refused key.
void Beep();

// Takes a line typed at the cursor: echoes it from there (continuing at column 1 of
// the next row after column 80, scrolling like any output), lets the player edit it
// with LineEditor and returns it when Enter is pressed. The cursor is shown while a
// key is awaited, in the second shape while insert mode is on, and stays where it was
// when Enter was pressed; no line end is written. Control-C moves the cursor to the
// end of the line, drops the waiting keys, writes "*Break*" there and throws
// ProgramBreak.
std::string ReadLine();

}  // namespace tumkins
