// Tones through ALSA's default device, played by a process of its own.
//
// The player runs apart from the game so that nothing of the sound system can reach
// the game's terminal or hold the game up: a sound server that does not answer delays
// neither the title screen nor a step, a library that prints finds its output on
// /dev/null, and at the end the player is stopped by force if it does not stop itself.
#pragma once

#include <memory>

#include "console/sound/tone_output.h"

namespace tumkins {

// Starts the player and returns the output that feeds it; null where no process can
// be started. Call it while the program has one thread. When the player finds no
// device it ends at once, and the output stays silent.
std::unique_ptr<ToneOutput> OpenAlsaOutput();

}  // namespace tumkins
