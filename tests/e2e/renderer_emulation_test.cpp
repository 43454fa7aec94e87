// The renderer's output read by a real terminal emulator: after every present the
// terminal shows exactly the cell buffer and the cursor, whatever changed and however.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/screen/glyphs.h"
#include "console/screen/screen_diff.h"
#include "console/vt/vt_renderer.h"
#include "emulator.h"

namespace tumkins::e2e {
namespace {

std::string Mismatch(const Emulator& terminal, const Screen& screen, TerminalSize size) {
  for (int row = 1; row <= size.rows; ++row) {
    for (int column = 1; column <= size.columns; ++column) {
      const bool game_cell = row <= kScreenRows && column <= kScreenColumns;
      const char32_t expected = game_cell ? GlyphCodePoint(screen.At(row, column)) : U' ';
      if (terminal.At(row, column) != expected) {
        return "cell " + std::to_string(row) + "," + std::to_string(column) + "\n" +
               terminal.Dump();
      }
      const VTermScreenCell cell = terminal.Cell(row, column);
      if (game_cell && row <= size.rows &&
          !(VTERM_COLOR_IS_INDEXED(&cell.bg) && cell.bg.indexed.idx == 0)) {
        return "cell " + std::to_string(row) + "," + std::to_string(column) + " is not on black";
      }
    }
  }
  if (screen.cursor_visible != terminal.cursor_visible()) return "cursor visibility";
  // Shown or hidden, the terminal's cursor stands where the game's is.
  const int row = std::min(screen.cursor_row, size.rows);
  const int column = std::min(screen.cursor_column, kScreenColumns);
  if (terminal.cursor_row() != row || terminal.cursor_column() != column) {
    return "cursor at " + std::to_string(terminal.cursor_row()) + "," +
           std::to_string(terminal.cursor_column()) + ", not " + std::to_string(row) + "," +
           std::to_string(column);
  }
  const int shape =
      screen.insert_shape ? VTERM_PROP_CURSORSHAPE_BAR_LEFT : VTERM_PROP_CURSORSHAPE_BLOCK;
  if (terminal.cursor_shape() != shape) return "cursor shape";
  return "";
}

// Random frames: scattered cells, runs along a row, clears, every code page 437 byte,
// the cursor anywhere (past column 80 too), shown or hidden, in either shape.
void ChangeAtRandom(Screen& screen, std::mt19937& random) {
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  switch (pick(0, 9)) {
    case 0:
      screen.cells = Screen::BlankCells();
      for (int i = pick(0, 30); i > 0; --i)
        screen.At(pick(1, 25), pick(1, 80)) = static_cast<std::uint8_t>(pick(0, 255));
      break;
    case 1:
    case 2: {
      const int row = pick(1, 25), start = pick(1, 80);
      for (int column = start; column <= std::min(80, start + pick(0, 40)); ++column) {
        screen.At(row, column) = static_cast<std::uint8_t>(pick(0, 255));
      }
      break;
    }
    default:
      for (int i = pick(1, 12); i > 0; --i)
        screen.At(pick(1, 25), pick(1, 80)) = static_cast<std::uint8_t>(pick(0, 255));
  }
  if (pick(0, 3) == 0) {
    screen.cursor_row = pick(1, 25);
    screen.cursor_column = pick(1, 81);
  }
  if (pick(0, 5) == 0) screen.cursor_visible = !screen.cursor_visible;
  if (pick(0, 9) == 0) screen.insert_shape = !screen.insert_shape;
}

// The renderer's bytes as a terminal without background colour erase takes them: its
// clear leaves the default background.
std::string WithoutBackgroundErase(std::string bytes) {
  constexpr std::string_view kClear = "\x1b[2J";
  for (std::size_t at = bytes.find(kClear); at != std::string::npos;
       at = bytes.find(kClear, at + 20)) {
    bytes.replace(at, kClear.size(), "\x1b[49m\x1b[2J\x1b[40m");
  }
  return bytes;
}

TEST(RendererEmulationTest, TheTerminalAlwaysShowsTheBuffer) {
  for (TerminalSize size : {TerminalSize{25, 80}, TerminalSize{24, 80}, TerminalSize{30, 100}}) {
    for (const char* terminal_type : {"ANSI", "no background colour erase", "cursor save"}) {
      SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows) + ", " +
                   terminal_type);
      Emulator terminal(size.rows, size.columns);
      terminal.Write("old shell output\r\n$ ");  // what a full redraw must clear away
      TerminalCapabilities capabilities = AnsiCapabilities(true);
      const bool background_erase = std::string_view(terminal_type) != "no background colour erase";
      capabilities.background_erase = background_erase;
      if (std::string_view(terminal_type) == "cursor save") {
        // clang-format off
        capabilities.cursor_save = "\x1b" "7";
        capabilities.cursor_restore = "\x1b" "8";
        // clang-format on
      }
      VtRenderer renderer(MakeGlyphTable(true), capabilities);
      ScreenDiff diff;
      auto send = [&](std::string bytes) {
        terminal.Write(background_erase ? bytes : WithoutBackgroundErase(std::move(bytes)));
      };
      Screen screen;
      std::mt19937 random(20240601);
      for (int frame = 0; frame < 400; ++frame) {
        ChangeAtRandom(screen, random);
        if (frame % 97 == 96) {
          diff.Invalidate();  // as after a resize: everything again
          terminal.Write("\x1b[5;5Hnoise");
        }
        send(renderer.Render(screen, diff.Next(screen), size));
        const std::string mismatch = Mismatch(terminal, screen, size);
        ASSERT_EQ(mismatch, "") << "frame " << frame;
      }
      // Handed back: the picture stays, the cursor is shown at its place in the start shape.
      screen.cursor_visible = true;
      send(renderer.Render(screen, diff.Next(screen), size));
      send(renderer.Finish());
      screen.insert_shape = false;
      EXPECT_EQ(Mismatch(terminal, screen, size), "");
    }
  }
}

}  // namespace
}  // namespace tumkins::e2e
