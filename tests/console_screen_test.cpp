/*
 * Checks the text screen of 25 rows by 80 columns: where printed text lands, when it wraps or
 * scrolls, and where the cursor is left. The tests move the cursor, print, then compare rows,
 * cells and the cursor's place. Rows and columns count from 1, while the strings from ScreenRow
 * are indexed from 0. The console functions take no platform argument, so the fixture starts the
 * console afresh on its own virtual platform before each test.
 */
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/run_time_error.h"
#include "test_support.h"

namespace tumkins {
namespace {

using testing::ScreenDump;
using testing::ScreenRow;

class ConsoleScreen : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartFresh(platform); }
  VirtualPlatform platform;
};

// Columns 75 to 80 have room for six characters and the text has ten, so all of it moves down and
// row 3 stays blank.
TEST_F(ConsoleScreen, TextTooLongForTheRowStartsOnTheNext) {
  MoveCursor(3, 75);
  PrintText("ABCDEFGHIJ");
  EXPECT_EQ(ScreenRow(3), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(4).substr(0, 11), "ABCDEFGHIJ ");
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 11);
}

// From column 1 a line end would gain no room, so the text is written at once and breaks after
// column 80, leaving 85 - 80 = 5 characters for row 6.
TEST_F(ConsoleScreen, TextLongerThanARowFromColumnOneWraps) {
  MoveCursor(5, 1);
  PrintText(std::string(85, 'x'));
  EXPECT_EQ(ScreenRow(5), std::string(80, 'x'));
  EXPECT_EQ(ScreenRow(6).substr(0, 6), "xxxxx ");
}

TEST_F(ConsoleScreen, CursorStandsPastColumn80UntilTheNextCharacter) {
  MoveCursor(7, 79);
  // The "b" fills column 80 and the cursor waits at 81 instead of wrapping; had it wrapped, the
  // line end below would reach row 9.
  PrintText("ab");
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 81);
  LineEnd();  // goes down one row only
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_EQ(CursorColumn(), 1);
  MoveCursor(9, 80);
  PrintText("c");
  PrintText("d");  // one character never fits in no room: a line end first
  EXPECT_EQ(ScreenRow(9)[79], 'c');
  EXPECT_EQ(ScreenRow(10)[0], 'd');
}

TEST_F(ConsoleScreen, LineEndsOnRows24And25ScrollRows1To24Only) {
  for (int row = 1; row <= 25; ++row) {
    MoveCursor(row, 1);
    // Marks the rows 'A' on row 1 to 'Y' on row 25, so a scroll shows in which letter stands
    // where.
    PrintText(std::string(1, static_cast<char>('A' + row - 1)));
  }
  MoveCursor(24, 3);
  PrintLine("z");
  EXPECT_EQ(ScreenRow(1)[0], 'B');
  EXPECT_EQ(ScreenRow(23).substr(0, 3), "X z");
  EXPECT_EQ(ScreenRow(24), std::string(80, ' '));
  EXPECT_EQ(ScreenRow(25)[0], 'Y');
  EXPECT_EQ(CursorRow(), 24);
  // Row 25 takes the text but stays put while rows 1 to 24 scroll a second time, which brings 'C'
  // to row 1.
  MoveCursor(25, 5);
  PrintLine("q");
  EXPECT_EQ(ScreenRow(25).substr(0, 6), "Y   q ") << ScreenDump();
  EXPECT_EQ(ScreenRow(1)[0], 'C');
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ConsoleScreen, NumberForms) {
  const struct {
    std::int16_t value;
    const char* text;
  } cases[] = {{0, " 0 "}, {12, " 12 "}, {-3, "-3 "}, {32767, " 32767 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) {
    ClearScreen();
    PrintNumber(c.value);
    EXPECT_EQ(ScreenRow(1).substr(0, std::string(c.text).size() + 1), std::string(c.text) + " ")
        << c.value;
  }
  MoveCursor(2, 78);  // " 12 " needs four columns: the trailing space counts
  PrintNumber(12);
  EXPECT_EQ(ScreenRow(3).substr(0, 4), " 12 ");
}

TEST_F(ConsoleScreen, EveryCodeIsStoredAndReadBack) {
  MoveCursor(1, 1);
  // Codes 7, 10, 13 and 27 must land in cells instead of acting as controls. 219 and 254 are
  // negative where char is signed, yet must read back as positive codes.
  PrintText(std::string("\x01\x02\x07\x0a\x0d\x1b\xdb\xfe", 8));
  const int expected[] = {1, 2, 7, 10, 13, 27, 219, 254};
  for (int column = 1; column <= 8; ++column) EXPECT_EQ(ReadCell(1, column), expected[column - 1]);
  EXPECT_EQ(ReadCell(25, 80), 32);
  EXPECT_EQ(CursorColumn(), 9);  // ReadCell leaves the cursor alone
}

TEST_F(ConsoleScreen, ClearScreenKeepsVisibility) {
  MoveCursor(10, 10, 1);
  PrintText("x");
  ClearScreen();
  EXPECT_EQ(ScreenRow(10), std::string(80, ' '));
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_TRUE(testing::Shown().cursor_visible);
}

TEST_F(ConsoleScreen, MoveCursorKeepsWhatIsLeftOut) {
  MoveCursor(5, 6);
  MoveCursor(std::nullopt, 20);
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_EQ(CursorColumn(), 20);
  MoveCursor(std::nullopt, std::nullopt, 1);
  EXPECT_TRUE(testing::Shown().cursor_visible);
  EXPECT_EQ(CursorColumn(), 20);
}

// Column 81 is refused as an argument even though CursorColumn reports it after a print into
// column 80.
TEST_F(ConsoleScreen, OutOfRangeArgumentsAreIllegalFunctionCalls) {
  // clang-format off
  const std::function<void()> calls[] = {
      [] { MoveCursor(0, 1); },  [] { MoveCursor(26, 1); },
      [] { MoveCursor(1, 0); },  [] { MoveCursor(1, 81); },
      [] { MoveCursor(1, 1, 2); }, [] { ReadCell(0, 5); },
      [] { ReadCell(5, 81); },
  };
  // clang-format on
  for (const auto& call : calls) {
    EXPECT_EQ(testing::RunUntilEnd(call), "error 5");
  }
  EXPECT_EQ(CursorRow(), 1);  // a refused move moves nothing
}

}  // namespace
}  // namespace tumkins
