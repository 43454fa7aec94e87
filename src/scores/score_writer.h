// Writing a score table in SNAKE.SCR's form.
#pragma once

#include <string>
#include <string_view>

#include "scores/score_state.h"

namespace tumkins {

// True when `name` reads back unchanged from the file. A name goes in as it stands
// unless the reader would not give it back so: one that holds a comma, CR or LF, begins
// with a space or a tab, or ends with a space is written in double quotes, and one that
// begins with a double quote (and needs no quotes otherwise) is written after a tab,
// which the reader trims. Names that survive neither way are refused: those holding
// NUL or 0x1A, and those that need the quotes but hold a double quote themselves.
bool CanStoreName(std::string_view name);

// The exact bytes of the file for `table`: entries 1..30, each as the name, a comma,
// a sign byte (space or minus), the digits, a space and CR LF; nothing after the last
// line. A name CanStoreName refuses is written without its NUL and 0x1A bytes and, if
// it then needs the quotes, with its double quotes turned into apostrophes, so that the
// file stays readable.
std::string WriteScoreData(const ScoreTable& table);

}  // namespace tumkins
