// Tones through the Windows wave output (winmm's waveOut) on a thread of the platform.
//
// Each tone, or run of tones without a gap, is rendered whole by the shared ToneStream
// when its start comes and handed to the device as one block (a tone longer than a block
// goes in blocks, two queued at a time). Between tones nothing is queued: the device plays
// nothing and the thread sleeps until the next start or command.
#pragma once

#include <memory>

#include "console/sound/tone_output.h"

namespace tumkins {

// An output on the system's default wave device; empty when none opens.
std::unique_ptr<ToneOutput> OpenWaveOutOutput();

}  // namespace tumkins
