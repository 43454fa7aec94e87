// The name entry: the one-item rule, trimming and upper-casing, and the lines asked again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console.h"
#include "scores/name_entry.h"
#include "scores_test_support.h"

namespace tumkins {
namespace {

using testing::Cells;
using testing::RunUntilEnd;
using testing::ScreenRow;

// An empty string is an accepted but empty item, while nullopt is a refused line. Without quotes,
// spaces and tabs go at the front but only spaces at the end, and any comma refuses the line. A
// quote counts only as the first character of the item: o"neil is plain text. Inside quotes
// everything is kept, commas and outer spaces too; a missing closing quote takes the rest of the
// line, and after a closing one only spaces and tabs may follow.
TEST(NameItemTest, OneTextItemOrRefused) {
  const struct {
    std::string_view line;
    std::optional<std::string> item;
  } cases[] = {
      {"ann lee", "ann lee"},
      {"  ann lee  ", "ann lee"},
      {"\t \tann", "ann"},
      {"", ""},
      {"   ", ""},
      {"smith, j", std::nullopt},
      {"smith,", std::nullopt},
      {",", std::nullopt},
      {"\"smith, j\"", "smith, j"},
      {"  \"  smith, j  \" \t ", "  smith, j  "},
      {"\"smith\" j", std::nullopt},
      {"\"smith\",", std::nullopt},
      {"\"open to the end, ", "open to the end, "},
      {"\"\"", ""},
      {"o\"neil", "o\"neil"},
      {"a\tb\t", "a\tb\t"},
  };
  for (const auto& c : cases) EXPECT_EQ(NameItem(c.line), c.item) << "line: " << c.line;
}

// Tabs are not trimmed here, though spaces are. Trimming runs on the item after its quotes are
// gone, so spaces kept by the quotes are still lost.
TEST(CleanNameTest, TrimsSpacesAndUpperCasesAToZOnly) {
  const struct {
    std::string_view item;
    std::string_view name;
    // clang-format off
  } cases[] = {
      {"  ann lee  ", "ANN LEE"},
      {"\tann\t", "\tANN\t"},
      {"   ", ""},
      {"o'neil-2z", "O'NEIL-2Z"},
      {"\x82t\x81", "\x82T\x81"},  // code page 437 letters stay as they are
      {"  smith, j  ", "SMITH, J"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(CleanName(c.item), c.name) << "item: " << c.item;
}

class TakeNameTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::StartFresh(platform); }
  void Type(std::string_view text) {
    for (char c : text) platform.TypeAt(next_++, KeyText(1, c));
  }
  // Runs the entry with the keys queued so far. If it ends in another way than by returning, the
  // check fails with a dump of the screen and the name stays empty.
  std::string Take(int row, int column) {
    std::string name;
    EXPECT_EQ(RunUntilEnd([&] { name = TakeName(row, column); }), "returned")
        << testing::ScreenDump();
    return name;
  }
  VirtualPlatform platform;
  double next_ = 1;
};

TEST_F(TakeNameTest, StoresTrimmedUpperCaseAndShowsWhatWasTyped) {
  Type("  ann lee  \r");
  EXPECT_EQ(Take(8, 30), "ANN LEE");
  EXPECT_EQ(Cells(8, 30, 12), "  ann lee   ");
  // The line typed has 11 characters with its spaces, so the cursor ends in column 41, untouched
  // by the trimming.
  testing::ExpectCursor(8, 41, true);
}

// After a refusal the message takes the next row, and the new line starts in column 1 of the row
// below it, not in the name's column.
TEST_F(TakeNameTest, ACommaIsRefusedWithRedoFromStartBelowAndTheQuotedFormAccepted) {
  Type("smith, j\r\"smith, j\"\r");
  EXPECT_EQ(Take(12, 30), "SMITH, J");
  EXPECT_EQ(Cells(12, 30, 9), "smith, j ");
  EXPECT_EQ(ScreenRow(13), testing::PictureRow("Redo from start"));
  EXPECT_EQ(ScreenRow(14), testing::PictureRow("\"smith, j\""));
  testing::ExpectCursor(14, 11, true);
}

// The second line is refused for the text after its closing quote, not for a comma.
TEST_F(TakeNameTest, EveryRefusalAsksAgainBelowTheLastMessage) {
  Type("a,b\r\"x\" y\rok\r");
  EXPECT_EQ(Take(16, 30), "OK");
  EXPECT_EQ(Cells(16, 30, 4), "a,b ");
  EXPECT_EQ(ScreenRow(17), testing::PictureRow("Redo from start"));
  EXPECT_EQ(ScreenRow(18), testing::PictureRow("\"x\" y"));
  EXPECT_EQ(ScreenRow(19), testing::PictureRow("Redo from start"));
  EXPECT_EQ(ScreenRow(20), testing::PictureRow("ok"));
}

TEST_F(TakeNameTest, RedoFromStartScrollsAtTheBottom) {
  // The screen scrolls three times: after the first message, at Enter behind "c,d", and after the
  // second message. So ABOVE moves from row 22 to 19 and "a,b" from row 23 to 20.
  MoveCursor(22, 1);
  PrintText("ABOVE");
  Type("a,b\rc,d\rok\r");
  EXPECT_EQ(Take(23, 30), "OK");
  // Each line end on row 24 scrolls: after the second message and after the last line.
  EXPECT_EQ(ScreenRow(19), testing::PictureRow("ABOVE"));
  EXPECT_EQ(Cells(20, 30, 3), "a,b");
  EXPECT_EQ(ScreenRow(21), testing::PictureRow("Redo from start"));
  EXPECT_EQ(ScreenRow(22), testing::PictureRow("c,d"));
  EXPECT_EQ(ScreenRow(23), testing::PictureRow("Redo from start"));
  EXPECT_EQ(ScreenRow(24), testing::PictureRow("ok"));
  testing::ExpectCursor(24, 3, true);
  // Row 25 lies outside the scrolling part and stays blank.
  EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
}

TEST_F(TakeNameTest, AnEmptyNameIsAskedAgainAtTheSamePlace) {
  // Three lines count as empty: no text, plain spaces, and quoted spaces that the trimming
  // removes. None of them brings a message or moves the entry to a new row.
  Type("\r   \r\"  \"\rbo\r");
  EXPECT_EQ(Take(9, 30), "BO");
  // The quoted line left four characters on the screen, and "bo" covers the first two of them.
  EXPECT_EQ(Cells(9, 30, 4), "bo \"");  // what was typed before is overwritten only in part
  EXPECT_EQ(ScreenRow(10), std::string(80, ' '));
  testing::ExpectCursor(9, 32, true);
}

TEST_F(TakeNameTest, ANameTheFileCannotCarryIsRefusedWithRedoFromStart) {
  Type("ab\x1a\rab\r");  // Control-Z is the file's end mark
  EXPECT_EQ(Take(8, 30), "AB");
  EXPECT_EQ(ScreenRow(9), testing::PictureRow("Redo from start"));
  EXPECT_EQ(Cells(10, 1, 3), "ab ");
}

TEST_F(TakeNameTest, EscapeOnlyClearsTheText) {
  // Escape empties the line and the entry goes on at the same place, with no message and no new
  // row.
  Type("wrong\x1bright\r");
  EXPECT_EQ(Take(8, 30), "RIGHT");
  EXPECT_EQ(Cells(8, 30, 6), "right ");
}

}  // namespace
}  // namespace tumkins
