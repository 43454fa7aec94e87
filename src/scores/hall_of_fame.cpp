#include "scores/hall_of_fame.h"

#include <string>

#include "console/console.h"
#include "console/screen/box_glyphs.h"
#include "console/screen/frame_line.h"
#include "scores/print_formatted.h"
#include "scores/score_file.h"
#include "scores/score_state.h"

namespace tumkins {
namespace {

// The double lines between the levels' columns, and the single lines before the names.
constexpr int kLevelSeparators[] = {27, 53};
constexpr int kNameSeparators[] = {5, 31, 57};

std::string Glyph(std::uint8_t code) { return std::string(1, static_cast<char>(code)); }

// `code` at each column of `columns` on row `row`; a row of 0 keeps the cursor's row.
template <std::size_t N>
void GlyphAt(int row, const int (&columns)[N], std::uint8_t code) {
  for (int column : columns) {
    if (row == 0) {
      MoveCursor(std::nullopt, column);
    } else {
      MoveCursor(row, column);
    }
    PrintText(Glyph(code));
  }
}

void DrawEntries() {
  const std::string inside = FrameLine(kVertical, 77, kBlank, kVertical);
  for (int j = 1; j <= 10; ++j) {
    MoveCursor(j + 9, 1);
    PrintText(inside);
    // A name that runs past column 80 leaves the cursor on the next row; the column-only
    // moves that follow act there.
    for (int level = 0; level <= 2; ++level) {
      const ScoreEntry& entry = scores.hall_table[10 * level + j];
      MoveCursor(std::nullopt, 2 + 26 * level);
      PrintFormatted("### &", entry.score, entry.name);
    }
    GlyphAt(0, kLevelSeparators, kVertical);
    GlyphAt(0, kNameSeparators, kSingleVertical);
  }
}

}  // namespace

void ShowHallOfFame() {
  LoadScores(scores.hall_table);
  ClearScreen();

  MoveCursor(5, 1);
  PrintText(FrameLine(kTopLeft, 77, kHorizontal, kTopRight));
  MoveCursor(6, 1);
  PrintText(FrameLine(kVertical, 77, kBlank, kVertical));
  MoveCursor(6, 15);
  PrintLine("E G G   E A T E R ' S   H A L L   O F   F A M E ");
  MoveCursor(7, 1);
  PrintText(FrameLine(kTeeRight, 77, kHorizontal, kTeeLeft));
  GlyphAt(7, kLevelSeparators, kTeeDown);

  MoveCursor(8, 1);
  PrintText(FrameLine(kVertical, 77, kBlank, kVertical));
  MoveCursor(8, 8);
  const std::string gap(13, ' ');
  PrintText("L E V E L   0");
  PrintText(gap);
  PrintText("L E V E L   1");
  PrintText(gap);
  PrintText("L E V E L   2");
  GlyphAt(8, kLevelSeparators, kVertical);

  MoveCursor(9, 1);
  PrintText(FrameLine(kTeeRight, 77, kHorizontal, kTeeLeft));
  GlyphAt(9, kLevelSeparators, kCross);
  GlyphAt(9, kNameSeparators, kSingleTeeDown);

  DrawEntries();

  MoveCursor(20, 1);
  PrintText(FrameLine(kBottomLeft, 77, kHorizontal, kBottomRight));
  GlyphAt(20, kLevelSeparators, kTeeUp);
  GlyphAt(20, kNameSeparators, kSingleTeeUp);
}

}  // namespace tumkins
