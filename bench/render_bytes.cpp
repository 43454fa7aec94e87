// Bytes the VT renderer sends per present, drawing the screen diff's changes as the terminal
// platform does: when k isolated cells change, per step of a game that an autopilot steers
// to the eggs (goal: at most 16 on an ordinary step), and for the full redraws (the first
// picture, a ClearScreen with a picture on it).
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/screen/glyphs.h"
#include "console/screen/screen_diff.h"
#include "console/vt/vt_renderer.h"
#include "steered_game.h"

using namespace tumkins;

namespace {

// k cells, no two side by side on a row, so that each needs a move of its own.
std::set<std::pair<int, int>> IsolatedCells(int k, std::mt19937& random) {
  std::set<std::pair<int, int>> cells;
  std::uniform_int_distribution<int> row(1, 25), column(1, 80);
  while (static_cast<int>(cells.size()) < k) {
    const std::pair<int, int> cell{row(random), column(random)};
    if (cells.count({cell.first, cell.second - 1}) || cells.count({cell.first, cell.second + 1}))
      continue;
    cells.insert(cell);
  }
  return cells;
}

void Measure(bool utf8, std::uint8_t glyph, const char* what) {
  VtRenderer renderer(MakeGlyphTable(utf8), AnsiCapabilities(true));
  ScreenDiff diff;
  Screen screen;
  renderer.Render(screen, diff.Next(screen), {});
  std::mt19937 random(7);
  std::printf("\n%s, changed cells show %s:\n", utf8 ? "UTF-8" : "ASCII", what);
  std::printf("%6s %14s %14s\n", "k", "bytes/present", "bytes/cell");
  for (int k : {1, 2, 5, 10, 20, 50, 100, 200, 400}) {
    constexpr int kPresents = 200;
    std::size_t total = 0;
    for (int i = 0; i < kPresents; ++i) {
      // Each chosen cell changes: a blank one gets the glyph, one with the glyph is blanked.
      for (auto [r, c] : IsolatedCells(k, random))
        screen.At(r, c) = screen.At(r, c) == ' ' ? glyph : ' ';
      total += renderer.Render(screen, diff.Next(screen), {}).size();
    }
    const double per_present = static_cast<double>(total) / kPresents;
    std::printf("%6d %14.1f %14.2f\n", k, per_present, per_present / k);
  }
}

// One step of the snake along a row: the head moves on, the old head becomes body, the
// tail goes.
void MeasureSteps(bool utf8) {
  VtRenderer renderer(MakeGlyphTable(utf8), AnsiCapabilities(true));
  ScreenDiff diff;
  Screen screen;
  int head = 30;
  const int length = 25;
  for (int c = head - length + 1; c <= head; ++c) screen.At(12, c) = 'O';
  screen.At(12, head) = 1;
  renderer.Render(screen, diff.Next(screen), {});
  std::size_t total = 0;
  int steps = 0;
  for (; head < 79; ++head, ++steps) {
    screen.At(12, head) = 'O';
    screen.At(12, head + 1) = 1;
    screen.At(12, head - length + 1) = ' ';
    screen.cursor_row = 12;  // the game's cursor stands after the blanked tail
    screen.cursor_column = head - length + 2;
    total += renderer.Render(screen, diff.Next(screen), {}).size();
  }
  std::printf("%s: %.1f bytes per snake step (3 cells)\n", utf8 ? "UTF-8" : "ASCII",
              static_cast<double>(total) / steps);
}

// What terminfo gives xterm, tmux, screen, st, urxvt and the Linux console alike for the
// moves: saving and restoring the cursor.
TerminalCapabilities WithCursorSave() {
  TerminalCapabilities capabilities = AnsiCapabilities(true);
  // clang-format off
  capabilities.cursor_save = "\x1b" "7";
  capabilities.cursor_restore = "\x1b" "8";
  // clang-format on
  return capabilities;
}

void MeasureSteeredGames(bool utf8, const TerminalCapabilities& capabilities,
                         const char* terminal) {
  // As the terminal platform draws: nothing when the diff finds no change.
  const bench::StepCosts costs = bench::SteerGames([&] {
    return [diff = std::make_shared<ScreenDiff>(),
            renderer = std::make_shared<VtRenderer>(MakeGlyphTable(utf8), capabilities)](
               const Screen& screen) {
      const ScreenChanges& changes = diff->Next(screen);
      return changes.None() ? std::size_t{0} : renderer->Render(screen, changes, {}).size();
    };
  });
  std::printf(
      "%s, %s, steered to the eggs: %zu steps; ordinary steps %.1f bytes each (goal <= 16): "
      "%.1f going straight (%zu), %.1f on a turn (%zu); %.1f on a step that eats (%zu)\n",
      utf8 ? "UTF-8" : "ASCII", terminal, costs.steps, costs.ordinary, costs.straight,
      costs.straight_count, costs.turned, costs.turned_count, costs.eating, costs.eating_count);
}

void MeasureRedraws(bool utf8) {
  VtRenderer renderer(MakeGlyphTable(utf8), AnsiCapabilities(true));
  ScreenDiff diff;
  Screen screen;
  std::mt19937 random(3);
  // A garden-like picture: walls all round, stakes on a grid.
  for (int c = 1; c <= 80; ++c) screen.At(1, c) = 220, screen.At(23, c) = 219;
  for (int r = 2; r <= 22; ++r) screen.At(r, 1) = 219, screen.At(r, 80) = 219;
  for (int r = 4; r <= 20; r += 4)
    for (int c = 8; c <= 72; c += 8) screen.At(r, c) = 254;
  const std::size_t first = renderer.Render(screen, diff.Next(screen), {}).size();
  screen.cells = Screen::BlankCells();
  for (int c = 25; c < 54; ++c) screen.At(9, c) = 'T';
  const std::size_t clear = renderer.Render(screen, diff.Next(screen), {}).size();
  diff.Invalidate();
  const std::size_t resize = renderer.Render(screen, diff.Next(screen), {}).size();
  std::printf("%s: first picture (garden) %zu bytes, ClearScreen + one line %zu bytes, "
              "redraw after a resize %zu bytes\n",
              utf8 ? "UTF-8" : "ASCII", first, clear, resize);
}

}  // namespace

int main() {
  std::printf("VT renderer bytes per present (80 x 25 terminal, cursor hidden)\n");
  Measure(true, 'x', "an ASCII letter (1 byte)");
  Measure(true, 254, "a code page 437 glyph (3 bytes in UTF-8)");
  Measure(false, 254, "a stand-in (1 byte)");
  std::printf("\n");
  MeasureSteps(true);
  MeasureSteps(false);
  for (bool utf8 : {true, false}) {
    MeasureSteeredGames(utf8, WithCursorSave(), "cursor save and restore");
    MeasureSteeredGames(utf8, AnsiCapabilities(true), "plain ANSI");
  }
  MeasureRedraws(true);
  MeasureRedraws(false);
  return 0;
}
