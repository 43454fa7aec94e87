/*
 * Turns the arguments into a request, and a request into printed text and an exit status.
 * ParseCommandLine prints nothing: a wrong argument comes back as a kUsageError whose text has
 * already been through Shown, so AnswerCommandLine can print it as it is. No state is kept between
 * the calls.
 */
#include "flow/command_line.h"

#include <cerrno>
#include <cstring>

#include "scores/score_place.h"

#ifndef TUMKINS_VERSION
#error "TUMKINS_VERSION is set by the build from the project's version"
#endif
// What the game is played in and where its manual is: the build says, for what it ships.
#ifndef TUMKINS_PLAYED_IN
#error "TUMKINS_PLAYED_IN and TUMKINS_MANUAL are set by the build"
#endif

namespace tumkins {
namespace {

// An argument echoed in an error message is shown with its control bytes (and any byte
// outside printable ASCII) as \xNN, so that what was typed can never steer the terminal.
std::string Shown(std::string_view argument) {
  std::string shown;
  for (char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, so a typed \x1b (shown as \x5cx1b) stays distinct from a real
    // Escape byte (shown as \x1b).
    if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
      shown += c;
    } else {
      // Backslash, x, two digits and the ending null fill the five bytes exactly; the unsigned
      // byte keeps the value at two digits.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown;
}

CommandLine UsageError(std::string error) {
  return {CommandLineRequest::kUsageError, std::move(error)};
}

// `text` broken into lines of at most `width` characters between its words.
std::string Wrapped(std::string_view text, std::size_t width) {
  std::string wrapped, line;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // The 1 is the joining space: at width 72 a line of 66 still takes a word of 5 (72) but not
    // one of 6 (73). A word longer than the width gets a line to itself, uncut.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      wrapped += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  return wrapped + line + "\n";
}

}  // namespace

// Errors return from inside the loop while help and version only set flags, so a later wrong
// argument still beats an earlier --help.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  bool help = false;
  bool version = false;
  bool options_ended = false;
  for (std::string_view argument : arguments) {
    if (options_ended) {
      return UsageError("unexpected argument '" + Shown(argument) + "'");
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (argument == "-V" || argument == "--version") {
      version = true;
    } else if (argument.starts_with("--")) {
      // The bare -- was taken above; a lone - fails the size test below and counts as an
      // unexpected argument.
      return UsageError("unrecognized option '" + Shown(argument) + "'");
    } else if (argument.starts_with("-") && argument.size() > 1) {
      return UsageError("invalid option '" + Shown(argument) + "'");
    } else {
      return UsageError("unexpected argument '" + Shown(argument) + "'");
    }
  }
  if (help) return {CommandLineRequest::kHelp, {}};
  if (version) return {CommandLineRequest::kVersion, {}};
  return {};
}

std::string VersionText() { return std::string("tumkins ") + TUMKINS_VERSION + "\n"; }

std::string HelpText() {
  // The place is known only at run time, so this paragraph alone goes through Wrapped; the other
  // lines have their breaks written in.
  const std::string scores = "The ten best games of each level are kept in the file SNAKE.SCR " +
                             DescribeScorePlace(ScoresPlace()) +
                             ". See " TUMKINS_MANUAL " for more.";
  return "Usage: tumkins [-h | --help | -V | --version]\n"
         "Steer Tumkins the snake to the eggs in a walled garden full of stakes.\n"
         "Without options the game starts; it needs " TUMKINS_PLAYED_IN " of 80 x 24 or more.\n"
         "\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "Keys:\n"
         "  arrows, 8 2 4 6 or H P K M   steer up, down, left, right\n"
         "  F1 or ;                      pause; any key but Escape goes on\n"
         "  Escape                       quit at once\n"
         "  0, 1, 2                      choose the level: Childrens, Normal, Expert\n"
         "  N                            at \"Play Again? (Y/N)\": no, show the hall of fame\n"
         "\n" +
         Wrapped(scores, 72);
}

int AnswerCommandLine(const CommandLine& command_line, std::FILE* out, std::FILE* err) {
  if (command_line.request == CommandLineRequest::kUsageError) {
    std::fprintf(err, "tumkins: %s\nTry 'tumkins --help' for more information.\n",
                 command_line.error.c_str());
    return 2;
  }
  const std::string text =
      command_line.request == CommandLineRequest::kHelp ? HelpText() : VersionText();
  // A full disk or a closed pipe must not pass for a shown help text.
  errno = 0;
  // Text may wait in the stream's buffer, so a failed write can first show at the flush.
  const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
  if (!written) {
    // Saved before the next fprintf, which may change errno; zero leaves the reason out of the
    // message.
    const int cause = errno;
    std::fprintf(err, "tumkins: write error%s%s\n", cause ? ": " : "",
                 cause ? std::strerror(cause) : "");
    return 1;
  }
  return 0;
}

}  // namespace tumkins
