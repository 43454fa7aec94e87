// Shared by the score file tests: tables to load into and compare with, the run-time
// error a body raises, and whole files read and written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "console/run_time_error.h"
#include "scores/score_file.h"

namespace tumkins::testing {

// The run-time error number `body` raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

// A table whose every entry is recognisable, to see which entries a load touched.
inline ScoreTable MarkedTable() {
  ScoreTable table;
  for (int k = 1; k <= 30; ++k)
    table[k] = ScoreEntry{"OLD" + std::to_string(k), static_cast<std::int16_t>(k)};
  return table;
}

inline ScoreTable DefaultTable() {
  ScoreTable table;
  for (int k = 1; k <= 30; ++k) table[k] = ScoreEntry{"TUMKINS THE SNAKE", 0};
  return table;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::filesystem::path& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

}  // namespace tumkins::testing
