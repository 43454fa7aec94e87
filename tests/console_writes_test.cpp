/*
 * Checks which writes take a console from one picture to the next. A Screen is filled,
 * ScreenDiff::Next compares it with the one given before, and the planner's Picture turns the
 * difference into runs of text, a clear and cursor changes. Both the diff and the planner carry
 * state from call to call, so the first picture clears and later ones hold just the changes.
 * Notice bypasses the diff, which must then be invalidated before the next picture.
 */
#include "console/screen/console_writes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/screen/glyphs.h"

namespace tumkins {

// Stands in TextRun's own namespace, outside the unnamed one, because GoogleTest looks it up by
// the argument's type.
void PrintTo(const TextRun& run, std::ostream* out) {
  *out << "{" << run.row << ", " << run.column << ", \"";
  for (char16_t unit : run.text) {
    // Units from 0x80 up are printed as hexadecimal codes, readable on any output. std::dec then
    // puts the stream back, or the next run's row and column would come out in hexadecimal.
    if (unit < 0x80) *out << static_cast<char>(unit);
    else *out << "\\u" << std::hex << static_cast<int>(unit) << std::dec;
  }
  *out << "\"}";
}

namespace {

// A planner that has shown `before`, with its diff.
struct Shown {
  // The result is dropped: this uses up the first picture's clear, so that Show returns just the
  // changes since `before`.
  explicit Shown(const Screen& before) { planner.Picture(diff.Next(before), before, 25); }
  const ConsoleWrites& Show(const Screen& screen, int rows = 25) {
    return planner.Picture(diff.Next(screen), screen, rows);
  }
  ScreenDiff diff;
  ConsoleWritePlanner planner;
};

TEST(ConsoleWrites, EveryGlyphIsOneUtf16UnitAndNoControlCode) {
  for (int code = 0; code < 256; ++code) {
    const char32_t point = GlyphCodePoint(static_cast<std::uint8_t>(code));
    EXPECT_LT(point, 0x10000u) << code;
    EXPECT_EQ(GlyphUtf16(static_cast<std::uint8_t>(code)), static_cast<char16_t>(point));
    // 0x00 to 0x1F and 0x7F to 0x9F are control codes, and 0xD800 to 0xDFFF are halves of
    // surrogate pairs. With one unit for each glyph, a run's length is also its number of columns.
    EXPECT_TRUE(point >= 0x20 && (point < 0x7F || point > 0x9F) &&
                (point < 0xD800 || point > 0xDFFF))
        << code;
  }
}

TEST(ConsoleWrites, TheFirstPictureClearsThenWritesEachRowFromItsFirstToItsLastMark) {
  Screen screen;
  screen.At(1, 1) = 201;   // ╔
  screen.At(1, 80) = 187;  // ╗
  screen.At(5, 10) = 'a';
  screen.At(5, 12) = 'b';
  screen.At(7, 3) = 0;    // shown as a blank: the row stays unwritten
  screen.At(25, 80) = 1;  // ☺
  screen.cursor_row = 18;
  screen.cursor_column = 60;
  ScreenDiff diff;
  ConsoleWritePlanner planner;
  const ConsoleWrites& writes = planner.Picture(diff.Next(screen), screen, 25);
  EXPECT_TRUE(writes.clear);
  // Row 1 is one run of 1 + 78 + 1 units, inner blanks included, while row 5 starts at its first
  // mark in column 10. The run for the hidden cursor comes last although row 18 is above row 25.
  const std::vector<TextRun> runs = {{1, 1, u"\u2554" + std::u16string(78, u' ') + u"\u2557"},
                                     {5, 10, u"a b"},
                                     {25, 80, u"\u263a"},
                                     {18, 60, u" "}};  // where the hidden cursor waits
  EXPECT_EQ(writes.runs, runs);
  EXPECT_EQ(writes.cursor, (CursorState{18, 60, false, false}));
  EXPECT_TRUE(writes.move_cursor);
  EXPECT_TRUE(writes.set_cursor_look);
  // Two calls for the clear, four for the runs, one to move the cursor and one to set its look.
  EXPECT_EQ(writes.Calls(), 2u + 4u + 2u);
}

TEST(ConsoleWrites, ChangesWriteTheirRunsJoiningThoseWithLittleBetween) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // row, column: each becomes '*'
    std::vector<TextRun> runs;
  };
  const std::u16string dot = u"*";
  // Columns 10 and 15 have four unchanged cells between them, 11 to 14, so one run covers both;
  // column 16 makes it five and gives two runs. Column 80 and column 1 of the next row are not
  // joined, since a run stays within its row.
  const Case cases[] = {
      {"one cell", {{12, 40}}, {{12, 40, dot}}},
      {"a run", {{12, 40}, {12, 41}}, {{12, 40, u"**"}}},
      {"a gap of four is written again", {{3, 10}, {3, 15}}, {{3, 10, u"*    *"}}},
      {"a gap of five is not", {{3, 10}, {3, 16}}, {{3, 10, dot}, {3, 16, dot}}},
      {"rows apart", {{3, 80}, {4, 1}}, {{3, 80, dot}, {4, 1, dot}}},
      {"blanks in a change are written", {{9, 1}, {9, 80}}, {{9, 1, dot}, {9, 80, dot}}},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.cursor_visible = true;  // nothing written for where it waits: see below
    Shown shown(screen);
    for (auto [row, column] : c.cells) screen.At(row, column) = '*';
    const ConsoleWrites& writes = shown.Show(screen);
    EXPECT_FALSE(writes.clear) << c.name;
    EXPECT_EQ(writes.runs, c.runs) << c.name;
    EXPECT_FALSE(writes.move_cursor || writes.set_cursor_look) << c.name;
  }
  // A cell blanked is written as a blank.
  Screen screen;
  screen.cursor_visible = true;
  screen.At(2, 2) = 'x';
  Shown shown(screen);
  screen.At(2, 2) = ' ';
  EXPECT_EQ(shown.Show(screen).runs, (std::vector<TextRun>{{2, 2, u" "}}));
}

TEST(ConsoleWrites, TheCursorIsMovedOrRestyledOnlyWhenThatChanged) {
  struct Case {
    const char* name;
    void (*change)(Screen&);
    bool move, look;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing", [](Screen&) {}, false, false},
      {"a cell", [](Screen& s) { s.At(4, 4) = 'q'; }, false, false},
      {"its place", [](Screen& s) { s.cursor_column = 9; }, true, false},
      {"hidden", [](Screen& s) { s.cursor_visible = false; }, false, true},
      {"the insert shape", [](Screen& s) { s.insert_shape = true; }, false, true},
      {"past the row's end: column 80 still", [](Screen& s) { s.cursor_column = 81; }, false, false},
      {"both", [](Screen& s) { s.cursor_row = 3, s.cursor_visible = false; }, true, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    Screen screen;
    screen.cursor_row = 5;
    // Starting at column 80 lets the case with column 81 test the limit: both are shown at 80, so
    // no move is asked for.
    screen.cursor_column = 80;
    screen.cursor_visible = true;
    Shown shown(screen);
    c.change(screen);
    const ConsoleWrites& writes = shown.Show(screen);
    EXPECT_EQ(writes.move_cursor, c.move) << c.name;
    EXPECT_EQ(writes.set_cursor_look, c.look) << c.name;
    EXPECT_EQ(writes.cursor, ShownCursor(screen)) << c.name;
    // The two flags add as 0 or 1; with no clear in these pictures, nothing else counts.
    EXPECT_EQ(writes.Calls(), writes.runs.size() + c.move + c.look) << c.name;
  }
}

// A console on a terminal (Wine's) shows a hidden cursor nowhere: the terminal's cursor
// waits where the last write ended, after its last cell or at the first of the 4 or more
// blanks that end its row, which it erases rather than writes. So the writes end at the
// game's cursor.
TEST(ConsoleWrites, WithTheCursorHiddenTheWritesEndWhereItWaits) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // row, column: each becomes '*'
    int row, column;                         // the cursor, hidden
    std::vector<TextRun> runs;
  };
  // clang-format off
  const Case cases[] = {
      {"the run that ends there goes last", {{10, 3}, {12, 5}}, 10, 4, {{12, 5, u"*"}, {10, 3, u"*"}}},
      {"already last", {{10, 3}}, 10, 4, {{10, 3, u"*"}}},
      {"else the cell before is written again", {{12, 5}}, 10, 4, {{12, 5, u"*"}, {10, 3, u"C"}}},
      {"a move alone", {}, 10, 6, {{10, 5, u"E"}}},
      {"a run a little before goes on to it", {{10, 3}, {12, 5}}, 10, 7, {{12, 5, u"*"}, {10, 3, u"*DEF"}}},
      {"in the blanks that end the row: its own cell", {{12, 5}}, 10, 15, {{12, 5, u"*"}, {10, 15, u" "}}},
      {"a run that ends the row's marks", {{10, 11}}, 10, 12, {{10, 11, u"*"}}},
      {"column 1 of a row that is not blank: nothing to write", {{12, 5}}, 10, 1, {{12, 5, u"*"}}},
      {"nothing changed: nothing written", {}, 1, 1, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    Screen screen;
    // The marks A to J leave columns 11 to 80 blank. With a change at column 3 and the cursor at
    // 7, the run goes on over D, E and F to end at column 6, just before the cursor. With no
    // change near and the cursor at 4, the C in column 3 is written again. At column 15 the
    // terminal's cursor stays at the blank that is written, so the cursor's own cell is used, not
    // the one before.
    for (int column = 1; column <= 10; ++column)
      screen.At(10, column) = static_cast<std::uint8_t>('A' + column - 1);
    Shown shown(screen);
    for (auto [row, column] : c.cells) screen.At(row, column) = '*';
    screen.cursor_row = c.row;
    screen.cursor_column = c.column;
    // The order of the runs is part of the comparison: row 12 comes before row 10 where the cursor
    // waits on row 10.
    EXPECT_EQ(shown.Show(screen).runs, c.runs) << c.name;
  }
  // Shown, the cursor is on the terminal where the console has it: nothing is added.
  Screen screen;
  screen.cursor_visible = true;
  Shown shown(screen);
  screen.cursor_row = 10;
  EXPECT_TRUE(shown.Show(screen).runs.empty());
}

TEST(ConsoleWrites, AWindowOf24RowsGetsNoRow25AndTheCursorWaitsOnRow24) {
  Screen screen;
  Shown shown(screen);
  screen.At(24, 1) = 'a';
  screen.At(25, 1) = 'b';
  // Row 25 is outside the window, so the cursor is held on row 24. There it waits in column 1 of a
  // row that 'a' makes not blank, so no run is added for it.
  screen.cursor_row = 25;
  const ConsoleWrites& writes = shown.Show(screen, 24);
  EXPECT_EQ(writes.runs, (std::vector<TextRun>{{24, 1, u"a"}}));
  EXPECT_EQ(writes.cursor.row, 24);
  EXPECT_TRUE(writes.move_cursor);
}

TEST(ConsoleWrites, TheNoticeWritesALineOnEachRowAndHidesTheCursorAfterThem) {
  ConsoleWritePlanner planner;
  // Three lines leave row 4 free in a window of 10 rows; the blank written there makes the writes
  // end where the hidden cursor waits.
  const ConsoleWrites& writes = planner.Notice({"abcde", "fgh", "ij"}, 10);
  EXPECT_TRUE(writes.clear);
  EXPECT_EQ(writes.runs,
            (std::vector<TextRun>{{1, 1, u"abcde"}, {2, 1, u"fgh"}, {3, 1, u"ij"}, {4, 1, u" "}}));
  EXPECT_EQ(writes.cursor, (CursorState{4, 1, false, false}));
  EXPECT_TRUE(writes.move_cursor && writes.set_cursor_look);
  // A window with no row to spare: what fits, and the cursor on its last row.
  const ConsoleWrites& cut = planner.Notice({"abcde", "fgh", "ij"}, 2);
  EXPECT_EQ(cut.runs, (std::vector<TextRun>{{1, 1, u"abcde"}, {2, 1, u"fgh"}}));
  EXPECT_EQ(cut.cursor.row, 2);
}

TEST(ConsoleWrites, AfterTheNoticeARedrawSetsTheCursorAgain) {
  Screen screen;
  ScreenDiff diff;
  ConsoleWritePlanner planner;
  planner.Picture(diff.Next(screen), screen, 25);
  planner.Notice({"small"}, 10);
  // The notice did not pass through the diff, which still takes the first picture for the one
  // shown. Without this, Next would compare the same screen with itself and find no change.
  diff.Invalidate();
  // The screen's cursor has not changed since the first picture, but the notice placed its own, so
  // both place and look have to be set again.
  const ConsoleWrites& writes = planner.Picture(diff.Next(screen), screen, 25);
  EXPECT_TRUE(writes.clear && writes.move_cursor && writes.set_cursor_look);
}

}  // namespace
}  // namespace tumkins
