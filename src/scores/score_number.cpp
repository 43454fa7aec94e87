#include "scores/score_number.h"

#include <algorithm>
#include <string>

#include "console/run_time_error.h"

namespace tumkins {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int DigitValue(char c, int base) {
  int value = 99;
  if (IsDigit(c)) {
    value = c - '0';
  } else if (Upper(c) >= 'A' && Upper(c) <= 'F') {
    value = Upper(c) - 'A' + 10;
  }
  return value < base ? value : -1;
}

// A cursor over the item's characters with the blanks left out.
class Characters {
 public:
  explicit Characters(std::string_view item) {
    for (char c : item) {
      if (!IsBlank(c)) text_ += c;
    }
  }
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  bool AtEnd() const { return at_ >= text_.size(); }
  void Skip() { ++at_; }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

[[noreturn]] void RaiseOverflow() { RaiseRunTimeError(kOverflow, "ConvertScore"); }

std::int16_t ConvertBased(Characters& chars, int base) {
  // Saturating keeps the arithmetic in range for any run of digits.
  std::uint32_t value = 0;
  while (!chars.AtEnd() && DigitValue(chars.Peek(), base) >= 0) {
    value = std::min<std::uint32_t>(value * base + DigitValue(chars.Peek(), base), 0x10000);
    chars.Skip();
  }
  if (value > 32767) RaiseOverflow();
  return static_cast<std::int16_t>(value);
}

// Decimal form. The value is kept exactly as significant digits and the position of
// the decimal point, so rounding decides on the written digits rather than on a binary
// approximation, and no length of digits or exponent can overflow.
std::int16_t ConvertDecimal(Characters& chars) {
  bool negative = false;
  if (chars.Peek() == '+' || chars.Peek() == '-') {
    negative = chars.Peek() == '-';
    chars.Skip();
  }
  // Enough significant digits for any value that fits in 16 bits plus the first digit
  // of its fraction; beyond them only "was any of them nonzero" matters.
  constexpr std::size_t kKept = 24;
  std::string digits;      // significant digits, no leading zeros
  bool dropped_nonzero = false;
  long long point = 0;     // digits of `digits` (extended) before the decimal point
  bool any_digit = false;
  auto take = [&](char c, bool before_point) {
    any_digit = true;
    if (digits.empty() && c == '0') {
      if (!before_point) --point;  // a leading zero of the fraction moves the point
      return;
    }
    if (digits.size() < kKept) {
      digits += c;
    } else if (c != '0') {
      dropped_nonzero = true;
    }
    if (before_point) ++point;
  };
  while (IsDigit(chars.Peek())) {
    take(chars.Peek(), true);
    chars.Skip();
  }
  if (chars.Peek() == '.') {
    chars.Skip();
    while (IsDigit(chars.Peek())) {
      take(chars.Peek(), false);
      chars.Skip();
    }
  }
  if (!any_digit) return 0;
  char marker = Upper(chars.Peek());
  if (marker == 'E' || marker == 'D') {
    chars.Skip();
    bool exponent_negative = false;
    if (chars.Peek() == '+' || chars.Peek() == '-') {
      exponent_negative = chars.Peek() == '-';
      chars.Skip();
    }
    long long exponent = 0;
    while (IsDigit(chars.Peek())) {
      if (exponent < 1000000000) exponent = exponent * 10 + (chars.Peek() - '0');
      chars.Skip();
    }
    point += exponent_negative ? -exponent : exponent;
  }
  if (digits.empty()) return 0;  // only zeros: 0 whatever the exponent
  // The first significant digit is nonzero, so the value is at least 10^(point-1).
  if (point > 5) RaiseOverflow();

  auto digit_at = [&](long long index) -> int {
    if (index < 0 || index >= static_cast<long long>(digits.size())) return 0;
    return digits[static_cast<std::size_t>(index)] - '0';
  };
  long magnitude = 0;
  for (long long i = 0; i < point; ++i) magnitude = magnitude * 10 + digit_at(i);
  // The fraction starts at digit `point`; compare it with one half.
  int first = digit_at(point);
  bool rest_nonzero = dropped_nonzero;
  for (long long i = (point < 0 ? 0 : point + 1); i < static_cast<long long>(digits.size()); ++i) {
    if (digits[static_cast<std::size_t>(i)] != '0') rest_nonzero = true;
  }
  if (point < 0) {
    first = 0;  // the value is below 0.1
  }
  if (first > 5 || (first == 5 && (rest_nonzero || magnitude % 2 == 1))) ++magnitude;
  long value = negative ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) RaiseOverflow();
  return static_cast<std::int16_t>(value);
}

}  // namespace

std::int16_t ConvertScore(std::string_view item) {
  Characters chars(item);
  if (chars.Peek() == '&') {
    chars.Skip();
    char kind = Upper(chars.Peek());
    if (kind == 'H') {
      chars.Skip();
      return ConvertBased(chars, 16);
    }
    if (kind == 'O') {
      chars.Skip();
      return ConvertBased(chars, 8);
    }
    if (IsDigit(kind)) return ConvertBased(chars, 8);
    return 0;
  }
  return ConvertDecimal(chars);
}

}  // namespace tumkins
