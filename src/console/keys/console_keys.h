// Turns the Windows console's key events into the game's key texts.
//
// A pure piece over the fields of a KEY_EVENT_RECORD, so that its table is tested without
// a console. The console has already done the work a terminal's byte stream needs: each
// event is one key, its scan code is the PC's, its character is Unicode. What comes out:
//  - a key that types a character: its code page 437 byte, control codes as themselves
//    (Control-C is 3, Enter 13, Escape 27), 127 as Backspace 8; a character the code page
//    lacks, and NUL, give nothing. Escape, Enter, Tab and Backspace given without their
//    character (as Wine's console gives Escape) are those characters all the same;
//  - Alt and a key with a PC Alt code (letters, digits, punctuation, Backspace, Enter,
//    Tab): 0 and that code. AltGr (Control and Alt together) types its character;
//  - Shift-Tab: 0, 15;
//  - the cursor, editing and function keys: 0 and the event's scan code, or the PC's
//    Shift, Control or Alt code for it (Control-Left 115, Shift-F1 84 ...);
//  - key releases, lone modifiers and keys the PC had not: nothing.
#pragma once

#include <cstdint>

#include "console/platform.h"

namespace tumkins {

// The console's modifier flags (dwControlKeyState), under the names wincon.h gives them.
namespace console_key_state {
inline constexpr std::uint32_t kRightAlt = 0x0001, kLeftAlt = 0x0002, kRightCtrl = 0x0004,
                               kLeftCtrl = 0x0008, kShift = 0x0010;
}

struct ConsoleKeyEvent {
  bool down = true;
  std::uint16_t virtual_key = 0;  // wVirtualKeyCode
  std::uint16_t scan = 0;         // wVirtualScanCode
  char16_t character = 0;         // uChar.UnicodeChar
  std::uint32_t modifiers = 0;    // dwControlKeyState
};

// The key `event` stands for; empty when it stands for none.
KeyText KeyFromConsoleEvent(const ConsoleKeyEvent& event);

}  // namespace tumkins
