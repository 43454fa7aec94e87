// The high scores' module-level state.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tumkins {

struct ScoreEntry {
  std::string name;  // code page 437 bytes
  std::int16_t score = 0;
  bool operator==(const ScoreEntry&) const = default;
};

// Entries 1..30 (index 0 unused): level L's place r is entry 10 * L + r.
struct ScoreTable {
  std::array<ScoreEntry, 31> entries{};
  ScoreEntry& operator[](int number) { return entries[number]; }
  const ScoreEntry& operator[](int number) const { return entries[number]; }
};

struct ScoresState {
  std::int16_t ScoreFileMissing = 0;
  ScoreTable rank_table;                  // UpdateHighScores's own, reloaded every game
  std::array<ScoreEntry, 12> RankList{};  // slots 1..11 (index 0 unused)
  ScoreTable hall_table;                  // ShowHallOfFame's own, loaded once
};

extern ScoresState scores;

}  // namespace tumkins
