// The number conversion of a score item in SNAKE.SCR.
#pragma once

#include <cstdint>
#include <string_view>

namespace tumkins {

// Converts the text of one score item to a 16-bit score. Blanks (space, tab, LF, CR)
// are ignored; then an optional sign, decimal digits, an optional fraction after "."
// and an optional exponent (E or D, either case, with an optional sign); or "&H" with
// hexadecimal digits, "&O" or "&" and a digit with octal digits. The conversion stops at
// the first character that cannot continue the number; no digits give 0. The value is
// rounded to the nearest integer, an exact half to the even neighbour, and a result
// outside -32768..32767 raises "Overflow": &H7FFF is 32767, &H8000 and &HFFFF are
// too large. A sign only goes with the decimal form: "-&H10" has no digits and gives 0.
std::int16_t ConvertScore(std::string_view item);

}  // namespace tumkins
