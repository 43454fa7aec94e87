/*
 * Turns the score place's UTF-8 directory into wide paths for the Windows file calls, and makes
 * that directory before a save.
 */
#include "scores/windows/score_directory.h"

#include <shlobj.h>
#include <windows.h>

#include "console/run_time_error.h"
#include "scores/score_place.h"
#include "scores/windows/file_error.h"

namespace tumkins {

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  // The first call only measures. With an explicit length no terminator is counted, so L"é" gives
  // size 2; a length of zero would be an error, hence the early return.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::wstring ScorePath(std::wstring_view name) {
  const ScorePlace& place = ScoresPlace();
  if (place.kind == ScorePlaceKind::kHere) return std::wstring(name);
  if (place.directory.empty()) return {};
  // Joined as they are, so the directory must end in a separator, as InstalledCopysPlace's does.
  return WideFromUtf8(place.directory) + std::wstring(name);
}

void MakeScoreDirectory() {
  const ScorePlace& place = ScoresPlace();
  if (place.kind == ScorePlaceKind::kHere) return;
  if (place.directory.empty()) RaiseRunTimeError(kPathFileAccessError, "SaveScores directory");
  // With the directories above it that are missing.
  const int result = SHCreateDirectoryExW(nullptr, WideFromUtf8(place.directory).c_str(), nullptr);
  // Tested apart because ScoreFileErrorFor has no case for it and would give kUnmappedFileError.
  if (result == ERROR_FILE_EXISTS) RaiseRunTimeError(kPathFileAccessError, "SaveScores directory");
  // ERROR_ALREADY_EXISTS is the usual result once an earlier save has made the directory.
  if (result != ERROR_SUCCESS && result != ERROR_ALREADY_EXISTS) {
    RaiseRunTimeError(ScoreFileErrorFor(static_cast<DWORD>(result)), "SaveScores directory");
  }
}

}  // namespace tumkins
