// SNAKE.SCR as a file of the current directory on Windows, or of the player's own where
// the score place says so (score_directory.h). The steps of a save are
// save_protocol's; here are the Windows file calls it takes them by.
//
// A game holds the file with a lock (LockFileEx: the system's own, which other programs'
// reads and writes meet too) from reading it to the end of its save. A save writes a
// temporary file beside it, flushes it and moves it over the old one
// (MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) where that keeps
// the file's identity, and rewrites the old file in place where it would not: a
// directory the player cannot write, a file with other hard links, or a system that
// refuses to replace a file another game has open. Since a move leaves a waiting game
// holding the old file, a lock only counts once the name is seen to still be that file.
#include "scores/score_storage.h"

#include <windows.h>

#include <optional>
#include <string>
#include <thread>

#include "console/run_time_error.h"
#include "scores/save_protocol.h"
#include "scores/windows/file_error.h"
#include "scores/windows/score_directory.h"

namespace tumkins {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::wstring_view kFileName = L"SNAKE.SCR";
// Other games may keep the file open, but only locked; every game lets the others move a
// new file over it.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

[[noreturn]] void RaiseFileError(DWORD error, std::string_view operation) {
  RaiseRunTimeError(ScoreFileErrorFor(error), operation);
}

[[noreturn]] void RaiseLastError(std::string_view operation) {
  RaiseFileError(GetLastError(), operation);
}

// An open file handle, closed on every way out.
class File {
 public:
  explicit File(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Reset(); }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (valid()) CloseHandle(handle_);
    handle_ = handle;
  }
  // Closes now and reports the close's failure.
  void Close(std::string_view operation) {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(handle)) RaiseLastError(operation);
  }

 private:
  HANDLE handle_;
};

HANDLE Open(const wchar_t* path, DWORD access) {
  return CreateFileW(path, access, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
}

// The file's bytes read through its handle from the start.
class HandleBytes final : public ScoreBytes {
 public:
  HandleBytes(HANDLE file, std::string_view operation) : file_(file), operation_(operation) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset_);
    at.OffsetHigh = static_cast<DWORD>(offset_ >> 32);
    DWORD got = 0;
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 20));
    if (!ReadFile(file_, buffer, asked, &got, &at) && GetLastError() != ERROR_HANDLE_EOF) {
      RaiseLastError(operation_);
    }
    offset_ += got;
    return got;
  }

 private:
  HANDLE file_;
  std::string_view operation_;
  unsigned long long offset_ = 0;
};

// Only a regular file on a disk is the score file: a device or pipe of that name is not.
bool IsRegularFile(HANDLE file, BY_HANDLE_FILE_INFORMATION& info) {
  return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
         !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Locks the whole file, waiting until `deadline` for a game that holds it. A file system
// without locks leaves the file unlocked.
void LockFile(HANDLE file, DWORD flags, Clock::time_point deadline, std::string_view operation) {
  for (;;) {
    OVERLAPPED at{};
    if (LockFileEx(file, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at)) return;
    const DWORD error = GetLastError();
    if (error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION &&
        error != ERROR_IO_PENDING) {
      return;  // ERROR_INVALID_FUNCTION, ERROR_NOT_SUPPORTED
    }
    if (Clock::now() >= deadline) RaiseRunTimeError(kPermissionDenied, operation);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Whether SNAKE.SCR still names the file open on `file`: a game that saved meanwhile has
// moved a new file into its place.
bool StillNamed(const BY_HANDLE_FILE_INFORMATION& open) {
  File named(Open(ScorePath(kFileName).c_str(), FILE_READ_ATTRIBUTES));
  BY_HANDLE_FILE_INFORMATION info;
  return named.valid() && GetFileInformationByHandle(named.get(), &info) &&
         info.dwVolumeSerialNumber == open.dwVolumeSerialNumber &&
         info.nFileIndexHigh == open.nFileIndexHigh && info.nFileIndexLow == open.nFileIndexLow;
}

void WriteAll(HANDLE file, std::string_view data) {
  while (!data.empty()) {
    DWORD put = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1 << 20));
    if (!WriteFile(file, data.data(), size, &put, nullptr)) RaiseLastError("SaveScores write");
    data.remove_prefix(put);
  }
}

// A temporary file that is removed unless it has been put in place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { Drop(); }
  // Makes the new, empty file `name` beside SNAKE.SCR, only where no file has that name.
  SaveFiles::Made Create(const std::string& name) {
    Drop();
    const std::wstring path = ScorePath(WideFromUtf8(name));
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        return SaveFiles::Made::kTaken;
      }
      if (error == ERROR_ACCESS_DENIED) return SaveFiles::Made::kNotAllowed;
      RaiseFileError(error, "SaveScores create");
    }
    file.Reset(handle);
    path_ = path;
    return SaveFiles::Made::kMade;
  }
  // The bytes written and flushed to the disk, and the file closed.
  void Fill(std::string_view data) {
    WriteAll(file.get(), data);
    if (!FlushFileBuffers(file.get())) RaiseLastError("SaveScores flush");
    file.Close("SaveScores close");
  }
  // Moves the file to SNAKE.SCR, over an old one when `replace`. False (with
  // GetLastError) when the system refuses.
  bool MoveIntoPlace(bool replace) {
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!MoveFileExW(path_.c_str(), ScorePath(kFileName).c_str(), flags)) return false;
    path_.clear();
    return true;
  }
  // Closes the file and removes it where it was not put in place.
  void Drop() {
    file.Reset();
    if (!path_.empty()) DeleteFileW(path_.c_str());
    path_.clear();
  }

  File file;

 private:
  std::wstring path_;
};

// Removes the temporary files of saves that were cut short. One that a game is writing
// cannot be removed: its writer has it open without letting it be deleted. (Its name says
// nothing of its writer.) A file only stands unguarded between being closed and moved
// into place, while its writer holds SNAKE.SCR locked or makes it, and a writer whose file
// is gone then starts again.
void RemoveLeftovers() {
  WIN32_FIND_DATAW found;
  const std::wstring pattern =
      ScorePath(WideFromUtf8(kTemporaryPrefix) + L"*" + WideFromUtf8(kTemporarySuffix));
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // Only files: a link of that name is removed as a link, never followed.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    DeleteFileW(ScorePath(found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// Puts the new bytes into the open file itself. Space for them is taken first, so that
// a full disk fails before any old byte is overwritten.
void RewriteInPlace(HANDLE file, std::string_view data) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) RaiseLastError("SaveScores size");
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(data.size());
  if (end.QuadPart > size.QuadPart) {
    if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file)) {
      RaiseLastError("SaveScores reserve");
    }
  }
  const LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) RaiseLastError("SaveScores seek");
  WriteAll(file, data);
  if (!SetEndOfFile(file)) RaiseLastError("SaveScores truncate");
  if (!FlushFileBuffers(file)) RaiseLastError("SaveScores flush");
}

// The Windows file calls of a save.
class WindowsSaveFiles final : public SaveFiles {
 public:
  Held OpenHeld(Clock::time_point deadline) override {
    deadline_ = deadline;
    MakeScoreDirectory();
    file_.Reset(Open(ScorePath(kFileName).c_str(), GENERIC_READ | GENERIC_WRITE));
    if (!file_.valid()) {
      const DWORD error = GetLastError();
      if (error != ERROR_FILE_NOT_FOUND) RaiseFileError(error, "SaveScores open");
      return Held::kMissing;
    }
    // A read-only file stays as it is, also for an administrator (and under Wine, for
    // root), whom the open itself does not refuse.
    if (!IsRegularFile(file_.get(), info_) || (info_.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
      RaiseFileError(ERROR_ACCESS_DENIED, "SaveScores open");
    }
    LockFile(file_.get(), LOCKFILE_EXCLUSIVE_LOCK, deadline, "SaveScores lock");
    return StillNamed(info_) ? Held::kHeld : Held::kChanged;
  }

  ScoreBytes* Current() override {
    bytes_.emplace(file_.get(), "SaveScores read");
    return &*bytes_;
  }

  void RemoveLeftovers() override { tumkins::RemoveLeftovers(); }

  bool RenameKeepsTheFile() override { return info_.nNumberOfLinks == 1; }

  Made CreateTemporary(const std::string& name) override { return temporary_.Create(name); }

  bool MatchTemporary() override { return true; }  // a new file takes the directory's rights

  void FillTemporary(std::string_view data) override { temporary_.Fill(data); }

  bool ReplaceWithTemporary() override {
    if (temporary_.MoveIntoPlace(true)) return true;
    const DWORD error = GetLastError();
    // A system that will not replace a file other games hold open, or a new file that
    // another game's clean-up took away: in place, then.
    if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION &&
        error != ERROR_FILE_NOT_FOUND) {
      RaiseFileError(error, "SaveScores rename");
    }
    return false;
  }

  // The move fails when another game has made one meanwhile, or when another game making
  // one took the new file away.
  bool PlaceTemporary() override {
    if (temporary_.MoveIntoPlace(false)) return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
    if (error == ERROR_FILE_NOT_FOUND && Clock::now() < deadline_) return false;
    RaiseFileError(error, "SaveScores rename");
  }

  void RewriteInPlace(std::string_view data) override {
    tumkins::RewriteInPlace(file_.get(), data);
  }

  void Release() override {
    temporary_.Drop();
    bytes_.reset();
    file_.Reset();
  }

  void Finish() override {
    temporary_.Drop();
    bytes_.reset();
    if (file_.valid()) file_.Close("SaveScores close");
  }

 private:
  Clock::time_point deadline_;
  File file_;
  BY_HANDLE_FILE_INFORMATION info_{};
  std::optional<HandleBytes> bytes_;
  TemporaryFile temporary_;
};

}  // namespace

bool ReadScoreFile(const std::function<void(ScoreBytes&)>& read) {
  const Clock::time_point deadline = Clock::now() + kScoreLockWait;
  for (;;) {
    const std::wstring path = ScorePath(kFileName);
    if (path.empty()) return false;  // the player has no directory for it
    File file(Open(path.c_str(), GENERIC_READ));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.valid() || !IsRegularFile(file.get(), info)) return false;
    LockFile(file.get(), 0, deadline, "LoadScores lock");
    if (!StillNamed(info)) continue;
    HandleBytes bytes(file.get(), "LoadScores read");
    read(bytes);
    file.Close("LoadScores close");
    return true;
  }
}

void RewriteScoreFile(const std::function<std::string(ScoreBytes* current)>& rewrite) {
  WindowsSaveFiles files;
  SaveThrough(files, kScoreLockWait, rewrite);
}

}  // namespace tumkins
