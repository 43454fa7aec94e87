// A browser's key presses give the same key texts as the same keys on a terminal.
#include "console/keys/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys/key_decoder.h"

namespace tumkins {
namespace {

using namespace std::string_literals;

constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

struct SameKey {
  const char* key;
  int modifiers;
  std::string terminal_bytes;  // what xterm sends for that key
};

// The key decoder's reading of `bytes`, with the quiet time after them passed.
KeyText Decoded(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<KeyText> keys;
  decoder.Feed(bytes, keys);
  decoder.Flush(keys);
  return keys.size() == 1 ? keys[0] : KeyText("(" + std::to_string(keys.size()) + " keys)");
}

TEST(BrowserKeys, GiveWhatTheTerminalDecoderGivesForTheSameKey) {
  // clang-format off
  const std::vector<SameKey> cases = {
      {"a", 0, "a"},
      {"Z", kShift, "Z"},
      {"8", 0, "8"},
      {" ", 0, " "},
      {"\xC3\xA9", 0, "\xC3\xA9"},  // é, code page 437's 130
      {"Enter", 0, "\r"},
      {"Backspace", 0, "\x7f"},
      {"Tab", 0, "\t"},
      {"Tab", kShift, "\x1b[Z"},
      {"Escape", 0, "\x1b"},
      {"c", kCtrl, "\x03"},
      {"Z", kCtrl | kShift, "\x1a"},
      {"]", kCtrl, "\x1d"},
      {"\\", kCtrl, "\x1c"},
      {"q", kAlt, "\x1bq"},
      {"1", kAlt, "\x1b" "1"},
      {"Enter", kAlt, "\x1b\r"},
      {"ArrowUp", 0, "\x1b[A"},
      {"ArrowDown", kShift, "\x1b[1;2B"},
      {"ArrowLeft", kCtrl, "\x1b[1;5D"},
      {"ArrowRight", kCtrl, "\x1b[1;5C"},
      {"Home", kCtrl, "\x1b[1;5H"},
      {"End", 0, "\x1b[F"},
      {"End", kCtrl, "\x1b[1;5F"},
      {"PageUp", kCtrl, "\x1b[5;5~"},
      {"PageDown", 0, "\x1b[6~"},
      {"Insert", 0, "\x1b[2~"},
      {"Delete", 0, "\x1b[3~"},
      {"Clear", 0, "\x1b[E"},
      {"F1", 0, "\x1bOP"},
      {"F1", kShift, "\x1b[1;2P"},
      {"F5", kAlt, "\x1b[15;3~"},
      {"F10", 0, "\x1b[21~"},
      {"F11", kCtrl, "\x1b[23;5~"},
      {"F12", 0, "\x1b[24~"},
  };
  // clang-format on
  for (const SameKey& c : cases) {
    const KeyText expected = Decoded(c.terminal_bytes);
    ASSERT_FALSE(expected.empty()) << c.key;
    EXPECT_EQ(BrowserKey(c.key, c.modifiers), expected)
        << c.key << " with modifiers " << c.modifiers;
  }
}

TEST(BrowserKeys, LeaveToTheBrowserWhatThePcHasNoKeyFor) {
  // clang-format off
  const std::vector<std::pair<const char*, int>> cases = {
      {"Shift", kShift}, {"Control", kCtrl}, {"Dead", 0},  {"Unidentified", 0}, {"F13", 0},
      {"\xE2\x82\xAC", 0},   // the euro sign, not in code page 437
      {"\xE2\x98\xBA", 0},   // the smiley is code 1's glyph: typing it is no control key
      {" ", kCtrl},          // Control-Space would be code 0, the mark of a special key
      // Control and a key with no control code: nothing on the PC, and the browser's zoom
      {"-", kCtrl}, {"=", kCtrl}, {"+", kCtrl | kShift}, {"0", kCtrl}, {"1", kCtrl},
      {"ab", 0}, {"", 0}, {"\xC3", 0},
  };
  // clang-format on
  for (const auto& [key, modifiers] : cases) EXPECT_EQ(BrowserKey(key, modifiers), "") << key;
}

// What a PC keyboard gives where a terminal has nothing of its own to send.
TEST(BrowserKeys, GiveThePcsCodesForControlWithEnterBackspaceAndBreak) {
  EXPECT_EQ(BrowserKey("Enter", kCtrl), "\n");
  EXPECT_EQ(BrowserKey("Backspace", kCtrl), "\x7f");
  EXPECT_EQ(BrowserKey("Pause", kCtrl), kControlBreak);
  EXPECT_EQ(BrowserKey("Cancel", kCtrl), kControlBreak);
  EXPECT_EQ(BrowserKey("Pause", 0), "");  // the PC's Pause holds the machine: no key
  EXPECT_EQ(BrowserKey("Backspace", kShift), "\b");
}

// Which presses the page takes from the browser, by what the game reads keys for.
TEST(BrowserKeys, TheGameTakesOnlyTheKeysItsWaitCanUse) {
  using Use = KeyboardUse;
  struct Case {
    const char* key;
    int modifiers;
    Use::What use;
    KeyText expected;
  };
  const std::vector<Case> cases = {
      {"ArrowUp", 0, Use::kSteering, "\0H"s},
      {"F1", 0, Use::kSteering, "\0;"s},
      {"y", 0, Use::kInstructionsQuestion, "y"},
      {" ", 0, Use::kStrikeAnyKey, " "},
      // No key is read: arrows and Space scroll the page as ever.
      {"ArrowDown", 0, Use::kNothing, ""},
      {" ", 0, Use::kNothing, ""},
      // Reload, full screen and the developer tools, whatever the wait.
      {"F5", 0, Use::kSteering, ""},
      {"F5", kCtrl, Use::kName, ""},
      {"F11", 0, Use::kName, ""},
      {"F12", 0, Use::kPause, ""},
      // Control and Alt are the browser's outside the name entry...
      {"r", kCtrl, Use::kInstructionsQuestion, ""},
      {"l", kCtrl, Use::kSteering, ""},
      {"ArrowLeft", kAlt, Use::kPlayAgain, ""},
      {"Pause", kCtrl, Use::kSteering, ""},
      {"@", kCtrl | kAlt, Use::kLevel, ""},
      // ...and the line editor's there.
      {"c", kCtrl, Use::kName, "\x03"},
      {"ArrowLeft", kCtrl, Use::kName, "\0s"s},
      {"Cancel", kCtrl, Use::kName, kControlBreak},
      {"Enter", kCtrl, Use::kName, "\n"},
      {"@", kCtrl | kAlt, Use::kName, "@"},
      {"x", kShift, Use::kName, "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameKey(c.key, c.modifiers, c.use), c.expected)
        << c.key << " with modifiers " << c.modifiers << " for use " << int{c.use};
  }
}

TEST(BrowserKeys, ControlAndAltTogetherTypeTheCharacterAsAltGrDoes) {
  EXPECT_EQ(BrowserKey("@", kCtrl | kAlt), "@");
  EXPECT_EQ(BrowserKey("\\", kCtrl | kAlt), "\\");
}

}  // namespace
}  // namespace tumkins
