/*
 * Feeds pictures one after another to a ScreenDiff and checks what Next reports for each: a full
 * redraw, runs of changed cells, a cursor change or nothing. Next compares with the picture of the
 * call before and then keeps the new one, so most tests call it once for a baseline, alter the
 * same Screen and call it again. With no baseline, at the start or after Invalidate, it asks for a
 * full redraw.
 */
#include "console/screen/screen_diff.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumkins {
namespace {

TEST(ScreenDiff, FirstPictureAndOneAfterInvalidateRedrawEveryRowWhole) {
  ScreenDiff diff;
  Screen screen;
  for (int pass = 0; pass < 2; ++pass) {
    const ScreenChanges& changes = diff.Next(screen);
    EXPECT_TRUE(changes.redraw);
    EXPECT_TRUE(changes.cursor_changed);
    ASSERT_EQ(changes.spans.size(), static_cast<std::size_t>(kScreenRows));
    for (int row = 1; row <= kScreenRows; ++row) {
      EXPECT_EQ(changes.spans[row - 1], (CellSpan{row, 1, kScreenColumns}));
    }
    // Without this the second pass would find an unchanged picture and report nothing instead of a
    // redraw.
    diff.Invalidate();
  }
}

TEST(ScreenDiff, AnUnchangedPictureIsNoChange) {
  ScreenDiff diff;
  Screen screen;
  screen.At(3, 4) = 'x';
  diff.Next(screen);
  EXPECT_TRUE(diff.Next(screen).None());
  EXPECT_TRUE(diff.Next(screen).None());
}

TEST(ScreenDiff, ChangedCellsComeAsRunsRowByRow) {
  struct Case {
    std::vector<std::pair<int, int>> cells;  // row, column
    std::vector<CellSpan> spans;
  };
  // Cells may change in any order, but spans come by row and then column, with both end columns
  // included: changing (25,1), (1,80), (1,79) gives row 1 from 79 to 80, then row 25.
  const Case cases[] = {
      {{{5, 10}}, {{5, 10, 10}}},
      {{{5, 10}, {5, 11}, {5, 12}}, {{5, 10, 12}}},
      {{{5, 10}, {5, 12}}, {{5, 10, 10}, {5, 12, 12}}},  // a gap splits the run
      {{{6, 1}, {5, 80}}, {{5, 80, 80}, {6, 1, 1}}},     // a run never goes on to the next row
      {{{25, 1}, {1, 80}, {1, 79}}, {{1, 79, 80}, {25, 1, 1}}},
  };
  for (const Case& c : cases) {
    ScreenDiff diff;
    Screen screen;
    diff.Next(screen);
    for (auto [row, column] : c.cells) screen.At(row, column) = '*';
    const ScreenChanges& changes = diff.Next(screen);
    EXPECT_FALSE(changes.redraw);
    EXPECT_FALSE(changes.cursor_changed);
    EXPECT_EQ(changes.spans, c.spans);
  }
}

TEST(ScreenDiff, ComparesWithTheLastPictureNotTheFirst) {
  ScreenDiff diff;
  Screen screen;
  diff.Next(screen);
  screen.At(2, 2) = 'a';
  diff.Next(screen);
  screen.At(2, 2) = ' ';  // back to what the first picture had: still a change
  EXPECT_EQ(diff.Next(screen).spans, (std::vector<CellSpan>{{2, 2, 2}}));
  EXPECT_EQ(diff.Last().At(2, 2), ' ');
}

TEST(ScreenDiff, TheCursorPastTheRowsEndIsShownInColumn80) {
  ScreenDiff diff;
  Screen screen;
  screen.cursor_row = 7;
  screen.cursor_column = 81;
  screen.cursor_visible = true;
  // The column is limited before the comparison, so going from 81 to 80 below counts as no change.
  EXPECT_EQ(diff.Next(screen).cursor, (CursorState{7, 80, true, false}));
  screen.cursor_column = 80;  // shown in the same place: no change
  EXPECT_TRUE(diff.Next(screen).None());
}

TEST(ScreenDiff, EachCursorChangeAloneIsAChange) {
  // Each call starts from a fresh baseline, so one field's change cannot hide behind another's.
  // The new value must differ from the Screen's default, or there would be nothing to report.
  const auto changes = [](void (*change)(Screen&)) {
    ScreenDiff diff;
    Screen screen;
    diff.Next(screen);
    change(screen);
    const ScreenChanges& result = diff.Next(screen);
    return result.cursor_changed && result.spans.empty() && !result.redraw;
  };
  EXPECT_TRUE(changes([](Screen& s) { s.cursor_row = 2; }));
  EXPECT_TRUE(changes([](Screen& s) { s.cursor_column = 9; }));
  EXPECT_TRUE(changes([](Screen& s) { s.cursor_visible = true; }));
  EXPECT_TRUE(changes([](Screen& s) { s.insert_shape = true; }));
}

}  // namespace
}  // namespace tumkins
