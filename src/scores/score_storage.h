// Where SNAKE.SCR's bytes are kept: the one part of the score file that each platform
// supplies for itself (src/scores/<platform>/score_storage.cpp). Everything else (the
// reader, the writer, ranking a new entry into the table that is on disk at the moment
// of saving) is shared and works through these two calls.
//
// A platform must:
// - read and write only a regular file (or its own store); anything else of that name,
//   a symbolic link to anything else or a dangling one, and a symbolic link that belongs
//   to neither the player nor the administrator (another user who may write the
//   directory could point it at any file the player may write), fails a save with
//   "Path/File access error" and is left as it is, and counts as a file that cannot be
//   opened for a load; what is opened is checked to be the file looked at;
// - refuse a save to a file that nobody may write ("Path/File access error"), even
//   where the system would let the program write it anyway;
// - keep another game from reading or writing the file from the start of a rewrite to
//   its end, waiting up to kScoreLockWait for a game that holds it before raising
//   "Permission denied";
// - leave the old file whole on every failure, and raise the run-time error for it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "scores/score_bytes.h"

namespace tumkins {

// How long a load or a save waits for another game that holds the file.
inline constexpr std::chrono::milliseconds kScoreLockWait{2000};

// Opens SNAKE.SCR for reading, hands its bytes to `read` and closes it. Gives false,
// without calling `read`, when the file cannot be opened for reading (missing,
// unreadable, not a regular file); that failure alone is not raised.
bool ReadScoreFile(const std::function<void(ScoreBytes&)>& read);

// Replaces SNAKE.SCR with the bytes `rewrite` gives. `rewrite` is handed the file's
// bytes as they are now, or nullptr when it cannot be opened for reading (then a
// missing file is created); from that reading to the end of the writing no other game
// can read or write the file. The file on disk is at every moment the old one or the
// new one, whole, wherever the system allows (see the platform's notes). `rewrite` may
// be called again (with the file as another game has just made it) when that game came
// first, so each call must start afresh; when it raises, the file is left as it was.
void RewriteScoreFile(const std::function<std::string(ScoreBytes* current)>& rewrite);

}  // namespace tumkins
