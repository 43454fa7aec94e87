// The console's key events as the game's keys.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/keys/console_keys.h"

namespace tumkins {
namespace {

using namespace console_key_state;

// Builds the two-character form of a special key: a zero, then the code. Scan(72), the up arrow,
// is the bytes 0 and 72. Codes above 127, such as F12's 134, still fit in one char as a bit
// pattern.
KeyText Scan(int code) { return KeyText{'\0', static_cast<char>(code)}; }
// The 1 is a length, so this is one character, and the code is its code page 437 byte: Char(130)
// is é. The length tells a typed key from Scan's pair.
KeyText Char(int code) { return KeyText(1, static_cast<char>(code)); }

// One event and the key it must give. Rows are filled by position, so moving a field here or in
// ConsoleKeyEvent changes what the whole table means.
struct KeyCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits and underscores.
  const char* name;
  ConsoleKeyEvent event;  // down, virtual key, scan code, character, modifiers
  // Empty where the event gives no key. The code is not always the event's scan code: F1 comes
  // with 59 and gives 59 alone but 84 with Shift, and F11 comes with 87 and gives 133.
  KeyText key;
};

// GoogleTest finds this through the namespace of KeyCase; without it a failure would print the
// struct's raw bytes instead of the row's name.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class ConsoleKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ConsoleKeysTest, GivesTheKey) {
  // The length is compared too, so a lone zero or an empty key cannot pass for Scan's pair.
  EXPECT_EQ(KeyFromConsoleEvent(GetParam().event), GetParam().key);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Events, ConsoleKeysTest,
    ::testing::Values(
        KeyCase{"letter", {true, 0x41, 30, u'a', 0}, Char('a')},
        KeyCase{"shifted_letter", {true, 0x41, 30, u'A', kShift}, Char('A')},
        KeyCase{"keypad_digit_with_num_lock", {true, 0x68, 72, u'8', 0}, Char('8')},
        KeyCase{"enter", {true, 0x0D, 28, u'\r', 0}, Char(13)},
        KeyCase{"escape", {true, 0x1B, 1, 27, 0}, Char(27)},
        KeyCase{"escape_without_its_character", {true, 0x1B, 1, 0, 0}, Char(27)},
        KeyCase{"backspace", {true, 0x08, 14, 8, 0}, Char(8)},
        KeyCase{"control_backspace", {true, 0x08, 14, 0x7F, kLeftCtrl}, Char(8)},
        KeyCase{"control_c", {true, 0x43, 46, 3, kLeftCtrl}, Char(3)},
        KeyCase{"control_space_gives_nothing", {true, 0x20, 57, 0, kLeftCtrl}, ""},
        KeyCase{"tab", {true, 0x09, 15, u'\t', 0}, Char(9)},
        KeyCase{"shift_tab", {true, 0x09, 15, u'\t', kShift}, Scan(15)},
        KeyCase{"code_page_437_letter", {true, 0xDE, 40, u'é', 0}, Char(130)},
        KeyCase{"box_glyph_typed", {true, 0, 0, u'╔', 0}, Char(201)},
        KeyCase{"character_the_code_page_lacks", {true, 0, 0, u'€', 0}, ""},
        KeyCase{"glyph_of_a_control_code_is_not_a_key", {true, 0, 0, u'☺', 0}, ""},
        KeyCase{"half_of_a_surrogate_pair", {true, 0, 0, 0xD83D, 0}, ""},
        KeyCase{"up", {true, 0x26, 72, 0, 0}, Scan(72)},
        KeyCase{"down", {true, 0x28, 80, 0, 0x0100 /* enhanced */}, Scan(80)},
        KeyCase{"left", {true, 0x25, 75, 0, 0}, Scan(75)},
        KeyCase{"right", {true, 0x27, 77, 0, 0}, Scan(77)},
        KeyCase{"home_end_insert_delete", {true, 0x2D, 82, 0, 0}, Scan(82)},
        KeyCase{"keypad_5_without_num_lock", {true, 0x0C, 76, 0, 0}, Scan(76)},
        KeyCase{"f1", {true, 0x70, 59, 0, 0}, Scan(59)},
        KeyCase{"f10", {true, 0x79, 68, 0, 0}, Scan(68)},
        KeyCase{"f11", {true, 0x7A, 87, 0, 0}, Scan(133)},
        KeyCase{"f12", {true, 0x7B, 88, 0, 0}, Scan(134)},
        KeyCase{"shift_f1", {true, 0x70, 59, 0, kShift}, Scan(84)},
        KeyCase{"control_f2", {true, 0x71, 60, 0, kRightCtrl}, Scan(95)},
        KeyCase{"alt_f3", {true, 0x72, 61, 0, kLeftAlt}, Scan(106)},
        KeyCase{"alt_f12", {true, 0x7B, 88, 0, kLeftAlt}, Scan(140)},
        KeyCase{"control_left", {true, 0x25, 75, 0, kLeftCtrl}, Scan(115)},
        KeyCase{"control_end", {true, 0x23, 79, 0, kRightCtrl}, Scan(117)},
        KeyCase{"shift_up_is_up", {true, 0x26, 72, 0, kShift}, Scan(72)},
        KeyCase{"alt_letter", {true, 0x58, 45, u'x', kLeftAlt}, Scan(45)},
        KeyCase{"alt_digit", {true, 0x31, 2, u'1', kRightAlt}, Scan(120)},
        KeyCase{"alt_gr_types_its_character", {true, 0x51, 16, u'@', kRightAlt | kLeftCtrl}, Char('@')},
        KeyCase{"release_gives_nothing", {false, 0x41, 30, u'a', 0}, ""},
        KeyCase{"lone_shift_gives_nothing", {true, 0x10, 42, 0, kShift}, ""},
        KeyCase{"key_the_pc_had_not", {true, 0x5B, 91, 0, 0}, ""},
        KeyCase{"wine_key_without_codes", {true, 0, 0, 0, 0}, ""}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace tumkins
