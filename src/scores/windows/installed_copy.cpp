/*
 * Takes a file installed.txt beside the running program as the mark of an installed copy, whose
 * scores go under the player's roaming application data.
 */
#include "scores/installed_copy.h"

#include <shlobj.h>
#include <windows.h>

#include <string>

#include "scores/windows/score_directory.h"

namespace tumkins {
namespace {

// The directory of the running program, with its separator at the end; empty if unknown.
std::wstring ProgramDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  // A path cut short returns the buffer's full size, so only a smaller length is whole; 260
  // characters grow to 520, then 1040.
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // cut short: a longer path
  }
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}

}  // namespace

std::optional<ScorePlace> InstalledCopysPlace() {
  const std::wstring directory = ProgramDirectory();
  if (directory.empty()) return std::nullopt;
  const DWORD marker = GetFileAttributesW((directory + L"installed.txt").c_str());
  if (marker == INVALID_FILE_ATTRIBUTES || (marker & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  // If the lookup below fails, the directory stays empty, and ScorePath and MakeScoreDirectory
  // take that as no place.
  ScorePlace place{ScorePlaceKind::kUser, ""};
  PWSTR app_data = nullptr;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DONT_VERIFY, nullptr, &app_data) ==
      S_OK) {
    place.directory = Utf8FromWide(std::wstring(app_data) + L"\\tumkins\\");
  }
  CoTaskMemFree(app_data);
  return place;
}

}  // namespace tumkins
