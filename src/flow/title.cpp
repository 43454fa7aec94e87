#include "flow/title.h"

#include <optional>

#include "console/console.h"
#include "console/run_time_error.h"
#include "console/screen/box_glyphs.h"
#include "console/screen/frame_line.h"
#include "flow/answer.h"
#include "flow/instructions.h"

namespace tumkins {
namespace {

// A small title box standing on a wide empty one, and a box with the question below.
// The title box's bottom edge is drawn last, over the wide box's top edge, so that its
// sides join it through the tees.
void DrawTitleScreen() {
  ClearScreen();
  MoveCursor(10, 5);
  PrintText(FrameLine(kTopLeft, 69, kHorizontal, kTopRight));
  MoveCursor(11, 5);
  PrintText(FrameLine(kVertical, 69, kBlank, kVertical));
  MoveCursor(12, 5);
  PrintText(FrameLine(kBottomLeft, 69, kHorizontal, kBottomRight));
  MoveCursor(8, 23);
  PrintText(FrameLine(kTopLeft, 31, kHorizontal, kTopRight));
  MoveCursor(9, 23);
  PrintText(FrameLine(kVertical, 31, kBlank, kVertical));
  MoveCursor(std::nullopt, 25);
  PrintText("TUMKINS, THE EGG EATIN' SNAKE");
  MoveCursor(10, 23);
  PrintText(FrameLine(kTeeUp, 31, kHorizontal, kTeeUp));
  MoveCursor(17, 16);
  PrintText(FrameLine(kTopLeft, 46, kHorizontal, kTopRight));
  MoveCursor(18, 16);
  PrintText(FrameLine(kVertical, 46, kBlank, kVertical));
  MoveCursor(19, 16);
  PrintText(FrameLine(kBottomLeft, 46, kHorizontal, kBottomRight));
  MoveCursor(18, 19);
  PrintText("Do you want playing instructions? (Y/N): ");
}

}  // namespace

void ShowTitle() {
  DrawTitleScreen();
  ExpectKeys({KeyboardUse::kInstructionsQuestion});
  const KeyText answer = WaitKey();
  if (answer == kEscapeKey) {
    ClearScreen();
    EndProgram();
  }
  if (UpperCase(answer) == "N") return;
  ShowInstructions();
}

}  // namespace tumkins
