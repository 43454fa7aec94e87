#include "console/vt/vt_renderer.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace tumkins {
namespace {

// Light grey on black, and no autowrap, so that the cells of column 80 (rows 24 and 25
// above all) never make the terminal wrap or scroll.
constexpr std::string_view kGameModes = "\x1b[0;37;40m\x1b[?7l";
constexpr std::string_view kClearAll = "\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kLineFeed = "\n";         // down one row, in the same column
constexpr std::string_view kReverseIndex = "\x1bM";  // up one row, in the same column

// More changed cells than this and clearing the terminal may be cheaper.
constexpr std::size_t kTryClearAbove = 160;
// Up to this many runs, the plans that save the cursor on the way are tried too (a game
// step changes three cells); beyond, the runs are written as they come.
constexpr std::size_t kPlannedSpans = 6;

void AppendNumber(int value, std::string& out) { out += std::to_string(value); }

// CSI row;column H, leaving out the parameters that are 1.
void AppendCursorPosition(int row, int column, std::string& out) {
  out += "\x1b[";
  if (row != 1) AppendNumber(row, out);
  if (column != 1) {
    out += ';';
    AppendNumber(column, out);
  }
  out += 'H';
}

void AppendRelative(int count, char final, std::string& out) {
  out += "\x1b[";
  if (count != 1) AppendNumber(count, out);
  out += final;
}

void Consider(std::string candidate, std::string& best) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

VtRenderer::VtRenderer(const GlyphTable& glyphs, TerminalCapabilities capabilities)
    : capabilities_(std::move(capabilities)),
      shapes_(!capabilities_.insert_shape.empty() && !capabilities_.start_shape.empty()) {
  if (capabilities_.cursor_colour_on.empty() || capabilities_.cursor_colour_off.empty()) {
    capabilities_.cursor_colour_on.clear();
    capabilities_.cursor_colour_off.clear();
  }
  for (int code = 0; code < 256; ++code) glyphs_[code] = PrintableGlyph(glyphs[code]);
}

void VtRenderer::Invalidate() {
  picture_ = false;
  notice_ = false;
  modes_ = false;
  cursor_ = {};
  cursor_visible_ = -1;
  if (shape_changed_) insert_shape_ = -1;
}

std::string VtRenderer::GameModes() {
  if (modes_) return {};
  modes_ = true;
  return capabilities_.keypad_on + capabilities_.cursor_colour_on;
}

std::vector<CellSpan> VtRenderer::RunsAfterClear(const Screen& screen, int visible_rows) const {
  std::vector<CellSpan> runs;
  const std::string& blank = glyphs_[' '];
  for (int row = 1; row <= visible_rows; ++row) {
    if (!capabilities_.background_erase) {  // the clear leaves the terminal's own background
      runs.push_back({row, 1, kScreenColumns});
      continue;
    }
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (glyphs_[screen.At(row, column)] == blank) continue;
      if (!runs.empty() && runs.back().row == row && runs.back().last == column - 1) {
        runs.back().last = column;
      } else {
        runs.push_back({row, column, column});
      }
    }
  }
  return runs;
}

void VtRenderer::MoveTo(Position to, Position from, const Screen& screen, std::string& out) const {
  if (from.row != 0 && to.row == from.row && to.column == from.column) return;
  std::string best;
  AppendCursorPosition(to.row, to.column, best);
  if (from.row == 0) {
    out += best;
    return;
  }
  // Relative moves: up or down in the same column first, then along the target row.
  std::string vertical;
  const int down = to.row - from.row;
  if (down > 0 && down <= 3) {
    for (int i = 0; i < down; ++i) vertical += kLineFeed;
  } else if (down > 0) {
    AppendRelative(down, 'B', vertical);
  } else if (down < 0) {
    AppendRelative(-down, 'A', vertical);
    std::string reverse;
    for (int i = 0; i < -down; ++i) reverse += kReverseIndex;
    Consider(std::move(reverse), vertical);
  }
  std::string along;
  const int right = to.column - from.column;
  if (right != 0) {
    AppendRelative(to.column, 'G', along);
    if (to.column == 1) Consider("\r", along);
    std::string relative;
    if (right > 0) {
      AppendRelative(right, 'C', relative);
      // The cells in between already show what they should: sending them again may be
      // shorter.
      std::string gap;
      for (int c = from.column; c < to.column && gap.size() < relative.size(); ++c) {
        gap += glyphs_[screen.At(to.row, c)];
      }
      Consider(std::move(gap), relative);
    } else {
      AppendRelative(-right, 'D', relative);
      if (right >= -3) Consider(std::string(static_cast<std::size_t>(-right), '\b'), relative);
    }
    Consider(std::move(relative), along);
  }
  Consider(vertical + along, best);
  out += best;
}

void VtRenderer::WriteSpan(const Screen& screen, const CellSpan& span, Position& at,
                           std::string& out) const {
  MoveTo({span.row, span.first}, at, screen, out);
  for (int c = span.first; c <= span.last; ++c) out += glyphs_[screen.At(span.row, c)];
  // Past column 80 the cursor's place depends on the terminal: forget it.
  at = span.last == kScreenColumns ? Position{} : Position{span.row, span.last + 1};
}

bool VtRenderer::WritePlanned(const Screen& screen, std::span<const CellSpan> spans, Plan plan,
                              Position cursor, Position& at, std::optional<Position>& saved,
                              std::string& out) const {
  const std::size_t n = spans.size();
  // A move, or the saved place and a move from there, whichever is shorter.
  auto move_to = [&](Position to) {
    std::string direct;
    MoveTo(to, at, screen, direct);
    if (saved) {
      std::string restored = capabilities_.cursor_restore;
      MoveTo(to, *saved, screen, restored);
      if (restored.size() < direct.size()) direct = std::move(restored);
    }
    out += direct;
    at = to;
  };
  for (std::size_t k = 0; k < n; ++k) {
    if (k == plan.save_at) {
      if (at.row == 0) return false;  // an unknown place cannot be saved
      out += capabilities_.cursor_save;
      saved = at;
    }
    std::size_t index;
    if (plan.first) index = k == 0 ? plan.moved : k - 1 + (k - 1 >= plan.moved ? 1 : 0);
    else index = k == n - 1 ? plan.moved : k + (k >= plan.moved ? 1 : 0);
    move_to({spans[index].row, spans[index].first});
    WriteSpan(screen, spans[index], at, out);
  }
  move_to(cursor);
  return true;
}

void VtRenderer::WriteChanges(const Screen& screen, std::span<const CellSpan> spans,
                              Position cursor, Position& at, std::optional<Position>& saved,
                              std::string& out) const {
  const std::size_t n = spans.size();
  if (n == 0) {
    WritePlanned(screen, spans, {0, false, 0}, cursor, at, saved, out);
    return;
  }
  // The plain plan: the runs as they come, top row first. But the run that ends where the
  // game's cursor stands (the tail a step of the snake blanks) goes last, so that the
  // cursor is there already. Of a few runs, any one may go first or last instead, and where
  // the terminal can save its cursor, a save before one of them may make a later move
  // shorter (the tail written first, saved after it and restored at the end). Of plans as
  // short, the first.
  std::size_t ending = n - 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (spans[i].row == cursor.row && spans[i].last + 1 == cursor.column) ending = i;
  }
  std::vector<Plan> plans = {{ending, false, n}};
  if (n <= kPlannedSpans) {
    const bool can_save =
        !capabilities_.cursor_save.empty() && !capabilities_.cursor_restore.empty();
    for (std::size_t moved = 0; moved < n; ++moved) {
      for (bool first : {false, true}) {
        for (std::size_t save_at = 0; save_at <= n; ++save_at) {
          if (save_at == n || can_save) plans.push_back({moved, first, save_at});
        }
      }
    }
  }
  std::string best;
  Position best_at;
  std::optional<Position> best_saved;
  bool found = false;
  for (const Plan& plan : plans) {
    std::string written;
    Position plan_at = at;
    std::optional<Position> plan_saved = saved;
    if (!WritePlanned(screen, spans, plan, cursor, plan_at, plan_saved, written)) continue;
    if (found && written.size() >= best.size()) continue;
    best = std::move(written), best_at = plan_at, best_saved = plan_saved, found = true;
  }
  out += best;
  at = best_at;
  saved = best_saved;
}

std::string VtRenderer::RenderNotice(TerminalSize size) {
  if (notice_) return {};
  std::string out = GameModes();
  if (cursor_visible_ != 0) out += kHideCursor;
  out += "\x1b[0m";
  out += kClearAll;
  int row = 1;
  for (const std::string& line : TooSmallNotice(size)) {
    if (row > size.rows) break;
    AppendCursorPosition(row++, 1, out);
    out += line;
  }
  if (row <= size.rows) AppendCursorPosition(row, 1, out);  // where the shell would go on
  notice_ = true;
  picture_ = false;
  cursor_visible_ = 0;
  cursor_ = {};
  sent_anything_ = true;
  return out;
}

std::string VtRenderer::Render(const Screen& screen, const ScreenChanges& changes,
                               TerminalSize size) {
  if (changes.redraw) Invalidate();
  if (!(size == size_)) {
    Invalidate();
    size_ = size;
  }
  if (TooSmall(size)) return RenderNotice(size);

  std::string out = GameModes();
  const int visible_rows = std::min(size.rows, kScreenRows);
  const int visible_before = cursor_visible_, shape_before = insert_shape_;
  const CursorState& cursor = changes.cursor;
  if (!cursor.visible && cursor_visible_ != 0) {
    out += kHideCursor;  // first, so that it does not flit over the cells being drawn
    cursor_visible_ = 0;
    saved_.reset();  // see below
  }
  final_ = {std::min(cursor.row, visible_rows), cursor.column};
  if (!picture_) {
    out += kGameModes;
    out += kClearAll;
    cursor_ = {1, 1};
    saved_.reset();
    WriteChanges(screen, RunsAfterClear(screen, visible_rows), final_, cursor_, saved_, out);
    picture_ = true;
    notice_ = false;
  } else {
    // The runs come top row first: those on the rows the terminal shows come first.
    const auto hidden = std::find_if(changes.spans.begin(), changes.spans.end(),
                                     [&](const CellSpan& run) { return run.row > visible_rows; });
    // (pointer, count): the web build's standard library has no span from two iterators.
    const std::span<const CellSpan> visible(
        changes.spans.data(), static_cast<std::size_t>(hidden - changes.spans.begin()));
    Position at = cursor_;
    std::optional<Position> saved = saved_;
    std::string sent;
    WriteChanges(screen, visible, final_, at, saved, sent);
    if (sent.size() > kTryClearAbove) {
      // After a ClearScreen, blanking the terminal and drawing what is not blank is
      // usually far shorter than writing every changed cell.
      Position cleared_at{1, 1};
      std::optional<Position> cleared_saved = saved_;
      std::string cleared(kClearAll);
      WriteChanges(screen, RunsAfterClear(screen, visible_rows), final_, cleared_at, cleared_saved,
                   cleared);
      if (cleared.size() < sent.size()) {
        sent = std::move(cleared);
        saved = cleared_saved;
      }
    }
    out += sent;
    saved_ = saved;
    cursor_ = final_;
  }

  if (shapes_ && insert_shape_ != (cursor.insert_shape ? 1 : 0)) {
    out += cursor.insert_shape ? capabilities_.insert_shape : StartShape();
    insert_shape_ = cursor.insert_shape ? 1 : 0;
    shape_changed_ = true;
  }
  if (cursor.visible && cursor_visible_ != 1) {
    out += kShowCursor;
    cursor_visible_ = 1;
  }
  // Some terminals save the cursor's visibility and shape with its place, and going back
  // to it would bring them back too: a place saved before they changed is given up.
  if (cursor_visible_ != visible_before || insert_shape_ != shape_before) saved_.reset();
  if (!out.empty()) sent_anything_ = true;
  return out;
}

std::string VtRenderer::AskCursorStyle() {
  if (!shapes_ || !capabilities_.reports_cursor_style) return {};
  style_asked_ = true;
  // DECRQSS for DECSCUSR, then DA1, which every terminal answers: its answer, after any
  // other, tells that the first one came or will not.
  return "\x1bP$q q\x1b\\\x1b[c";
}

void VtRenderer::CursorStyleReported(int style) {
  // An answer to a question not asked (kitty's, asked by someone else) is not believed.
  if (style_asked_ && style >= 0 && style <= 6) start_style_ = style;
}

std::string VtRenderer::StartShape() const {
  if (start_style_) return "\x1b[" + std::to_string(*start_style_) + " q";
  if (style_asked_) return "\x1b[0 q";
  return capabilities_.start_shape;
}

std::string VtRenderer::RestoreModes() const {
  std::string out = "\x1b[0m\x1b[?7h";
  if (shapes_ && shape_changed_) out += StartShape();
  out += capabilities_.keypad_off;
  out += capabilities_.cursor_colour_off;
  out += kShowCursor;
  return out;
}

std::string VtRenderer::Finish() const {
  if (!sent_anything_) return {};
  return RestoreModes();
}

}  // namespace tumkins
