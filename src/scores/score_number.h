// The number conversion of a score item in SNAKE.SCR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tumkins {

// A score item's number, taken a character at a time. Blanks (space, tab, LF, CR) are
// ignored; then an optional sign, decimal digits, an optional fraction after "." and an
// optional exponent (E or D, either case, with an optional sign); or "&H" with
// hexadecimal digits, "&O" or "&" and a digit with octal digits. The conversion stops at
// the first character that cannot continue the number; no digits give 0. The value is
// rounded to the nearest integer, an exact half to the even neighbour, and a result
// outside -32768..32767 raises "Overflow": &H7FFF is 32767, &H8000 and &HFFFF are too
// large. A sign only goes with the decimal form: "-&H10" has no digits and gives 0.
//
// Only what can change the value is kept (no leading zero, no blank, no more digits than
// a value in range and its rounding need), so an item of any length takes a few bytes.
class ScoreNumber {
 public:
  void Add(char c);
  // The value of the characters added so far; raises "Overflow" when it is out of range.
  std::int16_t Value() const;

 private:
  enum class Part {
    kStart,
    kAmpersand,
    kBased,
    kInteger,
    kFraction,
    kExponentSign,
    kExponent,
    kDone
  };
  void TakeDigit(char c, bool before_point);

  Part part_ = Part::kStart;
  // &H and &O forms: the digits' value, held at 0x10000 once past the range.
  int base_ = 0;
  std::uint32_t based_ = 0;
  // Decimal form: the significant digits (the first nonzero and the next few), whether
  // any digit after those was nonzero, and how many digits stand before the point.
  bool negative_ = false;
  bool any_digit_ = false;
  std::string digits_;
  bool dropped_nonzero_ = false;
  long long point_ = 0;
  bool exponent_negative_ = false;
  long long exponent_ = 0;
};

// The number of a whole score item.
std::int16_t ConvertScore(std::string_view item);

}  // namespace tumkins
