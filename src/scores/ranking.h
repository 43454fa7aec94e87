// Ranking a finished game among its level's ten best.
#pragma once

#include <array>

#include "scores/score_state.h"

namespace tumkins {

// Sorts slots 1..11 best first and gives the place that the entry which began in slot
// 11 ends on: 1..10, or 11 when it is not above the level's tenth. Eleven passes, each
// exchanging neighbours r and r + 1 (r = 1..10, in ascending order) when r holds the
// strictly smaller score, so an older entry stays above a new game with the same score.
int RankNewGame(std::array<ScoreEntry, 12>& slots);

// Ranks `entry` into level `level`'s ten entries of `table` the way a finished game is
// ranked, and gives its place, 1..10; or 0 when it stays out, and the table is as it was.
int PlaceEntry(ScoreTable& table, int level, const ScoreEntry& entry);

}  // namespace tumkins
