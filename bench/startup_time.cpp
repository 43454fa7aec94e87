// Time from starting the binary in a pseudo-terminal to its first screen (the title),
// and from Escape there to the terminal handed back (goal: within 75 ms).
#include <cstdio>

#ifdef TUMKINS_HAVE_VTERM
#include <algorithm>
#include <vector>

#include "../tests/e2e/pty_process.h"

using namespace tumkins::e2e;

namespace {

// Takes the samples by value, so sorting leaves the caller's vector in run order. The vector must
// not be empty, since front() and back() need an element.
void Print(const char* what, std::vector<double> times) {
  std::sort(times.begin(), times.end());
  // Samples are in seconds, hence the factor 1000. With 30 samples the median is index 15, the
  // upper of the two middle values.
  std::printf("%-36s min %6.2f ms   median %6.2f ms   max %6.2f ms\n", what, 1000 * times.front(),
              1000 * times[times.size() / 2], 1000 * times.back());
}

}  // namespace

int main() {
  constexpr int kRuns = 30;
  std::vector<double> first_byte, title, escape, escape_unanswered;
  for (int run = 0; run < 2 * kRuns; ++run) {
    // Every other run the terminal answers nothing, and the end, a moment after the start,
    // waits for the answers a while.
    const bool answers = run % 2 == 0;
    TemporaryDirectory directory;
    PtyOptions options;
    options.directory = directory.path();
    options.answers = answers;
    PtyProcess game(TUMKINS_BINARY, options);
    double first = 0;
    const bool shown = game.PumpUntil(
        [&] {
          if (first == 0 && !game.output().empty()) first = SecondsNow();
          return game.screen().Text(9, 25, 29) == "TUMKINS, THE EGG EATIN' SNAKE";
        },
        5);
    if (!shown) {
      std::printf("run %d: the title screen did not appear\n", run);
      return 1;
    }
    if (answers) {
      title.push_back(SecondsNow() - game.started_at());
      first_byte.push_back(first - game.started_at());
    }
    const double pressed = SecondsNow();
    game.Type("\x1b");
    if (!game.WaitForExit(5)) {
      std::printf("run %d: Escape did not end the program\n", run);
      return 1;
    }
    (answers ? escape : escape_unanswered).push_back(SecondsNow() - pressed);
  }
  std::printf("%d runs in an 80 x 25 pseudo-terminal that answers as terminals do:\n", kRuns);
  Print("start to the first byte written", first_byte);
  Print("start to the title on screen", title);
  Print("Escape to the program's end", escape);
  std::printf("%d runs in one that answers nothing:\n", kRuns);
  Print("Escape at the title to the end", escape_unanswered);
  std::printf(
      "(Escape includes the quiet time that tells it from the start of a key's sequence)\n");
  return 0;
}
#else
int main() {
  std::printf("startup_time needs libvterm (libvterm-dev) to run the game in a pseudo-terminal\n");
  return 0;
}
#endif
