// Where SNAKE.SCR lives for a player, in each of the places a build may choose.
#include "scores/score_place.h"

#include <gtest/gtest.h>

namespace tumkins {
namespace {

// The three directories go in as arguments, with a null pointer for one that is unset, so no case
// depends on the environment the tests run in. For the kUser place the cases fix an order:
// data_home when it is an absolute path, then home on the same condition, then account_home. A
// relative path such as "data" is passed over like an unset one.
TEST(ScorePlaceTest, LocatesTheFileForAPlayer) {
  const ScorePlace here{ScorePlaceKind::kHere, ""};
  const ScorePlace user{ScorePlaceKind::kUser, ""};
  const ScorePlace shared{ScorePlaceKind::kShared, "/var/games/tumkins"};
  struct Case {
    const char* label;
    ScorePlace place;
    const char* data_home;
    const char* home;
    const char* account_home;
    ScoreLocation want;
  };
  // Slashes at the end are dropped before the rest is joined on: "/data//" gives
  // "/data/tumkins/SNAKE.SCR", and a home of "/" gives "/.local/share/tumkins/SNAKE.SCR". The flag
  // in want is true in the kUser cases, even in the last one, where no directory is found and the
  // path is empty.
  const Case cases[] = {
      {"here, whatever the environment",
       here,
       "/data",
       "/home/ann",
       "/home/ann",
       {"SNAKE.SCR", false}},
      {"shared", shared, "/data", "/home/ann", nullptr, {"/var/games/tumkins/SNAKE.SCR", false}},
      {"XDG_DATA_HOME", user, "/data", "/home/ann", "/home/ann", {"/data/tumkins/SNAKE.SCR", true}},
      {"XDG_DATA_HOME with a slash at its end",
       user,
       "/data//",
       "/home/ann",
       nullptr,
       {"/data/tumkins/SNAKE.SCR", true}},
      {"XDG_DATA_HOME unset",
       user,
       nullptr,
       "/home/ann",
       nullptr,
       {"/home/ann/.local/share/tumkins/SNAKE.SCR", true}},
      {"XDG_DATA_HOME empty",
       user,
       "",
       "/home/ann/",
       nullptr,
       {"/home/ann/.local/share/tumkins/SNAKE.SCR", true}},
      {"XDG_DATA_HOME relative",
       user,
       "data",
       "/home/ann",
       nullptr,
       {"/home/ann/.local/share/tumkins/SNAKE.SCR", true}},
      {"HOME unset: the account's",
       user,
       nullptr,
       nullptr,
       "/home/bob",
       {"/home/bob/.local/share/tumkins/SNAKE.SCR", true}},
      {"HOME relative: the account's",
       user,
       nullptr,
       "ann",
       "/home/bob",
       {"/home/bob/.local/share/tumkins/SNAKE.SCR", true}},
      {"home is the root", user, nullptr, "/", nullptr, {"/.local/share/tumkins/SNAKE.SCR", true}},
      {"no home at all", user, nullptr, nullptr, "", {"", true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocateScoreFile(c.place, c.data_home, c.home, c.account_home), c.want) << c.label;
  }
}

}  // namespace
}  // namespace tumkins
