// The code page 437 glyphs the menu screens draw their boxes with.
#pragma once

#include <cstdint>

namespace tumkins {

inline constexpr std::uint8_t kTopLeft = 201;      // double corners
inline constexpr std::uint8_t kTopRight = 187;
inline constexpr std::uint8_t kBottomLeft = 200;
inline constexpr std::uint8_t kBottomRight = 188;
inline constexpr std::uint8_t kHorizontal = 205;   // double lines
inline constexpr std::uint8_t kVertical = 186;
inline constexpr std::uint8_t kTeeRight = 204;     // double tees opening right and left
inline constexpr std::uint8_t kTeeLeft = 185;
inline constexpr std::uint8_t kTeeUp = 202;        // double tee up
inline constexpr std::uint8_t kBlank = 32;

}  // namespace tumkins
