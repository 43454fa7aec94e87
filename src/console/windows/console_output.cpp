#include "console/windows/console_output.h"

#include <algorithm>

namespace tumkins {
namespace {

using Piece = ConsoleOutputPiece;

// A CSI sequence's numeric parameter `index`, 1 when left out or 0.
int Parameter(std::string_view parameters, int index) {
  int field = 0;
  int value = 0;
  for (char c : parameters) {
    if (c == ';') {
      if (field == index) break;
      ++field;
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), 9999);
    }
  }
  return field == index ? std::max(value, 1) : 1;
}

// Length of the UTF-8 sequence a lead byte opens (1 for a stray byte).
std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void ConsoleOutputSplitter::MoveTo(int row, int column, std::vector<Piece>& pieces) {
  row_ = std::max(row, 1);
  column_ = std::clamp(column, 1, std::max(columns_, 1));
  pieces.push_back({Piece::kMoveCursor, {}, row_, column_});
}

std::vector<Piece> ConsoleOutputSplitter::Split(std::string_view vt) {
  std::vector<Piece> pieces;
  std::size_t i = 0;
  while (i < vt.size()) {
    const auto byte = static_cast<unsigned char>(vt[i]);
    if (byte == '\r' || byte == '\b') {
      MoveTo(row_, byte == '\r' ? 1 : column_ - 1, pieces);
      ++i;
      continue;
    }
    if (byte == '\n') {  // down a row in the same column: the renderer never sends it on the last
      MoveTo(row_ + 1, column_, pieces);
      ++i;
      continue;
    }
    if (byte >= 0x20 && byte != 0x7f) {
      if (pieces.empty() || pieces.back().kind != Piece::kText) pieces.push_back({Piece::kText, {}});
      const std::size_t length = std::min(CharacterLength(byte), vt.size() - i);
      pieces.back().text.append(vt.substr(i, length));
      column_ = std::min(column_ + 1, std::max(columns_, 1));
      i += length;
      continue;
    }
    if (byte == 0x1b && i + 1 < vt.size() && vt[i + 1] == 'M') {  // reverse index: up a row
      MoveTo(row_ - 1, column_, pieces);
      i += 2;
      continue;
    }
    if (byte != 0x1b || i + 1 == vt.size() || vt[i + 1] != '[') {
      i += (byte == 0x1b && i + 1 < vt.size()) ? 2 : 1;  // a control code, or ESC and one byte
      continue;
    }
    // CSI: parameter and intermediate bytes, then a final byte.
    std::size_t end = i + 2;
    while (end < vt.size() && !(vt[end] >= 0x40 && vt[end] <= 0x7e)) ++end;
    if (end == vt.size()) break;  // cut off: dropped
    const std::string_view parameters = vt.substr(i + 2, end - i - 2);
    const char final = vt[end];
    i = end + 1;
    if (parameters == "?25" && (final == 'h' || final == 'l')) {
      pieces.push_back({Piece::kShowCursor, {}, 0, 0, final == 'h'});
    } else if (final == 'q' && (parameters == "6 " || parameters == "0 ")) {
      pieces.push_back({Piece::kInsertShape, {}, 0, 0, parameters == "6 "});
    } else if (final == 'J' && parameters == "2") {
      pieces.push_back({Piece::kClear, {}});
    } else if (final == 'm') {
      // The renderer's colours are its light grey on black, or the reset to normal.
      pieces.push_back({Piece::kGameColours, {}, 0, 0, parameters != "0" && !parameters.empty()});
    } else if (!parameters.empty() && parameters[0] == '?') {
      // Autowrap, and any other mode: the console's wrap is off throughout.
    } else {
      switch (final) {
        case 'H': MoveTo(Parameter(parameters, 0), Parameter(parameters, 1), pieces); break;
        case 'G': MoveTo(row_, Parameter(parameters, 0), pieces); break;
        case 'A': MoveTo(row_ - Parameter(parameters, 0), column_, pieces); break;
        case 'B': MoveTo(row_ + Parameter(parameters, 0), column_, pieces); break;
        case 'C': MoveTo(row_, column_ + Parameter(parameters, 0), pieces); break;
        case 'D': MoveTo(row_, column_ - Parameter(parameters, 0), pieces); break;
        default: break;
      }
    }
  }
  return pieces;
}

}  // namespace tumkins
