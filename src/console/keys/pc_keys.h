// The PC keyboard's codes for the special keys, shared by every platform's key reading:
// what a terminal sends and what a browser reports both end up as these; and the names by
// which the game reads them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/platform.h"

namespace tumkins::pc_keys {

// Modifier bits, as xterm numbers them (its parameter m is 1 + these bits).
inline constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// A special key's PC scan codes, plain and with Shift, Control or Alt held; 0 means the
// modifier gives the plain code.
struct PcKey {
  std::uint8_t plain, shift, ctrl, alt;
};

inline constexpr PcKey kUp{72, 0, 141, 0}, kDown{80, 0, 145, 0}, kLeft{75, 0, 115, 0},
    kRight{77, 0, 116, 0}, kHome{71, 0, 119, 0}, kEnd{79, 0, 117, 0}, kPageUp{73, 0, 132, 0},
    kPageDown{81, 0, 118, 0}, kInsert{82, 0, 146, 0}, kDelete{83, 0, 147, 0},
    kBegin{76, 0, 143, 0} /* keypad 5 */, kBackTab{15, 0, 0, 0};

constexpr PcKey FunctionKey(int n) {
  if (n == 11) return {133, 135, 137, 139};
  if (n == 12) return {134, 136, 138, 140};
  const auto at = [n](int f1) { return static_cast<std::uint8_t>(f1 + n - 1); };
  return {at(59), at(84), at(94), at(104)};
}

// The special key whose key has the scan code `scan`, if there is one: a console that
// reports key presses by scan code gives these. The scan code is the plain code, but for
// F11 and F12 (87 and 88), which the PC's keyboard added later and reports as 133 and 134.
constexpr std::optional<PcKey> PcKeyByScan(std::uint8_t scan) {
  if (scan == 87) return FunctionKey(11);
  if (scan == 88) return FunctionKey(12);
  for (const PcKey& key :
       {kUp, kDown, kLeft, kRight, kHome, kEnd, kPageUp, kPageDown, kInsert, kDelete, kBegin}) {
    if (key.plain == scan) return key;
  }
  for (int n = 1; n <= 10; ++n) {
    if (FunctionKey(n).plain == scan) return FunctionKey(n);
  }
  return std::nullopt;
}

// The PC's Alt codes by ASCII character: the letters and digits and the US layout's
// punctuation (shifted or not, as the PC gives one code per key), and Backspace, Enter
// and Tab. 0 where the PC has no Alt code.
inline constexpr std::array<std::uint8_t, 128> kAltScans = [] {
  std::array<std::uint8_t, 128> scans{};
  const auto row = [&scans](std::string_view keys, int first) {
    for (char c : keys) scans[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(first++);
  };
  const auto same = [&scans](std::string_view keys, int scan) {
    for (char c : keys) scans[static_cast<unsigned char>(c)] = static_cast<std::uint8_t>(scan);
  };
  row("qwertyuiop", 16), row("QWERTYUIOP", 16);
  row("asdfghjkl", 30), row("ASDFGHJKL", 30);
  row("zxcvbnm", 44), row("ZXCVBNM", 44);
  row("1234567890", 120), row("!@#$%^&*()", 120);
  same("-_", 130), same("=+", 131), same("[{", 26), same("]}", 27), same(";:", 39);
  same("'\"", 40), same("`~", 41), same("\\|", 43), same(",<", 51), same(".>", 52), same("/?", 53);
  same("\x7f\b", 14), same("\r\n", 28), same("\t", 15);
  return scans;
}();

inline KeyText TextKey(char c) { return KeyText(1, c); }

inline KeyText SpecialKey(std::uint8_t scan) {
  KeyText key(2, '\0');
  key[1] = static_cast<char>(scan);
  return key;
}

// `key` with `modifiers` held: Alt before Control before Shift, as the PC ranks them.
inline KeyText Press(const PcKey& key, int modifiers) {
  if ((modifiers & kAlt) && key.alt) return SpecialKey(key.alt);
  if ((modifiers & kCtrl) && key.ctrl) return SpecialKey(key.ctrl);
  if ((modifiers & kShift) && key.shift) return SpecialKey(key.shift);
  return SpecialKey(key.plain);
}

// --- Reading keys -------------------------------------------------------------------
// The game tells keys apart by these names; the platforms make the key texts.

// The control characters that keys of their own give: Enter, Escape, Backspace, Tab.
inline constexpr char kEnterCode = '\r', kEscapeCode = '\x1b', kBackspaceCode = '\b',
                      kTabCode = '\t';

// The control character of Control and `key`: a letter, or @ [ \ ] ^ _ (1..31; 0 for @).
constexpr char ControlCode(char key) { return static_cast<char>(key & 0x1F); }

// A special key's scan code (0 for Control-Break); nothing for an ordinary key.
inline std::optional<std::uint8_t> ScanCode(const KeyText& key) {
  if (key.size() != 2 || key[0] != '\0') return std::nullopt;
  return static_cast<std::uint8_t>(key[1]);
}

// The last code of a key's text: an ordinary key's character, a special key's scan code.
// A reader of one code a key does not tell them apart: the Up arrow (scan code 72) reads
// as H, Alt-] (27) as Escape.
inline std::uint8_t LastCode(const KeyText& key) { return static_cast<std::uint8_t>(key.back()); }

}  // namespace tumkins::pc_keys
