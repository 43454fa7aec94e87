#include "scores/high_scores.h"

namespace tumkins {

void UpdateHighScores() {}

}  // namespace tumkins
