// Code page 437 glyphs: what each byte of the cell buffer looks like on a terminal, and
// which byte a typed Unicode character stands for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tumkins {

// The Unicode character shown for a code page 437 byte: the PC's graphic set, with the
// control codes as their glyphs (1 is the smiley, 13 a note). 0 and 255 (a no-break
// space) are shown as a plain space.
char32_t GlyphCodePoint(std::uint8_t code);

// GlyphCodePoint as UTF-8. Always valid UTF-8, never a byte below 0x20 nor 0x7F, so no
// cell, whatever it holds, can reach a terminal as a control sequence.
std::string_view GlyphUtf8(std::uint8_t code);

// A printable ASCII stand-in (0x20..0x7E) for terminals that cannot show UTF-8: ASCII as
// itself, accented letters as their base letter, box lines as '=', '-', '|' and '+',
// blocks as '#', the snake's head '@', the egg 'o', the stake '+'.
char GlyphAscii(std::uint8_t code);

// What each code page 437 byte is sent as, for a platform that writes text.
using GlyphTable = std::array<std::string, 256>;

// Every code's GlyphUtf8, or its GlyphAscii where the output cannot show UTF-8.
GlyphTable MakeGlyphTable(bool utf8);

// `text` if it is one printable character in UTF-8, else "?": nothing sent as a cell can
// be a control code (C0, DEL or C1) or break the UTF-8 stream.
std::string PrintableGlyph(std::string_view text);

// The code page 437 byte whose glyph is `character`: ASCII as itself, U+0000..U+001F as
// the control codes they are, the other glyphs (and the no-break space, 255, and a few
// look-alikes such as Greek beta for 225) as their byte. Empty where the code page has
// no such character.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t character);

}  // namespace tumkins
