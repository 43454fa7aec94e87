// ShowHallOfFame: the three levels' top ten side by side, in a temporary directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "scores/hall_of_fame.h"
#include "scores/score_state.h"
#include "scores_test_support.h"

namespace tumkins {
namespace {

using testing::Cells;
using testing::RunUntilEnd;
using testing::ScoreFileBytes;
using testing::WriteScoreFile;

// Each test gets its own platform with a fresh screen, and a score directory set up by the base
// class. SetUp hides the base version, so it has to call that itself.
class HallOfFameTest : public testing::InScoreDirectory {
 protected:
  void SetUp() override {
    InScoreDirectory::SetUp();
    testing::StartFresh(platform);
  }
  // Builds one record as the score file holds it. A score of zero or more has a space where the
  // minus sign would stand: Line("BOB", 7) gives "BOB, 7 " and Line("BOB", -100) gives "BOB,-100
  // ", each followed by CR LF.
  static std::string Line(std::string_view name, int score) {
    return std::string(name) + "," + (score < 0 ? "" : " ") + std::to_string(score) + " \r\n";
  }
  VirtualPlatform platform;
};

// With no file to read, all thirty places fall back to the default name and a score of 0.
TEST_F(HallOfFameTest, WithoutAFileEveryPlaceShowsTheDefaultEntry) {
  // Turns the cursor on first, so that the check at the end can tell a cursor left as it was from
  // one that the routine hid.
  MoveCursor(std::nullopt, std::nullopt, 1);
  EXPECT_EQ(RunUntilEnd(ShowHallOfFame), "returned");
  testing::ExpectScreen(R"(




╔═════════════════════════════════════════════════════════════════════════════╗
║             E G G   E A T E R ' S   H A L L   O F   F A M E                 ║
╠═════════════════════════╦═════════════════════════╦═════════════════════════╣
║      L E V E L   0      ║      L E V E L   1      ║      L E V E L   2      ║
╠═══╤═════════════════════╬═══╤═════════════════════╬═══╤═════════════════════╣
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║  0│TUMKINS THE SNAKE    ║
╚═══╧═════════════════════╩═══╧═════════════════════╩═══╧═════════════════════╝)");
  // Row 20 is the bottom line of the frame, and column 58 is where the names of level 2 begin. The
  // position does not depend on how long the last name was.
  testing::ExpectCursor(20, 58, true);  // visibility as it was
  // Showing the table must not create the file.
  EXPECT_EQ(ScoreFileBytes(), std::nullopt);
}

TEST_F(HallOfFameTest, WideScoresAndLongNamesRunOverWhatIsDrawnLater) {
  // The thirty records run level by level: 1 to 10 are level 0, 11 to 20 level 1 and 21 to 30
  // level 2. The scores 1000 and -100 are too wide for a field of three, so they print as %1000
  // and %-100 and push their names two columns to the right.
  std::string file = Line("A NAME OF TWENTY-NINE LETTERS", 1000) + Line("BOB", -100);
  for (int k = 3; k <= 10; ++k) file += Line("LOW", 1);
  // The short name lets the tail of the long one show. That name starts in column 8 and ends in
  // column 36; this entry covers columns 28 to 32, which leaves "TERS" in columns 33 to 36.
  file += Line("X", 5);
  for (int k = 12; k <= 20; ++k) file += Line("MID", 2);
  file += Line("TOP", 3) + Line("TOP", 3) + Line("THIRTY CHARACTERS OF NAME HERE", 4) +
          Line("TOP", 3) + Line("TWENTY-TWO CHARACTERS!", 2);
  for (int k = 26; k <= 30; ++k) file += Line("END", 1);
  WriteScoreFile(file);
  EXPECT_EQ(RunUntilEnd(ShowHallOfFame), "returned");
  // Row 10: the long name shows where the level-1 entry and the separators leave it.
  // Row 11: the line covers the fourth character of %-100. Row 12: the level-2 name runs
  // on to row 13, whose frame line covers the rest, and row 12 keeps no separators.
  // Row 14: a 22-character level-2 name covers the frame.
  testing::ExpectScreen(R"(




╔═════════════════════════════════════════════════════════════════════════════╗
║             E G G   E A T E R ' S   H A L L   O F   F A M E                 ║
╠═════════════════════════╦═════════════════════════╦═════════════════════════╣
║      L E V E L   0      ║      L E V E L   1      ║      L E V E L   2      ║
╠═══╤═════════════════════╬═══╤═════════════════════╬═══╤═════════════════════╣
║%10│0 A NAME OF TWENTY-NI║  5│XTERS                ║  3│TOP                  ║
║%-1│0 BOB                ║  2│MID                  ║  3│TOP                  ║
║  1 LOW                     2 MID                     4 THIRTY CHARACTERS OF NA
║  1│LOW                  ║  2│MID                  ║  3│TOP                  ║
║  1│LOW                  ║  2│MID                  ║  2│TWENTY-TWO CHARACTERS!
║  1│LOW                  ║  2│MID                  ║  1│END                  ║
║  1│LOW                  ║  2│MID                  ║  1│END                  ║
║  1│LOW                  ║  2│MID                  ║  1│END                  ║
║  1│LOW                  ║  2│MID                  ║  1│END                  ║
║  1│LOW                  ║  2│MID                  ║  1│END                  ║
╚═══╧═════════════════════╩═══╧═════════════════════╩═══╧═════════════════════╝)");
  // The cursor was not turned on here, so it has to stay hidden.
  testing::ExpectCursor(20, 58, false);
}

TEST_F(HallOfFameTest, PlacesTheFileDoesNotSupplyShowZeroAndNoName) {
  // Two records supply places 1 and 2 of level 0; the other twenty-eight places have none.
  WriteScoreFile(Line("ANN", 12) + Line("BOB", 7));
  // The level table's own entries do not show through.
  for (int k = 1; k <= 30; ++k) scores.rank_table[k] = ScoreEntry{"OTHER", 99};
  EXPECT_EQ(RunUntilEnd(ShowHallOfFame), "returned");
  // The first 27 columns run from the left frame line to the one after level 0. The cut drops the
  // blanks that fill the picture row up to the screen's width.
  EXPECT_EQ(Cells(10, 1, 27), testing::PictureRow("║ 12│ANN                  ║").substr(0, 27));
  EXPECT_EQ(Cells(11, 1, 27), testing::PictureRow("║  7│BOB                  ║").substr(0, 27));
  const std::string empty = testing::PictureRow(
      "║  0│                     ║  0│                     ║  0│                     ║");
  // Rows 12 to 19 are places 3 to 10 of all three levels.
  for (int row = 12; row <= 19; ++row) EXPECT_EQ(testing::ScreenRow(row), empty) << "row " << row;
  EXPECT_EQ(Cells(10, 28, 26), Cells(12, 28, 26));  // level 1 is empty too
}

TEST_F(HallOfFameTest, ADamagedFileEndsTheProgramBeforeAnythingIsDrawn) {
  // 40000 is above 32767, the largest score a 16-bit entry can hold, so reading the record raises
  // an error.
  WriteScoreFile("ANN, 40000 \r\n");
  MoveCursor(3, 3);
  PrintText("GARDEN");
  EXPECT_EQ(RunUntilEnd(ShowHallOfFame), "error 6");
  // The mark still stands, so the file was read before the screen was touched.
  EXPECT_EQ(Cells(3, 3, 6), "GARDEN");
}

}  // namespace
}  // namespace tumkins
