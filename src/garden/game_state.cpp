#include "garden/game_state.h"

namespace tumkins {

GameState game;

}  // namespace tumkins
