// The picture a platform shows in its window: drawn from the diff, whole again after a
// resize.
#include "console/screen/window_picture.h"

#include <gtest/gtest.h>

#include <optional>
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
  // Draws what the picture gives to draw, as a platform does.
  void Draw(const std::optional<WindowPicture::Frame>& frame) {
    if (!frame) return;
    const char cell = static_cast<char>(frame->screen.At(1, 1));
    drawn_.push_back({frame->changes.redraw, frame->changes.spans.size(), cell, frame->size});
  }
  void Present() { Draw(picture_.Present(screen_)); }
  void Redraw(TerminalSize size) { Draw(picture_.Redraw(size)); }

  std::vector<Drawn> drawn_;
  WindowPicture picture_{{25, 80}};
  Screen screen_;
};

TEST_F(WindowPictureTest, DrawsOnlyWhatChanged) {
  Present();
  Present();
  screen_.At(1, 1) = 'a';
  Present();
  ASSERT_EQ(drawn_.size(), 2u) << "an unchanged picture is not drawn";
  EXPECT_TRUE(drawn_[0].redraw);
  EXPECT_FALSE(drawn_[1].redraw);
  EXPECT_EQ(drawn_[1].spans, 1u);
}

TEST_F(WindowPictureTest, AResizeDrawsThePictureWhole) {
  Redraw({30, 100});
  EXPECT_TRUE(drawn_.empty()) << "nothing to draw before the first picture";
  EXPECT_EQ(picture_.size(), (TerminalSize{30, 100}));

  screen_.At(1, 1) = 'a';
  Present();
  picture_.Resize({20, 80});  // noticed as the game presents: drawn by that present
  EXPECT_EQ(drawn_.size(), 1u);
  EXPECT_TRUE(picture_.too_small());
  screen_.At(1, 1) = 'b';
  Present();
  Redraw({24, 80});  // noticed during a wait: the last picture at once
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
