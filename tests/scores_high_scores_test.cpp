// UpdateHighScores: ranking the finished game, the level's table, the name entry and the
// saved file, in a temporary current directory.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "flow/error_report.h"
#include "garden/game_state.h"
#include "scores/high_scores.h"
#include "scores/score_file.h"
#include "scores/score_state.h"
#include "scores_test_support.h"

namespace tumkins {
namespace {

using testing::Cells;
using testing::RunUntilEnd;
using testing::ScoreFileBytes;
using testing::ScreenRow;
using testing::WriteScoreFile;

// One record per line, as the game saves them.
std::string FileOf(const std::vector<ScoreEntry>& entries) {
  // Names go out without quotes, so an entry whose name holds a comma or begins with a space needs
  // its quotes put in by the test.
  std::string data;
  for (const ScoreEntry& entry : entries) {
    // The space before a score that is not negative stands in the place of the sign: 1 is written
    // as ", 1 " and -8 as ",-8 ".
    data += entry.name + "," + (entry.score < 0 ? "" : " ") + std::to_string(entry.score) + " \r\n";
  }
  return data;
}

// Thirty entries: level L's place r is named L<L>P<r> with the given level's scores.
std::vector<ScoreEntry> Levels(const std::array<std::array<int, 10>, 3>& scores_by_level) {
  // Place r of a level lands at index 10 * level + r - 1 here and at 10 * level + r in a
  // ScoreTable, which counts from 1. L1P3 is entries[12] and table[13].
  std::vector<ScoreEntry> entries;
  for (int level = 0; level < 3; ++level) {
    for (int r = 1; r <= 10; ++r) {
      // A level given as {} has ten scores of 0, since std::array fills what the braces leave out
      // with zeros.
      entries.push_back(ScoreEntry{"L" + std::to_string(level) + "P" + std::to_string(r),
                                   static_cast<std::int16_t>(scores_by_level[level][r - 1])});
    }
  }
  return entries;
}

// Runs the whole routine against a virtual keyboard and screen and a score file in the test's own
// directory. Keys have to be queued with Type before the routine is started, because the call does
// not come back until the name entry is over.
class UpdateHighScoresTest : public testing::InScoreDirectory {
 protected:
  void SetUp() override {
    InScoreDirectory::SetUp();
    testing::StartFresh(platform);
  }
  // Queues one key per virtual second. next_ lives on between calls, so a second Type goes on
  // after the first one's keys.
  void Type(std::string_view text) {
    for (char c : text) platform.TypeAt(next_++, KeyText(1, c));
  }
  // The table SNAKE.SCR holds now.
  static ScoreTable Saved() {
    // Reads the file back with the game's own loader, so a test that uses it checks that saving
    // and loading agree.
    ScoreTable table;
    LoadScores(table);
    return table;
  }
  // What stands on the screen after the garden: a mark the routine must leave alone.
  static void DrawGarden() {
    MoveCursor(3, 3);
    PrintText("GARDEN");
  }
  VirtualPlatform platform;
  double next_ = 1;
};

// The default tenth score is 0, and a game has to beat the tenth score to enter. Zero eggs only
// equal it.
TEST_F(UpdateHighScoresTest, WithoutAFileAGameWithNoEggDoesNotEnter) {
  game.Level = 0;
  game.EggsEaten = 0;
  DrawGarden();
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "returned");
  EXPECT_EQ(ScoreFileBytes(), std::nullopt);  // nothing created
  EXPECT_EQ(Cells(3, 3, 6), "GARDEN");
  // GARDEN has six letters and starts in column 3, so column 9 is where printing it left the
  // cursor.
  testing::ExpectCursor(3, 9, false);
}

// One egg beats all ten default scores of 0, so the game takes place 1 and one default entry drops
// out of the level.
TEST_F(UpdateHighScoresTest, WithoutAFileOneEggEntersFirstAndSavesAllThirty) {
  game.Level = 0;
  game.EggsEaten = 1;
  Type("ann\r");
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "returned");
  testing::ExpectScreen(R"(




                      ╔════════════════════════════════╗
                      ║      LEVEL 0  HIGH SCORE       ║
                      ╠════╤═══════════════════════════╣
                      ║   1│ ann                       ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ║   0│ TUMKINS THE SNAKE         ║
                      ╚════╧═══════════════════════════╝)");
  // Place 1 is on row 8 and names start in column 30, so after three typed letters the cursor
  // stands in column 33.
  testing::ExpectCursor(8, 33, true);
  // The screen keeps the name as typed while the file gets it in capitals. The save covers all
  // three levels, so the 29 other places are written out with their default entries.
  std::string expected = "ANN, 1 \r\n";
  for (int k = 2; k <= 30; ++k) expected += "TUMKINS THE SNAKE, 0 \r\n";
  EXPECT_EQ(ScoreFileBytes(), expected);
}

TEST_F(UpdateHighScoresTest, TheTableDrawnWithWideScoresAndLongNames) {
  std::vector<ScoreEntry> entries =
      Levels({{{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {}}});
  // From column 30 a row has 51 cells left up to column 80. A name of 52 characters is the
  // shortest that does not fit there.
  const std::string fifty_two = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // clang-format off
  const std::vector<ScoreEntry> level_two = {
      {"ACE", 12345}, {"A VERY LONG NAME THAT RUNS OVER", 500}, {fifty_two, 400}, {"DEE", 300},
      {"EVE", 200},   {"FAY", 100}, {"GUS", 90}, {"HAL", 80}, {"IDA", 70}, {"JOE", 60}};
  // clang-format on
  std::copy(level_two.begin(), level_two.end(), entries.begin() + 20);
  WriteScoreFile(FileOf(entries));
  game.Level = 2;
  // 75 lies between HAL's 80 and IDA's 70, which makes it place 9 on row 16.
  game.EggsEaten = 75;
  Type("zed\r");
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "returned");
  // The separator covers the fifth character of %12345; the 52-character name starts
  // on the next row, where that row's own entry is drawn over it.
  testing::ExpectScreen(R"(




                      ╔════════════════════════════════╗
                      ║      LEVEL 2  HIGH SCORE       ║
                      ╠════╤═══════════════════════════╣
                      ║%123│5ACE                       ║
                      ║ 500│ A VERY LONG NAME THAT RUNS OVER
                      ║ 400│                           ║
ABCDEFGHIJKLMNOPQRSTUVW 300│cDEEghijklmnopqrstuvwxyz   ║
                      ║ 200│ EVE                       ║
                      ║ 100│ FAY                       ║
                      ║  90│ GUS                       ║
                      ║  80│ HAL                       ║
                      ║  75│ zed                       ║
                      ║  70│ IDA                       ║
                      ╚════╧═══════════════════════════╝)");
  testing::ExpectCursor(16, 33, true);

  ScoreTable expected;
  for (int k = 1; k <= 30; ++k) expected[k] = entries[k - 1];
  for (int r = 1; r <= 8; ++r) expected[20 + r] = level_two[r - 1];
  // Place 9 of level 2 is entry 20 + 9 of the table.
  expected[29] = {"ZED", 75};
  expected[30] = {"IDA", 70};  // JOE has dropped out
  EXPECT_EQ(Saved().entries, expected.entries);
}

// The game's place among the level's ten, or 0 when it does not enter.
struct RankCase {
  // Also becomes part of the test's name, so it may hold only letters, digits and underscores and
  // must be unique in the list.
  const char* label;
  // Listed from place 1 down, highest first, as a level's table is kept.
  std::array<int, 10> level_scores;
  int eggs;
  int place;
};
// GoogleTest finds this overload by argument lookup and prints the label when a case fails, in
// place of the raw bytes of the struct.
void PrintTo(const RankCase& c, std::ostream* out) { *out << c.label; }

class RankingTest : public UpdateHighScoresTest, public ::testing::WithParamInterface<RankCase> {};

// The place is one more than the number of scores equal to or above the eggs, and 0 when that
// passes ten. With 20 eggs against 50, 40, 40, 30, 20, 20, 20, 10, 10, 10, seven scores are not
// lower, so the game takes place 8.
TEST_P(RankingTest, EntersBelowEveryEqualOrHigherScoreAndOnlyItsLevelChanges) {
  const RankCase& c = GetParam();
  // The level under test is the middle one, with known scores on both sides, so a shift that ran
  // past either end of its ten entries would show in the comparison.
  const std::array<int, 10> other = {70, 60, 50, 40, 30, 20, 10, 5, 2, 1};
  const std::vector<ScoreEntry> entries = Levels({{other, c.level_scores, other}});
  const std::string file = FileOf(entries);
  WriteScoreFile(file);
  game.Level = 1;
  game.EggsEaten = static_cast<std::int16_t>(c.eggs);
  DrawGarden();
  // The keys are queued in every case. Where the game does not enter, all four must still be
  // waiting afterwards, which shows that no name was asked for.
  Type("new\r");
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "returned");
  if (c.place == 0) {
    // The contents have to match byte for byte.
    EXPECT_EQ(ScoreFileBytes(), file);
    EXPECT_EQ(Cells(3, 3, 6), "GARDEN");
    EXPECT_EQ(platform.keys_left(), 4u);  // the name entry never came
    return;
  }
  // Place 1 is drawn on row 8, so the place plus 7 gives the row the name was typed on.
  EXPECT_EQ(CursorRow(), c.place + 7);
  EXPECT_EQ(Cells(c.place + 7, 30, 4), "new ");
  ScoreTable expected;
  for (int k = 1; k <= 30; ++k) expected[k] = entries[k - 1];
  for (int r = 1; r <= 10; ++r) {
    // Places above the new one keep their entry. Index 10 + r in the table is 10 + r - 1 in the
    // vector.
    if (r < c.place) expected[10 + r] = entries[10 + r - 1];
    if (r == c.place) expected[10 + r] = {"NEW", static_cast<std::int16_t>(c.eggs)};
    // Places below take the entry from one place higher, and the old tenth is lost. With a new
    // place 8, place 9 gets entries[17], which was place 8.
    if (r > c.place) expected[10 + r] = entries[10 + r - 2];
  }
  EXPECT_EQ(Saved().entries, expected.entries);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Places, RankingTest,
    ::testing::Values(
        RankCase{"equal_to_the_tenth_does_not_enter", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 10, 0},
        RankCase{"below_the_tenth_does_not_enter", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 3, 0},
        RankCase{"one_above_the_tenth_enters_last", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 11, 10},
        RankCase{"above_all_enters_first", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 101, 1},
        RankCase{"below_every_equal_score", {50, 40, 40, 30, 20, 20, 20, 10, 10, 10}, 20, 8},
        RankCase{"equal_to_the_first", {50, 40, 40, 30, 20, 20, 20, 10, 10, 10}, 50, 2},
        RankCase{"all_equal_and_above", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 8, 1},
        RankCase{"all_equal_does_not_enter", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 7, 0},
        RankCase{"negative_scores", {5, 0, -1, -2, -3, -4, -5, -6, -7, -8}, 0, 3}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(UpdateHighScoresTest, AQuotedNameWithACommaIsStoredAndReadsBack) {
  game.Level = 2;
  game.EggsEaten = 5;
  // The first line is refused because of its comma outside quotes; the second one is the answer to
  // the repeated question.
  Type("smith, j\r\"smith, j\"\r");
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "returned");
  // The name was asked for on row 8, so the message lands on row 9 from column 1. Its 15 letters
  // and the blanks after them reach column 22, just left of the frame.
  EXPECT_EQ(Cells(9, 1, 22), "Redo from start       ");  // over the table's next row
  // The comma has to survive both the save and the load. Entry 21 is place 1 of level 2.
  EXPECT_EQ(Saved()[21], (ScoreEntry{"SMITH, J", 5}));
  EXPECT_EQ(Saved()[22], (ScoreEntry{"TUMKINS THE SNAKE", 0}));
}

TEST_F(UpdateHighScoresTest, ANameOfOneSpaceFromTheFileIsNotTakenForTheNewGame) {
  std::vector<ScoreEntry> entries = Levels({{{90, 80, 70, 60, 50, 40, 30, 20, 10, 5}, {}, {}}});
  std::string file = FileOf(entries);
  // The quotes are part of the file's text and keep the single space as the name.
  file.replace(file.find("L0P3"), 4, "\" \"");  // place 3 is named one space
  WriteScoreFile(file);
  game.Level = 0;
  // 55 lies between 60 and 50, so the new game is place 5, below the entry with the odd name. The
  // new name must go to place 5, and entry 3 must keep its space.
  game.EggsEaten = 55;
  Type("kim\r");
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "returned");
  EXPECT_EQ(Cells(12, 30, 4), "kim ");  // place 5
  const ScoreTable saved = Saved();
  EXPECT_EQ(saved[3], (ScoreEntry{" ", 70}));
  EXPECT_EQ(saved[5], (ScoreEntry{"KIM", 55}));
  // The old tenth, with a score of 5, has dropped out and the ninth has moved down.
  EXPECT_EQ(saved[10], (ScoreEntry{"L0P9", 10}));
}

TEST_F(UpdateHighScoresTest, ControlCAtTheNameEntryEndsTheProgramAndSavesNothing) {
  // With ten scores of 0 in the level, 3 eggs take place 1, so the name entry comes up on row 8.
  const std::string file = FileOf(Levels({}));  // every score 0
  WriteScoreFile(file);
  game.Level = 1;
  game.EggsEaten = 3;
  Type("bo\x03");
  platform.TypeAt(next_ + 10, "x");  // the key for the report's wait
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "break");
  // The break has already ended the first run, so the report is run by itself. It goes on from the
  // cursor position the break left, which puts its text on row 9.
  EXPECT_EQ(RunUntilEnd(FinishErrorReport), "end");
  EXPECT_EQ(Cells(8, 30, 10), "bo*Break* ");
  EXPECT_EQ(Cells(9, 1, 31), "Hit any key to return to system");
  // The new entry was already shown in the table on the screen, but the file is written only after
  // a name has been taken.
  EXPECT_EQ(ScoreFileBytes(), file);
}

TEST_F(UpdateHighScoresTest, ControlCWithoutAFileCreatesNone) {
  game.Level = 0;
  game.EggsEaten = 1;
  Type("\x03");
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "break");
  EXPECT_EQ(ScoreFileBytes(), std::nullopt);
}

TEST_F(UpdateHighScoresTest, ADamagedFileEndsTheProgramBeforeAnythingIsDrawn) {
  // The second record stops after its name, so the data ends where a score is still due.
  WriteScoreFile("ANN, 1 \r\nBOB");
  game.EggsEaten = 5;
  DrawGarden();
  EXPECT_EQ(RunUntilEnd(UpdateHighScores), "error 62");
  EXPECT_EQ(Cells(3, 3, 6), "GARDEN");
}

}  // namespace
}  // namespace tumkins
