#include "console/keys/browser_keys.h"

#include <string_view>

#include "console/keys/pc_keys.h"
#include "console/screen/glyphs.h"

namespace tumkins {
namespace {

using namespace pc_keys;

struct NamedKey {
  std::string_view name;
  PcKey key;
};

// KeyboardEvent.key names of the special keys ("Clear" is keypad 5 without Num Lock).
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"ArrowUp", kUp},       {"ArrowDown", kDown},       {"ArrowLeft", kLeft},
    {"ArrowRight", kRight}, {"Home", kHome},             {"End", kEnd},
    {"PageUp", kPageUp},    {"PageDown", kPageDown},     {"Insert", kInsert},
    {"Delete", kDelete},    {"Clear", kBegin},           {"F1", FunctionKey(1)},
    {"F2", FunctionKey(2)}, {"F3", FunctionKey(3)},      {"F4", FunctionKey(4)},
    {"F5", FunctionKey(5)}, {"F6", FunctionKey(6)},      {"F7", FunctionKey(7)},
    {"F8", FunctionKey(8)}, {"F9", FunctionKey(9)},      {"F10", FunctionKey(10)},
    {"F11", FunctionKey(11)}, {"F12", FunctionKey(12)},
};
// clang-format on

// The one character a key value holds, or 0 when it holds more or is not UTF-8.
char32_t SingleCharacter(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 0;
  if (length == 0 || text.size() != length) return 0;
  char32_t character = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    character = (character << 6) | (next & 0x3F);
  }
  return character;
}

// Enter, Backspace, Tab and Escape, and Alt with them where the PC has a code for it;
// Control-Enter is the PC's line feed and Control-Backspace its delete code.
KeyText EditingKey(char code, int modifiers) {
  if (code == 27) return TextKey(27);
  if (code == '\t' && (modifiers & kShift)) return SpecialKey(kBackTab.plain);
  if ((modifiers & kAlt) && kAltScans[static_cast<unsigned char>(code)])
    return SpecialKey(kAltScans[static_cast<unsigned char>(code)]);
  if (modifiers & kCtrl) {
    if (code == '\r') return TextKey('\n');
    if (code == '\b') return TextKey('\x7f');
  }
  return TextKey(code);
}

KeyText CharacterKey(char32_t character, int modifiers) {
  // Control and Alt together is AltGr on many layouts: the character typed is the key.
  const bool altgr = (modifiers & kCtrl) && (modifiers & kAlt);
  if (character < 0x80 && !altgr) {
    const char c = static_cast<char>(character);
    if ((modifiers & kAlt) && kAltScans[character]) return SpecialKey(kAltScans[character]);
    if (modifiers & kCtrl) {
      if (c == ' ' || c == '@') return {};  // code 0 would pose as a special key
      if ((c >= 'a' && c <= 'z') || (c >= '@' && c <= '_'))
        return TextKey(static_cast<char>(c & 0x1F));
    }
  }
  // Control and a key that has no control code gives the PC nothing, and these are the
  // browser's own keys (Control with + - 0 zooms the page).
  if ((modifiers & kCtrl) && !altgr) return {};
  const auto code = Cp437FromUnicode(character);
  // The glyphs of codes 1..31 and 127 are not typed text: as keys those are control keys.
  if (!code || *code < 0x20 || *code == 0x7F) return {};
  return TextKey(static_cast<char>(*code));
}

}  // namespace

KeyText BrowserKey(std::string_view key, int modifiers) {
  if (key == "Enter") return EditingKey('\r', modifiers);
  if (key == "Backspace") return EditingKey('\b', modifiers);
  if (key == "Tab") return EditingKey('\t', modifiers);
  if (key == "Escape") return EditingKey(27, modifiers);
  if ((key == "Pause" || key == "Cancel") && (modifiers & kCtrl)) return kControlBreak;
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == key) return Press(named.key, modifiers);
  }
  if (const char32_t character = SingleCharacter(key)) return CharacterKey(character, modifiers);
  return {};
}

KeyText GameKey(std::string_view key, int modifiers, KeyboardUse::What use) {
  if (use == KeyboardUse::kNothing) return {};
  if (key == "F5" || key == "F11" || key == "F12") return {};
  if ((modifiers & (kCtrl | kAlt)) && use != KeyboardUse::kName) return {};
  return BrowserKey(key, modifiers);
}

}  // namespace tumkins
