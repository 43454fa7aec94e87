// The renderer's VT output as text and console calls: each sequence's piece, and whole
// pictures carried out on a model console that match the cell buffer cell for cell.
#include <gtest/gtest.h>

#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "console/screen/glyphs.h"
#include "console/vt/vt_renderer.h"
#include "console/vt/terminal_capabilities.h"
#include "console/windows/console_output.h"

namespace tumkins {
namespace {

using Piece = ConsoleOutputPiece;

// These three helpers rely on the order of the piece's fields: kind, text, row, column, on.
Piece Text(std::string text) { return {Piece::kText, std::move(text)}; }
Piece Move(int row, int column) { return {Piece::kMoveCursor, {}, row, column}; }
Piece Flag(Piece::Kind kind, bool on) { return {kind, {}, 0, 0, on}; }

struct SplitCase {
  // Becomes part of the test's name, so gtest allows only letters, digits and underscores, and no
  // name twice.
  const char* name;
  std::string before;  // sets the cursor; its pieces are not checked
  std::string vt;
  std::vector<Piece> pieces;
};

// gtest finds this by argument lookup and prints the name instead of the raw bytes, escape
// sequences included.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, GivesThePieces) {
  ConsoleOutputSplitter splitter;
  // One splitter takes both strings, because the cursor it tracks has to carry over from one call
  // to the next. That is how relative moves become absolute ones: from (10, 10), two up gives
  // Move(8, 10).
  splitter.Split(GetParam().before);
  EXPECT_EQ(splitter.Split(GetParam().vt), GetParam().pieces);
}

// The cursor sticks at column 80: from 79, "xyz" leaves it at 80, and the backspace then gives 79.
// A character counts as one column whatever its bytes, so three of them from column 10 and one
// step right end at 14. Some literals are split because a hex escape would otherwise swallow a
// following "a", "b" or "7" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Sequences, SplitTest,
    ::testing::Values(
        SplitCase{"cup_full", "", "\x1b[12;34H", {Move(12, 34)}},
        SplitCase{"cup_home", "\x1b[5;5H", "\x1b[H", {Move(1, 1)}},
        SplitCase{"cup_row_only", "", "\x1b[7H", {Move(7, 1)}},
        SplitCase{"cup_column_only", "", "\x1b[;9H", {Move(1, 9)}},
        SplitCase{"column_absolute", "\x1b[4;20H", "\x1b[3G", {Move(4, 3)}},
        SplitCase{"relative_moves", "\x1b[10;10H", "\x1b[2A\x1b[B\x1b[5C\x1b[3D",
                  {Move(8, 10), Move(9, 10), Move(9, 15), Move(9, 12)}},
        SplitCase{"moves_stop_at_the_edges", "\x1b[1;2H", "\x1b[5D\x1b[99C\x1b[9A",
                  {Move(1, 1), Move(1, 80), Move(1, 80)}},
        SplitCase{"carriage_return_and_backspace", "\x1b[6;30H", "ab\r\b", {Text("ab"), Move(6, 1), Move(6, 1)}},
        SplitCase{"line_feed_and_reverse_index", "\x1b[6;30H", "\n\n\x1bM", {Move(7, 30), Move(8, 30), Move(7, 30)}},
        SplitCase{"text_moves_the_cursor_a_column_a_character", "\x1b[3;10H", "\xe2\x95\x94" "ab\x1b[C",
                  {Text("\xe2\x95\x94" "ab"), Move(3, 14)}},
        SplitCase{"text_stops_at_the_last_column", "\x1b[2;79H", "xyz\b", {Text("xyz"), Move(2, 79)}},
        SplitCase{"cursor_shown_and_hidden", "", "\x1b[?25l\x1b[?25h",
                  {Flag(Piece::kShowCursor, false), Flag(Piece::kShowCursor, true)}},
        SplitCase{"insert_and_start_shapes", "", "\x1b[6 q\x1b[0 q",
                  {Flag(Piece::kInsertShape, true), Flag(Piece::kInsertShape, false)}},
        SplitCase{"clear_leaves_the_cursor", "\x1b[4;4H", "\x1b[2Jx", {{Piece::kClear, {}}, Text("x")}},
        SplitCase{"colours", "", "\x1b[0;37;40m\x1b[0m\x1b[m",
                  {Flag(Piece::kGameColours, true), Flag(Piece::kGameColours, false),
                   Flag(Piece::kGameColours, false)}},
        SplitCase{"modes_and_unknown_sequences_are_dropped", "", "\x1b[?7l\x1b[?1049h\x1b[5n\x1b" "7a",
                  {Text("a")}},
        SplitCase{"control_codes_are_dropped", "", "a\x07\x0e\x7f" "b", {Text("ab")}},
        SplitCase{"a_cut_off_sequence_is_dropped", "", "a\x1b[12;", {Text("a")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A console that does what the pieces say, to the cell.
struct ModelConsole {
  // Rows and columns count from 1 as in the pieces, so each access here subtracts 1. Like the
  // splitter, the model starts with its cursor at the top left.
  std::vector<std::u32string> rows = std::vector<std::u32string>(25, std::u32string(80, U' '));
  int row = 1, column = 1;
  bool visible = true;

  void Apply(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
      switch (piece.kind) {
        case Piece::kText:
          for (std::size_t i = 0; i < piece.text.size();) {
            const auto lead = static_cast<unsigned char>(piece.text[i]);
            // The lead byte tells how many bytes to read, so a piece must hold whole characters
            // and never end inside one.
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            char32_t point = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) point = point << 6 | (piece.text[i + k] & 0x3F);
            rows[row - 1][column - 1] = point;
            // The column stays at 80 instead of wrapping, so a further character overwrites the
            // last cell: "xyz" from 79 leaves x in 79 and z in 80.
            column = std::min(column + 1, 80);
            i += length;
          }
          break;
        case Piece::kMoveCursor: row = piece.row, column = piece.column; break;
        case Piece::kShowCursor: visible = piece.on; break;
        // The cursor stays where it is, as the clear_leaves_the_cursor case expects of the pieces.
        case Piece::kClear: rows.assign(25, std::u32string(80, U' ')); break;
        // Cursor shape and colours have no counterpart in the model, so the picture test does not
        // check them.
        default: break;
      }
    }
  }
};

void ExpectShows(const ModelConsole& console, const Screen& screen) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // A cell whose glyph has code point 0 is expected to show as a space.
      ASSERT_EQ(console.rows[r - 1][c - 1], GlyphCodePoint(screen.At(r, c)) == 0 ? U' ' : GlyphCodePoint(screen.At(r, c)))
          << "row " << r << ", column " << c;
    }
  }
  EXPECT_EQ(console.visible, screen.cursor_visible);
  // A hidden cursor may be left anywhere, so its place is compared only while it is visible.
  if (screen.cursor_visible) {
    EXPECT_EQ(console.row, screen.cursor_row);
    // The game's cursor can stand at 81, past the row's end; the console has no such column and
    // shows it at 80.
    EXPECT_EQ(console.column, std::min(screen.cursor_column, 80));
  }
}

// Pictures as a game makes them: a first one, then a run of small changes with the cursor
// shown somewhere (as in the name entry), and one change of almost everything.
TEST(ConsoleOutputTest, RenderedPicturesArriveCellForCell) {
  VtRenderer renderer(MakeGlyphTable(true), AnsiCapabilities(true));
  // Renderer, splitter, model and diff live through the whole run, since each step sends only
  // changes to what the steps before it left. A wrong cell therefore stays visible until it is
  // drawn again.
  ConsoleOutputSplitter splitter;
  ModelConsole console;
  // The fixed seed gives the same pictures on each run, so a failing step can be repeated.
  std::mt19937 random(15);
  ScreenDiff diff;
  Screen screen;
  for (int step = 0; step < 200; ++step) {
    // Ordinary steps make 0 to 11 writes, so some frames change no cell at all.
    const int changes = step == 100 ? 1500 : static_cast<int>(random() % 12);
    for (int n = 0; n < changes; ++n) {
      // Codes cover all 256 values, control codes among them, which must arrive as glyphs and not
      // act on the console.
      screen.At(1 + static_cast<int>(random() % 25), 1 + static_cast<int>(random() % 80)) =
          static_cast<std::uint8_t>(random() % 256);
    }
    screen.cursor_visible = random() % 2;
    screen.cursor_row = 1 + static_cast<int>(random() % 24);
    // Gives 1 to 81, so the place past the row's end is covered too.
    screen.cursor_column = 1 + static_cast<int>(random() % 81);
    console.Apply(splitter.Split(renderer.Render(screen, diff.Next(screen), {25, 80})));
    ExpectShows(console, screen);
    // An ASSERT inside ExpectShows leaves only that function; without this check the remaining
    // steps would run on and repeat the failure.
    if (HasFatalFailure()) return;
  }
  // Handing the console back shows the cursor where the game left it.
  console.Apply(splitter.Split(renderer.Finish()));
  // Holds even if the last picture had the cursor hidden.
  EXPECT_TRUE(console.visible);
  EXPECT_EQ(console.row, screen.cursor_row);
}

}  // namespace
}  // namespace tumkins
