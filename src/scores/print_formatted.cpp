/*
 * Builds the whole output as a string in one pass over the format, taking the values in order, and
 * only then sends it to the console. Formatting touches no console state, so its result depends on
 * the arguments alone.
 */
#include "scores/print_formatted.h"

#include <array>
#include <cstdlib>

#include "console/console.h"

namespace tumkins {
namespace {

std::string NumberField(std::int16_t number, std::size_t width) {
  std::string text = number < 0 ? "-" : "";
  text += std::to_string(std::abs(static_cast<int>(number)));
  // The sign counts towards the width: in four columns -123 fits, while -1234 becomes "%-1234".
  if (text.size() > width) return "%" + text;
  return std::string(width - text.size(), ' ') + text;
}

void Write(std::string_view text) {
  for (char c : text) WriteCharacter(static_cast<std::uint8_t>(c));
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const FormatValue> values) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t at = 0; at < format.size();) {
    if (format[at] == '#') {
      // In "### &" the search from 0 stops at 3, giving width 3; a run that ends the format gives
      // npos and is measured to the format's end.
      std::size_t width = format.find_first_not_of('#', at);
      if (width == std::string_view::npos) width = format.size();
      width -= at;
      if (next >= values.size() || !std::holds_alternative<std::int16_t>(values[next])) break;
      out += NumberField(std::get<std::int16_t>(values[next++]), width);
      at += width;
    } else if (format[at] == '&') {
      if (next >= values.size() || !std::holds_alternative<std::string_view>(values[next])) break;
      out += std::get<std::string_view>(values[next++]);
      ++at;
    } else {
      out += format[at++];
    }
  }
  return out;
}

void PrintFormatted(std::string_view format, std::int16_t number) {
  const std::array<FormatValue, 1> values{number};
  Write(FormatText(format, values));
}

void PrintFormatted(std::string_view format, std::int16_t number, std::string_view text) {
  const std::array<FormatValue, 2> values{number, text};
  Write(FormatText(format, values));
}

}  // namespace tumkins
