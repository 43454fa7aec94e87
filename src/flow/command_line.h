// The program's command line. It changes nothing about the game: it answers --help and
// --version, and refuses everything else, so that a mistyped option never starts a game.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace tumkins {

enum class CommandLineRequest { kPlay, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandLineRequest request = CommandLineRequest::kPlay;
  std::string error;  // for kUsageError: what was wrong, ready to print
};

// Reads the arguments after the program's name. No arguments (or only "--", which ends the
// options): play. Help wins over the version when both are asked for; any argument that is
// neither makes the whole line wrong.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// "tumkins <version>", the version being the build's.
std::string VersionText();

// The usage, the keys in brief and where the scores live.
std::string HelpText();

// Answers a request other than kPlay: help or version on `out` (exit status 0), or the
// error and a pointer to --help on `err` (exit status 2). A failed write to `out` is
// reported on `err` with exit status 1. Returns the exit status.
int AnswerCommandLine(const CommandLine& command_line, std::FILE* out, std::FILE* err);

}  // namespace tumkins
