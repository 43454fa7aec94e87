// The real binary in a pseudo-terminal, its output read by a terminal emulator.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pty_process.h"

namespace tumkins::e2e {
namespace {

constexpr std::string_view kTitle = "TUMKINS, THE EGG EATIN' SNAKE";
constexpr double kTimeout = 5;

bool ShowsTitle(const Emulator& screen) {
  return screen.rows() >= 9 && screen.Text(9, 25, static_cast<int>(kTitle.size())) == kTitle;
}

bool ShowsText(const Emulator& screen, std::string_view text) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool IsBlank(const Emulator& screen) {
  for (int row = 1; row <= screen.rows(); ++row) {
    if (screen.Row(row) != std::string(static_cast<std::size_t>(screen.columns()), ' '))
      return false;
  }
  return true;
}

// Autowrap and attributes are back to normal: text written past the last column goes on
// in the next row, in the terminal's default colours; the cursor keys and the keypad send
// their normal codes; the cursor has its own colour again.
void ExpectModesHandedBack(PtyProcess& process, int shape = VTERM_PROP_CURSORSHAPE_BLOCK) {
  Emulator& screen = process.screen();
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_EQ(screen.cursor_shape(), shape);
  EXPECT_EQ(screen.KeyBytes(VTERM_KEY_UP), "\x1b[A");
  EXPECT_EQ(screen.KeyBytes(VTERM_KEY_KP_8), "8");
  const std::string& output = process.output();
  const std::size_t colour_set = output.rfind("\x1b]12;");
  if (colour_set != std::string::npos) {
    EXPECT_NE(output.find("\x1b]112\x07", colour_set), std::string::npos)
        << "the cursor colour stays";
  }
  const int row = screen.cursor_row();
  if (row >= screen.rows()) return;
  screen.Write("\r" + std::string(static_cast<std::size_t>(screen.columns()) + 3, 'x'));
  EXPECT_EQ(screen.Text(row + 1, 1, 3), "xxx") << "autowrap is still off";
  const VTermScreenCell cell = screen.Cell(row + 1, 1);
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
  EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
}

class TerminalTest : public ::testing::Test {
 protected:
  std::unique_ptr<PtyProcess> Start(PtyOptions options = {}) {
    options.directory = directory_.path();
    return std::make_unique<PtyProcess>(TUMKINS_BINARY, options);
  }
  std::unique_ptr<PtyProcess> StartOnTitle(PtyOptions options = {}) {
    auto process = Start(options);
    EXPECT_TRUE(process->PumpUntil([&] { return ShowsTitle(process->screen()); }, kTimeout))
        << process->screen().Dump();
    return process;
  }
  TemporaryDirectory directory_;
};

TEST_F(TerminalTest, StartsOnTheTitleInRawModeAndEndsOnEscape) {
  auto process = StartOnTitle();
  Emulator& screen = process->screen();
  EXPECT_FALSE(screen.cursor_visible());
  EXPECT_EQ(screen.Text(8, 23, 1), "╔");  // code page 437 box lines as their glyphs
  const VTermScreenCell cell = screen.Cell(9, 25);
  ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg) && VTERM_COLOR_IS_INDEXED(&cell.bg));
  EXPECT_EQ(cell.fg.indexed.idx, 7);  // light grey
  EXPECT_EQ(cell.bg.indexed.idx, 0);  // on black

  const termios running = process->SettingsNow();
  EXPECT_EQ(running.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(running.c_iflag & (IXON | ICRNL | INLCR), 0u);

  process->Type("\x1b");
  const auto status = process->WaitForExit(kTimeout);
  ASSERT_TRUE(status.has_value()) << "still running after Escape";
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_TRUE(IsBlank(screen)) << screen.Dump();
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_TRUE(SameSettings(process->settings_before(), process->SettingsNow()));
  ExpectModesHandedBack(*process);
}

// The modes come from the terminal's terminfo entry; a terminal type without one gets
// plain ANSI, as before.
TEST_F(TerminalTest, KeypadModeAndCursorColourAsTerminfoDescribesTheTerminal) {
  const struct {
    const char* term;
    std::string_view up, keypad_8;
    bool cursor_colour;
  } cases[] = {
      {"xterm-256color", "\x1bOA", "\x1bOx", false},
      {"rxvt-unicode-256color", "\x1b[A", "\x1bOx", true},
      {"screen", "\x1bOA", "\x1bOx", false},
      {"no-such-terminal", "\x1b[A", "8", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    auto process = StartOnTitle({.term = c.term});
    Emulator& screen = process->screen();
    EXPECT_EQ(screen.KeyBytes(VTERM_KEY_UP), c.up);
    EXPECT_EQ(screen.KeyBytes(VTERM_KEY_KP_8), c.keypad_8);
    EXPECT_EQ(process->output().find("\x1b]12;#aaaaaa\x07") != std::string::npos, c.cursor_colour);
    process->Type("\x1b");
    const auto status = process->WaitForExit(kTimeout);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    ExpectModesHandedBack(*process);
  }
}

// At every wait the terminal's cursor stands where the game's cursor is, hidden or not.
TEST_F(TerminalTest, TheHiddenCursorWaitsWhereTheGameHasIt) {
  auto process = StartOnTitle();
  Emulator& screen = process->screen();
  auto cursor_at = [&](int row, int column) {
    return process->PumpUntil(
        [&] { return screen.cursor_row() == row && screen.cursor_column() == column; }, kTimeout);
  };
  EXPECT_TRUE(cursor_at(18, 60)) << "title: " << screen.cursor_row() << ","
                                 << screen.cursor_column();
  process->Type("y");
  ASSERT_TRUE(
      process->PumpUntil([&] { return ShowsText(screen, "<Strike any key to play>"); }, kTimeout));
  EXPECT_TRUE(cursor_at(21, 52)) << "instructions: " << screen.cursor_row() << ","
                                 << screen.cursor_column();
  process->Type(" ");
  ASSERT_TRUE(process->PumpUntil([&] { return ShowsText(screen, "Expert"); }, kTimeout));
  EXPECT_TRUE(cursor_at(15, 49)) << "level: " << screen.cursor_row() << ","
                                 << screen.cursor_column();
  EXPECT_FALSE(screen.cursor_visible());
}

// Shrunk during play, the window shows the notice and the game stands still; keys typed
// meanwhile are kept, and play goes on from where it was once the window is large again.
TEST_F(TerminalTest, PlayHoldsWhileTheTerminalIsTooSmall) {
  auto process = StartOnTitle();
  Emulator& screen = process->screen();
  process->Type("N");
  ASSERT_TRUE(process->PumpUntil([&] { return ShowsText(screen, "Expert"); }, kTimeout));
  process->Type("2");
  // The snake runs right along row 12 from column 46; the wall stands in column 59.
  auto head_column = [&]() -> int {
    for (int column = 22; column <= 58; ++column) {
      if (screen.At(12, column) == U'\u263A') return column;
    }
    return 0;
  };
  ASSERT_TRUE(process->PumpUntil([&] { return head_column() >= 48; }, kTimeout)) << screen.Dump();
  // The game may make one more step before it learns of the resize.
  const int held_at = head_column() + 1;
  process->Resize(25, 79);
  ASSERT_TRUE(
      process->PumpUntil([&] { return ShowsText(screen, "this one is 79 x 25"); }, kTimeout))
      << screen.Dump();
  process->PumpUntil([] { return false; }, 2.5);  // six steps' time at this speed
  EXPECT_TRUE(ShowsText(screen, "this one is 79 x 25"));
  process->Type("\x1b[A");  // up, kept for when play goes on
  process->PumpUntil([] { return false; }, 0.1);
  process->Resize(25, 80);
  auto head_above = [&]() {
    for (int row = 2; row <= 11; ++row) {
      for (int column = 22; column <= 58; ++column) {
        if (screen.At(row, column) == U'\u263A') return column;
      }
    }
    return 0;
  };
  ASSERT_TRUE(process->PumpUntil([&] { return head_above() != 0; }, kTimeout)) << screen.Dump();
  EXPECT_LE(head_above(), held_at) << "the snake moved on while the notice showed";
  EXPECT_FALSE(ShowsText(screen, "Play Again?"));
  process->Type("\x1b");
  const auto status = process->WaitForExit(kTimeout);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST_F(TerminalTest, RunsOnAnEightyByTwentyFourTerminal) {
  auto process = StartOnTitle({.rows = 24});
  EXPECT_EQ(process->screen().Text(18, 19, 41), "Do you want playing instructions? (Y/N): ");
  process->Type("\x1b");
  const auto status = process->WaitForExit(kTimeout);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(SameSettings(process->settings_before(), process->SettingsNow()));
}

// The notice's lines are broken between words, for the width at hand.
TEST_F(TerminalTest, TooSmallATerminalGetsANoticeUntilItIsLargeEnough) {
  auto process = Start({.rows = 16, .columns = 53});
  Emulator& screen = process->screen();
  const std::string lines[] = {"tumkins needs a terminal of at least 80 x 24; this",
                               "one is 53 x 16.", "Control-C quits.", ""};
  auto shown = [&] {
    for (int row = 1; row <= 4; ++row) {
      const std::string& line = lines[row - 1];
      if (screen.Row(row) != line + std::string(53 - line.size(), ' ')) return false;
    }
    return true;
  };
  ASSERT_TRUE(process->PumpUntil(shown, kTimeout)) << screen.Dump();
  EXPECT_FALSE(ShowsTitle(screen));

  process->Resize(25, 80);
  ASSERT_TRUE(process->PumpUntil([&] { return ShowsTitle(screen); }, kTimeout)) << screen.Dump();
  EXPECT_EQ(screen.Row(1), std::string(80, ' '));
}

// A window that cannot grow (tmux's status line takes a row of an 80 x 24 terminal) does not
// hold the player for ever: Control-C ends the program there, also behind a keyboard full of
// keys, which wait for the game.
TEST_F(TerminalTest, ControlCEndsTheProgramWhileTheTerminalIsTooSmall) {
  auto process = Start({.rows = 23});
  Emulator& screen = process->screen();
  ASSERT_TRUE(process->PumpUntil(
      [&] {
        return ShowsText(screen, "this one is 80 x 23.") && ShowsText(screen, "Control-C quits.");
      },
      kTimeout))
      << screen.Dump();
  process->Type("abcdefghijklmnopqrstuvwxyz\x1b[A");
  process->PumpUntil([] { return false; }, 0.2);
  EXPECT_FALSE(process->WaitForExit(0.1).has_value())
      << "a key other than Control-C ended the program";
  process->Type("\x03");
  const auto status = process->WaitForExit(kTimeout);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(SameSettings(process->settings_before(), process->SettingsNow()));
}

TEST_F(TerminalTest, AResizeRedrawsEverything) {
  auto process = StartOnTitle();
  Emulator& screen = process->screen();
  screen.Write("\x1b[9;25Hscribbled over");  // what only a full redraw puts right again
  ASSERT_FALSE(ShowsTitle(screen));
  process->Resize(30, 100);
  ASSERT_TRUE(process->PumpUntil([&] { return ShowsTitle(screen); }, kTimeout)) << screen.Dump();
  EXPECT_EQ(screen.Text(9, 81, 20), std::string(20, ' '));
  EXPECT_EQ(screen.Row(28), std::string(100, ' '));
}

TEST_F(TerminalTest, PlainAsciiWhenTheLocaleIsNotUtf8) {
  auto process = StartOnTitle({.lang = "C"});
  for (char byte : process->output()) ASSERT_LT(static_cast<unsigned char>(byte), 0x80);
  EXPECT_NE(process->screen().At(8, 23), U' ');  // the box corner has a stand-in
}

TEST_F(TerminalTest, ControlCDoesNotEndTheProgram) {
  auto process = StartOnTitle();
  process->Type("\x03");
  EXPECT_FALSE(process->WaitForExit(0.3).has_value());
}

TEST_F(TerminalTest, AnEscapeSequenceSplitAcrossReadsIsOneKey) {
  auto process = StartOnTitle();
  // The arrow's bytes come well inside the quiet time: they are not Escape then "[A".
  process->Type("\x1b");
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  process->Type("[A");
  EXPECT_FALSE(process->WaitForExit(0.3).has_value());
  EXPECT_FALSE(ShowsTitle(process->screen()));  // the arrow answered the question
}

// The terminal's answer to the question about its cursor, split by a slow link into two
// reads further apart than the Escape quiet time, is still no keys: the title waits.
TEST_F(TerminalTest, AnAnswerInTwoPiecesIsNoKey) {
  const std::string answer = "\x1bP1$r2 q\x1b\\";
  for (std::size_t cut : {2, 7}) {
    SCOPED_TRACE("cut after " + std::to_string(cut));
    auto process = StartOnTitle();
    process->Type(answer.substr(0, cut));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    process->Type(answer.substr(cut));
    EXPECT_FALSE(process->WaitForExit(0.3).has_value());
    EXPECT_TRUE(ShowsTitle(process->screen())) << process->screen().Dump();
  }
}

// An Escape typed ahead ends the game before a slow terminal's answers come: the end waits
// for them, briefly, so that they do not land at the shell, and leaves what follows them.
// A terminal that answers at once costs the end nothing.
TEST_F(TerminalTest, AnswersDueAtTheEndAreReadAndWhatFollowsIsLeft) {
  {
    auto process = Start();
    process->Type("\x1b");
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    process->Type("\x1bP1$r2 q\x1b\\\x1b[?62;22cls\r");
    const auto status = process->WaitForExit(kTimeout);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(process->InputLeft(), "ls\r");
  }
  {
    auto process = StartOnTitle({.answers = true});
    const double pressed = SecondsNow();
    process->Type("\x1b");
    ASSERT_TRUE(process->WaitForExit(kTimeout).has_value());
    EXPECT_LT(SecondsNow() - pressed, 1.0);  // no wait of its own (the bench measures it)
    EXPECT_EQ(process->InputLeft(), "");
  }
}

TEST_F(TerminalTest, AfterBeingStoppedAndContinuedItTakesTheTerminalAgain) {
  auto process = StartOnTitle();
  kill(process->pid(), SIGSTOP);
  ASSERT_TRUE(process->WaitUntilStopped(kTimeout));
  process->SetSettings(process->settings_before());  // the shell's own settings meanwhile
  process->screen().Write("\x1b[H\x1b[2J$ ls");      // and its output
  kill(process->pid(), SIGCONT);
  ASSERT_TRUE(process->PumpUntil([&] { return ShowsTitle(process->screen()); }, kTimeout))
      << process->screen().Dump();
  EXPECT_EQ(process->screen().Text(1, 1, 4), "    ");
  EXPECT_EQ(process->SettingsNow().c_lflag & (ECHO | ICANON), 0u);
}

// A whole run to the hall of fame, with a score file whose first name holds control
// codes: they show as their glyphs, and the terminal takes none of them as a command.
TEST_F(TerminalTest, EndsOnTheHallOfFameWithTheNamesAsGlyphs) {
  {
    std::ofstream file(directory_.path() / "SNAKE.SCR", std::ios::binary);
    file << "Evil\x1b[2J\x07\x9b"
         << "1m,500 \r\n";
    for (int entry = 2; entry <= 30; ++entry) file << "Someone," << 500 - entry << " \r\n";
  }
  auto process = StartOnTitle();
  Emulator& screen = process->screen();
  process->Type("N");
  ASSERT_TRUE(process->PumpUntil([&] { return ShowsText(screen, "Expert"); }, kTimeout))
      << screen.Dump();
  process->Type("2");
  ASSERT_TRUE(process->PumpUntil([&] { return ShowsText(screen, "Eggs Eaten"); }, kTimeout))
      << screen.Dump();
  process->Type("\x1b[D");  // back into its own body: the game is over at once
  ASSERT_TRUE(
      process->PumpUntil([&] { return ShowsText(screen, "Play Again? (Y/N): "); }, kTimeout))
      << screen.Dump();
  EXPECT_TRUE(screen.cursor_visible());
  process->Type("n");
  const auto status = process->WaitForExit(kTimeout);
  ASSERT_TRUE(status.has_value()) << screen.Dump();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);

  EXPECT_EQ(screen.Text(6, 15, 47), "E G G   E A T E R ' S   H A L L   O F   F A M E")
      << screen.Dump();
  EXPECT_EQ(screen.Text(10, 2, 16),
            "500│Evil←[2J•¢1m");  // ESC, BEL and 155 as code page 437 glyphs
  EXPECT_EQ(screen.cursor_row(), 23);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_TRUE(SameSettings(process->settings_before(), process->SettingsNow()));
  ExpectModesHandedBack(*process);
}

// A game that enters the top ten: the name entry shows the cursor, light grey where the
// terminal's own would not show, and Insert gives it its other shape where the terminal
// takes shapes. Such a terminal was asked for its own shape at start; at the end it gets
// back the shape it answered, whenever the answer came (here in the middle of the name,
// in two reads further apart than the Escape quiet time, typing nothing), or its user's
// default where it did not answer. kitty, whose answer is wrong, is not asked.
TEST_F(TerminalTest, TheNameEntryShowsTheInsertShapeAndTheStartShapeComesBack) {
  constexpr std::string_view kQuery = "\x1bP$q q\x1b\\\x1b[c";
  const struct {
    const char* what;
    std::string term;
    char answer;  // the cursor style the terminal answers, if it does
    bool asked, colour, shapes;
    std::string_view end_shape;
    int final_shape;
    bool final_blink;
    // clang-format off
  } cases[] = {
      {"xterm answering a steady underline", "xterm-256color", '4', true, false, true, "\x1b[4 q",
       VTERM_PROP_CURSORSHAPE_UNDERLINE, false},
      {"xterm not answering", "xterm-256color", 0, true, false, true, "\x1b[0 q", VTERM_PROP_CURSORSHAPE_BLOCK, true},
      {"kitty, whose terminfo entry has no Ss, answering a blinking block", "xterm-kitty", '1', false,
       false, true, "\x1b[0 q", VTERM_PROP_CURSORSHAPE_BLOCK, true},
      {"mlterm, whose terminfo entry has no Ss", "mlterm", 0, true, false, true, "\x1b[0 q",
       VTERM_PROP_CURSORSHAPE_BLOCK, true},
      {"urxvt, whose terminfo entry has no Cs", "rxvt-unicode-256color", 0, false, true, false, "",
       VTERM_PROP_CURSORSHAPE_BLOCK, true /* the emulator's own, untouched */},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream file(directory_.path() / "SNAKE.SCR", std::ios::binary | std::ios::trunc);
      for (int entry = 1; entry <= 30; ++entry)
        file << "Someone," << (entry > 20 ? -1 : 100) << " \r\n";
    }
    auto process = StartOnTitle({.term = c.term});
    Emulator& screen = process->screen();
    EXPECT_EQ(process->output().starts_with(kQuery), c.asked)
        << "asked first, and only where shapes change";
    EXPECT_EQ(process->output().find(kQuery, 1), std::string::npos) << "asked once";
    process->Type("N");
    ASSERT_TRUE(process->PumpUntil([&] { return ShowsText(screen, "Expert"); }, kTimeout))
        << screen.Dump();
    process->Type("2");
    ASSERT_TRUE(process->PumpUntil([&] { return ShowsText(screen, "Eggs Eaten"); }, kTimeout))
        << screen.Dump();
    process->Type("\x1b[D");
    ASSERT_TRUE(process->PumpUntil([&] { return screen.cursor_visible(); }, kTimeout))
        << screen.Dump();
    EXPECT_EQ(process->output().find("\x1b]12;#aaaaaa\x07") != std::string::npos, c.colour);
    const int row = screen.cursor_row(), column = screen.cursor_column();
    process->Type("An");
    if (c.answer) {
      process->Type(std::string("\x1bP1$r") + c.answer + " ");
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
      process->Type("q\x1b\\");
    }
    process->Type("n");
    ASSERT_TRUE(process->PumpUntil([&] { return screen.cursor_column() == column + 3; }, kTimeout))
        << screen.Dump();
    EXPECT_EQ(screen.Text(row, column, 8), "Ann     ") << screen.Dump();
    EXPECT_EQ(screen.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);
    process->Type("\x1b[2~");  // Insert
    const int insert_shape =
        c.shapes ? VTERM_PROP_CURSORSHAPE_BAR_LEFT : VTERM_PROP_CURSORSHAPE_BLOCK;
    EXPECT_TRUE(
        process->PumpUntil([&] { return screen.cursor_shape() == insert_shape; }, kTimeout));
    process->Type("\r");
    ASSERT_TRUE(
        process->PumpUntil([&] { return ShowsText(screen, "Play Again? (Y/N): "); }, kTimeout))
        << screen.Dump();
    process->Type("n");
    const auto status = process->WaitForExit(kTimeout);
    ASSERT_TRUE(status.has_value()) << screen.Dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_TRUE(ShowsText(screen, "ANN ")) << screen.Dump();  // names are kept in upper case

    std::vector<std::string> shapes;  // the DECSCUSR sequences sent, in order
    const std::string& output = process->output();
    for (std::size_t at = output.find("\x1b["); at != std::string::npos;
         at = output.find("\x1b[", at + 1)) {
      if (output.compare(at + 3, 2, " q") == 0 &&
          std::isdigit(static_cast<unsigned char>(output[at + 2]))) {
        shapes.push_back(output.substr(at, 5));
      }
    }
    if (c.shapes) {
      ASSERT_GE(shapes.size(), 2u);
      EXPECT_EQ(shapes[0], "\x1b[6 q");
      for (std::size_t i = 1; i < shapes.size(); ++i)
        EXPECT_EQ(shapes[i], c.end_shape) << "at the end of insert mode and of the program";
    } else {
      EXPECT_TRUE(shapes.empty()) << "no shape sent";
    }
    EXPECT_EQ(screen.cursor_blink(), c.final_blink);
    ExpectModesHandedBack(*process, c.final_shape);
  }
}

class SignalTest : public TerminalTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, HandsTheTerminalBackAndEndsBySignal) {
  const int signal_number = GetParam();
  auto process = StartOnTitle();
  kill(process->pid(), signal_number);
  const auto status = process->WaitForExit(kTimeout);
  ASSERT_TRUE(status.has_value());
  // A sanitizer's handler, where there is one, reports a fault and exits instead.
  if (!(WIFEXITED(*status) && WEXITSTATUS(*status) != 0 && signal_number == SIGSEGV)) {
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), signal_number);
  }
  EXPECT_TRUE(SameSettings(process->settings_before(), process->SettingsNow()));
  ExpectModesHandedBack(*process);
}

TEST_F(TerminalTest, AHangUpIgnoredAtStartStaysIgnored) {
  auto process = StartOnTitle({.ignore_hangup = true});
  kill(process->pid(), SIGHUP);
  EXPECT_FALSE(process->WaitForExit(0.3).has_value());
  process->Type("\x1b");
  const auto status = process->WaitForExit(kTimeout);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

// A job stopped and given up by its shell (kill %1: SIGTERM, then SIGCONT) ends at once,
// though the shell has the terminal meanwhile. Stopped by SIGTSTP it handed the terminal
// back and leaves the shell's settings alone at the end; stopped by SIGSTOP, which it
// cannot see, it hands the terminal back at the end.
TEST_F(TerminalTest, AStoppedJobEndsOnTheSignalsThatEndAJob) {
  for (const int stop : {SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(stop == SIGTSTP ? "SIGTSTP" : "SIGSTOP");
    auto process = StartOnTitle({.as_job = true});
    const pid_t game = process->ForegroundGroup();
    ASSERT_NE(game, process->pid());
    kill(game, stop);
    ASSERT_TRUE(process->PumpUntil([&] { return process->ForegroundGroup() != game; }, kTimeout))
        << "the shell did not get the terminal back";
    termios shell = process->settings_before();
    if (stop == SIGTSTP) {
      EXPECT_TRUE(SameSettings(shell, process->SettingsNow()));
      shell.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON);  // as a shell's line editor has them
      process->SetSettings(shell);
    }
    kill(game, SIGTERM);
    kill(game, SIGCONT);
    const auto status = process->WaitForExit(kTimeout);
    if (!status) kill(game, SIGKILL);
    ASSERT_TRUE(status.has_value()) << "still there after SIGTERM and SIGCONT";
    ASSERT_TRUE(WIFSIGNALED(*status));
    EXPECT_EQ(WTERMSIG(*status), SIGTERM);
    EXPECT_TRUE(SameSettings(shell, process->SettingsNow()));
  }
}

// Every signal whose default action ends the process: those sent to end a program, the
// timers' and limits' ones, the faults, and the real-time ones.
constexpr struct {
  int number;
  const char* name;
  // clang-format off
} kEndingSignals[] = {
    {SIGTERM, "TERM"},   {SIGHUP, "HUP"},   {SIGQUIT, "QUIT"}, {SIGINT, "INT"},
    {SIGSEGV, "SEGV"},   {SIGABRT, "ABRT"}, {SIGUSR1, "USR1"}, {SIGUSR2, "USR2"},
    {SIGALRM, "ALRM"},   {SIGXCPU, "XCPU"}, {SIGVTALRM, "VTALRM"}, {SIGPROF, "PROF"},
    {SIGXFSZ, "XFSZ"},   {SIGSYS, "SYS"},   {SIGTRAP, "TRAP"}, {SIGPIPE, "PIPE"},
#ifdef SIGIO
    {SIGIO, "IO"},
#endif
#ifdef SIGPWR
    {SIGPWR, "PWR"},
#endif
};
// clang-format on

std::vector<int> EndingSignals() {
  std::vector<int> numbers;
  for (const auto& s : kEndingSignals) numbers.push_back(s.number);
#ifdef SIGRTMIN
  numbers.push_back(SIGRTMIN);
  numbers.push_back(SIGRTMAX);
#endif
  return numbers;
}

INSTANTIATE_TEST_SUITE_P(EndingAndFatalSignals, SignalTest, ::testing::ValuesIn(EndingSignals()),
                         [](const auto& info) -> std::string {
                           for (const auto& s : kEndingSignals) {
                             if (s.number == info.param) return s.name;
                           }
                           return "RT" + std::to_string(info.param);
                         });

// Runs the binary with the given standard input and output and returns its exit status
// and what it wrote on standard error and output.
struct PlainRun {
  int status = -1;
  std::string error;
  std::string output;
};

PlainRun RunWithout(int input_fd, int output_fd, int output_read_fd) {
  int error_pipe[2];
  if (pipe(error_pipe) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input_fd, STDIN_FILENO);
    dup2(output_fd, STDOUT_FILENO);
    dup2(error_pipe[1], STDERR_FILENO);
    char program[] = TUMKINS_BINARY;
    char* argv[] = {program, nullptr};
    execv(program, argv);
    _exit(127);
  }
  close(error_pipe[1]);
  PlainRun run;
  const double end = SecondsNow() + kTimeout;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (SecondsNow() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return run;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  run.status = status;
  char buffer[512];
  ssize_t count;
  while ((count = read(error_pipe[0], buffer, sizeof buffer)) > 0) run.error.append(buffer, count);
  close(error_pipe[0]);
  if (output_read_fd >= 0) {
    fcntl(output_read_fd, F_SETFL, O_NONBLOCK);
    while ((count = read(output_read_fd, buffer, sizeof buffer)) > 0)
      run.output.append(buffer, count);
  }
  return run;
}

TEST(NotATerminalTest, RefusesWithAMessageAndStatusOne) {
  const int null_fd = open("/dev/null", O_RDWR);
  int output_pipe[2];
  ASSERT_EQ(pipe(output_pipe), 0);
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  struct Case {
    const char* name;
    int input, output, output_read;
  } cases[] = {
      {"neither is a terminal", null_fd, output_pipe[1], output_pipe[0]},
      {"only the output is a terminal", null_fd, slave, master},
      {"only the input is a terminal", slave, output_pipe[1], output_pipe[0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlainRun run = RunWithout(c.input, c.output, c.output_read);
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
    EXPECT_EQ(run.error, "tumkins: standard input and output must be a terminal\n");
    EXPECT_EQ(run.output, "");  // nothing drawn
  }
  for (int fd : {null_fd, output_pipe[0], output_pipe[1], master, slave}) close(fd);
}

}  // namespace
}  // namespace tumkins::e2e
