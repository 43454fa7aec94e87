// Shared by the high-score tests: a temporary current directory for SNAKE.SCR, and
// screen pictures written with Unicode box glyphs compared cell by cell.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "test_support.h"

namespace tumkins::testing {

// Runs each test in a fresh, empty temporary directory and returns to the old one.
class InScoreDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumkins-scoreui-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  static void WriteScoreFile(std::string_view bytes) {
    std::ofstream file("SNAKE.SCR", std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The file's bytes, or nothing when there is no file.
  static std::optional<std::string> ScoreFileBytes() {
    std::ifstream file("SNAKE.SCR", std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

// One row of a picture as the 80 code page 437 bytes it stands for: ASCII as itself, the
// box glyphs as their codes; the row is padded with spaces.
inline std::string PictureRow(std::string_view row) {
  struct Glyph {
    std::string_view utf8;
    char code;
  };
  static constexpr Glyph kGlyphs[] = {
      {"╔", '\xC9'}, {"╗", '\xBB'}, {"╚", '\xC8'}, {"╝", '\xBC'}, {"═", '\xCD'},
      {"║", '\xBA'}, {"╠", '\xCC'}, {"╣", '\xB9'}, {"╩", '\xCA'}, {"╦", '\xCB'},
      {"╬", '\xCE'}, {"╤", '\xD1'}, {"╧", '\xCF'}, {"│", '\xB3'},
  };
  std::string cells;
  for (std::size_t at = 0; at < row.size();) {
    if (static_cast<unsigned char>(row[at]) < 0x80) {
      cells += row[at++];
      continue;
    }
    bool known = false;
    for (const Glyph& glyph : kGlyphs) {
      if (row.substr(at, glyph.utf8.size()) == glyph.utf8) {
        cells += glyph.code;
        at += glyph.utf8.size();
        known = true;
        break;
      }
    }
    if (!known) {
      ADD_FAILURE() << "glyph not in the table at byte " << at << " of: " << row;
      return cells;
    }
  }
  EXPECT_LE(cells.size(), 80u) << row;
  cells.resize(80, ' ');
  return cells;
}

// Compares the console's 25 rows with `picture` (rows separated by line ends, the first
// right after the opening quote; missing rows are blank).
inline void ExpectScreen(std::string_view picture) {
  if (!picture.empty() && picture.front() == '\n') picture.remove_prefix(1);
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::size_t end = picture.find('\n');
    const std::string_view line = picture.substr(0, end);
    picture = end == std::string_view::npos ? std::string_view() : picture.substr(end + 1);
    EXPECT_EQ(ScreenRow(row), PictureRow(line)) << "row " << row << "\n" << ScreenDump();
  }
  EXPECT_TRUE(picture.empty()) << "the picture has more than 25 rows";
}

inline void ExpectCursor(int row, int column, bool visible) {
  EXPECT_EQ(console.screen.cursor_row, row);
  EXPECT_EQ(console.screen.cursor_column, column);
  EXPECT_EQ(console.screen.cursor_visible, visible);
}

// `row` from `column` on, `width` cells.
inline std::string Cells(int row, int column, int width) {
  return ScreenRow(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width));
}

}  // namespace tumkins::testing
