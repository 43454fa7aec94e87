#include "flow/level.h"

#include <string_view>

#include "console/console.h"
#include "console/run_time_error.h"
#include "console/screen/box_glyphs.h"
#include "console/screen/frame_line.h"
#include "flow/answer.h"
#include "garden/game_state.h"

namespace tumkins {
namespace {

// One box, rows 8 to 16, divided at rows 10 and 14 into the heading, the list of levels
// and the prompt. The level lines are padded so that their equals signs line up.
void DrawLevelScreen() {
  ClearScreen();
  MoveCursor(8, 25);
  PrintText(FrameLine(kTopLeft, 25, kHorizontal, kTopRight));
  for (int row = 9; row <= 15; ++row) {
    MoveCursor(row, 25);
    PrintText(FrameLine(kVertical, 25, kBlank, kVertical));
  }
  MoveCursor(16, 25);
  PrintText(FrameLine(kBottomLeft, 25, kHorizontal, kBottomRight));
  MoveCursor(9, 30);
  PrintText("Playing Levels:");
  MoveCursor(10, 25);
  PrintText(FrameLine(kTeeRight, 25, kHorizontal, kTeeLeft));
  MoveCursor(11, 31);
  PrintLine("Childrens = 0");
  MoveCursor(12, 31);
  PrintLine("Normal    = 1");
  MoveCursor(13, 31);
  PrintLine("Expert    = 2");
  MoveCursor(14, 25);
  PrintText(FrameLine(kTeeRight, 25, kHorizontal, kTeeLeft));
  MoveCursor(15, 27);
  PrintText("Enter desired level > ");
}

}  // namespace

void ChooseLevel() {
  DrawLevelScreen();
  ExpectKeys({KeyboardUse::kLevel});
  KeyText key;
  for (;;) {
    key = WaitKey();
    if (key == kEscapeKey) {
      ClearScreen();
      EndProgram();
    }
    // One character that occurs in "012"; anything else is ignored without a sign.
    if (key.size() == 1 && std::string_view("012").find(key[0]) != std::string_view::npos) break;
  }
  game.Level = static_cast<std::int16_t>(key[0] - '0');
}

}  // namespace tumkins
