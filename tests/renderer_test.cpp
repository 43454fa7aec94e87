// The renderer's bytes: what a present sends for a given change.
#include "console/vt/vt_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "terminal_types.h"

namespace tumkins {
namespace {

constexpr std::string_view kStart = "\x1b[?25l\x1b[0;37;40m\x1b[?7l\x1b[H\x1b[2J";
constexpr std::string_view kHandBack = "\x1b[0m\x1b[?7h\x1b[?25h";

// The ASCII stand-ins, but 1 as a smiley (a glyph of several bytes) and 27 as a raw ESC
// (which the renderer must never send).
GlyphTable TestGlyphs() {
  GlyphTable glyphs = MakeGlyphTable(false);
  glyphs[1] = "\u263A";
  glyphs[27] = "\x1b";
  return glyphs;
}

class RendererTest : public ::testing::Test {
 protected:
  // Renders the blank screen once, so that each test sees only its own change.
  void SetUp() override { ASSERT_EQ(Render(), kStart); }
  // As the terminal platform draws: each picture's changes from the screen diff.
  std::string Render(TerminalSize size = {}) {
    return renderer_.Render(screen_, diff_.Next(screen_), size);
  }

  Screen screen_;
  ScreenDiff diff_;
  VtRenderer renderer_{TestGlyphs(), AnsiCapabilities(true)};
};

TEST_F(RendererTest, NothingChangedSendsNothing) { EXPECT_EQ(Render(), ""); }

TEST_F(RendererTest, ChangedCellsInTheOrderAndWithTheMovesThatCostLeast) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> cells;  // each becomes 'X'
    std::pair<int, int> cursor;              // where the game's cursor stands, hidden
    std::string_view sent;
  } cases[] = {
      // The terminal's cursor starts at row 1, column 1 after the first picture.
      {"isolated", {{12, 45}}, {12, 46}, "\x1b[12;45HX"},
      {"where the cursor stands", {{1, 1}}, {1, 2}, "X"},
      {"on the cursor's row", {{1, 5}}, {1, 6}, "\x1b[5GX"},
      {"column 1", {{7, 1}}, {7, 2}, "\x1b[7HX"},
      {"two rows down", {{3, 1}}, {3, 2}, "\n\nX"},
      {"run", {{12, 10}, {12, 11}}, {12, 12}, "\x1b[12;10HXX"},
      {"short gap sent again", {{12, 10}, {12, 13}}, {12, 14}, "\x1b[12;10HX  X"},
      {"long gap", {{12, 10}, {12, 40}}, {12, 41}, "\x1b[12;10HX\x1b[40GX"},
      {"below", {{12, 10}, {13, 11}}, {13, 12}, "\x1b[12;10HX\nX"},
      {"above", {{13, 10}, {12, 10}}, {12, 11}, "\x1b[13;10HX\x1bM\bX"},
      {"then back to the cursor", {{12, 10}}, {1, 1}, "\x1b[12;10HX\x1b[H"},
      // The cell before the game's cursor comes last, so the cursor is there already.
      {"bottom first", {{5, 10}, {20, 10}}, {5, 11}, "\x1b[20;10HX\x1b[15A\bX"},
      // Where the cursor stands after column 80 depends on the terminal.
      {"after column 80", {{3, 80}, {4, 80}}, {5, 1}, "\x1b[3;80HX\x1b[4;80HX\x1b[5H"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VtRenderer renderer(TestGlyphs(), AnsiCapabilities(true));
    ScreenDiff diff;
    Screen screen;
    renderer.Render(screen, diff.Next(screen), {});
    for (auto [row, column] : c.cells) screen.At(row, column) = 'X';
    screen.cursor_row = c.cursor.first;
    screen.cursor_column = c.cursor.second;
    EXPECT_EQ(renderer.Render(screen, diff.Next(screen), {}), c.sent);
  }
}

// A step of the snake: the tail goes where the cursor stands, the head moves on far from
// it, and the game's cursor stays after the tail. Where the terminal can save the
// cursor's place, going back to it is shorter than a move.
TEST(RendererStepTest, BackToTheTailBySavingTheCursor) {
  TerminalCapabilities capabilities = AnsiCapabilities(true);
  const struct {
    const char* name;
    std::string_view save, restore, sent;
    // clang-format off
  } cases[] = {
      {"plain ANSI", "", "", "\x1b[5;40HO\u263A\x1b[12;30H "},
      // The tail first, where the cursor stands; saved after it and restored at the end.
      {"save and restore", "\x1b" "7", "\x1b" "8", " \x1b" "7\x1b[5;40HO\u263A\x1b" "8"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    capabilities.cursor_save = c.save;
    capabilities.cursor_restore = c.restore;
    VtRenderer renderer(TestGlyphs(), capabilities);
    ScreenDiff diff;
    Screen screen;
    for (int column = 30; column <= 39; ++column) screen.At(12, column) = 'O';
    screen.At(5, 40) = 1;  // not a real snake, but its three cells as a step changes them
    screen.cursor_row = 12;
    screen.cursor_column = 30;
    renderer.Render(screen, diff.Next(screen), {});
    screen.At(12, 30) = ' ';
    screen.At(5, 40) = 'O';
    screen.At(5, 41) = 1;
    screen.cursor_column = 31;
    EXPECT_EQ(renderer.Render(screen, diff.Next(screen), {}), c.sent);
  }
}

TEST_F(RendererTest, ControlCodesNeverReachTheTerminal) {
  screen_.At(5, 5) = 27;
  screen_.At(5, 6) = 1;
  EXPECT_EQ(Render(), "\x1b[5;5H?\u263A\x1b[H");
}

TEST_F(RendererTest, TheCursorStandsWhereTheGameHasItShownOrHidden) {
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
  screen_.cursor_row = 3;  // hidden, and still followed
  EXPECT_EQ(Render(), "\n\n");
  EXPECT_EQ(renderer_.Finish(), kHandBack) << "the cursor is in place already";
}

TEST_F(RendererTest, RowTwentyFiveOnlyWhereTheTerminalHasIt) {
  screen_.At(25, 1) = 'Z';
  screen_.At(24, 80) = 'Y';
  screen_.cursor_row = 25;
  screen_.cursor_visible = true;
  const std::string sent = Render({24, 80});
  EXPECT_EQ(sent.find('Z'), std::string::npos);
  EXPECT_NE(sent.find("\x1b[24;80HY"), std::string::npos);
  EXPECT_EQ(sent.substr(sent.size() - 11), "\x1b[24H\x1b[?25h") << "cursor on row 24";
  const std::string taller = Render({25, 80});
  EXPECT_TRUE(taller.starts_with("\x1b[0;37;40m\x1b[?7l\x1b[H\x1b[2J")) << "redrawn";
  EXPECT_NE(taller.find("\x1b[25HZ"), std::string::npos);
}

TEST_F(RendererTest, InsertShapeAndItsEnd) {
  screen_.insert_shape = true;
  EXPECT_EQ(Render(), "\x1b[6 q");
  screen_.insert_shape = false;
  EXPECT_EQ(Render(), "\x1b[0 q");
  EXPECT_EQ(renderer_.Finish(), "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h");

  VtRenderer no_shapes(TestGlyphs(), AnsiCapabilities(false));  // the Linux console
  screen_.insert_shape = true;
  ScreenDiff no_shapes_diff;
  EXPECT_EQ(no_shapes.Render(screen_, no_shapes_diff.Next(screen_), {}), kStart);
  EXPECT_EQ(no_shapes.Finish(), kHandBack);
}

// The shape handed back, at the end and when insert mode ends, is the one the terminal
// reported when asked, whenever its answer came; a terminal asked that has not answered
// gets DECSCUSR 0, its user's own default, rather than the shape of its terminfo entry.
TEST(RendererCursorStyleTest, TheShapeHandedBackIsTheOneTheTerminalReported) {
  TerminalCapabilities xterm = AnsiCapabilities(true);
  xterm.start_shape = "\x1b[2 q";  // terminfo's Se: a steady block
  const struct {
    const char* what;
    bool asked;
    std::optional<int> reported;
    std::string_view start;
  } cases[] = {
      {"not asked: terminfo's reset", false, std::nullopt, "\x1b[2 q"},
      {"not asked, answered all the same: not believed", false, 1, "\x1b[2 q"},
      {"asked, no answer: the user's default", true, std::nullopt, "\x1b[0 q"},
      {"a steady underline", true, 4, "\x1b[4 q"},
      {"a blinking block", true, 1, "\x1b[1 q"},
      {"an answer no terminal gives", true, 9, "\x1b[0 q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VtRenderer renderer(TestGlyphs(), xterm);
    if (c.asked) {
      EXPECT_EQ(renderer.AskCursorStyle(), "\x1bP$q q\x1b\\\x1b[c");
    }
    Screen screen;
    ScreenDiff diff;
    renderer.Render(screen, diff.Next(screen), {});
    if (c.reported) renderer.CursorStyleReported(*c.reported);
    EXPECT_EQ(renderer.Finish(), kHandBack) << "the shape never changed: none is sent";
    screen.insert_shape = true;
    EXPECT_EQ(renderer.Render(screen, diff.Next(screen), {}), "\x1b[6 q");
    EXPECT_EQ(renderer.Finish(), "\x1b[0m\x1b[?7h" + std::string(c.start) + "\x1b[?25h");
    screen.insert_shape = false;
    EXPECT_EQ(renderer.Render(screen, diff.Next(screen), {}), c.start);
  }
  VtRenderer no_shapes(TestGlyphs(), AnsiCapabilities(false));  // the Linux console
  EXPECT_EQ(no_shapes.AskCursorStyle(), "") << "nothing to hand back, so nothing asked";
  TerminalCapabilities kitty = AnsiCapabilities(true);
  kitty.reports_cursor_style = false;
  VtRenderer unasked(TestGlyphs(), kitty);
  EXPECT_EQ(unasked.AskCursorStyle(), "") << "an answer not to be believed is not asked for";
}

TEST_F(RendererTest, NothingSentNothingToHandBack) {
  VtRenderer untouched(TestGlyphs(), AnsiCapabilities(true));
  EXPECT_EQ(untouched.Finish(), "");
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
  EXPECT_EQ(Render(), "\x1b[H\x1b[2J\x1b[9;25HT\x1b[H");
}

TEST_F(RendererTest, TooSmallShowsTheNoticeThenRedraws) {
  screen_.At(9, 25) = 'T';
  const std::string notice = Render({25, 79});
  EXPECT_NE(notice.find("\x1b[Htumkins needs a terminal of at least 80 x 24; this one is 79 x 25"),
            std::string::npos);
  EXPECT_EQ(notice.find('T', notice.find("this one")), std::string::npos);
  EXPECT_EQ(Render({25, 79}), "") << "shown once";

  const std::string narrow = Render({10, 30});
  EXPECT_NE(narrow.find("\x1b[Htumkins needs a terminal of at\x1b[2Hleast 80 x 24; this one is"
                        "\x1b[3H30 x 10.\x1b[4HControl-C quits.\x1b[5H"),
            std::string::npos);
  EXPECT_EQ(narrow.find('\n'), std::string::npos) << "a line of its own, by a cursor move";

  EXPECT_EQ(Render({24, 80}), "\x1b[?25l\x1b[0;37;40m\x1b[?7l\x1b[H\x1b[2J\x1b[9;25HT\x1b[H");
}

TEST_F(RendererTest, ARedrawRedrawsEverything) {
  screen_.At(12, 40) = 'X';
  Render();
  diff_.Invalidate();  // as after a resize, or the terminal taken again
  EXPECT_EQ(Render(), std::string(kStart) + "\x1b[12;40HX\x1b[H");
}

// What each terminal type gets: its modes at the start, the insert shape, the erase, and
// everything set undone at the end.
TEST(RendererTerminalTypesTest, ModesShapesAndBlanksAsTheTerminalDescribesThem) {
  const std::string xterm_end = "\x1b[0m\x1b[?7h\x1b[2 q\x1b[?1l\x1b>\x1b[?25h";
  const struct {
    std::string_view term, start, insert;
    std::string hand_back;
    bool blanks_written;
    // clang-format off
  } expected[] = {
      {"xterm-256color", "\x1b[?1h\x1b=", "\x1b[6 q", xterm_end, false},
      {"screen", "\x1b[?1h\x1b=", "", "\x1b[0m\x1b[?7h\x1b[?1l\x1b>\x1b[?25h", true},
      {"st-256color", "\x1b[?1h\x1b=", "\x1b[6 q", "\x1b[0m\x1b[?7h\x1b[2 q\x1b[?1l\x1b>\x1b[?25h", false},
      {"linux", "", "", std::string(kHandBack), false},
      {"tmux-256color", "\x1b[?1h\x1b=", "\x1b[6 q", xterm_end, true},
      {"dumb", "", "", std::string(kHandBack), true},
      {"no-such-terminal", "", "\x1b[6 q", "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h", false},
  };
  // clang-format on
  for (const auto& e : expected) {
    SCOPED_TRACE(std::string(e.term));
    const auto type =
        std::find_if(std::begin(testing::kTerminalTypes), std::end(testing::kTerminalTypes),
                     [&](const testing::TerminalType& t) { return t.term == e.term; });
    ASSERT_NE(type, std::end(testing::kTerminalTypes));
    VtRenderer renderer(TestGlyphs(), type->capabilities);
    ScreenDiff diff;
    Screen screen;
    screen.At(9, 25) = 'T';
    // Without background colour erase the clear leaves the terminal's own background:
    // every cell of the picture is written, blanks too, row by row.
    std::string picture = "\x1b[9;25HT";
    if (e.blanks_written) {
      picture.clear();
      for (int row = 1; row <= kScreenRows; ++row) {
        if (row > 1) picture += "\x1b[" + std::to_string(row) + "H";
        picture +=
            row == 9 ? std::string(24, ' ') + "T" + std::string(55, ' ') : std::string(80, ' ');
      }
    }
    EXPECT_EQ(renderer.Render(screen, diff.Next(screen), {}),
              std::string(e.start) + std::string(kStart) + picture + "\x1b[H");
    screen.insert_shape = true;
    EXPECT_EQ(renderer.Render(screen, diff.Next(screen), {}), e.insert);
    EXPECT_EQ(renderer.Finish(), e.hand_back);
  }
}

}  // namespace
}  // namespace tumkins
