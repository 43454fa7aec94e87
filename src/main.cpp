// Takes the machine's console, runs the program on it and turns the program's end into
// the exit status.
#include <cstdio>
#include <exception>
#include <memory>

#include "console/open_platform.h"
#include "flow/program.h"

int main() {
  // No command line, no configuration: the arguments are not looked at.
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
