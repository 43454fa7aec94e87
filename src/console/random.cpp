// The game's own random numbers: a 24-bit linear congruential generator.
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/console_state.h"

namespace tumkins {

float RandomUnit() {
  console.random_state = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(console.random_state) * 16598013u + 12820163u) & 0xFFFFFF);
  return static_cast<float>(console.random_state) / 16777216.0f;
}

void SeedRandom(double value) {
  // memcpy rather than std::bit_cast: the web build's C++ library predates it.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto w = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  console.random_state = (w << 8) | (console.random_state & 0xFF);
}

}  // namespace tumkins
