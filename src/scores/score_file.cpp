#include "scores/score_file.h"

#include "console/run_time_error.h"
#include "scores/ranking.h"
#include "scores/score_state.h"
#include "scores/score_storage.h"

namespace tumkins {
namespace {

void SetDefaults(ScoreTable& table) {
  for (int k = 1; k <= 30; ++k) table[k] = ScoreEntry{"TUMKINS THE SNAKE", 0};
}

// The table to rank a new entry into: `loaded` with the file on disk read over it, when
// there is one that reads as a score file. A file that has been removed, cannot be read
// or was damaged since it was loaded leaves `loaded` as it is, so that the entry and the
// table on the screen are saved all the same. A failing read still raises.
ScoreTable CurrentTable(ScoreBytes* current, const ScoreTable& loaded) {
  ScoreTable table = loaded;
  if (!current) return table;
  try {
    ReadScoreData(*current, table);
  } catch (const RunTimeError& error) {
    if (error.number != kInputPastEndOfFile && error.number != kOverflow) throw;
    table = loaded;
  }
  return table;
}

}  // namespace

void LoadScores(ScoreTable& table) {
  scores.ScoreFileMissing = 0;
  const bool opened = ReadScoreFile([&](ScoreBytes& bytes) { ReadScoreData(bytes, table); });
  if (!opened) {
    scores.ScoreFileMissing = 1;
    SetDefaults(table);
  }
}

void SaveScores(const ScoreTable& table) {
  RewriteScoreFile([&](ScoreBytes*) { return WriteScoreData(table); });
}

ScoreTable SaveNewEntry(const ScoreTable& loaded, int level, const ScoreEntry& entry) {
  ScoreTable saved;
  RewriteScoreFile([&](ScoreBytes* current) {
    saved = CurrentTable(current, loaded);
    PlaceEntry(saved, level, entry);
    return WriteScoreData(saved);
  });
  return saved;
}

}  // namespace tumkins
