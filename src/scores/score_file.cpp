#include "scores/score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "console/run_time_error.h"
#include "scores/score_state.h"

namespace tumkins {
namespace {

// A failure the game has no message for ("Unprintable error").
constexpr int kUnmappedFileError = 255;

int ErrorNumberFor(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENOENT:   // saving into a current directory that has been removed
    case ENOTDIR:
      return kPathFileAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:
      return kDeviceIOError;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDiskNotReady;
    default:
      return kUnmappedFileError;
  }
}

[[noreturn]] void RaiseFileError(int error, std::string_view operation) {
  RaiseRunTimeError(ErrorNumberFor(error), operation);
}

// An open file descriptor, closed on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now and reports the close's failure.
  void Close(std::string_view operation) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) RaiseFileError(errno, operation);
  }

 private:
  int fd_;
};

// A temporary file that is removed unless it has been renamed into place.
struct TemporaryFile {
  std::string path;
  bool placed = false;
  ~TemporaryFile() {
    if (!path.empty() && !placed) ::unlink(path.c_str());
  }
};

// Takes an advisory lock on the whole file without waiting. Open-file-description locks
// conflict with other programs' locks of either kind and, unlike process locks, are not
// lost when some other descriptor of the same file is closed.
void LockFile(int fd, short type, std::string_view operation) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  int result = -1;
#ifdef F_OFD_SETLK
  result = ::fcntl(fd, F_OFD_SETLK, &lock);
  if (result != 0 && errno == EINVAL) result = ::fcntl(fd, F_SETLK, &lock);
#else
  result = ::fcntl(fd, F_SETLK, &lock);
#endif
  if (result == 0) return;
  if (errno == EAGAIN || errno == EACCES) RaiseRunTimeError(kPermissionDenied, operation);
  // A file system without locks (ENOLCK, EINVAL, EOPNOTSUPP): the file is used unlocked.
}

void SetDefaults(ScoreTable& table) {
  for (int k = 1; k <= 30; ++k) table[k] = ScoreEntry{"TUMKINS THE SNAKE", 0};
}

// Reads the whole file, stopping at the first 0x1A byte: nothing behind it is read.
std::string ReadAll(int fd) {
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      RaiseFileError(errno, "LoadScores read");
    }
    if (got == 0) return data;
    std::string_view chunk(buffer, static_cast<std::size_t>(got));
    std::size_t mark = chunk.find('\x1A');
    data.append(chunk.substr(0, mark));
    if (mark != std::string_view::npos) return data;
  }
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

// Where the file lives: SNAKE.SCR itself, or the file a symbolic link of that name
// points to, so that saving replaces the linked file and keeps the link.
std::string SaveTarget() {
  struct stat info {};
  if (::lstat(kScoreFileName, &info) == 0 && S_ISLNK(info.st_mode)) {
    if (char* resolved = ::realpath(kScoreFileName, nullptr)) {
      std::string target(resolved);
      std::free(resolved);
      return target;
    }
  }
  return kScoreFileName;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new, empty file beside `target` under a name no other file has.
int CreateTemporary(const std::string& target, TemporaryFile& temporary) {
  static unsigned counter = 0;
  std::string directory = DirectoryOf(target);
  for (int attempt = 0;; ++attempt) {
    std::string path = directory + "/.SNAKE.SCR." + std::to_string(::getpid()) + "." +
                       std::to_string(++counter) + ".tmp";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) {
      temporary.path = path;
      return fd;
    }
    if (errno != EEXIST || attempt >= 100) RaiseFileError(errno, "SaveScores create");
  }
}

}  // namespace

void LoadScores(ScoreTable& table) {
  scores.ScoreFileMissing = 0;
  // O_NONBLOCK: a FIFO of that name must not stall the open.
  Descriptor file(::open(kScoreFileName, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat info {};
  // Only a regular file can be read as the score file: a directory, a FIFO or a device
  // of that name counts as a file that cannot be opened.
  bool opened = file.valid() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode);
  if (!opened) {
    scores.ScoreFileMissing = 1;
    SetDefaults(table);
    return;
  }
  LockFile(file.get(), F_RDLCK, "LoadScores lock");
  ReadScoreData(ReadAll(file.get()), table);
  file.Close("LoadScores close");
}

void SaveScores(const ScoreTable& table) {
  const std::string data = WriteScoreData(table);
  const std::string target = SaveTarget();

  // The old file must be writable (a read-only one stays as it is) and not locked by
  // another program; opening it for appending without writing changes nothing.
  Descriptor old_file(::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  std::optional<struct stat> old_info;
  if (old_file.valid()) {
    struct stat info {};
    if (::fstat(old_file.get(), &info) != 0) RaiseFileError(errno, "SaveScores stat");
    old_info = info;
    LockFile(old_file.get(), F_WRLCK, "SaveScores lock");
  } else if (errno != ENOENT) {
    RaiseFileError(errno, "SaveScores open");
  }

  TemporaryFile temporary;
  Descriptor file(CreateTemporary(target, temporary));
  if (old_info) {
    // Keep the old file's owner (where allowed) and permission bits; a new file has the
    // ordinary 0666 less the umask that the creation gave it.
    if (old_info->st_uid != ::geteuid() || old_info->st_gid != ::getegid()) {
      [[maybe_unused]] int ignored = ::fchown(file.get(), old_info->st_uid, old_info->st_gid);
    }
    if (::fchmod(file.get(), old_info->st_mode & 07777) != 0) RaiseFileError(errno, "SaveScores chmod");
  }
  WriteAll(file.get(), data);
  SyncFile(file.get(), "SaveScores sync");
  file.Close("SaveScores close");
  if (::rename(temporary.path.c_str(), target.c_str()) != 0) RaiseFileError(errno, "SaveScores rename");
  temporary.placed = true;

  // Make the rename itself durable.
  Descriptor directory(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.valid()) {
    SyncFile(directory.get(), "SaveScores sync directory");
    directory.Close("SaveScores close directory");
  }
}

}  // namespace tumkins
