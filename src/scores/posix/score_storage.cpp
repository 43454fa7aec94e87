// SNAKE.SCR as a file: in the current directory, or where the build keeps it
// (score_place.h), its directory made at the first save where the place says so. The
// steps of a save are save_protocol's; here are the POSIX file calls it takes them by.
//
// A game holds the table from reading it to the end of its save by an advisory lock on
// the lock file beside it (.SNAKE.SCR.lock), which only those who may write the table may
// open: a lock on the table itself would need only read access, so anyone who may read
// it could hold every save off. Where there is no lock file and none can be made (a
// directory the player may not write, whose administrator made none), the table itself
// is locked, as every game there does. A save replaces the file atomically (a temporary
// file beside it, synced and renamed over it) where that keeps the file's identity, and
// rewrites it in place where it would not: a directory the player cannot write, a file
// with other hard links, a file of another owner or group, a file mounted in its place.
// Since a rename leaves a waiting game holding the old file, a hold only counts once the
// name is seen to still be that file.
#include "scores/score_storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "console/run_time_error.h"
#include "scores/posix/located_score_storage.h"
#include "scores/save_protocol.h"
#include "scores/score_file.h"
#include "system_features.h"

namespace tumkins {
namespace {

using Clock = std::chrono::steady_clock;

// A failure the game has no message for ("Unprintable error").
constexpr int kUnmappedFileError = 255;

// The lock file, beside the table.
constexpr std::string_view kLockName = ".SNAKE.SCR.lock";

// How SNAKE.SCR, its lock file and its temporary files are opened: never as a terminal,
// never waiting on a device or a FIFO, never through a symbolic link.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

int ErrorNumberFor(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ELOOP:
    case ENOENT:  // a directory that is not there (removed, or a shared one never made)
    case ENOTDIR:
    case EEXIST: return kPathFileAccessError;  // a name that is taken where a file is made
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EIO: return kDeviceIOError;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return kDiskNotReady;
    default: return kUnmappedFileError;
  }
}

[[noreturn]] void RaiseFileError(int error, std::string_view operation) {
  RaiseRunTimeError(ErrorNumberFor(error), operation);
}

[[noreturn]] void RaiseAccessError(std::string_view operation) {
  RaiseRunTimeError(kPathFileAccessError, operation);
}

// An open file descriptor, closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Reset(-1); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int Release() { return std::exchange(fd_, -1); }
  // Closes now and reports the close's failure.
  void Close(std::string_view operation) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) RaiseFileError(errno, operation);
  }

 private:
  int fd_;
};

// The file's bytes read through its descriptor from the start.
class DescriptorBytes final : public ScoreBytes {
 public:
  DescriptorBytes(int fd, std::string_view operation) : fd_(fd), operation_(operation) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = ::pread(fd_, buffer, size, offset_);
      if (got >= 0) {
        offset_ += got;
        return static_cast<std::size_t>(got);
      }
      if (errno != EINTR) RaiseFileError(errno, operation_);
    }
  }

 private:
  int fd_;
  std::string_view operation_;
  off_t offset_ = 0;
};

// Tries once to take an advisory lock on the whole file: 0, or -1 with errno. Open-file-
// description locks conflict with other programs' locks of either kind and, unlike
// process locks, are not lost when some other descriptor of the same file is closed;
// where there are none, a process lock does as well, since a game opens the file only
// once at a time.
int SetLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
#if TUMKINS_HAVE_F_OFD_SETLK
  const int result = ::fcntl(fd, F_OFD_SETLK, &lock);
  if (result == 0 || errno != EINVAL) return result;
#endif
  return ::fcntl(fd, F_SETLK, &lock);
}

// Whether the error of a failed SetLock says that another program holds the file.
bool HeldByAnother(int error) { return error == EAGAIN || error == EACCES; }

// Takes an advisory lock on the whole file, waiting until `deadline` for a game that
// holds it. A file system without locks leaves the file unlocked.
void LockFile(int fd, short type, Clock::time_point deadline, std::string_view operation) {
  while (SetLock(fd, type) != 0) {
    if (!HeldByAnother(errno) && errno != EINTR) return;  // ENOLCK, EOPNOTSUPP
    if (Clock::now() >= deadline) RaiseRunTimeError(kPermissionDenied, operation);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Whether `path` still names the file open on `fd`: a game that saved meanwhile has
// renamed a new file into its place.
bool StillNamed(int fd, const std::string& path) {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

void WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t put = ::write(fd, data.data(), data.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno, "SaveScores write");
    }
    data.remove_prefix(static_cast<std::size_t>(put));
  }
}

void SyncFile(int fd, std::string_view operation) {
  // EINVAL: a file system that cannot sync; there is nothing more to do there.
  if (::fsync(fd) != 0 && errno != EINVAL) RaiseFileError(errno, operation);
}

void SyncDirectory(const std::string& directory) {
  Descriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.valid()) {
    SyncFile(handle.get(), "SaveScores sync directory");
    handle.Close("SaveScores close directory");
  }
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether a symbolic link that lstat described by `info` may be followed: only one of the
// player's own or of root's. Another user who can write the directory that holds it could
// otherwise point it anywhere the player may write.
bool TrustedLink(const struct stat& info) { return info.st_uid == ::geteuid() || info.st_uid == 0; }

// Goes down the absolute path `directory` from the root, making each directory that is
// missing, for the player alone, when `make` (each one synced into the directory that
// holds it). A symbolic link on the way is followed only where TrustedLink allows it, as
// SNAKE.SCR's own links are. 0, or the errno of what stands in the way: ENOENT for a
// directory that is missing and not made, ENOTDIR for anything else than a directory,
// ELOOP for a link of another user's.
int WalkDirectories(const std::string& directory, bool make) {
  for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    const std::string part = directory.substr(0, slash);
    struct stat info {};
    if (::lstat(part.c_str(), &info) != 0) {
      if (errno != ENOENT || !make) return errno;
      if (::mkdir(part.c_str(), 0700) == 0) {
        SyncDirectory(DirectoryOf(part));
      } else if (errno != EEXIST) {
        return errno;  // EACCES, EROFS: a directory the player may not make it in
      }
      if (::lstat(part.c_str(), &info) != 0) return errno;  // EEXIST: another game made it
    }
    if (S_ISLNK(info.st_mode)) {
      if (!TrustedLink(info)) return ELOOP;
      if (::stat(part.c_str(), &info) != 0) return errno;  // a link that leads nowhere
    }
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    if (slash == std::string::npos) return 0;
  }
}

// The most symbolic links followed from SNAKE.SCR to its file.
constexpr int kLongestLinkChain = 40;

// What SNAKE.SCR names, past its symbolic links.
struct FoundFile {
  enum Kind { kFile, kMissing, kRefused, kFailed } kind = kFailed;
  std::string path;     // kFile: the regular file itself, reached through no further link
  struct stat seen {};  // kFile: what lstat saw there
  int error = 0;        // kFailed: why SNAKE.SCR could not be looked at
};

// Follows SNAKE.SCR to the regular file it is or leads to, so that reading and saving go
// to the file a link points to and the link stays. A link is followed only where
// TrustedLink allows it. Such a link, one that leads nowhere or round in a circle, and
// anything that is not a regular file, are refused.
FoundFile FindScoreFile(const std::string& name) {
  FoundFile found;
  std::string path = name;
  for (int links = 0;; ++links) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (links == 0) {
        found.kind = errno == ENOENT ? FoundFile::kMissing : FoundFile::kFailed;
        found.error = errno;
      } else {
        found.kind = FoundFile::kRefused;
      }
      return found;
    }
    if (!S_ISLNK(info.st_mode)) {
      found.kind = S_ISREG(info.st_mode) ? FoundFile::kFile : FoundFile::kRefused;
      found.path = path;
      found.seen = info;
      return found;
    }
    if (!TrustedLink(info) || links == kLongestLinkChain) {
      found.kind = FoundFile::kRefused;
      return found;
    }
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      found.kind = FoundFile::kRefused;  // changed while it was read
      return found;
    }
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : DirectoryOf(path) + "/" + target;
  }
}

// A temporary file that is removed unless it has been put in place. Its writer holds it
// locked from its making until it is in place or removed, which tells a file that a game
// is writing from one left by a save cut short.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() { Drop(); }
  // Makes the new, empty file `name` in `directory`, only where no file has that name, and
  // locks it.
  SaveFiles::Made Create(const std::string& directory, const std::string& name,
                         Clock::time_point deadline) {
    Drop();
    const std::string path = directory + "/" + name;
    Descriptor made(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0666));
    if (!made.valid()) {
      if (errno == EEXIST) return SaveFiles::Made::kTaken;
      if (errno == EACCES || errno == EPERM) return SaveFiles::Made::kNotAllowed;
      RaiseFileError(errno, "SaveScores create");
    }
    // Another game's clean-up may have found it before it was locked, and removed it.
    LockFile(made.get(), F_WRLCK, deadline, "SaveScores lock");
    struct stat opened {};
    struct stat named {};
    if (::fstat(made.get(), &opened) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        !SameFile(opened, named)) {
      return SaveFiles::Made::kTaken;
    }
    file.Reset(made.Release());
    path_ = path;
    return SaveFiles::Made::kMade;
  }
  // The bytes written and synced; the file stays open, and locked, until it is placed.
  void Fill(std::string_view data) {
    WriteAll(file.get(), data);
    SyncFile(file.get(), "SaveScores sync");
  }
  const std::string& path() const { return path_; }
  // The file has been renamed into place: its temporary name is gone.
  void Placed() { path_.clear(); }
  // Removes the temporary name, where it is still there, and closes the file.
  void Close() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    if (file.valid()) file.Close("SaveScores close");
  }
  // As Close, with no failure to report: the name goes before the lock goes with the file.
  void Drop() {
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
    file.Reset(-1);
  }

  Descriptor file;

 private:
  std::string path_;
};

// Removes the temporary files of saves that were cut short: those that no game holds
// locked. Only regular files of this directory are looked at, never through a link.
// `held`, the score file this game holds locked, may be among them (a save cut short
// after linking its file into place leaves it under both names): that name is removed
// without opening the file, since closing another descriptor of it would end a process
// lock.
void RemoveLeftovers(const std::string& directory, const struct stat* held) {
  DIR* listing = ::opendir(directory.c_str());
  if (!listing) return;
  const int directory_fd = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    std::string_view name = entry->d_name;
    if (!IsTemporaryName(name)) continue;
    struct stat named {};
    if (::fstatat(directory_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(named.st_mode)) {
      continue;
    }
    // The lock is held until the name is gone: a game that has just made the file and
    // waits for its own lock finds it gone then, and makes another.
    Descriptor file;
    if (!(held && SameFile(named, *held))) {
      file.Reset(::openat(directory_fd, entry->d_name, O_RDONLY | kOpenFlags));
      struct stat info {};
      if (!file.valid() || ::fstat(file.get(), &info) != 0 || !SameFile(info, named)) continue;
      if (SetLock(file.get(), F_RDLCK) != 0) continue;  // its writer holds it, or no telling
    }
    ::unlinkat(directory_fd, entry->d_name, 0);
  }
  ::closedir(listing);
}

// Writes `data` into the open file at `offset`.
void WriteAt(int fd, std::string_view data, off_t offset) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t put =
        ::pwrite(fd, data.data() + done, data.size() - done, offset + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno, "SaveScores write");
    }
    done += static_cast<std::size_t>(put);
  }
}

// Takes the disk space for `data` in the open file before any old byte is overwritten.
void ReserveSpace(int fd, std::string_view data) {
#if TUMKINS_HAVE_POSIX_FALLOCATE
  int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(data.size()));
  if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL)
    RaiseFileError(reserved, "SaveScores reserve");
#else
  // The bytes that go past the old end are written there first: they overwrite nothing,
  // and a full disk cuts the file back to what it was.
  struct stat info {};
  if (::fstat(fd, &info) != 0) RaiseFileError(errno, "SaveScores stat");
  if (static_cast<std::size_t>(info.st_size) >= data.size()) return;
  try {
    WriteAt(fd, data.substr(static_cast<std::size_t>(info.st_size)), info.st_size);
  } catch (...) {
    (void)::ftruncate(fd, info.st_size);
    throw;
  }
#endif
}

// Puts the new bytes into the open file itself. Space for them is taken first, so that
// a full disk fails before any old byte is overwritten.
void RewriteInPlace(int fd, std::string_view data) {
  ReserveSpace(fd, data);
  WriteAt(fd, data, 0);
  if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0)
    RaiseFileError(errno, "SaveScores truncate");
  SyncFile(fd, "SaveScores sync");
}

// The mode of a lock file: read and write for each class of users that may write the
// table, and for no one else (0600 for a table of 0644, 0660 for one of 0664).
mode_t LockModeFor(mode_t table) {
  const mode_t write = table & 0222;
  return write | (write << 1);
}

// Games that found no lock file lock the table itself: where one has just been made, a
// game that still holds the table so is waited for (until `deadline`: a program that only
// reads it may hold it longer).
void WaitForGamesLockingTheTable(int table, Clock::time_point deadline) {
  while (SetLock(table, F_WRLCK) != 0 && HeldByAnother(errno) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  SetLock(table, F_UNLCK);
}

// What a game holds the table by from reading it to the end of its save: the lock file
// beside it where there is one, or else the table itself.
class TableHold {
 public:
  // Holds the table at `path`, open on `table` and described by `info`, for a load (a
  // read lock) or a save (a write lock), waiting until `deadline` for a game that holds
  // it. A save makes the lock file where there is none. False when the lock file was put
  // in another's place meanwhile: the table is then looked at again.
  bool Take(const std::string& path, int table, const struct stat& info, bool save,
            Clock::time_point deadline) {
    const std::string_view operation = save ? "SaveScores lock" : "LoadScores lock";
    const std::string lock_path = DirectoryOf(path) + "/" + std::string(kLockName);
    for (;; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
      const FoundFile found = FindScoreFile(lock_path);
      if (found.kind == FoundFile::kMissing && save) {
        const Made made = Make(lock_path, info);
        if (made == Made::kNone) break;
        if (made == Made::kTaken) continue;  // another game made it first
        LockFile(lock_.get(), F_WRLCK, deadline, operation);
        WaitForGamesLockingTheTable(table, deadline);
        return StillNamed(lock_.get(), lock_path);
      }
      // Another user's link, or anything but a regular file, is not locked, as with the
      // table itself; a load then locks the table.
      if (found.kind == FoundFile::kRefused && save) RaiseAccessError(operation);
      if (found.kind != FoundFile::kFile) break;
      lock_.Reset(::open(found.path.c_str(), (save ? O_RDWR : O_RDONLY) | kOpenFlags));
      const int error = lock_.valid() ? 0 : errno;
      struct stat opened {};
      if (lock_.valid() && ::fstat(lock_.get(), &opened) == 0 && SameFile(opened, found.seen)) {
        LockFile(lock_.get(), save ? F_WRLCK : F_RDLCK, deadline, operation);
        return StillNamed(lock_.get(), found.path);
      }
      lock_.Reset(-1);
      // A lock file this player may not open: one that another game has just made and is
      // giving its mode, or one that was not made for this player. A load that cannot have
      // it locks the table, which holds off no save that has the lock file.
      if (error == EACCES && !save) break;
      if (Clock::now() >= deadline) {
        RaiseRunTimeError(error == EACCES ? kPermissionDenied : ErrorNumberFor(error), operation);
      }
    }
    // No lock file, and none to be made: the table itself, as every game here locks it.
    LockFile(table, save ? F_WRLCK : F_RDLCK, deadline, operation);
    return true;
  }
  void Release() { lock_.Reset(-1); }

 private:
  enum class Made { kMade, kTaken, kNone };
  // Makes the lock file at `path` for the table described by `info`, and opens it. kNone
  // where the directory takes no new file, or the file cannot be given the table's group;
  // kTaken where another game made one meanwhile.
  Made Make(const std::string& path, const struct stat& info) {
    // Made for the player alone and then opened to the table's writers: another game
    // that opens it meanwhile waits.
    lock_.Reset(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0600));
    if (!lock_.valid()) {
      if (errno == EEXIST) return Made::kTaken;
      if (errno == EACCES || errno == EPERM || errno == EROFS) return Made::kNone;
      RaiseFileError(errno, "SaveScores lock");
    }
    struct stat made {};
    if (::fstat(lock_.get(), &made) != 0 ||
        (made.st_gid != info.st_gid && ::fchown(lock_.get(), -1, info.st_gid) != 0) ||
        ::fchmod(lock_.get(), LockModeFor(info.st_mode)) != 0) {
      // The table's other writers could not open it: there is none, then.
      ::unlink(path.c_str());
      lock_.Reset(-1);
      return Made::kNone;
    }
    return Made::kMade;
  }

  Descriptor lock_;
};

// The POSIX file calls of a save at one location.
class PosixSaveFiles final : public SaveFiles {
 public:
  explicit PosixSaveFiles(const ScoreLocation& location) : location_(location) {}

  Held OpenHeld(Clock::time_point deadline) override {
    deadline_ = deadline;
    const FoundFile found = FindScoreFile(location_.path);
    if (found.kind == FoundFile::kMissing) return Held::kMissing;
    if (found.kind == FoundFile::kFailed) RaiseFileError(found.error, "SaveScores stat");
    if (found.kind == FoundFile::kRefused) RaiseAccessError("SaveScores stat");
    target_ = found.path;
    // A file that nobody may write stays as it is, even for a user whom the system would
    // let write it.
    if ((found.seen.st_mode & 0222) == 0) RaiseAccessError("SaveScores open");

    // What is opened must be the file looked at: a link put in its place since is not
    // followed (ELOOP), and another file is looked at afresh.
    file_.Reset(::open(target_.c_str(), O_RDWR | kOpenFlags));
    readable_ = file_.valid();
    if (!readable_ && errno == EACCES) file_.Reset(::open(target_.c_str(), O_WRONLY | kOpenFlags));
    if (!file_.valid()) RaiseFileError(errno, "SaveScores open");
    if (::fstat(file_.get(), &info_) != 0) RaiseFileError(errno, "SaveScores stat");
    if (!S_ISREG(info_.st_mode)) RaiseAccessError("SaveScores open");
    if (!SameFile(info_, found.seen)) {
      if (Clock::now() >= deadline) RaiseAccessError("SaveScores open");
      return Held::kChanged;
    }
    if (!hold_.Take(target_, file_.get(), info_, true, deadline)) return Held::kChanged;
    if (!StillNamed(file_.get(), target_)) return Held::kChanged;
    held_ = true;
    return Held::kHeld;
  }

  ScoreBytes* Current() override {
    if (!readable_) return nullptr;
    bytes_.emplace(file_.get(), "SaveScores read");
    return &*bytes_;
  }

  void RemoveLeftovers() override {
    tumkins::RemoveLeftovers(Directory(), held_ ? &info_ : nullptr);
  }

  bool RenameKeepsTheFile() override { return info_.st_nlink == 1 && info_.st_uid == ::geteuid(); }

  Made CreateTemporary(const std::string& name) override {
    return temporary_.Create(Directory(), name, deadline_);
  }

  bool MatchTemporary() override {
    const int fd = temporary_.file.get();
    struct stat made {};
    if (::fstat(fd, &made) != 0 ||
        (made.st_gid != info_.st_gid && ::fchown(fd, -1, info_.st_gid) != 0)) {
      return false;
    }
    if (::fchmod(fd, info_.st_mode & 07777) != 0) RaiseFileError(errno, "SaveScores chmod");
    return true;
  }

  void FillTemporary(std::string_view data) override { temporary_.Fill(data); }

  bool ReplaceWithTemporary() override {
    if (::rename(temporary_.path().c_str(), target_.c_str()) != 0) {
      // A file mounted in the place of SNAKE.SCR (one file handed into a container) can
      // only be written, not renamed over.
      if (errno != EBUSY) RaiseFileError(errno, "SaveScores rename");
      return false;
    }
    temporary_.Placed();
    temporary_.Close();
    SyncDirectory(Directory());
    return true;
  }

  // Linking the finished file into place fails when another game has made one meanwhile.
  // (The temporary name goes when it is closed; the link stays.)
  bool PlaceTemporary() override {
    const char* name = location_.path.c_str();
    if (::link(temporary_.path().c_str(), name) != 0) {
      if (errno == EEXIST) return false;
      // A file system without hard links: renamed into place, as near as it allows.
      if (errno != EPERM && errno != EOPNOTSUPP) RaiseFileError(errno, "SaveScores link");
      if (::rename(temporary_.path().c_str(), name) != 0) {
        RaiseFileError(errno, "SaveScores rename");
      }
      temporary_.Placed();
    }
    temporary_.Close();
    SyncDirectory(Directory());
    return true;
  }

  void RewriteInPlace(std::string_view data) override {
    tumkins::RewriteInPlace(file_.get(), data);
  }

  void Release() override {
    temporary_.Drop();
    bytes_.reset();
    file_.Reset(-1);
    hold_.Release();
    held_ = false;
  }

  void Finish() override {
    temporary_.Close();
    if (file_.valid()) file_.Close("SaveScores close");
    Release();
  }

 private:
  // The directory of the table that is held, or where a new one is made.
  std::string Directory() const { return DirectoryOf(held_ ? target_ : location_.path); }

  const ScoreLocation& location_;
  Clock::time_point deadline_;
  std::string target_;
  Descriptor file_;
  struct stat info_ {};
  bool readable_ = false;
  bool held_ = false;
  std::optional<DescriptorBytes> bytes_;
  TableHold hold_;
  // Declared last, so that its name goes first on the way out.
  TemporaryFile temporary_;
};

// Where SNAKE.SCR is for this player, looked up at every load and save. The user
// database is asked only where the environment has no home directory.
ScoreLocation PlayersLocation() {
  const ScorePlace& place = ScoresPlace();
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const char* account_home = nullptr;
  if (place.kind == ScorePlaceKind::kUser && !(home && home[0] == '/')) {
    if (const passwd* account = ::getpwuid(::getuid())) account_home = account->pw_dir;
  }
  return LocateScoreFile(place, data_home, home, account_home);
}

}  // namespace

bool ReadScoreFile(const std::function<void(ScoreBytes&)>& read) {
  return ReadScoreFileAt(PlayersLocation(), read);
}

void RewriteScoreFile(const std::function<std::string(ScoreBytes* current)>& rewrite) {
  RewriteScoreFileAt(PlayersLocation(), rewrite);
}

bool ReadScoreFileAt(const ScoreLocation& location, const std::function<void(ScoreBytes&)>& read) {
  if (location.path.empty()) return false;
  // A directory of the player's that is not there yet, or that is reached through another
  // user's link, holds no file.
  if (location.make_directory && WalkDirectories(DirectoryOf(location.path), false) != 0) {
    return false;
  }
  const Clock::time_point deadline = Clock::now() + kScoreLockWait;
  for (;;) {
    // Only a regular file is opened: opening a device or a FIFO may do something.
    const FoundFile found = FindScoreFile(location.path);
    if (found.kind != FoundFile::kFile) return false;
    Descriptor file(::open(found.path.c_str(), O_RDONLY | kOpenFlags));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (!SameFile(info, found.seen)) {
      if (Clock::now() >= deadline) return false;
      continue;  // another file was put in its place meanwhile: look again
    }
    TableHold hold;
    if (!hold.Take(found.path, file.get(), info, false, deadline) ||
        !StillNamed(file.get(), found.path)) {
      continue;
    }
    DescriptorBytes bytes(file.get(), "LoadScores read");
    read(bytes);
    file.Close("LoadScores close");
    return true;
  }
}

void RewriteScoreFileAt(const ScoreLocation& location,
                        const std::function<std::string(ScoreBytes* current)>& rewrite) {
  if (location.path.empty()) RaiseAccessError("SaveScores home");  // a player without a home
  if (location.make_directory) {
    const int error = WalkDirectories(DirectoryOf(location.path), true);
    if (error != 0) RaiseFileError(error, "SaveScores mkdir");
  }
  PosixSaveFiles files(location);
  SaveThrough(files, kScoreLockWait, rewrite);
}

}  // namespace tumkins
