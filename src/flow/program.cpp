/*
 * Chains the screens and games of a run and turns the exceptions that end it into a normal return.
 * Rounds hand over through globals: ChooseLevel sets game.Level, PlayGame counts EggsEaten, and
 * UpdateHighScores ranks by both.
 */
#include "flow/program.h"

#include "console/console.h"
#include "console/run_time_error.h"
#include "flow/answer.h"
#include "flow/error_report.h"
#include "flow/level.h"
#include "flow/title.h"
#include "garden/game_state.h"
#include "garden/play.h"
#include "garden/set_up.h"
#include "scores/hall_of_fame.h"
#include "scores/high_scores.h"
#include "scores/score_state.h"

namespace tumkins {

void RunProgram() {
  SeedRandom(ClockSeconds());
  ShowTitle();
  for (;;) {
    ChooseLevel();
    SetUpGarden();
    PlayGame();
    UpdateHighScores();
    MoveCursor(23, 31, 1);
    PrintText("Play Again? (Y/N): ");
    ExpectKeys({KeyboardUse::kPlayAgain, game.EggsEaten});
    const KeyText answer = WaitKey();
    // Escape counts as N here: the hall of fame is shown before the end.
    if (answer == kEscapeKey || UpperCase(answer) == "N") break;
  }
  ShowHallOfFame();
  MoveCursor(23, 1);
  EndProgramOnLastScreen();
}

int RunToEnd(Platform& platform) {
  // Program-start state: every number 0, every text empty.
  AttachPlatform(platform);
  // SetUpGarden leaves GrowthCount alone, so it starts from 0 here and carries over from game to
  // game.
  game = GameState{};
  scores = ScoresState{};
  try {
    RunProgram();
  } catch (const ProgramEnd&) {
  } catch (const RunTimeError& error) {
    // The report ends by ProgramEnd too, and the handlers beside this one would not catch it.
    try {
      ReportRunTimeError(error);
    } catch (const ProgramEnd&) {
    }
  } catch (const ProgramBreak&) {
    try {
      FinishErrorReport();
    } catch (const ProgramEnd&) {
    }
  }
  return 0;
}

}  // namespace tumkins
