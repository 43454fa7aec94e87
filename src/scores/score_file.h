// SNAKE.SCR in the current directory: loading and saving the 30 score entries.
#pragma once

#include <string>
#include <string_view>

#include "scores/score_reader.h"
#include "scores/score_state.h"
#include "scores/score_writer.h"

namespace tumkins {

// The file's name, always in the current directory.
inline constexpr const char* kScoreFileName = "SNAKE.SCR";

// Fills `table` from SNAKE.SCR. When the file cannot be opened for reading (missing,
// unreadable, a directory, not a regular file) every entry becomes "TUMKINS THE SNAKE"
// with score 0 and scores.ScoreFileMissing is 1; nothing is created and nothing is
// said. Otherwise ScoreFileMissing is 0 and the records are read as ReadScoreData
// reads them. Any later failure raises the run-time error for it; a lock that another
// program holds on the file raises "Permission denied".
void LoadScores(ScoreTable& table);

// Replaces SNAKE.SCR with WriteScoreData(table). The new file is written beside it
// under a temporary name, synced and renamed over it, so the file on disk is always the
// old one or the new one, whole; it keeps the old file's permission bits. A failure
// removes the temporary file, leaves the old one untouched and raises the run-time
// error for it ("Path/File access error" for a read-only file or directory).
void SaveScores(const ScoreTable& table);

}  // namespace tumkins
