// The only place that knows the real terminal: takes it, runs the program on it and
// turns the program's end into the exit status.
#include <cstdio>
#include <exception>

#include "console/terminal_platform.h"
#include "flow/program.h"

int main() {
  // No command line, no configuration: the arguments are not looked at.
  try {
    tumkins::TerminalPlatform platform;
    return tumkins::RunToEnd(platform);
  } catch (const std::exception& error) {
    // Not a terminal, or the terminal lost on the way: the platform is gone by now, so
    // the terminal's settings are back and the message shows.
    std::fprintf(stderr, "tumkins: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "tumkins: ended by an unexpected error\n");
  }
  return 1;
}
