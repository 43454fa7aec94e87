/*
 * Hands the storage calls callbacks that read records into a table or give what is to be written.
 * A finished game is read, ranked and written within one callback.
 */
#include "scores/score_file.h"

#include "scores/ranking.h"
#include "scores/score_state.h"
#include "scores/score_storage.h"

namespace tumkins {
namespace {

void SetDefaults(ScoreTable& table) {
  for (int k = 1; k <= 30; ++k) table[k] = ScoreEntry{"TUMKINS THE SNAKE", 0};
}

// What LoadScores would make of `current`, starting from `table`.
void ReadInto(ScoreBytes* current, ScoreTable& table) {
  if (current) {
    ReadScoreData(*current, table);
  } else {
    SetDefaults(table);
  }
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
    // Entries past the file's last record are not touched by the read, so they keep the loaded
    // values.
    saved = loaded;
    ReadInto(current, saved);
    // A result of 0 leaves the table unchanged, and it is still written.
    PlaceEntry(saved, level, entry);
    return WriteScoreData(saved);
  });
  return saved;
}

}  // namespace tumkins
