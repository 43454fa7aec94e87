#include "console/tone_output.h"

#include "console/windows/wave_out_output.h"

namespace tumkins {
namespace {

class SilentOutput : public ToneOutput {
 public:
  void Play(int, double, double) override {}
  void Silence() override {}
};

}  // namespace

std::unique_ptr<ToneOutput> OpenToneOutput() {
  if (std::unique_ptr<ToneOutput> output = OpenWaveOutOutput()) return output;
  return std::make_unique<SilentOutput>();
}

}  // namespace tumkins
