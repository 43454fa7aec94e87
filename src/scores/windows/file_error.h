// The run-time error that a failed file operation on SNAKE.SCR raises, by Windows error code.
#pragma once

#include <cstdint>

namespace tumkins {

// A failure the game has no message for ("Unprintable error").
inline constexpr int kUnmappedFileError = 255;

// `error`: a GetLastError() code.
int ScoreFileErrorFor(std::uint32_t error);

}  // namespace tumkins
