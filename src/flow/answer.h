// One-key answers: Escape is told apart before a key is upper-cased.
#pragma once

#include <string>
#include <string_view>

namespace tumkins {

inline constexpr std::string_view kEscapeKey = "\x1b";

// Upper-cases the letters a to z and nothing else (no accented letters, no other codes).
inline std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

}  // namespace tumkins
