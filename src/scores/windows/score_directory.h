// The directory SNAKE.SCR is kept in on Windows, as the score place says: the current
// directory, or the player's own (an installed copy's %APPDATA%\tumkins\), made at the
// first save.
#pragma once

#include <string>
#include <string_view>

namespace tumkins {

// `name` (SNAKE.SCR, a temporary file's name or a pattern of them) in the scores'
// directory: relative to the current directory, or a full path. Empty where the player
// has no directory for them: there is no file then, and a save fails.
std::wstring ScorePath(std::wstring_view name);

// Makes the player's scores' directory where it is missing, before a save; raises "Path/File
// access error" where it cannot be made or the player has none. Nothing for the current
// directory.
void MakeScoreDirectory();

std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

}  // namespace tumkins
