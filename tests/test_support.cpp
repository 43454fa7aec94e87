/*
 * Runs the game's console on a virtual platform and turns what it shows, how it ends and what it
 * leaves on disk into values a test can compare. StartFresh comes first: it attaches the platform
 * and remembers it, and Shown presents to it and reads the result there. ScreenRow and ScreenDump
 * read the console's buffer without presenting it. PictureRow turns expected UTF-8 into code page
 * 437 bytes, which ExpectPicture compares with a screen row by row. The score file helpers use a
 * relative name, so they act in whatever directory TemporaryCurrentDirectory has made current.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#include "console/run_time_error.h"
#include "console/screen/glyphs.h"
#include "garden/game_state.h"
#include "scores/score_state.h"

namespace tumkins::testing {

namespace {
// Borrowed, not owned: the platform given to StartFresh must still be alive when Shown() is
// called.
VirtualPlatform* attached = nullptr;
}  // namespace

const Screen& Shown() {
  if (!attached) throw std::logic_error("Shown() before StartFresh()");
  PresentScreen();
  return attached->presented();
}

void PutCell(int row, int column, std::uint8_t code) {
  const int cursor_row = CursorRow(), cursor_column = CursorColumn();
  MoveCursor(row, column);
  WriteCharacter(code);
  // A cursor waiting past the last column, at 81 of 80, is put back by a call of its own rather
  // than as a column.
  if (cursor_column > kScreenColumns) {
    MoveCursorPastRowEnd(cursor_row);
  } else {
    MoveCursor(cursor_row, cursor_column);
  }
}

std::string ScreenRow(int row) {
  std::string cells;
  for (int column = 1; column <= kScreenColumns; ++column) {
    cells += static_cast<char>(ReadCell(row, column));
  }
  return cells;
}

std::string ScreenDump() {
  std::string dump;
  for (int row = 1; row <= kScreenRows; ++row) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", row);
    dump += label + ScreenRow(row) + "|\n";
  }
  return dump;
}

std::string PictureRow(std::string_view row) {
  std::string cells;
  for (size_t at = 0; at < row.size();) {
    // Decode one UTF-8 character.
    const auto lead = static_cast<unsigned char>(row[at]);
    // The lead byte gives the length, and the mask keeps its payload bits. For E2 95 94 the length
    // is 3 and E2 & 0F is 2; shifting in 15 and then 14 (hex) gives U+2554.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t character = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && at + k < row.size(); ++k) {
      character = (character << 6) | (static_cast<unsigned char>(row[at + k]) & 0x3F);
    }
    const auto code = Cp437FromUnicode(character);
    // ADD_FAILURE does not leave the function, so the loop stops here and the rest of the row is
    // padded as blank.
    if (!code) {
      ADD_FAILURE() << "no code page 437 glyph for the character at byte " << at << " of: " << row;
      break;
    }
    cells += static_cast<char>(*code);
    at += length;
  }
  EXPECT_LE(cells.size(), 80u) << row;
  cells.resize(80, ' ');
  return cells;
}

void ExpectPicture(const Screen& screen, std::string_view picture) {
  // Just one line end is dropped, so a picture whose first row is blank starts with two.
  if (!picture.empty() && picture.front() == '\n') picture.remove_prefix(1);
  for (int row = 1; row <= kScreenRows; ++row) {
    const size_t end = picture.find('\n');
    const std::string_view line = picture.substr(0, end);
    // Once the text runs out, every further line is empty and PictureRow makes 80 spaces of it. A
    // line end closing row 25 leaves nothing over and is accepted.
    picture = end == std::string_view::npos ? std::string_view() : picture.substr(end + 1);
    const auto& cells = screen.cells[row - 1];
    EXPECT_EQ(std::string(cells.begin(), cells.end()), PictureRow(line)) << "row " << row;
  }
  EXPECT_TRUE(picture.empty()) << "the picture has more than 25 rows";
}

void StartFresh(VirtualPlatform& platform) {
  AttachPlatform(platform);
  attached = &platform;
  game = GameState{};
  scores = ScoresState{};
}

// Exceptions of other types pass through to the caller.
std::string RunUntilEnd(const std::function<void()>& body) {
  try {
    body();
    return "returned";
  } catch (const ProgramEnd&) {
    return "end";
  } catch (const RunTimeError& error) {
    return "error " + std::to_string(error.number);
  } catch (const ProgramBreak&) {
    return "break";
  } catch (const ScriptExhausted&) {
    return "script exhausted";
  }
}

TemporaryCurrentDirectory::TemporaryCurrentDirectory() {
  // create_directory reports whether it made the directory, so a name taken by another
  // test run is passed over, as mkdtemp would (which not every system has).
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0;; ++attempt) {
    std::filesystem::path candidate = base / ("tumkins-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      break;
    }
    // Attempts count from 0, so 101 names are tried before giving up.
    if (attempt == 100)
      throw std::filesystem::filesystem_error("cannot make a temporary directory", candidate,
                                              std::make_error_code(std::errc::file_exists));
  }
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TemporaryCurrentDirectory::~TemporaryCurrentDirectory() {
  std::error_code ignored;
  // The directory is left before it is removed, since some systems refuse to remove a current
  // directory. Errors go to `ignored` because a destructor must not throw.
  std::filesystem::current_path(previous_, ignored);
  // A test may have taken the owner's rights away to provoke a failure.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::optional<std::string> ScoreFileBytes() {
  std::ifstream file("SNAKE.SCR", std::ios::binary);
  if (!file) return std::nullopt;
  // An empty file gives an empty string, which differs from the nullopt of a missing one.
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteScoreFile(std::string_view bytes) {
  // Opening truncates, so no older bytes remain, and the stream closes on return, before a test
  // reads the file.
  std::ofstream file("SNAKE.SCR", std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tumkins::testing
