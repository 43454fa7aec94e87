#include "scores/ranking.h"

#include <utility>

namespace tumkins {

int RankNewGame(std::array<ScoreEntry, 12>& slots) {
  // The new game is followed by its place rather than found again by its name: a name
  // read from the file may be anything, the new game's mark included.
  int new_game = 11;
  for (int pass = 1; pass <= 11; ++pass) {
    for (int r = 1; r <= 10; ++r) {
      if (slots[r].score < slots[r + 1].score) {
        std::swap(slots[r], slots[r + 1]);
        if (new_game == r + 1) {
          new_game = r;
        } else if (new_game == r) {
          new_game = r + 1;
        }
      }
    }
  }
  return new_game;
}

int PlaceEntry(ScoreTable& table, int level, const ScoreEntry& entry) {
  std::array<ScoreEntry, 12> slots{};
  const int base = 10 * level;
  for (int r = 1; r <= 10; ++r) slots[r] = table[base + r];
  slots[11] = entry;
  const int place = RankNewGame(slots);
  if (place == 11) return 0;
  for (int r = 1; r <= 10; ++r) table[base + r] = slots[r];
  return place;
}

}  // namespace tumkins
