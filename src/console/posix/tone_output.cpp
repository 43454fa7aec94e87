#include "console/sound/tone_output.h"

#include <cstdlib>

#include "console/posix/alsa_output.h"

namespace tumkins {
namespace {

// Over SSH this machine's speakers are not the player's.
bool Remote() {
  for (const char* name : {"SSH_CONNECTION", "SSH_CLIENT", "SSH_TTY"}) {
    if (std::getenv(name)) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<ToneOutput> OpenToneOutput() {
  if (!Remote()) {
    if (std::unique_ptr<ToneOutput> output = OpenAlsaOutput()) return output;
  }
  return SilentToneOutput();
}

}  // namespace tumkins
