/*
 * Turns typed lines into a storable name: TakeName passes each line through NameItem, CleanName
 * and CanStoreName. Its inner loop repeats on a refused line, its outer one on an empty name.
 */
#include "scores/name_entry.h"

#include "console/console.h"
#include "scores/read_line.h"
#include "scores/score_file.h"

namespace tumkins {

std::optional<std::string> NameItem(std::string_view line) {
  const std::size_t start = line.find_first_not_of(" \t");
  // A blank line is an empty item, not a broken one, so TakeName asks again without the redo
  // message.
  if (start == std::string_view::npos) return std::string();
  line.remove_prefix(start);
  if (line.front() == '"') {
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return std::string(line.substr(1));
    if (line.find_first_not_of(" \t", close + 1) != std::string_view::npos) return std::nullopt;
    // With "AB" the closing quote is at index 3, so 2 characters are taken from index 1.
    return std::string(line.substr(1, close - 1));
  }
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  // The front character is not a space here, so a last non-space always exists; trailing tabs
  // stay.
  return std::string(line.substr(0, line.find_last_not_of(' ') + 1));
}

std::string CleanName(std::string_view item) {
  const std::size_t first = item.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  std::string name(item.substr(first, item.find_last_not_of(' ') - first + 1));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::string TakeName(int row, int column) {
  for (;;) {
    MoveCursor(row, column, 1);
    std::optional<std::string> name;
    for (;;) {
      if (const std::optional<std::string> item = NameItem(ReadLine())) {
        name = CleanName(*item);
        // A name the file would not give back is refused like a broken line.
        if (name->empty() || CanStoreName(*name)) break;
      }
      LineEnd();
      PrintText("Redo from start");
      LineEnd();
    }
    if (!name->empty()) return *name;
  }
}

}  // namespace tumkins
