// Bytes the VT renderer sends per present, drawing the screen diff's changes as the terminal
// platform does: when k isolated cells change, per step of a game that an autopilot steers
// to the eggs (goal: at most 16 on an ordinary step), and for the full redraws (the first
// picture, a ClearScreen with a picture on it).
#include <array>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_state.h"
#include "console/screen/glyphs.h"
#include "console/screen/screen_diff.h"
#include "console/vt/vt_renderer.h"
#include "console/run_time_error.h"
#include "console/virtual/virtual_platform.h"
#include "garden/game_state.h"
#include "garden/play.h"
#include "garden/set_up.h"

using namespace tumkins;

namespace {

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
      for (auto [r, c] : IsolatedCells(k, random)) screen.At(r, c) = screen.At(r, c) == ' ' ? glyph : ' ';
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

// Steers the snake to each egg as a player would: of the turns that keep it out of
// walls, stakes and its own body (and out of a pocket too small for it), the one that
// brings the head nearest the egg. Every present goes through a renderer; its bytes are
// counted per game step.
class SteeringPlayer : public VirtualPlatform {
 public:
  SteeringPlayer(bool utf8, const TerminalCapabilities& capabilities)
      : renderer_(MakeGlyphTable(utf8), capabilities) {}

  struct Step {
    std::size_t bytes;
    bool ate;     // an egg was eaten: the counter and a new egg change too
    bool turned;  // the head went another way than in the step before
  };

  void WaitForKeys(double deadline, std::vector<KeyText>& keys) override {
    if (game.HeadIndex != 0 && game.HeadIndex != head_) StepMade(keys);
    VirtualPlatform::WaitForKeys(deadline, keys);
  }
  void Present(const Screen& screen) override {
    VirtualPlatform::Present(screen);
    // As the terminal platform draws: nothing when the diff finds no change.
    const ScreenChanges& changes = diff_.Next(screen);
    if (!changes.None()) bytes_ += renderer_.Render(screen, changes, {}).size();
  }

  // The steps made, each with the bytes that showed it.
  std::vector<Step> Steps() const {
    std::vector<Step> steps;
    for (std::size_t j = 1; j + 1 < marks_.size(); ++j) {
      steps.push_back({marks_[j + 1].bytes, marks_[j].eggs != marks_[j - 1].eggs,
                       marks_[j].direction != marks_[j - 1].direction});
    }
    return steps;
  }

 private:
  // Where each step stood when the game next waited: the bytes presented since the
  // mark before, which show the step before that one.
  struct Mark {
    std::size_t bytes;
    int eggs;
    std::array<int, 2> direction;
  };

  void StepMade(std::vector<KeyText>& keys) {
    head_ = game.HeadIndex;
    marks_.push_back({bytes_, game.EggsEaten, {game.RowStep, game.ColStep}});
    bytes_ = 0;
    if (marks_.size() > kStepsPerGame) {
      keys.push_back("\x1b");  // enough of this game
      return;
    }
    const int turn = Turn();
    if (turn != 0) keys.push_back(KeyText{'\0', static_cast<char>(turn)});
  }

  static bool Free(int row, int column) {
    if (row < 1 || row > 25 || column < 1 || column > 80) return false;
    const int cell = ReadCell(row, column);
    return cell == 32 || cell == 2;
  }

  // How many free cells the snake could reach from (row, column), up to `enough`.
  static int Room(int row, int column, int enough) {
    std::array<std::array<bool, 81>, 26> seen{};
    std::deque<std::pair<int, int>> open{{row, column}};
    seen[row][column] = true;
    int count = 0;
    while (!open.empty() && count < enough) {
      auto [r, c] = open.front();
      open.pop_front();
      ++count;
      for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
        if (Free(r + dr, c + dc) && !seen[r + dr][c + dc]) {
          seen[r + dr][c + dc] = true;
          open.push_back({r + dr, c + dc});
        }
      }
    }
    return count;
  }

  // The key for the best way on, or 0 to go straight on.
  static int Turn() {
    int egg_row = 0, egg_column = 0;
    for (int r = 2; r <= 22; ++r) {
      for (int c = 22; c <= 58; ++c) {
        if (ReadCell(r, c) == 2) egg_row = r, egg_column = c;
      }
    }
    const int row = game.SnakeRing.row[game.HeadIndex], column = game.SnakeRing.column[game.HeadIndex];
    const int enough = 200;
    struct Way {
      int row_step, column_step, key;
    } ways[] = {{-1, 0, 72}, {1, 0, 80}, {0, -1, 75}, {0, 1, 77}};
    int best_key = -1, best_score = -1000000;
    for (const Way& way : ways) {
      if (way.row_step == -game.RowStep && way.column_step == -game.ColStep) continue;
      const int r = row + way.row_step, c = column + way.column_step;
      if (!Free(r, c)) continue;
      const int room = Room(r, c, enough);
      const int distance = std::abs(r - egg_row) + std::abs(c - egg_column);
      const bool straight = way.row_step == game.RowStep && way.column_step == game.ColStep;
      const int score = (room >= enough ? 1000 : room * 4) - distance * 2 + (straight ? 1 : 0);
      if (score > best_score) best_score = score, best_key = straight ? 0 : way.key;
    }
    return best_key < 0 ? 0 : best_key;
  }

  static constexpr std::size_t kStepsPerGame = 500;
  ScreenDiff diff_;
  VtRenderer renderer_;
  std::size_t bytes_ = 0;
  int head_ = 0;
  std::vector<Mark> marks_;
};

// What terminfo gives xterm, tmux, screen, st, urxvt and the Linux console alike for the
// moves: saving and restoring the cursor.
TerminalCapabilities WithCursorSave() {
  TerminalCapabilities capabilities = AnsiCapabilities(true);
  capabilities.cursor_save = "\x1b" "7";
  capabilities.cursor_restore = "\x1b" "8";
  return capabilities;
}

void MeasureSteeredGames(bool utf8, const TerminalCapabilities& capabilities, const char* terminal) {
  std::vector<SteeringPlayer::Step> steps;
  for (int round = 0; round < 20; ++round) {
    SteeringPlayer player(utf8, capabilities);
    AttachPlatform(player);
    console.random_state = 1000003u * static_cast<unsigned>(round + 1) & 0xFFFFFF;
    game = GameState{};
    game.Level = 1;
    try {
      SetUpGarden();
      PlayGame();
    } catch (const ProgramEnd&) {
    } catch (const ScriptExhausted&) {
    }
    const auto played = player.Steps();
    steps.insert(steps.end(), played.begin(), played.end());
  }
  std::size_t all = 0, ordinary = 0, straight = 0, straight_bytes = 0, turned = 0, turned_bytes = 0,
              eaten = 0, eaten_bytes = 0;
  for (const auto& step : steps) {
    ++all;
    if (step.ate) {
      ++eaten, eaten_bytes += step.bytes;
      continue;
    }
    ++ordinary;
    if (step.turned) ++turned, turned_bytes += step.bytes;
    else ++straight, straight_bytes += step.bytes;
  }
  auto per = [](std::size_t bytes, std::size_t count) { return count ? static_cast<double>(bytes) / count : 0.0; };
  std::printf("%s, %s, steered to the eggs: %zu steps; ordinary steps %.1f bytes each (goal <= 16): "
              "%.1f going straight (%zu), %.1f on a turn (%zu); %.1f on a step that eats (%zu)\n",
              utf8 ? "UTF-8" : "ASCII", terminal, all, per(straight_bytes + turned_bytes, ordinary),
              per(straight_bytes, straight), straight, per(turned_bytes, turned), turned,
              per(eaten_bytes, eaten), eaten);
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
