// Frame lines of the game's boxes: a left glyph, a run of one fill glyph and a right
// glyph, written as one text.
#pragma once

#include <cstdint>
#include <string>

namespace tumkins {

inline std::string FrameLine(std::uint8_t left, int count, std::uint8_t fill, std::uint8_t right) {
  std::string line(1, static_cast<char>(left));
  line.append(static_cast<size_t>(count), static_cast<char>(fill));
  line += static_cast<char>(right);
  return line;
}

}  // namespace tumkins
