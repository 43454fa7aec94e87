// Two games in one directory, played by two players in two terminals at once.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "pty_process.h"

namespace tumkins::e2e {
namespace {

constexpr double kTimeout = 20;

bool Shows(const Emulator& screen, std::string_view text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Reads both games' output until `done` holds for both, or the time is up.
bool PumpBoth(PtyProcess& first, PtyProcess& second, const std::function<bool(PtyProcess&)>& done) {
  const double end = SecondsNow() + kTimeout;
  while (SecondsNow() < end) {
    if (done(first) && done(second)) return true;
    first.PumpUntil([&] { return done(first); }, 0.01);
    second.PumpUntil([&] { return done(second); }, 0.01);
  }
  return false;
}

// Both games end while the other is still in its name entry, each having loaded the
// file at its game's end; the first saves ALPHA, the second BRAVO a moment later. Both
// entries are kept, each ranked where it belongs.
TEST(TwoPlayersTest, BothNamesAreSaved) {
  TemporaryDirectory directory;
  {
    std::ofstream file(directory.path() / "SNAKE.SCR", std::ios::binary);
    for (int entry = 1; entry <= 30; ++entry) file << "Someone," << (entry > 20 ? -1 : 100) << " \r\n";
  }
  PtyOptions options;
  options.directory = directory.path();
  PtyProcess alpha(TUMKINS_BINARY, options);
  PtyProcess bravo(TUMKINS_BINARY, options);
  auto type = [&](std::string_view keys) {
    alpha.Type(keys);
    bravo.Type(keys);
  };
  ASSERT_TRUE(PumpBoth(alpha, bravo, [](PtyProcess& p) { return Shows(p.screen(), "EGG EATIN'"); }));
  type("N");
  ASSERT_TRUE(PumpBoth(alpha, bravo, [](PtyProcess& p) { return Shows(p.screen(), "Expert"); }));
  type("2");
  // No steering: each snake runs into the wall with no egg eaten, which beats the -1s.
  ASSERT_TRUE(PumpBoth(alpha, bravo, [](PtyProcess& p) { return Shows(p.screen(), "LEVEL 2  HIGH SCORE"); }))
      << alpha.screen().Dump() << bravo.screen().Dump();

  alpha.Type("alpha\r");
  ASSERT_TRUE(alpha.PumpUntil([&] { return Shows(alpha.screen(), "Play Again?"); }, kTimeout))
      << alpha.screen().Dump();
  bravo.Type("bravo\r");
  ASSERT_TRUE(bravo.PumpUntil([&] { return Shows(bravo.screen(), "Play Again?"); }, kTimeout))
      << bravo.screen().Dump();
  type("n");
  for (PtyProcess* game : {&alpha, &bravo}) {
    const auto status = game->WaitForExit(kTimeout);
    ASSERT_TRUE(status.has_value()) << game->screen().Dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  }
  // The hall of fame of the later game shows both.
  EXPECT_TRUE(Shows(bravo.screen(), "ALPHA")) << bravo.screen().Dump();
  EXPECT_TRUE(Shows(bravo.screen(), "BRAVO")) << bravo.screen().Dump();

  std::ifstream in(directory.path() / "SNAKE.SCR", std::ios::binary);
  const std::string saved(std::istreambuf_iterator<char>(in), {});
  std::string expected;
  for (int entry = 1; entry <= 20; ++entry) expected += "Someone, 100 \r\n";
  expected += "ALPHA, 0 \r\nBRAVO, 0 \r\n";
  for (int entry = 23; entry <= 30; ++entry) expected += "Someone,-1 \r\n";
  EXPECT_EQ(saved, expected);
}

}  // namespace
}  // namespace tumkins::e2e
