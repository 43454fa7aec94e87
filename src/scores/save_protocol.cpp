#include "scores/save_protocol.h"

#include <cstdint>
#include <random>

#include "console/run_time_error.h"

namespace tumkins {
namespace {

// Makes a temporary file under a name of its own; false where the directory takes none.
// Where every name tried is taken, something makes every new file fail: the directory
// cannot be used, as one the player may not write.
bool MakeTemporary(SaveFiles& files) {
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    switch (files.CreateTemporary(NewTemporaryName())) {
      case SaveFiles::Made::kMade: return true;
      case SaveFiles::Made::kNotAllowed: return false;
      case SaveFiles::Made::kTaken: break;
    }
  }
  RaiseRunTimeError(kPathFileAccessError, "SaveScores create");
}

// Replaces the held table with `data`: by a new file put in its place where it can be
// what the old one was, or else in place.
void Replace(SaveFiles& files, std::string_view data) {
  // Only a directory the player may not write calls for the rewrite in place there.
  if (files.RenameKeepsTheFile() && MakeTemporary(files) && files.MatchTemporary()) {
    files.FillTemporary(data);
    if (files.ReplaceWithTemporary()) return;
  }
  files.RewriteInPlace(data);
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
  return name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() &&
         name.starts_with(kTemporaryPrefix) && name.ends_with(kTemporarySuffix);
}

std::string NewTemporaryName() {
  // A device of its own each time: nothing of it is kept in the process, whose copies
  // (a fork) would draw the same names.
  std::random_device random;
  constexpr char kDigits[] = "0123456789abcdef";
  std::string name(kTemporaryPrefix);
  for (int word = 0; word < 2; ++word) {
    std::uint32_t bits = random();
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) name += kDigits[bits & 15];
  }
  name += kTemporarySuffix;
  return name;
}

void SaveThrough(SaveFiles& files, std::chrono::milliseconds wait,
                 const std::function<std::string(ScoreBytes* current)>& rewrite) {
  const SaveFiles::Clock::time_point deadline = SaveFiles::Clock::now() + wait;
  for (;;) {
    switch (files.OpenHeld(deadline)) {
      case SaveFiles::Held::kChanged: files.Release(); continue;
      case SaveFiles::Held::kMissing: {
        files.RemoveLeftovers();
        const std::string data = rewrite(nullptr);
        if (!MakeTemporary(files)) RaiseRunTimeError(kPathFileAccessError, "SaveScores create");
        files.FillTemporary(data);
        if (files.PlaceTemporary()) {
          files.Finish();
          return;
        }
        files.Release();
        continue;  // another game made it first: rank into that one
      }
      case SaveFiles::Held::kHeld: break;
    }
    files.RemoveLeftovers();
    Replace(files, rewrite(files.Current()));
    files.Finish();
    return;
  }
}

}  // namespace tumkins
