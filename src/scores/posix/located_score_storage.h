// The POSIX score storage at a given location: what ReadScoreFile and RewriteScoreFile do
// at the player's location (score_place.h), which a test can choose itself.
#pragma once

#include <functional>
#include <string>

#include "scores/score_bytes.h"
#include "scores/score_place.h"

namespace tumkins {

// ReadScoreFile at `location`; false where it has no path.
bool ReadScoreFileAt(const ScoreLocation& location, const std::function<void(ScoreBytes&)>& read);

// RewriteScoreFile at `location`: its directory is made first where it says so, when the
// file is made. Without a path, "Path/File access error".
void RewriteScoreFileAt(const ScoreLocation& location,
                        const std::function<std::string(ScoreBytes* current)>& rewrite);

}  // namespace tumkins
