// Helpers for tests on the virtual platform.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/screen/screen.h"
#include "console/virtual/virtual_platform.h"

namespace tumkins::testing {

// The tests see the screen as the player does, through the services' own calls: the
// picture as it would be shown now (the cells, the cursor's place, look and shape),
// presented to the platform that StartFresh attached last.
const Screen& Shown();

// Writes `code` into the cell at (row, column) as the game writes characters, and leaves
// the cursor where it was: a test's setting for the game to find there.
void PutCell(int row, int column, std::uint8_t code);

// Row `row` (1..25) of the console's buffer as text, code page 437 bytes as they are.
std::string ScreenRow(int row);
// The whole buffer as 25 lines, for readable failure messages.
std::string ScreenDump();

// One row of a picture written with the glyphs the player sees (UTF-8), as the 80 code
// page 437 bytes it stands for, padded with spaces so that every cell is compared.
std::string PictureRow(std::string_view row);

// Compares all 25 rows of `screen` with `picture`: rows separated by line ends, the first
// line end right after the opening quote, rows missing at the end blank.
void ExpectPicture(const Screen& screen, std::string_view picture);

// Attaches `platform` and resets every subsystem's state to program start; Shown() reads
// what is presented to it.
void StartFresh(VirtualPlatform& platform);

// Runs `body` and reports how it ended: "returned", "end" (EndProgram), "error N",
// "break", or "script exhausted".
std::string RunUntilEnd(const std::function<void()>& body);

// A fresh temporary directory made the current one (SNAKE.SCR lives there) for the
// object's lifetime; the old current directory comes back and the new one is removed.
class TemporaryCurrentDirectory {
 public:
  TemporaryCurrentDirectory();
  ~TemporaryCurrentDirectory();
  TemporaryCurrentDirectory(const TemporaryCurrentDirectory&) = delete;
  TemporaryCurrentDirectory& operator=(const TemporaryCurrentDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// SNAKE.SCR's bytes in the current directory, or nothing when there is no such file.
std::optional<std::string> ScoreFileBytes();
void WriteScoreFile(std::string_view bytes);

}  // namespace tumkins::testing
