#include "console/keys/console_keys.h"

#include "console/keys/pc_keys.h"
#include "console/screen/glyphs.h"

namespace tumkins {
namespace {

using namespace console_key_state;
using pc_keys::kAltScans;
using pc_keys::PcKey;
using pc_keys::SpecialKey;

// The virtual keys whose character is a control code, by the codes wincon.h gives them
// (VK_BACK, VK_TAB, VK_RETURN, VK_ESCAPE): their character is the key code itself.
bool IsControlCharacterKey(std::uint16_t virtual_key) {
  return virtual_key == 8 || virtual_key == 9 || virtual_key == 13 || virtual_key == 27;
}

// A typed character: its code page 437 byte. The console gives control keys as control
// codes, so those are keys here, unlike a control code's glyph typed as text.
KeyText Character(char16_t character) {
  if (character == 0 || (character >= 0xD800 && character <= 0xDFFF)) return {};  // NUL, halves
  if (character == 0x7F) return KeyText(1, '\b');
  if (character < 0x20) return KeyText(1, static_cast<char>(character));
  const auto code = Cp437FromUnicode(character);
  if (!code || *code < 0x20 || *code == 0x7F) return {};
  return KeyText(1, static_cast<char>(*code));
}

}  // namespace

KeyText KeyFromConsoleEvent(const ConsoleKeyEvent& event) {
  if (!event.down) return {};
  const bool alt = event.modifiers & (kLeftAlt | kRightAlt);
  const bool ctrl = event.modifiers & (kLeftCtrl | kRightCtrl);
  const bool shift = event.modifiers & kShift;

  const char16_t character = event.character != 0                       ? event.character
                             : IsControlCharacterKey(event.virtual_key) ? event.virtual_key
                                                                        : 0;
  if (character != 0) {
    if (character == '\t' && shift && !ctrl) return SpecialKey(pc_keys::kBackTab.plain);
    if (alt && !ctrl && character < 0x80) {
      if (const std::uint8_t scan = kAltScans[character]) return SpecialKey(scan);
    }
    return Character(character);
  }
  if (event.scan > 0xFF) return {};
  const std::optional<PcKey> key = pc_keys::PcKeyByScan(static_cast<std::uint8_t>(event.scan));
  if (!key) return {};
  return pc_keys::Press(*key, (shift ? pc_keys::kShift : 0) | (ctrl ? pc_keys::kCtrl : 0) |
                                  (alt ? pc_keys::kAlt : 0));
}

}  // namespace tumkins
