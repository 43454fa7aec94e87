// The steps of a save of SNAKE.SCR that every platform's file storage takes, over the file
// calls each platform gives (SaveFiles): the table held while it is read again and ranked
// into, the new bytes in a temporary file beside it that is then put in its place, or the
// table rewritten in place where a new file would not be the same file, the temporary
// files of saves cut short removed on the way.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "scores/score_bytes.h"

namespace tumkins {

// The temporary files of a save are named .SNAKE.SCR.<16 random hexadecimal digits>.tmp:
// another user who may make files in the directory cannot tell the next name and make it
// first. Every name of that form is one, the older .SNAKE.SCR.<process id>.<count>.tmp
// too, so that a save also removes the files of older games' saves cut short.
inline constexpr std::string_view kTemporaryPrefix = ".SNAKE.SCR.";
inline constexpr std::string_view kTemporarySuffix = ".tmp";
bool IsTemporaryName(std::string_view name);
// A new name of that form, drawn from the system's random source.
std::string NewTemporaryName();

// How many names a save tries for its temporary file before it gives up. Each is taken
// only where no file has it yet: another file of that name is left alone, and the next
// name is tried.
inline constexpr int kTemporaryNameTries = 100;

// One platform's file calls for one save. The platform raises the run-time error for
// any failure that these calls do not answer themselves.
class SaveFiles {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Held {
    kHeld,     // the table is open and held: no other game reads or writes it until Finish
    kMissing,  // there is no table yet
    kChanged,  // another file took its place while it was opened: look again
  };
  enum class Made {
    kMade,        // the temporary file is there, empty, the save's own
    kTaken,       // another file has that name (or took it meanwhile): try another
    kNotAllowed,  // the directory takes no new file from this player
  };

  // Opens the table and holds it for the save, waiting until `deadline` for another game
  // that holds it (and then raising "Permission denied").
  virtual Held OpenHeld(Clock::time_point deadline) = 0;
  // The held table's bytes as they are now, or nullptr where the player cannot read it.
  virtual ScoreBytes* Current() = 0;
  // Removes the temporary files that saves cut short left beside the table.
  virtual void RemoveLeftovers() = 0;
  // Whether a new file put in the held table's place would be the same file: not where
  // the table has other hard links or another owner.
  virtual bool RenameKeepsTheFile() = 0;
  // Makes the temporary file `name` beside the table, only where no file has that name.
  virtual Made CreateTemporary(const std::string& name) = 0;
  // Gives the temporary file what the held table has (its group, its permissions); false
  // where that cannot be done.
  virtual bool MatchTemporary() = 0;
  // Writes `data` into the temporary file and makes sure it is on the disk.
  virtual void FillTemporary(std::string_view data) = 0;
  // Puts the temporary file in the held table's place; false where the system will not
  // (the table is a file mounted in its place, or other programs hold it open).
  virtual bool ReplaceWithTemporary() = 0;
  // Puts the temporary file where there is no table; false where another game made one
  // meanwhile.
  virtual bool PlaceTemporary() = 0;
  // Puts `data` into the held table itself, with the disk space taken first, so that a
  // full disk fails before any old byte is overwritten.
  virtual void RewriteInPlace(std::string_view data) = 0;
  // Lets go of everything this attempt has: the table, its hold, a temporary file that
  // was not put in place. A save that is looked at again starts from there.
  virtual void Release() = 0;
  // The end of a save that succeeded: as Release, but a failure to close is raised.
  virtual void Finish() = 0;

 protected:
  ~SaveFiles() = default;
};

// Saves the bytes `rewrite` gives, handed the table as it is at the moment of saving
// (score_storage.h's RewriteScoreFile), through `files`. `wait` is how long another game
// that holds the table is waited for.
void SaveThrough(SaveFiles& files, std::chrono::milliseconds wait,
                 const std::function<std::string(ScoreBytes* current)>& rewrite);

}  // namespace tumkins
