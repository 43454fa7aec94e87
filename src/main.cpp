// Answers --help and --version, or takes the machine's console, runs the program on it and
// turns the program's end into the exit status; the scores are kept where the build chose
// (or, for a copy that its installer set up, where the installer chose).
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "console/open_platform.h"
#include "flow/command_line.h"
#include "flow/program.h"
#include "scores/score_place.h"
#if TUMKINS_INSTALLED_COPIES
#include "scores/installed_copy.h"
#endif

#ifndef TUMKINS_SCORES_KIND
#error "TUMKINS_SCORES_KIND and TUMKINS_SCORES_DIRECTORY are set by the build from TUMKINS_SCORES"
#endif

int main(int argc, char* argv[]) {
  tumkins::ScorePlace place{static_cast<tumkins::ScorePlaceKind>(TUMKINS_SCORES_KIND),
                            TUMKINS_SCORES_DIRECTORY};
#if TUMKINS_INSTALLED_COPIES
  if (auto installed = tumkins::InstalledCopysPlace()) place = *installed;
#endif
  tumkins::KeepScoresIn(place);
  // Answered before the console is taken, so that they work without a terminal.
  const tumkins::CommandLine command_line =
      tumkins::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  if (command_line.request != tumkins::CommandLineRequest::kPlay) {
    return tumkins::AnswerCommandLine(command_line, stdout, stderr);
  }
  try {
    std::unique_ptr<tumkins::Platform> platform = tumkins::OpenPlatform();
    return tumkins::RunToEnd(*platform);
  } catch (const std::exception& error) {
    // No console, or the console lost on the way: the platform is gone by now, so the
    // terminal's settings are back and the message shows.
    std::fprintf(stderr, "tumkins: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "tumkins: ended by an unexpected error\n");
  }
  return 1;
}
