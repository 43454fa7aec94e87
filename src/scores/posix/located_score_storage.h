// The POSIX score storage at a given location: what ReadScoreFile and RewriteScoreFile do
// at the player's location (score_place.h), which a test can choose itself.
#pragma once

#include <functional>
#include <string>

#include "scores/score_bytes.h"
#include "scores/score_place.h"

namespace tumkins {

// ReadScoreFile at `location`; false where it has no path. Where its directory is the
// player's own (make_directory), a symbolic link of another user's on the way to it is not
// followed: there is no file then.
bool ReadScoreFileAt(const ScoreLocation& location, const std::function<void(ScoreBytes&)>& read);

// RewriteScoreFile at `location`: where its directory is the player's own, the directories
// on the way that are missing are made first, and a link of another user's on the way
// fails the save. Without a path, "Path/File access error".
void RewriteScoreFileAt(const ScoreLocation& location,
                        const std::function<std::string(ScoreBytes* current)>& rewrite);

}  // namespace tumkins
