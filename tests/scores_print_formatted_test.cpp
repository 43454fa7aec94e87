// PrintFormatted: the "####" and "### &" fields, and output that runs on past column 80.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/console.h"
#include "scores/print_formatted.h"
#include "scores_test_support.h"

namespace tumkins {
namespace {

using testing::Cells;
using testing::ScreenRow;

// One format with a value for each kind of field. The number is 16 bits wide like a score, so the
// cases can reach -32768 and 32767.
struct FormatCase {
  std::string_view format;
  std::int16_t number;
  std::string_view text;
  std::string_view expected;
};

// A run of # is a field for a number, set to the right, with the minus sign taking one of its
// places. A number that is too wide is printed in full behind a %: -123 fits "####", but -1234
// becomes "%-1234". An & takes the whole text whatever its length, and other characters are copied
// as they are.
TEST(FormatTextTest, NumberAndTextFields) {
  const FormatCase cases[] = {
      {"####", 0, "", "   0"},
      {"####", 42, "", "  42"},
      {"####", 999, "", " 999"},
      {"####", 1234, "", "1234"},
      {"####", 12345, "", "%12345"},
      {"####", -5, "", "  -5"},
      {"####", -123, "", "-123"},
      {"####", -1234, "", "%-1234"},
      {"####", -32768, "", "%-32768"},
      {"####", 32767, "", "%32767"},
      {"### &", 0, "ANN", "  0 ANN"},
      {"### &", 100, "ANN", "100 ANN"},
      {"### &", 1000, "ANN", "%1000 ANN"},
      {"### &", -99, "ANN", "-99 ANN"},
      {"### &", -100, "ANN", "%-100 ANN"},
      {"### &", 7, "", "  7 "},
      {"### &", 7, "A NAME OF MORE THAN TWENTY-ONE CHARACTERS",
       "  7 A NAME OF MORE THAN TWENTY-ONE CHARACTERS"},
      {"[#] &!", 5, "X", "[5] X!"},
  };
  for (const FormatCase& c : cases) {
    // Both values are passed each time; a format without an & leaves the text unused.
    const std::array<FormatValue, 2> values{c.number, c.text};
    EXPECT_EQ(FormatText(c.format, values), c.expected) << c.format << " " << c.number;
  }
}

TEST(FormatTextTest, EndsBeforeAFieldWithoutItsValue) {
  const std::array<FormatValue, 1> number{std::int16_t{5}};
  // The space between the fields is still written, and the output stops at the & that has no text.
  EXPECT_EQ(FormatText("### & ##", number), "  5 ");
  const std::array<FormatValue, 1> text{std::string_view("A")};
  // A value of the wrong kind counts as missing too: the number field meets a text, so only the
  // "<" before it comes out.
  EXPECT_EQ(FormatText("<##>", text), "<");
}

class PrintFormattedTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartFresh(platform); }
  VirtualPlatform platform;
};

TEST_F(PrintFormattedTest, WritesAtTheCursorWithoutALineEnd) {
  MoveCursor(8, 24);
  PrintFormatted("####", 42);
  EXPECT_EQ(Cells(8, 24, 4), "  42");
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_EQ(CursorColumn(), 28);
}

// The output has 12 characters. Six fill columns 75 to 80 and the other six go on in row 4,
// leaving the cursor in column 7. The split falls inside the name.
TEST_F(PrintFormattedTest, RunsOnAtColumnOneOfTheNextRowWhereTextWouldStartANewRow) {
  MoveCursor(3, 75);
  PrintFormatted("### &", 5, "ABCDEFGH");
  EXPECT_EQ(Cells(3, 75, 6), "  5 AB");
  EXPECT_EQ(Cells(4, 1, 7), "CDEFGH ");
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 7);
}

// The first four characters fill row 24 up to column 80. Going on from there scrolls them to row
// 23, and the name follows on row 24.
TEST_F(PrintFormattedTest, ScrollsWhenRunningOnPastTheLastScrollingRow) {
  MoveCursor(24, 77);
  PrintFormatted("### &", 1, "XYZ");
  EXPECT_EQ(Cells(23, 77, 4), "  1 ");
  EXPECT_EQ(Cells(24, 1, 4), "XYZ ");
  EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
}

}  // namespace
}  // namespace tumkins
