// The picture a platform shows in its window: drawn from the diff, whole again after a
// resize.
#include "console/screen/window_picture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumkins {
namespace {

struct Drawn {
  bool redraw;
  std::size_t spans;
  char cell;  // what row 1, column 1 showed
  TerminalSize size;
};

class WindowPictureTest : public ::testing::Test {
 protected:
  std::vector<Drawn> drawn_;
  WindowPicture picture_{
      {25, 80}, [this](const Screen& screen, const ScreenChanges& changes, TerminalSize size) {
        const char cell = static_cast<char>(screen.At(1, 1));
        drawn_.push_back({changes.redraw, changes.spans.size(), cell, size});
      }};
  Screen screen_;
};

TEST_F(WindowPictureTest, DrawsOnlyWhatChanged) {
  picture_.Present(screen_);
  picture_.Present(screen_);
  screen_.At(1, 1) = 'a';
  picture_.Present(screen_);
  ASSERT_EQ(drawn_.size(), 2u) << "an unchanged picture is not drawn";
  EXPECT_TRUE(drawn_[0].redraw);
  EXPECT_FALSE(drawn_[1].redraw);
  EXPECT_EQ(drawn_[1].spans, 1u);
}

TEST_F(WindowPictureTest, AResizeDrawsThePictureWhole) {
  picture_.Redraw({30, 100});
  EXPECT_TRUE(drawn_.empty()) << "nothing to draw before the first picture";
  EXPECT_EQ(picture_.size(), (TerminalSize{30, 100}));

  screen_.At(1, 1) = 'a';
  picture_.Present(screen_);
  picture_.Resize({20, 80});  // noticed as the game presents: drawn by that present
  EXPECT_EQ(drawn_.size(), 1u);
  EXPECT_TRUE(picture_.too_small());
  screen_.At(1, 1) = 'b';
  picture_.Present(screen_);
  picture_.Redraw({24, 80});  // noticed during a wait: the last picture at once
  ASSERT_EQ(drawn_.size(), 3u);
  EXPECT_TRUE(drawn_[1].redraw);
  EXPECT_EQ(drawn_[1].size, (TerminalSize{20, 80}));
  EXPECT_TRUE(drawn_[2].redraw);
  EXPECT_EQ(drawn_[2].cell, 'b');
  EXPECT_EQ(drawn_[2].size, (TerminalSize{24, 80}));
  EXPECT_FALSE(picture_.too_small());
}

}  // namespace
}  // namespace tumkins
