#include "scores/read_line.h"

#include <algorithm>

#include "console/console.h"
#include "console/keys/pc_keys.h"
#include "console/run_time_error.h"

namespace tumkins {
namespace {

// clang-format off
enum class Action {
  kType, kEnter, kClear, kLeft, kRight, kHome, kEnd, kWordLeft, kWordRight, kDeleteToEnd,
  kBackspace, kDelete, kTab, kSwitchInsert, kBreak, kNothing, kNothingInsertOff, kBeep,
};

Action ActionForCharacter(char code) {
  using pc_keys::ControlCode;
  switch (code) {
    case pc_keys::kEnterCode: return Action::kEnter;
    case pc_keys::kEscapeCode: case ControlCode('U'): return Action::kClear;
    case ControlCode(']'): return Action::kLeft;
    case ControlCode('\\'): return Action::kRight;
    case ControlCode('K'): return Action::kHome;
    case ControlCode('N'): return Action::kEnd;
    case ControlCode('B'): return Action::kWordLeft;
    case ControlCode('F'): return Action::kWordRight;
    case ControlCode('E'): return Action::kDeleteToEnd;
    case pc_keys::kBackspaceCode: return Action::kBackspace;
    case pc_keys::kTabCode: return Action::kTab;
    case ControlCode('R'): return Action::kSwitchInsert;
    case ControlCode('C'): return Action::kBreak;
    // A terminal sends the same byte for Control-J as for LF, which the key decoder
    // delivers as Enter, so only a key source that keeps code 10 reaches this.
    case ControlCode('J'): return Action::kNothingInsertOff;
    case ControlCode('T'): return Action::kNothing;
    case ControlCode('A'): case ControlCode('D'): case ControlCode('O'): case ControlCode('P'):
    case ControlCode('Q'): case ControlCode('S'): case ControlCode('V'): case ControlCode('W'):
    case ControlCode('X'): case ControlCode('Y'): case ControlCode('Z'):
      return Action::kType;
    default: {
      // Letters, digits, punctuation, space and codes 128..255 are typed; the other
      // control codes (Control-G, Control-L, 30, 31, 127) only beep.
      const auto byte = static_cast<unsigned char>(code);
      return (byte >= ' ' && byte != 127) ? Action::kType : Action::kBeep;
    }
  }
}

Action ActionForScan(std::uint8_t scan) {
  using namespace pc_keys;
  switch (scan) {
    case kLeft.plain: return Action::kLeft;
    case kRight.plain: return Action::kRight;
    case kHome.plain: return Action::kHome;
    case kEnd.plain: return Action::kEnd;
    case kLeft.ctrl: return Action::kWordLeft;
    case kRight.ctrl: return Action::kWordRight;
    case kEnd.ctrl: return Action::kDeleteToEnd;
    case kDelete.plain: return Action::kDelete;
    case kInsert.plain: return Action::kSwitchInsert;
    case FunctionKey(11).plain: case FunctionKey(12).plain: return Action::kNothing;
    default:
      return (scan >= FunctionKey(1).plain && scan <= FunctionKey(10).plain) ? Action::kNothing
                                                                            : Action::kBeep;
  }
}

Action ActionFor(const KeyText& key) {
  if (key == kControlBreak) return Action::kBreak;
  if (key.size() == 1) return ActionForCharacter(key[0]);
  if (const auto scan = pc_keys::ScanCode(key)) return ActionForScan(*scan);
  return Action::kBeep;
}

// The keys from Enter to Control-End of the key list, and Control-J.
bool SwitchesInsertOff(Action action) {
  switch (action) {
    case Action::kEnter: case Action::kClear: case Action::kLeft: case Action::kRight:
    case Action::kHome: case Action::kEnd: case Action::kWordLeft: case Action::kWordRight:
    case Action::kDeleteToEnd: case Action::kNothingInsertOff:
      return true;
    default:
      return false;
  }
}
// clang-format on

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

bool LineEditor::Type(char c) {
  if (!insert_ && cursor_ < line_.size()) {
    line_[cursor_++] = c;
    return true;
  }
  if (line_.size() >= kLimit) return false;
  line_.insert(line_.begin() + static_cast<std::ptrdiff_t>(cursor_), c);
  ++cursor_;
  return true;
}

void LineEditor::WordLeft() {
  std::size_t at = cursor_;
  while (at > 0 && !IsWordCharacter(line_[at - 1])) --at;
  if (at == 0) return;  // no word before the cursor
  while (at > 0 && IsWordCharacter(line_[at - 1])) --at;
  cursor_ = at;
}

void LineEditor::WordRight() {
  std::size_t at = cursor_;
  while (at < line_.size() && IsWordCharacter(line_[at])) ++at;
  while (at < line_.size() && !IsWordCharacter(line_[at])) ++at;
  if (at < line_.size()) cursor_ = at;  // otherwise there is no next word
}

LineEditor::Outcome LineEditor::Apply(const KeyText& key) {
  const Action action = ActionFor(key);
  if (SwitchesInsertOff(action)) insert_ = false;
  switch (action) {
    case Action::kType: return Type(key[0]) ? Outcome::kGoOn : Outcome::kBeep;
    case Action::kEnter: return Outcome::kEnter;
    case Action::kClear:
      line_.clear();
      cursor_ = 0;
      break;
    case Action::kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case Action::kRight:
      if (cursor_ < line_.size()) {
        ++cursor_;
      } else if (!Type(' ')) {
        return Outcome::kBeep;
      }
      break;
    case Action::kHome: cursor_ = 0; break;
    case Action::kEnd: cursor_ = line_.size(); break;
    case Action::kWordLeft: WordLeft(); break;
    case Action::kWordRight: WordRight(); break;
    case Action::kDeleteToEnd: line_.erase(cursor_); break;
    case Action::kBackspace:
      if (cursor_ > 0) {
        line_.erase(--cursor_, 1);
      } else if (!line_.empty()) {
        line_.erase(0, 1);
      }
      break;
    case Action::kDelete:
      if (cursor_ < line_.size()) line_.erase(cursor_, 1);
      break;
    case Action::kTab: {
      const std::size_t spaces = 8 - cursor_ % 8;
      for (std::size_t n = 0; n < spaces; ++n) {
        if (!Type(' ')) return Outcome::kBeep;
      }
      break;
    }
    case Action::kSwitchInsert: insert_ = !insert_; break;
    case Action::kBreak: cursor_ = line_.size(); return Outcome::kBreak;
    case Action::kNothing:
    case Action::kNothingInsertOff: break;
    case Action::kBeep: return Outcome::kBeep;
  }
  return Outcome::kGoOn;
}

void Beep() { PlayTone(800, 2); }

namespace {

// The echo of the line on the screen: character i of the line stands in the i-th cell
// from where the entry began, row after row. A line end on the last scrolling row moves
// the rows up, and the place where the entry began with them.
class Echo {
 public:
  Echo() : row_(CursorRow()), column_(CursorColumn()) {}

  // Rewrites what changed from `before` to `after`: the tail from the first difference,
  // and blanks over what was removed.
  void Show(const std::string& before, const std::string& after) {
    const std::size_t from = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first -
        before.begin());
    if (from == before.size() && from == after.size()) return;
    PlaceAfter(from);
    for (std::size_t i = from; i < after.size(); ++i) Write(static_cast<std::uint8_t>(after[i]));
    for (std::size_t i = std::max(from, after.size()); i < before.size(); ++i) Write(' ');
  }

  // The cursor on character `index` of a line of `size` characters; at the end of the
  // line it stands where the next character goes, as WriteCharacter leaves it (past the
  // row's end after column 80).
  void PlaceCursor(std::size_t index, std::size_t size) {
    if (index >= size) {
      PlaceAfter(index);
      return;
    }
    const auto [row, column] = Cell(index);
    Place(row, column);
  }

  // The cursor where character `index` is to be written: right after character
  // index - 1, so that WriteCharacter makes the line end (and any scrolling) itself.
  void PlaceAfter(std::size_t index) {
    if (index == 0) {
      Place(row_, column_);
      return;
    }
    const auto [row, column] = Cell(index - 1);
    Place(row, column + 1);
  }

  void Write(std::uint8_t code) {
    if (CursorColumn() > kScreenColumns && CursorRow() == kScreenRows - 1) --row_;  // scrolls
    WriteCharacter(code);
  }

 private:
  std::pair<int, int> Cell(std::size_t index) const {
    const long linear = static_cast<long>(column_ - 1) + static_cast<long>(index);
    return {row_ + static_cast<int>(linear / kScreenColumns),
            static_cast<int>(linear % kScreenColumns) + 1};
  }

  // Column 81 is the place past the row's end, where a character written in column 80
  // leaves the cursor.
  static void Place(int row, int column) {
    if (column <= kScreenColumns) {
      MoveCursor(row, column);
    } else {
      MoveCursorPastRowEnd(row);
    }
  }

  int row_;
  int column_;
};

}  // namespace

std::string ReadLine() {
  LineEditor editor;
  Echo echo;
  for (;;) {
    echo.PlaceCursor(editor.cursor(), editor.line().size());
    SetInsertCursor(editor.insert());
    MoveCursor(std::nullopt, std::nullopt, 1);
    const std::string before = editor.line();
    const LineEditor::Outcome outcome = editor.Apply(ReadKey());
    echo.Show(before, editor.line());
    switch (outcome) {
      case LineEditor::Outcome::kGoOn: break;
      case LineEditor::Outcome::kBeep:
        echo.PlaceCursor(editor.cursor(), editor.line().size());
        Beep();
        break;
      case LineEditor::Outcome::kEnter:
        echo.PlaceCursor(editor.cursor(), editor.line().size());
        SetInsertCursor(false);
        return editor.line();
      case LineEditor::Outcome::kBreak:
        echo.PlaceAfter(editor.line().size());
        DiscardKeys();
        for (char c : std::string_view("*Break*")) echo.Write(static_cast<std::uint8_t>(c));
        throw ProgramBreak{};
    }
  }
}

}  // namespace tumkins
