/*
 * Turns a score table into the text of the score file. WriteScoreData appends the entries in order
 * to one string, and a name that CanStoreName refuses passes through Storable first, so AppendName
 * only meets names it can write. NeedsQuotes decides in the check, the repair and the writing
 * alike, which keeps the three in agreement.
 */
#include "scores/score_writer.h"

#include <cstdlib>

namespace tumkins {
namespace {

// Whether the unquoted reading would not give `name` back.
bool NeedsQuotes(std::string_view name) {
  if (name.find_first_of(",\r\n") != std::string_view::npos) return true;
  // front() and back() need at least one character, so the empty name is settled first.
  if (name.empty()) return false;
  return name.front() == ' ' || name.front() == '\t' || name.back() == ' ';
}

bool HoldsEndOrNul(std::string_view name) {
  return name.find('\0') != std::string_view::npos || name.find('\x1A') != std::string_view::npos;
}

// A name that CanStoreName accepts, as close to `name` as the format allows.
std::string Storable(std::string_view name) {
  std::string text;
  for (char c : name) {
    if (c != '\0' && c != '\x1A') text += c;
  }
  // Asked of the stripped text, since dropping a NUL can bring a space to the front.
  if (NeedsQuotes(text)) {
    for (char& c : text) {
      if (c == '"') c = '\'';
    }
  }
  return text;
}

void AppendName(std::string& out, std::string_view name) {
  if (NeedsQuotes(name)) {
    out += '"';
    out += name;
    out += '"';
  } else {
    if (!name.empty() && name.front() == '"') out += '\t';
    out += name;
  }
}

void AppendScore(std::string& out, std::int16_t score) {
  out += score < 0 ? '-' : ' ';
  // Widened to int first: the magnitude of -32768 does not fit in 16 bits.
  out += std::to_string(std::abs(static_cast<int>(score)));
}

}  // namespace

bool CanStoreName(std::string_view name) {
  if (HoldsEndOrNul(name)) return false;
  return !(NeedsQuotes(name) && name.find('"') != std::string_view::npos);
}

std::string WriteScoreData(const ScoreTable& table) {
  std::string out;
  out.reserve(30 * 24);
  for (int k = 1; k <= 30; ++k) {
    const std::string& name = table[k].name;
    AppendName(out, CanStoreName(name) ? std::string(name) : Storable(name));
    out += ',';
    AppendScore(out, table[k].score);
    out += " \r\n";
  }
  return out;
}

}  // namespace tumkins
