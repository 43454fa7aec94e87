/*
 * Takes tones and drops them, so callers can play without asking whether there is a device.
 */
#include "console/sound/tone_output.h"

namespace tumkins {
namespace {

class SilentOutput : public ToneOutput {
 public:
  void Play(int, double, double) override {}
  void Silence() override {}
};

}  // namespace

std::unique_ptr<ToneOutput> SilentToneOutput() { return std::make_unique<SilentOutput>(); }

}  // namespace tumkins
