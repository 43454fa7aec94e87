#include "scores/high_scores.h"

#include "console/console.h"
#include "console/screen/box_glyphs.h"
#include "console/screen/frame_line.h"
#include "garden/game_state.h"
#include "scores/name_entry.h"
#include "scores/print_formatted.h"
#include "scores/ranking.h"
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
  const ScoreTable loaded = table;
  slots[11] = ScoreEntry{std::string(kNewGameMark), game.EggsEaten};
  const int base = 10 * game.Level;
  for (int r = 1; r <= 10; ++r) slots[r] = table[base + r];
  const int new_game = RankNewGame(slots);
  if (new_game == 11) return;  // not above the level's tenth score

  for (int r = 1; r <= 10; ++r) table[base + r] = slots[r];
  DrawLevelTable();
  ExpectKeys({KeyboardUse::kName, game.EggsEaten, static_cast<std::int16_t>(new_game)});
  const std::string name = TakeName(new_game + 7, 30);
  table[base + new_game] = ScoreEntry{name, game.EggsEaten};
  // Another game may have saved while this player typed: the entry is ranked again into
  // the file as it is then, which for an unchanged file gives this very table.
  table = SaveNewEntry(loaded, game.Level, table[base + new_game]);
}

}  // namespace tumkins
