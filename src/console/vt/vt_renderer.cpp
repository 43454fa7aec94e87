#include "console/vt/vt_renderer.h"

#include <algorithm>
#include <cstdint>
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
// Up to this many runs of changed cells, every order of writing them is tried (a game
// step changes three cells); beyond, they are written from the top down.
constexpr std::size_t kOrderedSpans = 6;

// Every cell: what a redraw, or a clear, writes (but for the blanks the clear leaves).
const std::vector<CellSpan>& EveryCell() {
  static const std::vector<CellSpan> rows = [] {
    std::vector<CellSpan> all;
    for (int row = 1; row <= kScreenRows; ++row) all.push_back({row, 1, kScreenColumns});
    return all;
  }();
  return rows;
}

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
  for (int code = 0; code < 256; ++code) {
    glyphs_[code] = PrintableGlyph(glyphs[code]);
    canonical_[code] = static_cast<std::uint8_t>(code);
    for (int earlier = 0; earlier < code; ++earlier) {
      if (glyphs_[earlier] == glyphs_[code]) {
        canonical_[code] = static_cast<std::uint8_t>(earlier);
        break;
      }
    }
  }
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

VtRenderer::Cells VtRenderer::ClearedCells() const {
  Cells cells;
  const auto blank = Screen::BlankCells();
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenColumns; ++c) {
      cells[r][c] = capabilities_.background_erase ? blank[r][c] : kUnpainted;
    }
  }
  return cells;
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

void VtRenderer::WriteSpan(const Screen& screen, const Span& span, Position& at,
                           std::string& out) const {
  MoveTo({span.row, span.first}, at, screen, out);
  for (int c = span.first; c <= span.last; ++c) out += glyphs_[screen.At(span.row, c)];
  // Past column 80 the cursor's place depends on the terminal: forget it.
  at = span.last == kScreenColumns ? Position{} : Position{span.row, span.last + 1};
}

std::size_t VtRenderer::PlanSpans(const Screen& screen, Position at, Position cursor,
                                  std::optional<Position> saved_before,
                                  std::vector<Span>& spans) const {
  // The cost of a move depends only on where it starts and ends, so each is measured
  // once: place i < n is the end of span i, place n the start, place n + 1 the place
  // saved before.
  const std::size_t n = spans.size();
  std::array<Position, kOrderedSpans + 2> places{};
  std::array<std::size_t, kOrderedSpans> text{};
  for (std::size_t i = 0; i < n; ++i) {
    std::string written;
    WriteSpan(screen, spans[i], places[i], written);  // from an unknown place: a CUP first
    std::string move;
    MoveTo({spans[i].row, spans[i].first}, {}, screen, move);
    text[i] = written.size() - move.size();
  }
  places[n] = at;
  if (saved_before) places[n + 1] = *saved_before;
  auto cost = [&](Position from, Position to) {
    std::string move;
    MoveTo(to, from, screen, move);
    return move.size();
  };
  // to[from][i]: from a place to the start of span i; to[from][n]: to the cursor.
  std::array<std::array<std::size_t, kOrderedSpans + 1>, kOrderedSpans + 2> to{};
  for (std::size_t from = 0; from <= n + 1; ++from) {
    for (std::size_t i = 0; i < n; ++i)
      to[from][i] = cost(places[from], {spans[i].row, spans[i].first});
    to[from][n] = cost(places[from], cursor);
  }
  const std::size_t save = capabilities_.cursor_save.size(),
                    restore = capabilities_.cursor_restore.size();
  const bool can_save = save > 0 && restore > 0;

  // Every order, and with each the place to save the cursor at (before the k-th span;
  // n: nowhere), so that a later move may start from there.
  std::array<std::size_t, kOrderedSpans> order{}, best{};
  for (std::size_t i = 0; i < n; ++i) order[i] = best[i] = i;
  std::size_t best_cost = SIZE_MAX, best_save = n;
  do {
    // No save first: of two plans as short, the one without it.
    for (std::size_t choice = 0; choice <= (can_save ? n : 0); ++choice) {
      const std::size_t save_at = choice == 0 ? n : choice - 1;
      std::size_t total = save_at < n ? save : 0, from = n, saved = saved_before ? n + 1 : n + 2;
      bool possible = true;
      for (std::size_t k = 0; k <= n && possible; ++k) {
        if (k == save_at) {
          possible = places[from].row != 0;  // an unknown place cannot be saved
          saved = from;
        }
        const std::size_t target = k < n ? order[k] : n;
        std::size_t move = to[from][target];
        if (saved <= n + 1 && saved != from) move = std::min(move, restore + to[saved][target]);
        total += move + (k < n ? text[target] : 0);
        from = target;
      }
      if (possible && total < best_cost) best_cost = total, best = order, best_save = save_at;
    }
  } while (std::next_permutation(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n)));
  const std::vector<Span> given = spans;
  for (std::size_t k = 0; k < n; ++k) spans[k] = given[best[k]];
  return best_save;
}

void VtRenderer::WriteChanges(const Screen& screen, const std::vector<CellSpan>& changed,
                              int visible_rows, Position cursor, Cells& shown, Position& at,
                              std::optional<Position>& saved, std::string& out) const {
  // Top row first, left to right: the runs come out as a scan of the whole screen makes
  // them, since every cell outside `changed` shows what it should.
  std::vector<Span> spans;
  for (const CellSpan& run : changed) {
    const int r = run.row;
    if (r > visible_rows) break;
    for (int c = run.first; c <= run.last; ++c) {
      if (Same(screen.At(r, c), shown[r - 1][c - 1])) continue;
      if (!spans.empty() && spans.back().row == r && spans.back().last == c - 1) {
        spans.back().last = c;
      } else {
        spans.push_back({r, c, c});
      }
      shown[r - 1][c - 1] = screen.At(r, c);
    }
  }

  std::size_t save_at = spans.size();
  if (!spans.empty() && spans.size() <= kOrderedSpans)
    save_at = PlanSpans(screen, at, cursor, saved, spans);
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
  };
  for (std::size_t k = 0; k < spans.size(); ++k) {
    if (k == save_at) {
      out += capabilities_.cursor_save;
      saved = at;
    }
    move_to({spans[k].row, spans[k].first});
    at = {spans[k].row, spans[k].first};
    WriteSpan(screen, spans[k], at, out);
  }
  move_to(cursor);
  at = cursor;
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
    shown_ = ClearedCells();
    cursor_ = {1, 1};
    saved_.reset();
    WriteChanges(screen, EveryCell(), visible_rows, final_, shown_, cursor_, saved_, out);
    picture_ = true;
    notice_ = false;
  } else {
    Cells shown = shown_;
    Position at = cursor_;
    std::optional<Position> saved = saved_;
    std::string sent;
    WriteChanges(screen, changes.spans, visible_rows, final_, shown, at, saved, sent);
    if (sent.size() > kTryClearAbove) {
      // After a ClearScreen, blanking the terminal and drawing what is not blank is
      // usually far shorter than writing every changed cell.
      Cells cleared_cells = ClearedCells();
      Position cleared_at{1, 1};
      std::optional<Position> cleared_saved = saved_;
      std::string cleared(kClearAll);
      WriteChanges(screen, EveryCell(), visible_rows, final_, cleared_cells, cleared_at,
                   cleared_saved, cleared);
      if (cleared.size() < sent.size()) {
        sent = std::move(cleared);
        shown = cleared_cells;
        saved = cleared_saved;
      }
    }
    out += sent;
    shown_ = shown;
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
