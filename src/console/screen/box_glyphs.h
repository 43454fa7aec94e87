// The code page 437 glyphs the game's boxes are drawn with.
#pragma once

#include <cstdint>

namespace tumkins {

inline constexpr std::uint8_t kTopLeft = 201;  // double corners
inline constexpr std::uint8_t kTopRight = 187;
inline constexpr std::uint8_t kBottomLeft = 200;
inline constexpr std::uint8_t kBottomRight = 188;
inline constexpr std::uint8_t kHorizontal = 205;  // double lines
inline constexpr std::uint8_t kVertical = 186;
inline constexpr std::uint8_t kTeeRight = 204;  // double tees opening right and left
inline constexpr std::uint8_t kTeeLeft = 185;
inline constexpr std::uint8_t kTeeDown = 203;  // double tees opening down and up
inline constexpr std::uint8_t kTeeUp = 202;
inline constexpr std::uint8_t kCross = 206;
inline constexpr std::uint8_t kSingleTeeDown = 209;  // double line meeting a single one below
inline constexpr std::uint8_t kSingleTeeUp = 207;    // and above
inline constexpr std::uint8_t kSingleVertical = 179;
inline constexpr std::uint8_t kBlank = 32;

}  // namespace tumkins
