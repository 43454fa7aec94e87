// The game as its Debian package installs it, keeping the scores per player: started from
// any directory, it ranks into the player's own SNAKE.SCR, in $XDG_DATA_HOME/tumkins/ or
// else ~/.local/share/tumkins/, a later start from elsewhere shows that entry, and the
// directories it was started from stay as they were. The binary is the one the
// environment's TUMKINS_INSTALLED_BINARY names (CI unpacks the package for it); without it
// the test is skipped.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "pty_process.h"

namespace tumkins::e2e {
namespace {

namespace fs = std::filesystem;

constexpr double kTimeout = 20;

bool Shows(const Emulator& screen, std::string_view text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Plays one Expert game without steering, started as `options` say, enters `name` and
// declines another game: the screen left is the hall of fame.
void PlayAndRank(const char* binary, const PtyOptions& options, std::string_view name,
                 std::string& hall_of_fame) {
  PtyProcess game(binary, options);
  const auto shown = [&](std::string_view text) {
    return game.PumpUntil([&] { return Shows(game.screen(), text); }, kTimeout);
  };
  ASSERT_TRUE(shown("EGG EATIN'")) << game.screen().Dump();
  game.Type("N");
  ASSERT_TRUE(shown("Expert")) << game.screen().Dump();
  game.Type("2");
  // The snake runs into the wall with no egg eaten, or few, which beats the -1s.
  ASSERT_TRUE(shown("LEVEL 2  HIGH SCORE")) << game.screen().Dump();
  game.Type(std::string(name) + "\r");
  ASSERT_TRUE(shown("Play Again?")) << game.screen().Dump();
  game.Type("n");
  const auto status = game.WaitForExit(kTimeout);
  ASSERT_TRUE(status.has_value()) << game.screen().Dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << game.screen().Dump();
  hall_of_fame = game.screen().Dump();
}

TEST(InstalledGameTest, RanksIntoThePlayersOwnFileFromAnyDirectory) {
  const char* binary = std::getenv("TUMKINS_INSTALLED_BINARY");
  if (binary == nullptr || *binary == '\0') {
    GTEST_SKIP() << "TUMKINS_INSTALLED_BINARY names no installed game";
  }
  for (const bool data_home_set : {false, true}) {
    SCOPED_TRACE(data_home_set ? "XDG_DATA_HOME set" : "XDG_DATA_HOME unset");
    TemporaryDirectory home, first_directory, second_directory;
    const fs::path data = data_home_set ? home.path() / "data" : home.path() / ".local/share";
    const fs::path file = data / "tumkins/SNAKE.SCR";
    fs::create_directories(file.parent_path());
    {
      std::ofstream scores(file, std::ios::binary);
      for (int k = 1; k <= 30; ++k) scores << "OLD" << k << ",-1 \r\n";
    }
    PtyOptions options;
    options.environment = {"HOME=" + home.path().string()};
    if (data_home_set) options.environment.push_back("XDG_DATA_HOME=" + data.string());

    std::string hall_of_fame;
    options.directory = first_directory.path();
    PlayAndRank(binary, options, "ann", hall_of_fame);
    if (::testing::Test::HasFatalFailure()) return;
    options.directory = second_directory.path();
    PlayAndRank(binary, options, "bob", hall_of_fame);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_NE(hall_of_fame.find("ANN"), std::string::npos) << "the first game's\n" << hall_of_fame;
    EXPECT_NE(hall_of_fame.find("BOB"), std::string::npos) << hall_of_fame;

    std::ifstream in(file, std::ios::binary);
    const std::string saved(std::istreambuf_iterator<char>(in), {});
    const std::regex both(
        "OLD20,-1 \r\n(ANN, [0-9]+ \r\nBOB|BOB, [0-9]+ \r\nANN), [0-9]+ \r\nOLD21,-1 \r\n");
    EXPECT_TRUE(std::regex_search(saved, both)) << saved;
    EXPECT_TRUE(fs::is_empty(first_directory.path())) << "the directory it was started from";
    EXPECT_TRUE(fs::is_empty(second_directory.path())) << "the directory it was started from";
  }
}

}  // namespace
}  // namespace tumkins::e2e
