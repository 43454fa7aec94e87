// Taking the player's name: one text item per line, trimmed and upper-cased.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tumkins {

// The one text item a typed line must hold, or nothing when the line breaks the rules:
// after leading spaces and tabs either a double-quoted text (to the next double quote
// or the end of the line, with only spaces and tabs after the closing quote), or the
// rest of the line without its trailing spaces, which must then hold no comma.
std::optional<std::string> NameItem(std::string_view line);

// The name an item gives: spaces (not tabs) removed at both ends, a..z upper-cased,
// every other byte as it is.
std::string CleanName(std::string_view item);

// Takes the player's name with ReadLine, from (row, column) with the cursor shown.
// A line that holds no single item, or whose name SNAKE.SCR could not give back, gets a
// line end, "Redo from start" and a line end, and is typed again where that leaves the
// cursor; an empty name is asked again at (row, column). Returns a name that is not
// empty and that CanStoreName accepts.
std::string TakeName(int row, int column);

}  // namespace tumkins
