// Turns a browser's key presses into the game's key texts.
//
// A pure table over what a keydown event reports: its `key` value (a character, or a
// name such as "ArrowUp" or "F1") and the modifiers held, as pc_keys numbers them
// (Shift 1, Alt 2, Control 4). What comes out is what the key decoder gives for the same
// key on a terminal:
//  - a character as its code page 437 byte, where the code page has it; Control and a
//    letter (or [ \ ] ^ _) as its control code 1..31, Control and any other character
//    dropped, as on the PC; Alt and a letter, digit or punctuation key as the PC's Alt
//    code;
//  - Enter 13, Backspace 8, Tab 9 (Shift-Tab the PC's back tab), Escape 27; Control-Enter
//    10 and Control-Backspace 127, as the PC gives them; Control with Pause (or Cancel,
//    the name browsers give that press) Control-Break;
//  - the cursor, editing and function keys as code 0 and the PC's scan code, with their
//    Shift, Control and Alt forms.
// Empty for everything else (a modifier alone, a dead key, keys the PC has no code for):
// the page leaves those to the browser.
#pragma once

#include <string_view>

#include "console/keyboard_use.h"
#include "console/platform.h"

namespace tumkins {

KeyText BrowserKey(std::string_view key, int modifiers);

// The key the game takes from a press while its keys are for `use`: BrowserKey's, but
// empty for the presses the page leaves to the browser. Those are every press while the
// game reads no key (so that arrows and Space scroll the page again), F5, F11 and F12
// always (reload, full screen, the developer tools), and Control or Alt with any key
// outside the name entry, where no Control key means anything to the game.
KeyText GameKey(std::string_view key, int modifiers, KeyboardUse::What use);

}  // namespace tumkins
