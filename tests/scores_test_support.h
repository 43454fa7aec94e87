// Shared by the high-score tests: a temporary current directory for SNAKE.SCR, and
// screen pictures written with Unicode box glyphs compared cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/console.h"
#include "test_support.h"

namespace tumkins::testing {

// Runs each test in a fresh, empty temporary directory and returns to the old one.
class InScoreDirectory : public ::testing::Test {
 private:
  TemporaryCurrentDirectory directory_;
};

// Compares the console's 25 rows with `picture` (see ExpectPicture).
inline void ExpectScreen(std::string_view picture) {
  ExpectPicture(testing::Shown(), picture);
  if (::testing::Test::HasFailure()) ADD_FAILURE() << ScreenDump();
}

inline void ExpectCursor(int row, int column, bool visible) {
  EXPECT_EQ(CursorRow(), row);
  EXPECT_EQ(CursorColumn(), column);
  EXPECT_EQ(testing::Shown().cursor_visible, visible);
}

// `row` from `column` on, `width` cells.
inline std::string Cells(int row, int column, int width) {
  return ScreenRow(row).substr(static_cast<std::size_t>(column - 1),
                               static_cast<std::size_t>(width));
}

}  // namespace tumkins::testing
