// Bytes the renderer sends per present when k isolated cells change, and for the full
// redraws (the first picture, a ClearScreen with a picture on it).
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "console/glyphs.h"
#include "console/renderer.h"

using namespace tumkins;

namespace {

Renderer::GlyphTable Glyphs(bool utf8) {
  Renderer::GlyphTable glyphs;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    glyphs[code] = utf8 ? std::string(GlyphUtf8(byte)) : std::string(1, GlyphAscii(byte));
  }
  return glyphs;
}

// k cells, no two side by side on a row, so that each needs a move of its own.
std::set<std::pair<int, int>> IsolatedCells(int k, std::mt19937& random) {
  std::set<std::pair<int, int>> cells;
  std::uniform_int_distribution<int> row(1, 25), column(1, 80);
  while (static_cast<int>(cells.size()) < k) {
    const std::pair<int, int> cell{row(random), column(random)};
    if (cells.count({cell.first, cell.second - 1}) || cells.count({cell.first, cell.second + 1})) continue;
    cells.insert(cell);
  }
  return cells;
}

void Measure(bool utf8, std::uint8_t glyph, const char* what) {
  Renderer renderer(Glyphs(utf8), AnsiCapabilities(true));
  Screen screen;
  renderer.Render(screen, {});
  std::mt19937 random(7);
  std::printf("\n%s, changed cells show %s:\n", utf8 ? "UTF-8" : "ASCII", what);
  std::printf("%6s %14s %14s\n", "k", "bytes/present", "bytes/cell");
  for (int k : {1, 2, 5, 10, 20, 50, 100, 200, 400}) {
    constexpr int kPresents = 200;
    std::size_t total = 0;
    for (int i = 0; i < kPresents; ++i) {
      // Each chosen cell changes: a blank one gets the glyph, one with the glyph is blanked.
      for (auto [r, c] : IsolatedCells(k, random)) screen.At(r, c) = screen.At(r, c) == ' ' ? glyph : ' ';
      total += renderer.Render(screen, {}).size();
    }
    const double per_present = static_cast<double>(total) / kPresents;
    std::printf("%6d %14.1f %14.2f\n", k, per_present, per_present / k);
  }
}

// One step of the snake: the head moves on, the old head becomes body, the tail goes.
void MeasureSteps(bool utf8) {
  Renderer renderer(Glyphs(utf8), AnsiCapabilities(true));
  Screen screen;
  int head = 30;
  const int length = 25;
  for (int c = head - length + 1; c <= head; ++c) screen.At(12, c) = 'O';
  screen.At(12, head) = 1;
  renderer.Render(screen, {});
  std::size_t total = 0;
  int steps = 0;
  for (; head < 79; ++head, ++steps) {
    screen.At(12, head) = 'O';
    screen.At(12, head + 1) = 1;
    screen.At(12, head - length + 1) = ' ';
    total += renderer.Render(screen, {}).size();
  }
  std::printf("%s: %.1f bytes per snake step (3 cells)\n", utf8 ? "UTF-8" : "ASCII",
              static_cast<double>(total) / steps);
}

void MeasureRedraws(bool utf8) {
  Renderer renderer(Glyphs(utf8), AnsiCapabilities(true));
  Screen screen;
  std::mt19937 random(3);
  // A garden-like picture: walls all round, stakes on a grid.
  for (int c = 1; c <= 80; ++c) screen.At(1, c) = 220, screen.At(23, c) = 219;
  for (int r = 2; r <= 22; ++r) screen.At(r, 1) = 219, screen.At(r, 80) = 219;
  for (int r = 4; r <= 20; r += 4)
    for (int c = 8; c <= 72; c += 8) screen.At(r, c) = 254;
  const std::size_t first = renderer.Render(screen, {}).size();
  screen.cells = Screen::BlankCells();
  for (int c = 25; c < 54; ++c) screen.At(9, c) = 'T';
  const std::size_t clear = renderer.Render(screen, {}).size();
  renderer.Invalidate();
  const std::size_t resize = renderer.Render(screen, {}).size();
  std::printf("%s: first picture (garden) %zu bytes, ClearScreen + one line %zu bytes, "
              "redraw after a resize %zu bytes\n",
              utf8 ? "UTF-8" : "ASCII", first, clear, resize);
}

}  // namespace

int main() {
  std::printf("Renderer bytes per present (80 x 25 terminal, cursor hidden)\n");
  Measure(true, 'x', "an ASCII letter (1 byte)");
  Measure(true, 254, "a code page 437 glyph (3 bytes in UTF-8)");
  Measure(false, 254, "a stand-in (1 byte)");
  std::printf("\n");
  MeasureSteps(true);
  MeasureSteps(false);
  MeasureRedraws(true);
  MeasureRedraws(false);
  return 0;
}
