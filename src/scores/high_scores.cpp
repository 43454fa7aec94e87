#include "scores/high_scores.h"

#include <utility>

#include "console/box_glyphs.h"
#include "console/console.h"
#include "console/frame_line.h"
#include "garden/game_state.h"
#include "scores/name_entry.h"
#include "scores/print_formatted.h"
#include "scores/score_file.h"
#include "scores/score_state.h"

namespace tumkins {
namespace {

// The new game's slot carries this name until the player has typed one.
constexpr std::string_view kNewGameMark = " ";

void DrawLevelTable() {
  ClearScreen();
  MoveCursor(5, 23);
  PrintText(FrameLine(kTopLeft, 32, kHorizontal, kTopRight));
  MoveCursor(6, 23);
  PrintText(FrameLine(kVertical, 32, kBlank, kVertical));
  MoveCursor(7, 23);
  PrintText(FrameLine(kTeeRight, 32, kHorizontal, kTeeLeft));
  for (int row = 8; row <= 17; ++row) {
    MoveCursor(row, 23);
    PrintText(FrameLine(kVertical, 32, kBlank, kVertical));
  }
  MoveCursor(18, 23);
  PrintText(FrameLine(kBottomLeft, 32, kHorizontal, kBottomRight));

  MoveCursor(6, 30);
  PrintText("LEVEL");
  PrintNumber(game.Level);
  PrintText(" HIGH SCORE");

  for (int r = 1; r <= 10; ++r) {
    MoveCursor(r + 7, 24);
    PrintFormatted("####", scores.RankList[r].score);
    MoveCursor(std::nullopt, 30);
    PrintText(scores.RankList[r].name);
  }

  const std::string tee_down(1, static_cast<char>(kSingleTeeDown));
  const std::string single(1, static_cast<char>(kSingleVertical));
  const std::string tee_up(1, static_cast<char>(kSingleTeeUp));
  MoveCursor(7, 28);
  PrintText(tee_down);
  for (int row = 8; row <= 17; ++row) {
    MoveCursor(row, 28);
    PrintText(single);
  }
  MoveCursor(18, 28);
  PrintText(tee_up);
}

}  // namespace

void UpdateHighScores() {
  ScoreTable& table = scores.rank_table;
  auto& slots = scores.RankList;
  LoadScores(table);
  slots[11] = ScoreEntry{std::string(kNewGameMark), game.EggsEaten};
  const int base = 10 * game.Level;
  for (int r = 1; r <= 10; ++r) slots[r] = table[base + r];

  // Only a strictly smaller score moves down, so an older entry stays above a new game
  // with the same score. The new game's slot is followed by its place rather than found
  // again by its mark: a name of one space read from the file (in quotes) would
  // otherwise pass for it.
  int new_game = 11;
  for (int pass = 1; pass <= 11; ++pass) {
    for (int r = 1; r <= 10; ++r) {
      if (slots[r].score < slots[r + 1].score) {
        std::swap(slots[r], slots[r + 1]);
        if (new_game == r + 1) {
          new_game = r;
        } else if (new_game == r) {
          new_game = r + 1;
        }
      }
    }
  }
  if (new_game == 11) return;  // not above the level's tenth score

  for (int r = 1; r <= 10; ++r) table[base + r] = slots[r];
  DrawLevelTable();
  const std::string name = TakeName(new_game + 7, 30);
  table[base + new_game] = ScoreEntry{name, game.EggsEaten};
  SaveScores(table);
}

}  // namespace tumkins
