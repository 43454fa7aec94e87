#include "test_support.h"

#include <cstdio>

#include "console/run_time_error.h"
#include "garden/game_state.h"
#include "scores/score_state.h"

namespace tumkins::testing {

std::string ScreenRow(int row) {
  const auto& cells = console.screen.cells[row - 1];
  return std::string(cells.begin(), cells.end());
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

void StartFresh(VirtualPlatform& platform) {
  AttachPlatform(platform);
  game = GameState{};
  scores = ScoresState{};
}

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

}  // namespace tumkins::testing
