#include "flow/instructions.h"

#include <array>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/run_time_error.h"
#include "console/screen/box_glyphs.h"
#include "console/screen/frame_line.h"
#include "flow/answer.h"

namespace tumkins {
namespace {

// Eleven rows of the story pane, from column 7: each at most 68 characters, so that it
// ends before the frame's right edge in column 75.
constexpr std::array<std::string_view, 11> kStory = {
    "Tumkins, the snake in your care, loves eggs more than anything,",
    "and he spends all of his days hunting them through the garden.",
    "But Tumkins is rather long, and his length is all of his trouble:",
    "he must think ahead with every move he makes, so that he does not",
    "run into the walls of his garden, or into the stakes which the good",
    "gardener has set up among the vegetables. You are to guide him",
    "around these obstacles and bring him safely towards the egg. Every",
    "egg that Tumkins eats is followed at once by a new one, put down",
    "somewhere else in the garden, for him to go and hunt down in turn.",
    "And you must also save poor Tumkins from coiling himself up into a",
    "corner of his garden from which he can find no way out.",
};

// One frame, rows 2 to 22, divided at rows 4, 16 and 20 into the panes of the title,
// the story, the key help and the prompt. After the first story line every item goes on
// the row to which the line end before it moved the cursor.
void DrawInstructionsScreen() {
  ClearScreen();
  MoveCursor(2, 5);
  PrintText(FrameLine(kTopLeft, 69, kHorizontal, kTopRight));
  MoveCursor(3, 5);
  PrintText(FrameLine(kVertical, 69, kBlank, kVertical));
  MoveCursor(4, 5);
  PrintText(FrameLine(kTeeRight, 69, kHorizontal, kTeeLeft));
  for (int row = 5; row <= 20; ++row) {
    MoveCursor(row, 5);
    PrintText(FrameLine(kVertical, 69, kBlank, kVertical));
  }
  MoveCursor(21, 5);
  PrintText(FrameLine(kVertical, 69, kBlank, kVertical));
  MoveCursor(22, 5);
  PrintText(FrameLine(kBottomLeft, 69, kHorizontal, kBottomRight));
  MoveCursor(3, 25);
  PrintText("TUMKINS, THE EGG EATIN' SNAKE");

  MoveCursor(5, 7);
  PrintLine(kStory.front());
  for (size_t line = 1; line < kStory.size(); ++line) {
    MoveCursor(std::nullopt, 7);
    PrintLine(kStory[line]);
  }
  MoveCursor(16, 5);
  PrintLine(FrameLine(kTeeRight, 69, kHorizontal, kTeeLeft));
  MoveCursor(std::nullopt, 22);
  PrintLine("Use the Arrow keys to guide Tumkins,");
  MoveCursor(std::nullopt, 19);
  PrintLine("F1 to pause game, and any key to restart.");
  MoveCursor(std::nullopt, 23);
  PrintLine("Press Escape at any time to quit.");
  MoveCursor(std::nullopt, 5);
  PrintLine(FrameLine(kTeeRight, 69, kHorizontal, kTeeLeft));
  MoveCursor(std::nullopt, 28);
  PrintText("<Strike any key to play>");
}

}  // namespace

void ShowInstructions() {
  DrawInstructionsScreen();
  ExpectKeys({KeyboardUse::kStrikeAnyKey});
  if (WaitKey() == kEscapeKey) {
    ClearScreen();
    EndProgram();
  }
}

}  // namespace tumkins
