// Where SNAKE.SCR lives: in the current directory, as the game has always kept it; per
// player, in $XDG_DATA_HOME/tumkins/ (by default ~/.local/share/tumkins/), made at the
// first save, so that an installed game started from anywhere keeps one table; or in one
// directory that every player shares (such as /var/games/tumkins/), which its
// administrator makes. The build chooses (TUMKINS_SCORES), or on Windows the installer
// (installed_copy.h), and main() says so at the start; until then, and so in the tests, it
// is the current directory.
#pragma once

#include <string>

namespace tumkins {

enum class ScorePlaceKind { kHere, kUser, kShared };

struct ScorePlace {
  ScorePlaceKind kind = ScorePlaceKind::kHere;
  // kShared: the shared directory, an absolute path. kUser: empty where the player's
  // directory is looked up at each load and save ($XDG_DATA_HOME); on Windows, whose
  // installed copy finds it once (installed_copy.h), that directory with the separator at
  // its end, such as C:\Users\ann\AppData\Roaming\tumkins\.
  std::string directory;
};

// The place the program keeps the file in from now on.
void KeepScoresIn(ScorePlace place);
const ScorePlace& ScoresPlace();

// The file for one player: its path ("" where the player has no home directory at all),
// and whether its directory is made at the first save (with the directories above it).
struct ScoreLocation {
  std::string path;
  bool make_directory = false;
  bool operator==(const ScoreLocation&) const = default;
};

// Where `place` puts the file, given $XDG_DATA_HOME and $HOME (null where unset) and the
// player's home directory from the user database. A relative or empty path in any of
// them counts as unset, as the XDG base directories have it.
ScoreLocation LocateScoreFile(const ScorePlace& place, const char* data_home, const char* home,
                              const char* account_home);

// Where `place` keeps the file, in words that follow "SNAKE.SCR": "in the current
// directory", for one.
std::string DescribeScorePlace(const ScorePlace& place);

}  // namespace tumkins
