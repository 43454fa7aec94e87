// SNAKE.SCR, wherever the program keeps it (score_place.h): loading and saving the 30
// score entries.
#pragma once

#include <string>
#include <string_view>

#include "scores/score_reader.h"
#include "scores/score_state.h"
#include "scores/score_writer.h"

namespace tumkins {

// The file's name, in the current directory or in the place the build chose.
inline constexpr const char* kScoreFileName = "SNAKE.SCR";

// Fills `table` from SNAKE.SCR. When the file cannot be opened for reading (missing,
// unreadable, not a regular file) every entry becomes "TUMKINS THE SNAKE" with score 0
// and scores.ScoreFileMissing is 1; nothing is created and nothing is said. Otherwise
// ScoreFileMissing is 0 and the records are read as ReadScoreData reads them. Any later
// failure raises the run-time error for it; a game that goes on holding the file while
// it saves raises "Permission denied".
void LoadScores(ScoreTable& table);

// Replaces SNAKE.SCR with WriteScoreData(table), or creates it. A failure leaves the old
// file as it was and raises the run-time error for it ("Path/File access error" for a
// read-only file, or for anything of that name that is not a regular file).
void SaveScores(const ScoreTable& table);

// Saves a finished game's `entry` of level `level`, given the table as it was loaded
// before the game was ranked. The file is read again while it is held for the save, and
// the entry is ranked into it as it is then, so that a game saved meanwhile keeps its
// entry: the new one may land on another place than the player saw, or drop out. A file
// that is gone, unreadable or no longer reads as a score file is not merged: the entry
// is ranked into `loaded`. Gives the table that was saved. Fails as SaveScores does.
ScoreTable SaveNewEntry(const ScoreTable& loaded, int level, const ScoreEntry& entry);

}  // namespace tumkins
