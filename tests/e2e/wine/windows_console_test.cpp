// The Windows build (tumkins.exe) under Wine in a pseudo-terminal, beside the terminal
// build: the same screens cell for cell, the keys, SNAKE.SCR, and the terminal handed back.
//
// Wine's console turns the terminal's bytes into key events and the console's calls into
// the terminal's sequences, and Wine's wave output plays into ALSA, here a file: so this
// runs the whole Windows platform but for what Wine's console has not, Control-Break (no
// terminal byte stands for it) and a resize (Wine keeps the console at its first size).
//
// A program that Wine starts from a terminal has a console of its own, as one started
// from Explorer has; started by cmd, it shares cmd's.
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "../pty_process.h"

namespace tumkins::e2e {
namespace {

// Wine's start, the first in a fresh prefix above all, takes seconds.
constexpr double kStartTimeout = 60;
constexpr double kTimeout = 10;

constexpr std::string_view kTitle = "TUMKINS, THE EGG EATIN' SNAKE";

bool ShowsText(const Emulator& screen, std::string_view text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Picture(const Emulator& screen) {
  std::string picture;
  for (int row = 1; row <= 24; ++row) picture += screen.Row(row) + "\n";
  return picture;
}

// The runs of equal samples in a recording of 16-bit mono samples: (value, count).
std::vector<std::pair<int, int>> SampleRuns(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::pair<int, int>> runs;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const int sample = std::int16_t(std::uint8_t(bytes[i]) | std::uint8_t(bytes[i + 1]) << 8);
    if (runs.empty() || runs.back().first != sample) runs.push_back({sample, 0});
    ++runs.back().second;
  }
  return runs;
}

class WindowsConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ALSA's default device, for Wine's wave output, is a file: no sound card is needed, and
    // no complaint of a missing one reaches the terminal.
    std::ofstream(config_) << "pcm.!default {\n  type file\n  slave.pcm { type null }\n"
                           << "  file \"" << recording_.string() << "\"\n  format \"raw\"\n}\n";
  }
  // `binary` in the test's directory, in a console of its own; by cmd, in cmd's console.
  std::unique_ptr<PtyProcess> StartWindows(const std::string& binary = TUMKINS_WINDOWS_BINARY,
                                           bool by_cmd = false, int rows = 25, int columns = 80) {
    PtyOptions options;
    options.rows = rows;
    options.columns = columns;
    options.directory = directory_.path();
    options.arguments = {binary};
    if (by_cmd) options.arguments = {"cmd", "/c", WindowsPath(binary)};
    options.environment = {"ALSA_CONFIG_PATH=" + config_.string()};
    return std::make_unique<PtyProcess>(TUMKINS_WINE, options);
  }
  // A path of this machine as Wine's drive Z: shows it.
  static std::string WindowsPath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
  }
  // A score file that ranks a game without steering (its score beats every -1).
  static void WriteLowScores(const std::filesystem::path& file) {
    std::ofstream scores(file, std::ios::binary);
    for (int k = 1; k <= 30; ++k) scores << "OLD" << k << ",-1 \r\n";
  }
  // Plays a level 2 game to its end without steering, enters `name` where the game ranks
  // (none: the game must not rank), and declines another: the hall of fame shows.
  static void PlayToTheHallOfFame(PtyProcess& windows, const std::string& name) {
    AnswerWhen(windows, "instructions?", "n", kStartTimeout);
    AnswerWhen(windows, "Enter desired level", "2");
    if (!name.empty()) {
      AnswerWhen(windows, "LEVEL 2  HIGH SCORE", "", 30);
      ASSERT_TRUE(windows.PumpUntil([&] { return windows.screen().cursor_visible(); }, kTimeout));
      windows.Type(name + "\r");
    }
    AnswerWhen(windows, "Play Again? (Y/N)", "n", 30);
    ASSERT_TRUE(windows.PumpUntil(
        [&] { return ShowsText(windows.screen(), "H A L L   O F   F A M E"); }, kTimeout));
  }
  // The hall of fame stays, each cell as it was, until a key closes the console.
  static void ExpectHeldUntilAKey(PtyProcess& windows) {
    windows.PumpUntil([] { return false; }, 0.5);  // the picture whole
    const std::string held = Picture(windows.screen());
    EXPECT_FALSE(windows.WaitForExit(2).has_value()) << "a console of its own closed at once";
    EXPECT_EQ(Picture(windows.screen()), held);
    windows.Type("x");
    ExpectEndsWithStatusZero(windows);
    EXPECT_EQ(Picture(windows.screen()), held);
  }
  std::unique_ptr<PtyProcess> StartTerminal(const std::filesystem::path& directory, int rows = 25,
                                            int columns = 80) {
    PtyOptions options;
    options.rows = rows;
    options.columns = columns;
    options.directory = directory;
    return std::make_unique<PtyProcess>(TUMKINS_BINARY, options);
  }
  // Types `key` once `text` shows.
  static void AnswerWhen(PtyProcess& process, std::string_view text, std::string_view key,
                         double timeout = kTimeout) {
    ASSERT_TRUE(process.PumpUntil([&] { return ShowsText(process.screen(), text); }, timeout))
        << "waiting for " << text << "\n"
        << process.screen().Dump();
    process.Type(key);
  }
  static void ExpectEndsWithStatusZero(PtyProcess& process) {
    const std::optional<int> status = process.WaitForExit(kTimeout);
    ASSERT_TRUE(status.has_value()) << process.screen().Dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  }
  static void ExpectSettingsHandedBack(PtyProcess& process) {
    const termios before = process.settings_before();
    const termios now = process.SettingsNow();
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_TRUE(process.screen().cursor_visible());
  }
  std::string ScoreFile() const {
    std::ifstream in(directory_.path() / "SNAKE.SCR", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  TemporaryDirectory directory_;
  TemporaryDirectory sound_;
  const std::filesystem::path config_ = sound_.path() / "asound.conf";
  const std::filesystem::path recording_ = sound_.path() / "tones.raw";
};

TEST_F(WindowsConsoleTest, TitleAsTheTerminalShowsItThenEscapeEndsIt) {
  auto windows = StartWindows();
  ASSERT_TRUE(
      windows->PumpUntil([&] { return ShowsText(windows->screen(), kTitle); }, kStartTimeout))
      << windows->screen().Dump();
  TemporaryDirectory elsewhere;
  auto terminal = StartTerminal(elsewhere.path());
  ASSERT_TRUE(terminal->PumpUntil([&] { return ShowsText(terminal->screen(), kTitle); }, kTimeout));
  // Both have drawn the whole question box by now.
  windows->PumpUntil([] { return false; }, 0.5);
  terminal->PumpUntil([] { return false; }, 0.5);
  EXPECT_EQ(Picture(windows->screen()), Picture(terminal->screen()));
  EXPECT_FALSE(windows->screen().cursor_visible());

  windows->Type("\x1b");
  ExpectEndsWithStatusZero(*windows);
  EXPECT_FALSE(ShowsText(windows->screen(), kTitle)) << "the screen is cleared";
  ExpectSettingsHandedBack(*windows);
}

// A console of its own larger than the game is sized to 80 x 25 while the game runs (Wine's
// on a terminal changes only its own idea of the size): the picture stands where the
// terminal build draws it, and the end hands the terminal back.
TEST_F(WindowsConsoleTest, AConsoleLargerThanTheGameShowsTheSameTitle) {
  auto windows = StartWindows(TUMKINS_WINDOWS_BINARY, false, 30, 100);
  ASSERT_TRUE(windows->PumpUntil([&] { return ShowsText(windows->screen(), "instructions?"); },
                                 kStartTimeout))
      << windows->screen().Dump();
  TemporaryDirectory elsewhere;
  auto terminal = StartTerminal(elsewhere.path(), 30, 100);
  ASSERT_TRUE(terminal->PumpUntil([&] { return ShowsText(terminal->screen(), "instructions?"); },
                                  kTimeout));
  windows->PumpUntil([] { return false; }, 0.5);
  terminal->PumpUntil([] { return false; }, 0.5);
  EXPECT_EQ(windows->screen().Dump(), terminal->screen().Dump());
  windows->Type("\x1b");
  ExpectEndsWithStatusZero(*windows);
  ExpectSettingsHandedBack(*windows);
}

// At every wait the terminal's cursor stands where the game has it, hidden, as on the
// terminal build.
TEST_F(WindowsConsoleTest, TheHiddenCursorWaitsWhereTheGameHasIt) {
  auto windows = StartWindows();
  Emulator& screen = windows->screen();
  auto cursor_at = [&](int row, int column) {
    return windows->PumpUntil(
        [&] { return screen.cursor_row() == row && screen.cursor_column() == column; }, kTimeout);
  };
  ASSERT_TRUE(windows->PumpUntil([&] { return ShowsText(screen, "instructions?"); }, kStartTimeout))
      << screen.Dump();
  EXPECT_TRUE(cursor_at(18, 60)) << "title: " << screen.cursor_row() << ","
                                 << screen.cursor_column();
  windows->Type("y");
  ASSERT_TRUE(
      windows->PumpUntil([&] { return ShowsText(screen, "<Strike any key to play>"); }, kTimeout));
  EXPECT_TRUE(cursor_at(21, 52)) << "instructions: " << screen.cursor_row() << ","
                                 << screen.cursor_column();
  windows->Type(" ");
  ASSERT_TRUE(windows->PumpUntil([&] { return ShowsText(screen, "Expert"); }, kTimeout));
  EXPECT_TRUE(cursor_at(15, 49)) << "level: " << screen.cursor_row() << ","
                                 << screen.cursor_column();
  EXPECT_FALSE(screen.cursor_visible());
  windows->Type("\x1b");
  ExpectEndsWithStatusZero(*windows);
  ExpectSettingsHandedBack(*windows);
}

// A game without steering runs into the wall; its score (0, or more where an egg lay in
// the way) beats a table of -1s, so the name entry follows, then the play-again question
// and the hall of fame, as on the terminal.
TEST_F(WindowsConsoleTest, AGameTheNameEntryAndTheHallOfFame) {
  WriteLowScores(directory_.path() / "SNAKE.SCR");
  auto windows = StartWindows();
  AnswerWhen(*windows, "instructions?", "y", kStartTimeout);
  AnswerWhen(*windows, "<Strike any key to play>", " ");
  AnswerWhen(*windows, "Enter desired level", "2");
  ASSERT_TRUE(
      windows->PumpUntil([&] { return ShowsText(windows->screen(), "Level: 2"); }, kTimeout))
      << windows->screen().Dump();
  EXPECT_TRUE(ShowsText(windows->screen(), "Eggs Eaten: 0"));
  // The snake's head, heading right along row 12.
  EXPECT_NE(windows->screen().Row(12).find("\u263a"), std::string::npos)
      << windows->screen().Dump();

  AnswerWhen(*windows, "LEVEL 2  HIGH SCORE", "", 30);
  ASSERT_TRUE(windows->PumpUntil([&] { return windows->screen().cursor_visible(); }, kTimeout));
  // Accented letters as the terminal's UTF-8, Backspace taking the X back.
  windows->Type("W\u00e9\u00fcX\x7f\r");
  AnswerWhen(*windows, "Play Again? (Y/N)", "n");
  ASSERT_TRUE(windows->PumpUntil(
      [&] { return ShowsText(windows->screen(), "H A L L   O F   F A M E"); }, kTimeout));
  ExpectHeldUntilAKey(*windows);
  EXPECT_TRUE(ShowsText(windows->screen(), "\u2502W\u00e9\u00fc ")) << windows->screen().Dump();
  ExpectSettingsHandedBack(*windows);

  // First of level 2's ten, whether or not an egg lay in the snake's way; the letters as
  // their code page 437 bytes.
  const std::string file = ScoreFile();
  EXPECT_TRUE(
      std::regex_search(file, std::regex("OLD20,-1 \r\nW\x82\x81, [0-9]+ \r\nOLD21,-1 \r\n")))
      << file;
}

// In a console it shares with cmd, as in a Command Prompt, the program ends on the hall
// of fame at once and leaves it standing.
TEST_F(WindowsConsoleTest, ASharedConsoleIsNotHeldOnTheHallOfFame) {
  {
    std::ofstream scores(directory_.path() / "SNAKE.SCR", std::ios::binary);
    for (int k = 1; k <= 30; ++k) scores << "ACE, 999 \r\n";  // out of reach: no name entry
  }
  auto windows = StartWindows(TUMKINS_WINDOWS_BINARY, true);
  PlayToTheHallOfFame(*windows, "");
  if (HasFatalFailure()) return;
  ExpectEndsWithStatusZero(*windows);
  EXPECT_TRUE(ShowsText(windows->screen(), "H A L L   O F   F A M E"));
}

TEST_F(WindowsConsoleTest, ControlCAtTheNameEntryWritesBreakAndSavesNothing) {
  WriteLowScores(directory_.path() / "SNAKE.SCR");
  const std::string before = ScoreFile();
  auto windows = StartWindows();
  AnswerWhen(*windows, "instructions?", "n", kStartTimeout);
  AnswerWhen(*windows, "Enter desired level", "2");
  AnswerWhen(*windows, "LEVEL 2  HIGH SCORE", "", 30);
  ASSERT_TRUE(windows->PumpUntil([&] { return windows->screen().cursor_visible(); }, kTimeout));
  // Wine's console signals Control-C at once, ahead of the keys before it that the game has
  // not read yet (and drops those): typed after them, as a player would. And the terminal,
  // taking Control-C, throws away the output it has not yet shown, while Wine's console goes
  // on moving the cursor from where it believes it left it: so Control-C waits until the
  // echo has reached the screen whole, the cursor shown right after the name (the echo's
  // last move, which Wine sends after the letter), as the player sees it.
  windows->Type("BOB");
  const Emulator& screen = windows->screen();
  ASSERT_TRUE(windows->PumpUntil(
      [&] {
        return screen.cursor_visible() && screen.cursor_column() > 3 &&
               screen.Text(screen.cursor_row(), screen.cursor_column() - 3, 3) == "BOB";
      },
      kTimeout))
      << screen.Dump();
  windows->Type("\x03");
  AnswerWhen(*windows, "Hit any key to return to system", "");
  windows->PumpUntil([] { return false; }, 1);  // the report's pause drops keys typed in it
  windows->Type("x");
  ExpectEndsWithStatusZero(*windows);
  EXPECT_TRUE(ShowsText(windows->screen(), "BOB*Break*")) << windows->screen().Dump();
  EXPECT_EQ(ScoreFile(), before);
  ExpectSettingsHandedBack(*windows);
}

// The game's end sounds 500 Hz, then 50 Hz, through the wave output; Wine plays the square
// wave's samples as they are, at the output's 44100 a second. (Wine's mixer fills what its
// ALSA buffer lacks with silence some 0.2 s ahead of what is heard, so that a tone queued
// as the one before it ends follows it after a short gap there.)
TEST_F(WindowsConsoleTest, TheGamesEndSoundsThroughTheWaveOutput) {
  auto windows = StartWindows();
  AnswerWhen(*windows, "instructions?", "n", kStartTimeout);
  AnswerWhen(*windows, "Enter desired level", "2");
  AnswerWhen(*windows, "Play Again? (Y/N)", "", 30);
  // The two tones' time, and Wine's mixer's lead beyond it: the program ends in silence.
  // (Wine 8's audio driver has been seen to crash now and then when a program ends while
  // it still plays; that the end cuts a sounding tone is tested on the terminal.)
  windows->PumpUntil([] { return false; }, 3);
  windows->Type("\x1b");  // as N here: the hall of fame, held in a console of its own
  ASSERT_TRUE(windows->PumpUntil(
      [&] { return ShowsText(windows->screen(), "H A L L   O F   F A M E"); }, kTimeout));
  windows->PumpUntil([] { return false; }, 1);  // keys typed ahead of the hold are dropped
  windows->Type("x");
  ExpectEndsWithStatusZero(*windows);

  std::vector<std::pair<int, int>> runs = SampleRuns(recording_);
  while (!runs.empty() && runs.back().first == 0) runs.pop_back();  // the silence after
  ASSERT_GT(runs.size(), 20u) << "nothing was sounded";
  // Half periods of the last tone: 441 samples (50 Hz); of the one before: 44 or 45 (500 Hz).
  std::size_t at = runs.size() - 2;  // the last run may be cut short
  int low_halves = 0;
  for (; at > 0 && runs[at].second == 441; --at) ++low_halves;
  EXPECT_GT(low_halves, 10);
  if (at > 0 && runs[at].second < 441) --at;  // where one tone gives way to the next
  if (at > 0 && runs[at].first == 0) --at;
  if (at > 0 && runs[at].second < 44) --at;
  int high_halves = 0;
  for (; at > 0 && (runs[at].second == 44 || runs[at].second == 45) && runs[at].first != 0; --at)
    ++high_halves;
  EXPECT_GT(high_halves, 10);
  for (const auto& run : runs) {
    if (run.first != 0) {
      EXPECT_EQ(std::abs(run.first), 6000) << "a square wave, at the game's loudness";
      break;
    }
  }
}

// The game as its installer installs it (under Program Files, with installed.txt beside
// it), started from another directory: it ranks into the player's %APPDATA%\tumkins\, and
// writes nothing beside itself or where it was started. The environment names the
// installed tumkins.exe and that folder as this machine's paths (CI installs the game for
// it); without them the test is skipped.
TEST_F(WindowsConsoleTest, TheInstalledGameRanksIntoThePlayersAppData) {
  const char* installed = std::getenv("TUMKINS_INSTALLED_WINDOWS_BINARY");
  const char* players = std::getenv("TUMKINS_WINDOWS_SCORES");
  if (!installed || !*installed || !players || !*players) {
    GTEST_SKIP() << "TUMKINS_INSTALLED_WINDOWS_BINARY and TUMKINS_WINDOWS_SCORES name no "
                    "installed game";
  }
  const std::filesystem::path program = installed;
  const std::filesystem::path file = std::filesystem::path(players) / "SNAKE.SCR";
  ASSERT_TRUE(std::filesystem::exists(program.parent_path() / "installed.txt"));
  std::filesystem::create_directories(file.parent_path());
  WriteLowScores(file);

  auto windows = StartWindows(program.string());
  PlayToTheHallOfFame(*windows, "Ann");
  if (HasFatalFailure()) return;
  ExpectHeldUntilAKey(*windows);  // started from a terminal, its console is its own

  std::ifstream in(file, std::ios::binary);
  const std::string saved(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(std::regex_search(saved, std::regex("OLD20,-1 \r\nANN, [0-9]+ \r\nOLD21,-1 \r\n")))
      << saved;
  EXPECT_TRUE(std::filesystem::is_empty(directory_.path())) << "the directory it started from";
  EXPECT_FALSE(std::filesystem::exists(program.parent_path() / "SNAKE.SCR"));
}

}  // namespace
}  // namespace tumkins::e2e
