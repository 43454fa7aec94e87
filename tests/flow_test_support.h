// Shared by the flow tests: a platform that keeps the picture shown at every key wait,
// and the menu screens as pictures to compare cell by cell.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/screen/screen.h"
#include "console/virtual/virtual_platform.h"
#include "test_support.h"

namespace tumkins::testing {

// Keeps the picture the player sees each time the game waits for a key with no deadline.
// Keys scripted at distinct times give one wait per key read.
class WaitRecorder : public VirtualPlatform {
 public:
  // Saves the picture before the base class starts to wait, so keys that arrive during this wait
  // cannot have changed it yet. A wait with a real deadline, such as the timed step of play, is
  // passed on without being recorded. The call to the base class must stay in both cases, since it
  // is what fills `keys`.
  void WaitForKeys(double deadline, std::vector<KeyText>& keys) override {
    if (deadline >= kNoDeadline) waits.push_back(presented());
    VirtualPlatform::WaitForKeys(deadline, keys);
  }
  // One copy per recorded wait, oldest first: waits[0] is the picture at the first wait without a
  // deadline.
  std::vector<Screen> waits;
};

// `row` counts from 1, as on the console, so row 1 reads cells[0]; row 0 would read before the
// array. The result has one char per cell holding that cell's code, not the glyph's UTF-8 form, so
// a box edge is a single byte here.
inline std::string Row(const Screen& screen, int row) {
  return std::string(screen.cells[row - 1].begin(), screen.cells[row - 1].end());
}

// Compares all 25 rows with `picture` (see ExpectPicture in test_support.h) and the cursor.
inline void ExpectPicture(const Screen& screen, std::string_view picture, int cursor_row,
                          int cursor_column, bool cursor_visible) {
  // Picks the overload with two parameters, not this function again. A mismatch is recorded
  // without stopping, so the cursor is still checked.
  ExpectPicture(screen, picture);
  EXPECT_EQ(screen.cursor_row, cursor_row);
  EXPECT_EQ(screen.cursor_column, cursor_column);
  EXPECT_EQ(screen.cursor_visible, cursor_visible);
}

// Blank means code 32 in each cell. Code 0 also looks like a space when shown, but a row holding
// it is not blank here.
inline bool IsBlank(const Screen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    if (Row(screen, row) != std::string(80, ' ')) return false;
  }
  return true;
}

// The wide box starts at column 5 and the title box at column 23 (5 + 17 + 1), where ╩ joins their
// edges. Spaces on the left place the text, so they must not be reindented.
inline constexpr std::string_view kTitlePicture = R"(







                      ╔═══════════════════════════════╗
                      ║ TUMKINS, THE EGG EATIN' SNAKE ║
    ╔═════════════════╩═══════════════════════════════╩═══════════════════╗
    ║                                                                     ║
    ╚═════════════════════════════════════════════════════════════════════╝




               ╔══════════════════════════════════════════════╗
               ║  Do you want playing instructions? (Y/N):    ║
               ╚══════════════════════════════════════════════╝)";

// The box fills columns 5 to 75: two edges around 69 cells of text. Rewording a line must keep
// that width, or its right edge moves.
inline constexpr std::string_view kInstructionsPicture = R"(

    ╔═════════════════════════════════════════════════════════════════════╗
    ║                   TUMKINS, THE EGG EATIN' SNAKE                     ║
    ╠═════════════════════════════════════════════════════════════════════╣
    ║ Tumkins, the snake in your care, loves eggs more than anything,     ║
    ║ and he spends all of his days hunting them through the garden.      ║
    ║ But Tumkins is rather long, and his length is all of his trouble:   ║
    ║ he must think ahead with every move he makes, so that he does not   ║
    ║ run into the walls of his garden, or into the stakes which the good ║
    ║ gardener has set up among the vegetables. You are to guide him      ║
    ║ around these obstacles and bring him safely towards the egg. Every  ║
    ║ egg that Tumkins eats is followed at once by a new one, put down    ║
    ║ somewhere else in the garden, for him to go and hunt down in turn.  ║
    ║ And you must also save poor Tumkins from coiling himself up into a  ║
    ║ corner of his garden from which he can find no way out.             ║
    ╠═════════════════════════════════════════════════════════════════════╣
    ║                Use the Arrow keys to guide Tumkins,                 ║
    ║             F1 to pause game, and any key to restart.               ║
    ║                 Press Escape at any time to quit.                   ║
    ╠═════════════════════════════════════════════════════════════════════╣
    ║                      <Strike any key to play>                       ║
    ╚═════════════════════════════════════════════════════════════════════╝)";

// The spaces after the prompt belong to the picture, so a digit shown there no longer matches it.
inline constexpr std::string_view kLevelPicture = R"(







                        ╔═════════════════════════╗
                        ║    Playing Levels:      ║
                        ╠═════════════════════════╣
                        ║     Childrens = 0       ║
                        ║     Normal    = 1       ║
                        ║     Expert    = 2       ║
                        ╠═════════════════════════╣
                        ║ Enter desired level >   ║
                        ╚═════════════════════════╝)";

}  // namespace tumkins::testing
