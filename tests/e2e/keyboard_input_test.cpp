// Keyboard input through a real terminal: pastes, floods and 8-bit text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "pty_process.h"

namespace tumkins::e2e {
namespace {

constexpr double kTimeout = 5;

// The address sanitizer slows the decoding some tenfold and keeps freed memory for a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
// So does a build without optimisation (the game is built as this test is).
#if defined(__OPTIMIZE__)
constexpr bool kOptimised = true;
#else
constexpr bool kOptimised = false;
#endif

bool Shows(const Emulator& screen, std::string_view text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// The most memory the process has held, in kB, from /proc; 0 where there is no /proc.
long PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  }
  return 0;
}

class KeyboardInputTest : public ::testing::Test {
 protected:
  // The binary on the garden at the start of an Expert game.
  std::unique_ptr<PtyProcess> StartPlaying(PtyOptions options = {}) {
    options.directory = directory_.path();
    auto process = std::make_unique<PtyProcess>(TUMKINS_BINARY, options);
    Emulator& screen = process->screen();
    EXPECT_TRUE(process->PumpUntil([&] { return Shows(screen, "(Y/N)"); }, kTimeout))
        << screen.Dump();
    process->Type("N");
    EXPECT_TRUE(process->PumpUntil([&] { return Shows(screen, "Expert"); }, kTimeout))
        << screen.Dump();
    process->Type("2");
    EXPECT_TRUE(process->PumpUntil([&] { return Shows(screen, "Eggs Eaten"); }, kTimeout))
        << screen.Dump();
    return process;
  }

  // A game that ends at once and enters the Expert table: the name entry waits.
  std::unique_ptr<PtyProcess> StartAtTheNameEntry(PtyOptions options = {}) {
    {
      std::ofstream file(directory_.path() / "SNAKE.SCR", std::ios::binary);
      for (int entry = 1; entry <= 30; ++entry)
        file << "Someone," << (entry > 20 ? -1 : 100) << " \r\n";
    }
    auto process = StartPlaying(options);
    process->Type("\x1b[D");  // back into its own body
    EXPECT_TRUE(process->PumpUntil([&] { return process->screen().cursor_visible(); }, kTimeout))
        << process->screen().Dump();
    return process;
  }

  // Waits for the play-again question, answers N and returns the score file's bytes.
  std::string EndAndReadScores(PtyProcess& process) {
    EXPECT_TRUE(
        process.PumpUntil([&] { return Shows(process.screen(), "Play Again? (Y/N): "); }, kTimeout))
        << process.screen().Dump();
    process.Type("n");
    const auto status = process.WaitForExit(kTimeout);
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    std::ifstream file(directory_.path() / "SNAKE.SCR", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  TemporaryDirectory directory_;
};

// Tens of megabytes typed in play: the game stays small, drops what the keyboard cannot
// hold, and an Escape typed after the flood ends the program within 15 steps.
TEST_F(KeyboardInputTest, AFloodInPlayStaysSmallAndTheEscapeAfterItEndsTheProgram) {
  auto process = StartPlaying();
  // The flood's first keys fill the keyboard: up, and left along the top row after nine
  // steps, so the snake keeps clear of the walls for longer than the Escape takes. The
  // rest steers nothing.
  std::string flood = "8" + std::string(9, 'x') + "4";
  const std::size_t flood_bytes = kAddressSanitizer || !kOptimised ? 4 << 20 : 24 << 20;
  while (flood.size() < flood_bytes) flood += "the quick brown fox jumps over the lazy dog\r";
  // Typed while the head stands on an even column, so that going up misses the stakes.
  const auto head_column = [&] {
    for (int column = 22; column <= 58; ++column) {
      if (process->screen().At(12, column) == U'\u263a') return column;
    }
    return 0;
  };
  ASSERT_TRUE(
      process->PumpUntil([&] { return head_column() % 2 == 0 && head_column() > 0; }, kTimeout));
  process->Type(flood);
  if (!kAddressSanitizer) {
    EXPECT_LT(PeakResidentKb(process->pid()), 16 * 1024) << "kB at the most";
  }
  process->Type("\x1b");
  const auto status = process->WaitForExit(15);
  ASSERT_TRUE(status.has_value()) << "still running 15 s after the Escape";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(process->output().find("Play Again"), std::string::npos)
      << "the game ended before the Escape";
  EXPECT_TRUE(SameSettings(process->settings_before(), process->SettingsNow()));
}

// The keyboard holds 15 keys, but the name entry takes them as fast as they come.
TEST_F(KeyboardInputTest, ANamePastedInOneWriteArrivesWhole) {
  auto process = StartAtTheNameEntry();
  std::string name;
  for (int i = 0; name.size() < 200; ++i) name += "tumkins the egg eater 0123456789 "[i % 33];
  name.back() = 'z';
  process->Type(name + "\r");
  std::string stored = name;
  for (char& c : stored) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string scores = EndAndReadScores(*process);
  EXPECT_NE(scores.find(stored + ", 0 \r\n"), std::string::npos) << scores;
}

// A terminal in an 8-bit character set: its accented letters are the code page's.
TEST_F(KeyboardInputTest, ALatin1TerminalTypesAccentedLetters) {
  TemporaryDirectory locales;
  const std::string command = "localedef -i de_DE -f ISO-8859-1 " +
                              (locales.path() / "de_DE.ISO-8859-1").string() + " >/dev/null 2>&1";
  std::system(command.c_str());
  if (!std::filesystem::exists(locales.path() / "de_DE.ISO-8859-1")) {
    GTEST_SKIP() << "cannot make the de_DE.ISO-8859-1 locale here: localedef and the de_DE "
                    "locale source (Debian package locales) are needed";
  }
  auto process = StartAtTheNameEntry(
      {.lang = "de_DE.ISO-8859-1", .environment = {"LOCPATH=" + locales.path().string()}});
  process->Type("Zo\xe9 \xdc\r");  // "Zoé Ü" in ISO 8859-1
  EXPECT_NE(EndAndReadScores(*process).find("ZO\x82 \x9a, 0 \r\n"), std::string::npos);
}

}  // namespace
}  // namespace tumkins::e2e
