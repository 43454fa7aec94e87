// Two games in one directory, played by two players in two terminals at once.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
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
    for (int entry = 1; entry <= 30; ++entry)
      file << "Someone," << (entry > 20 ? -1 : 100) << " \r\n";
  }
  PtyOptions options;
  options.directory = directory.path();
  PtyProcess alpha(TUMKINS_BINARY, options);
  PtyProcess bravo(TUMKINS_BINARY, options);
  auto type = [&](std::string_view keys) {
    alpha.Type(keys);
    bravo.Type(keys);
  };
  ASSERT_TRUE(
      PumpBoth(alpha, bravo, [](PtyProcess& p) { return Shows(p.screen(), "EGG EATIN'"); }));
  type("N");
  ASSERT_TRUE(PumpBoth(alpha, bravo, [](PtyProcess& p) { return Shows(p.screen(), "Expert"); }));
  type("2");
  // No steering: each snake runs into the wall with no egg eaten, which beats the -1s.
  ASSERT_TRUE(PumpBoth(alpha, bravo,
                       [](PtyProcess& p) { return Shows(p.screen(), "LEVEL 2  HIGH SCORE"); }))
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

  // An egg may lie in a snake's way: each scores 0 or more. The better game comes first,
  // and of two equal ones the one saved first.
  std::ifstream in(directory.path() / "SNAKE.SCR", std::ios::binary);
  const std::string saved(std::istreambuf_iterator<char>(in), {});
  std::string before, after;
  for (int entry = 1; entry <= 20; ++entry) before += "Someone, 100 \r\n";
  for (int entry = 23; entry <= 30; ++entry) after += "Someone,-1 \r\n";
  const std::regex table(before + "([A-Z]+), ([0-9]+) \r\n([A-Z]+), ([0-9]+) \r\n" + after);
  std::smatch entries;
  ASSERT_TRUE(std::regex_match(saved, entries, table)) << saved;
  const int first = std::stoi(entries[2]), second = std::stoi(entries[4]);
  if (first == second) {
    EXPECT_EQ(entries[1], "ALPHA");
    EXPECT_EQ(entries[3], "BRAVO");
  } else {
    EXPECT_GT(first, second);
    EXPECT_NE(entries[1], entries[3]);
    for (int name : {1, 3}) EXPECT_TRUE(entries[name] == "ALPHA" || entries[name] == "BRAVO");
  }
}

}  // namespace
}  // namespace tumkins::e2e
