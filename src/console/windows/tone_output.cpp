/*
 * Tries the wave output first; a null result from it selects the silent one.
 */
#include "console/sound/tone_output.h"

#include "console/windows/wave_out_output.h"

namespace tumkins {

std::unique_ptr<ToneOutput> OpenToneOutput() {
  if (std::unique_ptr<ToneOutput> output = OpenWaveOutOutput()) return output;
  return SilentToneOutput();
}

}  // namespace tumkins
