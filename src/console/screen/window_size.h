// The window-size rules: how large a terminal or console window must be for the game, and
// the notice shown in its place while it is smaller.
#pragma once

#include <string>
#include <vector>

namespace tumkins {

struct TerminalSize {
  int rows = 25;
  int columns = 80;
  bool operator==(const TerminalSize&) const = default;
};

// The smallest window that shows the game: the game never writes on row 25.
inline constexpr int kMinimumRows = 24;
inline constexpr int kMinimumColumns = 80;

// Whether the window is too small for the game: the notice then shows in its place, and
// the game's waits hold until it is large enough again.
inline bool TooSmall(TerminalSize size) {
  return size.rows < kMinimumRows || size.columns < kMinimumColumns;
}

// The notice shown in place of the game on a window too small for it, in lines that fit the
// window's width: broken between words, and a word wider than the window (one a few columns
// wide) cut at its edge. The writers show them from the top row on, as many as there are rows.
std::vector<std::string> TooSmallNotice(TerminalSize size);

}  // namespace tumkins
