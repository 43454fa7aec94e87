#include "scores/score_number.h"

#include <algorithm>

#include "console/run_time_error.h"

namespace tumkins {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsExponentMark(char c) { return Upper(c) == 'E' || Upper(c) == 'D'; }

int DigitValue(char c, int base) {
  int value = 99;
  if (IsDigit(c)) {
    value = c - '0';
  } else if (Upper(c) >= 'A' && Upper(c) <= 'F') {
    value = Upper(c) - 'A' + 10;
  }
  return value < base ? value : -1;
}

// Enough significant digits for any value that fits in 16 bits plus the first digit of
// its fraction; beyond them only "was any of them nonzero" matters.
constexpr std::size_t kKeptDigits = 24;
// Past this an exponent only says "far too large" or "far too small".
constexpr long long kLongestExponent = 1000000000;

[[noreturn]] void RaiseOverflow() { RaiseRunTimeError(kOverflow, "ConvertScore"); }

}  // namespace

// The value is kept exactly as significant digits and the position of the decimal point,
// so rounding decides on the written digits rather than on a binary approximation, and
// no length of digits or exponent can overflow.
void ScoreNumber::TakeDigit(char c, bool before_point) {
  any_digit_ = true;
  if (digits_.empty() && c == '0') {
    if (!before_point) --point_;  // a leading zero of the fraction moves the point
    return;
  }
  if (digits_.size() < kKeptDigits) {
    digits_ += c;
  } else if (c != '0') {
    dropped_nonzero_ = true;
  }
  if (before_point) ++point_;
}

void ScoreNumber::Add(char c) {
  if (IsBlank(c)) return;
  switch (part_) {
    case Part::kStart:
      if (c == '&') {
        part_ = Part::kAmpersand;
      } else if (c == '+' || c == '-') {
        negative_ = c == '-';
        part_ = Part::kInteger;
      } else if (IsDigit(c)) {
        TakeDigit(c, true);
        part_ = Part::kInteger;
      } else {
        part_ = c == '.' ? Part::kFraction : Part::kDone;
      }
      return;
    case Part::kAmpersand:
      part_ = Part::kBased;
      if (Upper(c) == 'H') {
        base_ = 16;
      } else if (Upper(c) == 'O') {
        base_ = 8;
      } else if (IsDigit(c)) {
        base_ = 8;
        Add(c);
      } else {
        part_ = Part::kDone;
      }
      return;
    case Part::kBased:
      if (DigitValue(c, base_) >= 0) {
        // Saturating keeps the arithmetic in range for any run of digits.
        based_ = std::min<std::uint32_t>(based_ * base_ + DigitValue(c, base_), 0x10000);
      } else {
        part_ = Part::kDone;
      }
      return;
    case Part::kInteger:
    case Part::kFraction:
      if (IsDigit(c)) {
        TakeDigit(c, part_ == Part::kInteger);
      } else if (c == '.' && part_ == Part::kInteger) {
        part_ = Part::kFraction;
      } else if (IsExponentMark(c) && any_digit_) {
        part_ = Part::kExponentSign;
      } else {
        part_ = Part::kDone;
      }
      return;
    case Part::kExponentSign:
      part_ = Part::kExponent;
      if (c == '+' || c == '-') {
        exponent_negative_ = c == '-';
      } else {
        Add(c);
      }
      return;
    case Part::kExponent:
      if (IsDigit(c)) {
        if (exponent_ < kLongestExponent) exponent_ = exponent_ * 10 + (c - '0');
      } else {
        part_ = Part::kDone;
      }
      return;
    case Part::kDone: return;
  }
}

std::int16_t ScoreNumber::Value() const {
  if (base_ != 0) {
    if (based_ > 32767) RaiseOverflow();
    return static_cast<std::int16_t>(based_);
  }
  if (digits_.empty()) return 0;  // no digits, or only zeros: 0 whatever the exponent
  const long long point = point_ + (exponent_negative_ ? -exponent_ : exponent_);
  // The first significant digit is nonzero, so the value is at least 10^(point-1).
  if (point > 5) RaiseOverflow();

  auto digit_at = [&](long long index) -> int {
    if (index < 0 || index >= static_cast<long long>(digits_.size())) return 0;
    return digits_[static_cast<std::size_t>(index)] - '0';
  };
  long magnitude = 0;
  for (long long i = 0; i < point; ++i) magnitude = magnitude * 10 + digit_at(i);
  // The fraction starts at digit `point`; compare it with one half.
  const int first = point < 0 ? 0 : digit_at(point);  // below 0.1 when point < 0
  bool rest_nonzero = dropped_nonzero_;
  for (long long i = (point < 0 ? 0 : point + 1); i < static_cast<long long>(digits_.size()); ++i) {
    if (digits_[static_cast<std::size_t>(i)] != '0') rest_nonzero = true;
  }
  if (first > 5 || (first == 5 && (rest_nonzero || magnitude % 2 == 1))) ++magnitude;
  const long value = negative_ ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) RaiseOverflow();
  return static_cast<std::int16_t>(value);
}

std::int16_t ConvertScore(std::string_view item) {
  ScoreNumber number;
  for (char c : item) number.Add(c);
  return number.Value();
}

}  // namespace tumkins
