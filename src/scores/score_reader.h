// Reading SNAKE.SCR's bytes into a score table.
#pragma once

#include <string_view>

#include "scores/score_bytes.h"
#include "scores/score_state.h"

namespace tumkins {

// Reads records (a name item, then a score item) into entries 1, 2, ... of `table`
// until the data ends, which it does at the last byte or before the first 0x1A byte.
// At most 30 records are read: anything after the 30th is left unread. Entries the data
// does not reach keep their values. A name is kept whole, however long; of a score item
// only what its number needs (ScoreNumber), so that apart from the names memory stays
// small for any file. Raises "Input past end of file" when the data ends where an item
// should begin, and "Overflow" for a score outside -32768..32767. The data is taken a
// piece at a time.
void ReadScoreData(ScoreBytes& data, ScoreTable& table);

// The same over bytes in memory.
void ReadScoreData(std::string_view data, ScoreTable& table);

}  // namespace tumkins
