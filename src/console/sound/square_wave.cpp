#include "console/sound/square_wave.h"

#include <algorithm>
#include <cmath>

namespace tumkins {

namespace {
constexpr int kHighestAudible = 20000;
}

bool Audible(int frequency, int rate) {
  return frequency > 0 && frequency <= kHighestAudible && 2L * frequency < rate;
}

std::int64_t FrameAt(double seconds, int rate) { return std::llround(seconds * rate); }

void RenderSquareWave(int frequency, int rate, std::int64_t first, std::int16_t amplitude,
                      std::span<std::int16_t> out) {
  if (!Audible(frequency, rate)) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return;
  }
  // (frame x frequency) mod rate is where the frame stands in its period, in units of
  // 1 / (rate x frequency) seconds; the first half of the period is high.
  std::int64_t place = ((first % rate) * frequency) % rate;
  if (place < 0) place += rate;
  for (std::int16_t& sample : out) {
    sample = 2 * place < rate ? amplitude : static_cast<std::int16_t>(-amplitude);
    place += frequency;
    if (place >= rate) place -= rate;
  }
}

}  // namespace tumkins
