// Whether this copy of the program was set up by an installer that chose where its scores
// live. The Windows installer puts the program under Program Files, which a player may
// not write, and leaves installed.txt beside tumkins.exe: such a copy keeps SNAKE.SCR for
// each player in %APPDATA%\tumkins\ (made at the first save), whichever directory it is
// started from. A copy without that file (one unpacked from the zip) keeps the build's
// place. Built where the build says its packages have such an installer
// (TUMKINS_INSTALLED_COPIES).
#pragma once

#include <optional>

#include "scores/score_place.h"

namespace tumkins {

// The place an installed copy keeps its scores in; nothing for any other copy. An
// installed copy whose player has no %APPDATA% gets the player's place without a
// directory: fresh tables, and a save ends with "Path/File access error".
std::optional<ScorePlace> InstalledCopysPlace();

}  // namespace tumkins
