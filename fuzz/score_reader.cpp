// libFuzzer target: the score file reader on arbitrary bytes. A damaged file may raise
// a run-time error, but nothing may crash, hang or misbehave; and whatever table a file
// gives, saving it must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "console/run_time_error.h"
#include "scores/score_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tumkins;
  ScoreTable table;
  try {
    ReadScoreData(std::string_view(reinterpret_cast<const char*>(data), size), table);
  } catch (const RunTimeError& error) {
    if (error.number != kOverflow && error.number != kInputPastEndOfFile) std::abort();
    return 0;
  }
  for (int k = 1; k <= 30; ++k) {
    if (!CanStoreName(table[k].name)) return 0;
  }
  ScoreTable back;
  ReadScoreData(WriteScoreData(table), back);  // must not raise
  for (int k = 1; k <= 30; ++k) {
    if (!(back[k] == table[k])) std::abort();
  }
  return 0;
}
