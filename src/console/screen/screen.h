// The 80 x 25 cell buffer with its cursor: what the player sees and what ReadCell reads.
#pragma once

#include <array>
#include <cstdint>

namespace tumkins {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

struct Screen {
  // cells[row - 1][column - 1] holds the code page 437 code shown in the cell.
  std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> cells = BlankCells();
  int cursor_row = 1;
  // 1..80, or 81 after a character written in column 80: the cursor then stands past
  // the row's end and the next character first makes a line end.
  int cursor_column = 1;
  bool cursor_visible = false;
  // The second cursor shape, shown while the name entry is in insert mode.
  bool insert_shape = false;

  static constexpr std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> BlankCells() {
    std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows> blank{};
    for (auto& row : blank) row.fill(' ');
    return blank;
  }
  std::uint8_t& At(int row, int column) { return cells[row - 1][column - 1]; }
  std::uint8_t At(int row, int column) const { return cells[row - 1][column - 1]; }
  bool operator==(const Screen&) const = default;
};

}  // namespace tumkins
