// A terminal emulator (libvterm) that reads what the game writes, for the end-to-end
// tests and the terminal benchmarks.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>

namespace tumkins::e2e {

class Emulator {
 public:
  Emulator(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &Emulator::OnProperty;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void Resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

  int rows() const {
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    return rows;
  }
  int columns() const {
    int rows = 0, columns = 0;
    vterm_get_size(vt_, &rows, &columns);
    return columns;
  }

  // The character shown at row, column (1-based); a space for an empty cell.
  char32_t At(int row, int column) const {
    VTermScreenCell cell = Cell(row, column);
    return cell.chars[0] ? cell.chars[0] : U' ';
  }
  VTermScreenCell Cell(int row, int column) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
    return cell;
  }

  // Row `row` (1-based) as UTF-8 text, every cell of it.
  std::string Row(int row) const {
    std::string text;
    for (int column = 1; column <= columns(); ++column) AppendUtf8(At(row, column), text);
    return text;
  }
  // `length` cells of row `row` from `column` on, as UTF-8 text.
  std::string Text(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length && c <= columns(); ++c) AppendUtf8(At(row, c), text);
    return text;
  }
  std::string Dump() const {
    std::string dump;
    for (int row = 1; row <= rows(); ++row) dump += Row(row) + "|\n";
    return dump;
  }

  int cursor_row() const { return Cursor().row + 1; }
  int cursor_column() const { return Cursor().col + 1; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }
  bool cursor_blink() const { return cursor_blink_; }

  // What the terminal has answered to the program's questions (DA1, DECRQSS ...) since
  // the last call, for a terminal that answers; no key is pressed meanwhile.
  std::string TakeAnswers() {
    std::string answers;
    char buffer[256];
    for (std::size_t length; (length = vterm_output_read(vt_, buffer, sizeof buffer)) > 0;)
      answers.append(buffer, length);
    return answers;
  }

  // The bytes the terminal sends for `key` in the modes the program has set (the cursor
  // keys and the keypad in their application modes after smkx).
  std::string KeyBytes(VTermKey key) {
    char buffer[64];
    while (vterm_output_read(vt_, buffer, sizeof buffer) > 0) {
    }
    vterm_keyboard_key(vt_, key, VTERM_MOD_NONE);
    const std::size_t length = vterm_output_read(vt_, buffer, sizeof buffer);
    return std::string(buffer, length);
  }

  static void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

 private:
  VTermPos Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
    return position;
  }
  static int OnProperty(VTermProp property, VTermValue* value, void* user) {
    auto* self = static_cast<Emulator*>(user);
    if (property == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean;
    if (property == VTERM_PROP_CURSORSHAPE) self->cursor_shape_ = value->number;
    if (property == VTERM_PROP_CURSORBLINK) self->cursor_blink_ = value->boolean;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
  bool cursor_blink_ = false;
};

}  // namespace tumkins::e2e
