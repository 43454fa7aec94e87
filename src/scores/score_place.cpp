/*
 * Holds one process-wide choice of place and turns a place into a path or a phrase for the player.
 * The choice is set through KeepScoresIn and read through ScoresPlace. LocateScoreFile and
 * DescribeScorePlace work only from their arguments, touching neither that choice nor the disk.
 */
#include "scores/score_place.h"

#include <utility>

#include "scores/score_file.h"

namespace tumkins {
namespace {

ScorePlace& KeptPlace() {
  static ScorePlace place;
  return place;
}

// An absolute path without the slashes at its end ("/" becomes "").
bool Usable(const char* path, std::string& usable) {
  // The null test must come first; an empty string fails on its terminating NUL. `usable` is then
  // left untouched.
  if (path == nullptr || path[0] != '/') return false;
  usable = path;
  while (!usable.empty() && usable.back() == '/') usable.pop_back();
  return true;
}

}  // namespace

void KeepScoresIn(ScorePlace place) { KeptPlace() = std::move(place); }

// The reference is to the kept object itself, so a later KeepScoresIn changes what it shows.
const ScorePlace& ScoresPlace() { return KeptPlace(); }

ScoreLocation LocateScoreFile(const ScorePlace& place, const char* data_home, const char* home,
                              const char* account_home) {
  const std::string name = kScoreFileName;
  switch (place.kind) {
    case ScorePlaceKind::kHere: return {name, false};
    case ScorePlaceKind::kShared: return {place.directory + "/" + name, false};
    case ScorePlaceKind::kUser: break;
  }
  std::string base;
  if (!Usable(data_home, base)) {
    // With `data_home` unset and `home` "/home/ann/", the path becomes
    // "/home/ann/.local/share/tumkins/SNAKE.SCR".
    if (!Usable(home, base) && !Usable(account_home, base)) return {"", true};
    base += "/.local/share";
  }
  return {base + "/tumkins/" + name, true};
}

std::string DescribeScorePlace(const ScorePlace& place) {
  switch (place.kind) {
    case ScorePlaceKind::kHere: return "in the current directory";
    case ScorePlaceKind::kUser:
      if (!place.directory.empty()) return "in " + place.directory + ", made at the first save";
      return "in $XDG_DATA_HOME/tumkins/ (by default ~/.local/share/tumkins/), made at the "
             "first save";
    case ScorePlaceKind::kShared: return "in " + place.directory + "/, which every player shares";
  }
  // Reached only by a value outside the three enumerators.
  return {};
}

}  // namespace tumkins
