#include "scores/score_state.h"

namespace tumkins {

ScoresState scores;

}  // namespace tumkins
