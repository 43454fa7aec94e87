// Helpers for the garden's scenario tests: the screen as readable ASCII and a way to
// put the egg where a test needs it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/virtual/virtual_platform.h"
#include "garden/game_state.h"
#include "test_support.h"

namespace tumkins::testing {

// One readable character per garden glyph: '_' top wall, '#' full block, '+' stake,
// 'O' body, '@' head, '*' egg; other codes as themselves.
inline char GardenChar(std::uint8_t code) {
  switch (code) {
    case 220: return '_';
    case 219: return '#';
    case 254: return '+';
    case 1: return '@';
    case 2: return '*';
    default: return code >= 32 && code < 127 ? static_cast<char>(code) : '?';
  }
}

// The screen as 25 lines with trailing spaces dropped.
inline std::vector<std::string> GardenPicture() {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string line;
    for (int column = 1; column <= kScreenColumns; ++column)
      line += GardenChar(static_cast<std::uint8_t>(ReadCell(row, column)));
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  return rows;
}

// Every cell showing `code`, as (row, column).
inline std::vector<std::pair<int, int>> CellsShowing(std::uint8_t code) {
  std::vector<std::pair<int, int>> cells;
  for (int row = 1; row <= kScreenRows; ++row)
    for (int column = 1; column <= kScreenColumns; ++column)
      if (ReadCell(row, column) == code) cells.emplace_back(row, column);
  return cells;
}

// Moves the egg on the board to (row, column), which must be empty.
inline void MoveEggTo(int row, int column) {
  for (auto [r, c] : CellsShowing(2)) PutCell(r, c, ' ');
  PutCell(row, column, 2);
}

inline constexpr double kTick = 65536.0 / 1193180.0;

// The clock's reading at virtual time `now` of a platform whose day starts at
// `time_of_day`. Starts the console afresh, so only for use after the play under test; the
// platform it attaches outlives the test, so nothing is left pointing at a platform gone.
inline float ClockAt(double time_of_day, double now) {
  static VirtualPlatform platform;
  platform = VirtualPlatform(time_of_day);
  AttachPlatform(platform);
  platform.Advance(now);
  return ClockSeconds();
}

}  // namespace tumkins::testing
