// The garden's glyph codes (code page 437), as they are drawn and read back.
#pragma once

namespace tumkins::garden_glyph {

inline constexpr char kHead = 1;
inline constexpr char kEgg = 2;
inline constexpr char kBody = 79;  // the letter O
inline constexpr char kEmpty = 32;
inline constexpr char kFullBlock = static_cast<char>(219);       // side and bottom walls
inline constexpr char kLowerHalfBlock = static_cast<char>(220);  // top wall
inline constexpr char kStake = static_cast<char>(254);

}  // namespace tumkins::garden_glyph
