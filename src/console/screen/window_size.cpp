#include "console/screen/window_size.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace tumkins {
namespace {

// A window's size as the notice writes it: one word, never broken between lines.
std::string SizeText(int columns, int rows) {
  return std::to_string(columns) + " x " + std::to_string(rows);
}

// `words` with a space between them, added to `lines` in lines of at most `width`
// characters broken between words; a word wider than that is cut into lines of its own.
void Wrap(std::initializer_list<std::string_view> words, std::size_t width,
          std::vector<std::string>& lines) {
  bool open = false;  // whether the last line takes more words
  for (std::string_view word : words) {
    if (open && lines.back().size() + 1 + word.size() <= width) {
      lines.back() += ' ';
      lines.back() += word;
      continue;
    }
    for (; word.size() > width; word.remove_prefix(width)) {
      lines.emplace_back(word.substr(0, width));
    }
    lines.emplace_back(word);
    open = true;
  }
}

}  // namespace

std::vector<std::string> TooSmallNotice(TerminalSize size) {
  const std::size_t width = static_cast<std::size_t>(std::max(size.columns, 1));
  const std::string minimum = SizeText(kMinimumColumns, kMinimumRows) + ";";
  const std::string actual = SizeText(size.columns, size.rows) + ".";
  std::vector<std::string> lines;
  Wrap({"tumkins", "needs", "a", "terminal", "of", "at", "least", minimum, "this", "one", "is",
        actual},
       width, lines);
  Wrap({"Control-C", "quits."}, width, lines);
  return lines;
}

}  // namespace tumkins
