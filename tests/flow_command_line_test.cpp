/*
 * Checks how an argument list becomes a request with an error text, and that the help keeps to the
 * terminal width and names where the scores are kept. Both tests walk a table and show the failing
 * row's arguments or help. HelpText depends on the place last given to KeepScoresIn, so the second
 * test sets it before asking for the help.
 */
#include "flow/command_line.h"
#include "scores/score_place.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tumkins {
namespace {

using Request = CommandLineRequest;

struct Case {
  // Views of the string literals in the table, which last as long as the program, so none can
  // dangle.
  std::vector<std::string_view> arguments;
  Request request;
  std::string error;
};

TEST(CommandLine, ReadsEachArgumentList) {
  // Help wins over version when both are given, "--" turns a later "-h" into a plain argument, and
  // short options cannot be joined. A typed backslash comes back as \x5c, so it cannot be mistaken
  // for the start of an escape.
  const std::vector<Case> cases = {
      {{}, Request::kPlay, ""},
      {{"--"}, Request::kPlay, ""},
      {{"-h"}, Request::kHelp, ""},
      {{"--help"}, Request::kHelp, ""},
      {{"-V"}, Request::kVersion, ""},
      {{"--version"}, Request::kVersion, ""},
      {{"-V", "-h"}, Request::kHelp, ""},
      {{"--help", "--help"}, Request::kHelp, ""},
      {{"--level"}, Request::kUsageError, "unrecognized option '--level'"},
      {{"--help=keys"}, Request::kUsageError, "unrecognized option '--help=keys'"},
      {{"-v"}, Request::kUsageError, "invalid option '-v'"},
      {{"-hV"}, Request::kUsageError, "invalid option '-hV'"},
      {{"game"}, Request::kUsageError, "unexpected argument 'game'"},
      {{"-"}, Request::kUsageError, "unexpected argument '-'"},
      {{""}, Request::kUsageError, "unexpected argument ''"},
      // One wrong argument spoils the line, wherever it stands.
      {{"--help", "x"}, Request::kUsageError, "unexpected argument 'x'"},
      {{"-x", "--version"}, Request::kUsageError, "invalid option '-x'"},
      {{"--", "-h"}, Request::kUsageError, "unexpected argument '-h'"},
      // What was typed is echoed, but never as bytes that could steer the terminal.
      {{"--\x1b]0;owned\a"}, Request::kUsageError, "unrecognized option '--\\x1b]0;owned\\x07'"},
      {{"\xc3\xa9\x7f\\"}, Request::kUsageError, "unexpected argument '\\xc3\\xa9\\x7f\\x5c'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets keep an empty argument visible, as [].
    for (std::string_view argument : c.arguments) shown += " [" + std::string(argument) + "]";
    const CommandLine parsed = ParseCommandLine(c.arguments);
    EXPECT_EQ(parsed.request, c.request) << shown;
    EXPECT_EQ(parsed.error, c.error) << shown;
  }
}

// In each place a build may keep the scores in, the help names it, in lines that fit.
TEST(CommandLine, HelpFitsTheTerminalTheGameNeedsAndNamesTheScoresPlace) {
  struct Case {
    ScorePlace place;
    const char* named;
  };
  const Case cases[] = {
      {{ScorePlaceKind::kHere, ""}, "the file SNAKE.SCR in the current directory."},
      {{ScorePlaceKind::kUser, ""},
       "the file SNAKE.SCR in $XDG_DATA_HOME/tumkins/ (by default ~/.local/share/tumkins/), "
       "made at the first save."},
      {{ScorePlaceKind::kUser, "C:\\Users\\ann\\AppData\\Roaming\\tumkins\\"},
       "the file SNAKE.SCR in C:\\Users\\ann\\AppData\\Roaming\\tumkins\\, made at the first "
       "save."},
      {{ScorePlaceKind::kShared, "/var/games/a-long-name-for-the-directory-of-the-tables"},
       "the file SNAKE.SCR in /var/games/a-long-name-for-the-directory-of-the-tables/, which every "
       "player shares."},
  };
  for (const Case& c : cases) {
    KeepScoresIn(c.place);
    const std::string help = HelpText();
    // Reset before the checks, because a failing ASSERT_NE leaves the test at once and would let
    // this place leak into later tests.
    KeepScoresIn({});
    std::string joined;
    std::size_t start = 0;
    while (start < help.size()) {
      const std::size_t end = help.find('\n', start);
      // Has to stop the test: with end at npos, end + 1 wraps to 0 and the loop would start over
      // for ever.
      ASSERT_NE(end, std::string::npos) << "the help ends with a line end";
      EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
      // A space replaces each line end, so the expected phrase is found even where the help wraps
      // it.
      joined += help.substr(start, end - start) + " ";
      start = end + 1;
    }
    EXPECT_NE(joined.find(c.named), std::string::npos) << help;
  }
}

}  // namespace
}  // namespace tumkins
