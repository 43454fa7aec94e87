// The renderer's bytes: what a present sends for a given change.
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace tumkins {
namespace {

constexpr std::string_view kStart = "\x1b[?25l\x1b[0;37;40m\x1b[?7l\x1b[H\x1b[2J";
constexpr std::string_view kHandBack = "\x1b[0m\x1b[?7h\x1b[?25h";

// ASCII as itself and every other code as '#'; 1 as a smiley, 27 as a raw ESC (which the
// renderer must never send).
Renderer::GlyphTable TestGlyphs() {
  Renderer::GlyphTable glyphs;
  for (int code = 0; code < 256; ++code) {
    glyphs[code] = code >= 32 && code < 127 ? std::string(1, static_cast<char>(code)) : "#";
  }
  glyphs[1] = "\u263A";
  glyphs[27] = "\x1b";
  return glyphs;
}

class RendererTest : public ::testing::Test {
 protected:
  // Renders the blank screen once, so that each test sees only its own change.
  void SetUp() override { ASSERT_EQ(renderer_.Render(screen_, {}), kStart); }
  std::string Render(TerminalSize size = {}) { return renderer_.Render(screen_, size); }

  Screen screen_;
  Renderer renderer_{TestGlyphs(), true};
};

TEST(PrintableGlyphTest, LetsOnlyOnePrintableCharacterThrough) {
  const struct {
    std::string_view glyph, sent;
  } cases[] = {
      {"A", "A"},           {" ", " "},          {"\u263A", "\u263A"},       {"\u2550", "\u2550"},
      {"\U0001F40D", "\U0001F40D"},              {"\x1b", "?"},              {"\x7f", "?"},
      {"\x07", "?"},        {"\xc2\x9b", "?"},   /* U+009B, a C1 CSI */      {"\xc2\x85", "?"},
      {"\xc0\x9b", "?"},    /* overlong ESC */   {"\xed\xa0\x80", "?"},      /* surrogate */
      {"\xe2\x95", "?"},    /* cut off */        {"ab", "?"},                {"", "?"},
      {"\xff", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableGlyph(c.glyph), c.sent) << testing::PrintToString(c.glyph);
}

TEST_F(RendererTest, NothingChangedSendsNothing) { EXPECT_EQ(Render(), ""); }

TEST_F(RendererTest, ChangedCellsWithTheShortestMoves) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // each becomes 'X'
    std::string_view sent;
  } cases[] = {
      // The terminal's cursor starts at row 1, column 1 after the first picture.
      {"isolated", {{12, 45}}, "\x1b[12;45HX"},
      {"where the cursor stands", {{1, 1}}, "X"},
      {"on the cursor's row", {{1, 5}}, "\x1b[5GX"},
      {"column 1", {{7, 1}}, "\x1b[7HX"},
      {"run", {{3, 10}, {3, 11}}, "\x1b[3;10HXX"},
      {"short gap sent again", {{3, 10}, {3, 13}}, "\x1b[3;10HX  X"},
      {"long gap", {{3, 10}, {3, 40}}, "\x1b[3;10HX\x1b[40GX"},
      {"below", {{3, 10}, {4, 11}}, "\x1b[3;10HX\x1b[BX"},
      // Where the cursor stands after column 80 depends on the terminal.
      {"after column 80", {{3, 80}, {4, 80}}, "\x1b[3;80HX\x1b[4;80HX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Renderer renderer(TestGlyphs(), true);
    Screen screen;
    renderer.Render(screen, {});
    for (auto [row, column] : c.cells) screen.At(row, column) = 'X';
    EXPECT_EQ(renderer.Render(screen, {}), c.sent);
  }
}

TEST_F(RendererTest, ControlCodesNeverReachTheTerminal) {
  screen_.At(5, 5) = 27;
  screen_.At(5, 6) = 1;
  EXPECT_EQ(Render(), "\x1b[5;5H?\u263A");
}

TEST_F(RendererTest, TheCursorIsShownWhereTheGameHasIt) {
  screen_.cursor_visible = true;
  screen_.cursor_row = 10;
  screen_.cursor_column = 20;
  EXPECT_EQ(Render(), "\x1b[10;20H\x1b[?25h");
  screen_.cursor_column = 25;
  EXPECT_EQ(Render(), "\x1b[5C");
  screen_.cursor_column = 81;  // past the row's end: shown in column 80
  EXPECT_EQ(Render(), "\x1b[80G");
  screen_.cursor_row = 1;
  screen_.cursor_column = 5;
  EXPECT_EQ(Render(), "\x1b[;5H");
  screen_.cursor_visible = false;
  EXPECT_EQ(Render(), "\x1b[?25l");
  screen_.cursor_row = 3;  // a hidden cursor is not moved
  EXPECT_EQ(Render(), "");
}

TEST_F(RendererTest, RowTwentyFiveOnlyWhereTheTerminalHasIt) {
  screen_.At(25, 1) = 'Z';
  screen_.At(24, 80) = 'Y';
  screen_.cursor_row = 25;
  screen_.cursor_visible = true;
  const std::string sent = renderer_.Render(screen_, {24, 80});
  EXPECT_EQ(sent.find('Z'), std::string::npos);
  EXPECT_NE(sent.find("\x1b[24;80HY"), std::string::npos);
  EXPECT_EQ(sent.substr(sent.size() - 11), "\x1b[24H\x1b[?25h") << "cursor on row 24";
  const std::string taller = renderer_.Render(screen_, {25, 80});
  EXPECT_TRUE(taller.starts_with("\x1b[0;37;40m\x1b[?7l\x1b[H\x1b[2J")) << "redrawn";
  EXPECT_NE(taller.find("\x1b[25HZ"), std::string::npos);
}

TEST_F(RendererTest, InsertShapeAndItsEnd) {
  screen_.insert_shape = true;
  EXPECT_EQ(Render(), "\x1b[6 q");
  screen_.insert_shape = false;
  EXPECT_EQ(Render(), "\x1b[0 q");
  EXPECT_EQ(renderer_.Finish(), "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h");

  Renderer no_shapes(TestGlyphs(), false);  // the Linux console
  screen_.insert_shape = true;
  EXPECT_EQ(no_shapes.Render(screen_, {}), kStart);
  EXPECT_EQ(no_shapes.Finish(), kHandBack);
}

TEST_F(RendererTest, FinishShowsTheCursorWhereTheGameLeftIt) {
  Renderer untouched(TestGlyphs(), true);
  EXPECT_EQ(untouched.Finish(), "") << "nothing sent, nothing to hand back";

  screen_.At(5, 5) = 'X';
  screen_.cursor_row = 23;
  screen_.cursor_column = 1;
  Render();
  EXPECT_EQ(renderer_.Finish(), "\x1b[23H" + std::string(kHandBack));
  screen_.cursor_visible = true;
  Render();
  EXPECT_EQ(renderer_.Finish(), kHandBack);
}

TEST_F(RendererTest, ClearingIsUsedOnlyWhereItIsShorter) {
  for (auto& row : screen_.cells) row.fill('X');
  Render();
  // Many scattered changes: still only the changes.
  for (int row = 1; row <= 25; row += 2) {
    for (int column = 1; column <= 80; column += 8) screen_.At(row, column) = 'o';
  }
  const std::string scattered = Render();
  EXPECT_EQ(scattered.find("\x1b[2J"), std::string::npos);
  // A ClearScreen and one cell: clear the terminal rather than send 1999 spaces.
  screen_.cells = Screen::BlankCells();
  screen_.At(9, 25) = 'T';
  EXPECT_EQ(Render(), "\x1b[H\x1b[2J\x1b[9;25HT");
}

TEST_F(RendererTest, TooSmallShowsTheNoticeThenRedraws) {
  screen_.At(9, 25) = 'T';
  const std::string notice = renderer_.Render(screen_, {25, 79});
  EXPECT_NE(notice.find("\x1b[Htumkins needs a terminal of at least 80 x 24; this one is 79 x 25"),
            std::string::npos);
  EXPECT_EQ(notice.find('T', notice.find("this one")), std::string::npos);
  EXPECT_EQ(renderer_.Render(screen_, {25, 79}), "") << "shown once";

  const std::string narrow = renderer_.Render(screen_, {10, 30});
  EXPECT_NE(narrow.find("\x1b[Htumkins needs a terminal of at\x1b[2H least 80 x 24; this one is 30\x1b[3H x 10"),
            std::string::npos);

  EXPECT_EQ(renderer_.Render(screen_, {24, 80}),
            "\x1b[?25l\x1b[0;37;40m\x1b[?7l\x1b[H\x1b[2J\x1b[9;25HT");
}

TEST_F(RendererTest, InvalidateRedrawsEverything) {
  screen_.At(2, 2) = 'X';
  Render();
  renderer_.Invalidate();
  EXPECT_EQ(Render(), std::string(kStart) + "\x1b[2;2HX");
}

}  // namespace
}  // namespace tumkins
