// Loading and saving SNAKE.SCR in a temporary current directory on a POSIX file system:
// file types, permissions, links, locks, games saving at once and failures part-way.
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../score_file_test_support.h"
#include "../test_support.h"
#include "console/run_time_error.h"
#include "scores/ranking.h"
#include "scores/save_protocol.h"
#include "scores/score_bytes.h"
#include "scores/score_file.h"
#include "scores/score_number.h"
#include "scores/score_state.h"
#include "system_features.h"

#if TUMKINS_HAVE_MOUNT_NAMESPACES && TUMKINS_HAVE_MS_BIND
#include <sys/mount.h>
#endif

namespace tumkins {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// What games lock while they save.
constexpr const char* kLockFile = ".SNAKE.SCR.lock";
using testing::DefaultTable;
using testing::ErrorOf;
using testing::MarkedTable;
using testing::ReadFile;
using testing::WriteFile;

class ScoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { scores = ScoresState{}; }
  // The directory's files but the lock file, which a save makes and leaves for the next.
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().filename() != kLockFile) names.push_back(entry.path().filename().string());
    }
    return names;
  }
  static mode_t ModeOf(const char* path) {
    struct stat info {};
    ::stat(path, &info);
    return info.st_mode & 07777;
  }

  testing::TemporaryCurrentDirectory directory_;
  const fs::path& dir_ = directory_.path();
};

// Runs `body` as an ordinary user and gives the run-time error number it raised (0 for
// none). Permission bits do not stop root, so as root it runs in a child process that
// has given up root; -1 when that is not possible here.
int ErrorAsOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) return ErrorOf(body);
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(250);
    int error = 251;
    try {
      error = ErrorOf(body);
    } catch (...) {
    }
    ::_exit(error);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) == 250) {
    return -1;
  }
  return WEXITSTATUS(status);
}

TEST_F(ScoreFileTest, MissingFileGivesDefaultsAndCreatesNothing) {
  ScoreTable table = MarkedTable();
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 1);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(table[k], (ScoreEntry{"TUMKINS THE SNAKE", 0}));
  EXPECT_TRUE(DirectoryNames().empty());
}

TEST_F(ScoreFileTest, DirectoryOrFifoOfThatNameCountsAsMissing) {
  for (bool fifo : {false, true}) {
    fifo ? ::mkfifo("SNAKE.SCR", 0666) : ::mkdir("SNAKE.SCR", 0777);
    ScoreTable table = MarkedTable();
    LoadScores(table);
    EXPECT_EQ(scores.ScoreFileMissing, 1) << fifo;
    EXPECT_EQ(table[30].name, "TUMKINS THE SNAKE");
    fs::remove("SNAKE.SCR");
  }
}

TEST_F(ScoreFileTest, SaveThenLoadIsByteExact) {
  ScoreTable table = DefaultTable();
  table[1] = {"ANN", 12};
  table[15] = {"SMITH, J", -7};
  SaveScores(table);
  EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(table));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});

  ScoreTable back;
  scores.ScoreFileMissing = 1;
  LoadScores(back);
  EXPECT_EQ(scores.ScoreFileMissing, 0);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(back[k], table[k]) << k;

  SaveScores(DefaultTable());
  EXPECT_EQ(fs::file_size("SNAKE.SCR"), 690u);
}

TEST_F(ScoreFileTest, EmptyFileChangesNoEntry) {
  WriteFile("SNAKE.SCR", "");
  ScoreTable table = MarkedTable();
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 0);
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(table[k], MarkedTable()[k]);
}

TEST_F(ScoreFileTest, DamagedFileRaisesFromLoad) {
  WriteFile("SNAKE.SCR", "A, 1 \r\nB,40000 \r\n");
  ScoreTable table;
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), kOverflow);
  WriteFile("SNAKE.SCR", "A, 1 \r\nB");
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), kInputPastEndOfFile);
}

TEST_F(ScoreFileTest, SaveKeepsPermissionBitsAndNewFileFollowsUmask) {
  mode_t old_mask = ::umask(027);
  SaveScores(DefaultTable());
  EXPECT_EQ(ModeOf("SNAKE.SCR"), 0640u);
  ::chmod("SNAKE.SCR", 0604);
  SaveScores(DefaultTable());
  ::umask(old_mask);
  EXPECT_EQ(ModeOf("SNAKE.SCR"), 0604u);
}

TEST_F(ScoreFileTest, SaveThroughSymbolicLinkKeepsTheLink) {
  fs::create_directory("real");
  WriteFile("real/scores", "OLD, 1 \r\n");
  fs::create_symlink("real/scores", "SNAKE.SCR");
  SaveScores(DefaultTable());
  EXPECT_TRUE(fs::is_symlink("SNAKE.SCR"));
  EXPECT_EQ(ReadFile("real/scores"), WriteScoreData(DefaultTable()));
}

// SNAKE.SCR swapped for a symbolic link while the player types the name, by another
// user who may write the directory: the save is refused and writes nothing, for root as
// for an ordinary player, also where the link is reached through the player's own. A
// link of the player's or of root's own is followed.
TEST_F(ScoreFileTest, ALinkOfAnotherUserIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "making links of other users takes root";
  constexpr uid_t kPlayer = 65534;  // the ordinary player of ErrorAsOrdinaryUser
  constexpr uid_t kOther = 65533;
  ::chmod(dir_.c_str(), 0777);
  const std::string secret = "root,x,0,0\r\nonly,x,1,1\r\n";  // reads as a score file
  const struct {
    const char* label;
    bool as_player;
    uid_t link_owner;
    bool through_own_link;
    bool followed;
  } cases[] = {
      {"root_another_users_link", false, kOther, false, false},
      {"player_another_users_link", true, kOther, false, false},
      {"root_own_link_to_another_users", false, kOther, true, false},
      {"player_own_link_to_another_users", true, kOther, true, false},
      {"player_roots_link", true, 0, false, true},
      {"player_own_link", true, kPlayer, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile("target", secret);
    ::chown("target", c.as_player ? kPlayer : 0, 0);
    ::chmod("target", 0600);
    WriteFile("SNAKE.SCR", WriteScoreData(DefaultTable()));
    ScoreTable loaded = DefaultTable();
    // The name entry: meanwhile SNAKE.SCR becomes a link.
    fs::remove("SNAKE.SCR");
    fs::create_symlink("target", c.through_own_link ? "planted" : "SNAKE.SCR");
    ::lchown(c.through_own_link ? "planted" : "SNAKE.SCR", c.link_owner, 0);
    if (c.through_own_link) {
      fs::create_symlink("planted", "SNAKE.SCR");
      ::lchown("SNAKE.SCR", c.as_player ? kPlayer : 0, 0);
    }
    const auto as_the_player = [&](const std::function<void()>& body) {
      return c.as_player ? ErrorAsOrdinaryUser(body) : ErrorOf(body);
    };
    const int error = as_the_player([&] { SaveNewEntry(loaded, 0, {"ANN", 5}); });
    ASSERT_GE(error, 0) << "cannot give up root here";
    EXPECT_EQ(error, c.followed ? 0 : kPathFileAccessError);
    // Nor is a refused link read: it counts as a file that cannot be opened.
    EXPECT_EQ(as_the_player([&] {
                ScoreTable table;
                LoadScores(table);
                if (scores.ScoreFileMissing != (c.followed ? 0 : 1)) RaiseRunTimeError(1, "load");
              }),
              0);
    EXPECT_TRUE(fs::is_symlink("SNAKE.SCR"));
    if (c.followed) {
      EXPECT_NE(ReadFile("target"), secret);
    } else {
      EXPECT_EQ(ReadFile("target"), secret);
    }
    auto names = DirectoryNames();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {"SNAKE.SCR", "target"};
    if (c.through_own_link) expected = {"SNAKE.SCR", "planted", "target"};
    EXPECT_EQ(names, expected);
    for (const char* name : {"SNAKE.SCR", "planted", "target"}) fs::remove(name);
  }
}

// A file that nobody may write stays as it is, for root as for anyone: root writes it
// only after making it writable on purpose.
TEST_F(ScoreFileTest, ReadOnlyFileFailsAndStaysUntouched) {
  const std::string old = "OLD, 1 \r\n";
  for (bool ordinary_user : {true, false}) {
    WriteFile("SNAKE.SCR", old);
    ::chmod("SNAKE.SCR", 0444);
    ::chmod(dir_.c_str(), 0777);  // the directory stays writable: only the file refuses
    int error = ordinary_user ? ErrorAsOrdinaryUser([] { SaveScores(DefaultTable()); })
                              : ErrorOf([] { SaveScores(DefaultTable()); });
    if (error < 0) continue;  // root cannot be given up here
    EXPECT_EQ(error, kPathFileAccessError) << ordinary_user;
    EXPECT_EQ(ReadFile("SNAKE.SCR"), old);
    EXPECT_EQ(ModeOf("SNAKE.SCR"), 0444u);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
    fs::remove("SNAKE.SCR");
  }
}

// Only a regular file is written or renamed over. A FIFO and a socket stand in for a
// device: as the name itself, or behind a symbolic link, as a dangling link too.
TEST_F(ScoreFileTest, AnythingButARegularFileFailsTheSaveAndStays) {
  fs::create_directory("other");
  ASSERT_EQ(::mkfifo("other/fifo", 0666), 0);
  int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "other/socket");
  ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  struct Case {
    const char* label;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"fifo", [] { ::mkfifo("SNAKE.SCR", 0666); }},
      {"link_to_fifo", [] { fs::create_symlink("other/fifo", "SNAKE.SCR"); }},
      {"link_to_socket", [] { fs::create_symlink("other/socket", "SNAKE.SCR"); }},
      {"link_to_directory", [] { fs::create_directory_symlink("other", "SNAKE.SCR"); }},
      {"dangling_link", [] { fs::create_symlink("other/nothing", "SNAKE.SCR"); }},
  };
  for (const Case& c : cases) {
    c.make();
    const auto status_before = fs::symlink_status("SNAKE.SCR").type();
    ScoreTable table = MarkedTable();
    EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), 0) << c.label;
    EXPECT_EQ(scores.ScoreFileMissing, 1) << c.label;
    EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError) << c.label;
    EXPECT_EQ(fs::symlink_status("SNAKE.SCR").type(), status_before) << c.label;
    EXPECT_EQ(fs::status("other/fifo").type(), fs::file_type::fifo) << c.label;
    EXPECT_EQ(fs::status("other/socket").type(), fs::file_type::socket) << c.label;
    EXPECT_FALSE(fs::exists("other/nothing")) << c.label;
    auto names = DirectoryNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"SNAKE.SCR", "other"})) << c.label;
    fs::remove("SNAKE.SCR");
  }
  ::close(socket_fd);
}

// A file of half a gigabyte, held almost wholly as a hole: a name, NUL bytes (which names
// drop) and its score. Loading it stays within a few megabytes.
TEST_F(ScoreFileTest, HugeFileLoadsInLittleMemory) {
  constexpr off_t kSize = off_t{1} << 29;
  {
    std::string tail = ", 7 \r\n";
    int fd = ::open("SNAKE.SCR", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ASSERT_EQ(::pwrite(fd, "ANN", 3, 0), 3);
    ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), kSize - off_t(tail.size())),
              ssize_t(tail.size()));
    ::close(fd);
  }
  pid_t child = ::fork();
  if (child == 0) {
    ScoreTable table = MarkedTable();
    int error = ErrorOf([&] { LoadScores(table); });
    ::_exit(error == 0 && table[1] == ScoreEntry{"ANN", 7} && table[2] == MarkedTable()[2] ? 0 : 1);
  }
  int status = 0;
  struct rusage usage {};
  ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "peak kilobytes";
}

// Where a new file renamed into place would not be the same file (a shared directory
// the player cannot write, another hard link, another owner), the file is rewritten in
// place: same inode, owner and links, nothing left beside it.
TEST_F(ScoreFileTest, SaveRewritesInPlaceWhereARenameWouldChangeTheFile) {
  struct Case {
    const char* label;
    std::function<bool()> arrange;  // false where this run cannot set the case up
    bool as_ordinary_user;
  };
  const Case cases[] = {
      {"directory_not_writable", [&] { return ::chmod(dir_.c_str(), 0555) == 0; }, true},
      {"other_hard_link", [] { return ::link("SNAKE.SCR", "LINKED") == 0; }, false},
      // Giving a file away takes root.
      {"other_owner", [] { return ::chown("SNAKE.SCR", 65534, 65534) == 0; }, false},
  };
  std::string not_arranged;
  for (const Case& c : cases) {
    WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
    ::chmod("SNAKE.SCR", 0666);
    if (!c.arrange()) {
      not_arranged += std::string(" ") + c.label;
      fs::remove("SNAKE.SCR");
      continue;
    }
    struct stat before {};
    ::stat("SNAKE.SCR", &before);
    int error = c.as_ordinary_user ? ErrorAsOrdinaryUser([] { SaveScores(DefaultTable()); })
                                   : ErrorOf([] { SaveScores(DefaultTable()); });
    ::chmod(dir_.c_str(), 0700);
    if (error < 0) GTEST_SKIP() << "cannot give up root here to test a permission denial";
    EXPECT_EQ(error, 0) << c.label;
    struct stat after {};
    ::stat("SNAKE.SCR", &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << c.label;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.label;
    EXPECT_EQ(after.st_nlink, before.st_nlink) << c.label;
    EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(DefaultTable())) << c.label;
    fs::remove("LINKED");
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"}) << c.label;
    fs::remove("SNAKE.SCR");
  }
  if (!not_arranged.empty()) GTEST_SKIP() << "cases that only root can set up:" << not_arranged;
}

// A file mounted over SNAKE.SCR (a single file handed into a container) cannot be
// renamed over: it is rewritten in place. The mount is made in a child process with a
// mount namespace of its own, so that nothing outside the test sees it.
TEST_F(ScoreFileTest, SaveRewritesAFileMountedInItsPlace) {
#if !(TUMKINS_HAVE_MOUNT_NAMESPACES && TUMKINS_HAVE_MS_BIND)
  GTEST_SKIP() << "no mount namespaces here to mount a file in";
#else
  WriteFile("mounted", "OLD, 1 \r\n");
  WriteFile("SNAKE.SCR", "");
  pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("mounted", "SNAKE.SCR", nullptr, MS_BIND, nullptr) != 0) {
      ::_exit(250);
    }
    ::_exit(ErrorOf([] { SaveNewEntry(DefaultTable(), 0, {"ANN", 3}); }));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 250) GTEST_SKIP() << "cannot mount a file here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ScoreTable want = DefaultTable();
  want[1] = {"OLD", 1};
  PlaceEntry(want, 0, {"ANN", 3});
  EXPECT_EQ(ReadFile("mounted"), WriteScoreData(want));
  auto names = DirectoryNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"SNAKE.SCR", "mounted"}));
#endif
}

TEST_F(ScoreFileTest, UnreadableFileCountsAsMissing) {
  WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
  ::chmod("SNAKE.SCR", 0);
  ::chmod(dir_.c_str(), 0777);
  int error = ErrorAsOrdinaryUser([] {
    ScoreTable table;
    LoadScores(table);
    if (scores.ScoreFileMissing != 1 || table[1].name != "TUMKINS THE SNAKE") {
      RaiseRunTimeError(1, "unexpected");
    }
  });
  if (error < 0) GTEST_SKIP() << "cannot give up root here to test a permission denial";
  EXPECT_EQ(error, 0);
}

TEST_F(ScoreFileTest, RemovedCurrentDirectory) {
  ::rmdir(dir_.c_str());
  ScoreTable table;
  LoadScores(table);
  EXPECT_EQ(scores.ScoreFileMissing, 1);
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
}

// Another program that locks SNAKE.SCR as a game does while it saves (its lock file, or
// the file `path`), then runs `meanwhile` and ends, which releases the lock. Made once the
// lock is held.
class OtherProgramHoldingTheFile {
 public:
  explicit OtherProgramHoldingTheFile(const std::function<void()>& meanwhile,
                                      const char* path = kLockFile) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      int fd = ::open(path, O_RDWR | O_CREAT, 0600);
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      char byte = ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
      [[maybe_unused]] ssize_t w = ::write(ready[1], &byte, 1);
      meanwhile();
      ::_exit(0);
    }
    char byte = 0;
    locked_ = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~OtherProgramHoldingTheFile() { End(); }
  bool locked() const { return locked_; }
  void End() {
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
    child_ = -1;
  }

 private:
  pid_t child_ = -1;
  bool locked_ = false;
};

// A save that was cut short between making its temporary file and renaming it leaves
// that file behind; the next save removes it, but never one that a game still writes,
// which it holds locked. Its process id does not count: a new process may have it.
TEST_F(ScoreFileTest, SaveRemovesTemporaryFilesOfSavesCutShort) {
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string left = ".SNAKE.SCR." + std::to_string(gone) + ".1.tmp";
  const std::string reused = ".SNAKE.SCR." + std::to_string(::getppid()) + ".1.tmp";
  const std::string writing = ".SNAKE.SCR." + std::to_string(gone) + ".2.tmp";
  const std::string link = ".SNAKE.SCR." + std::to_string(gone) + ".3.tmp";
  fs::create_directory("elsewhere");
  WriteFile("elsewhere/file", "KEEP");
  fs::create_symlink("elsewhere/file", link);
  for (bool file_exists : {false, true}) {
    SCOPED_TRACE(file_exists ? "over a file" : "new file");
    WriteFile(left, "HALF");
    WriteFile(reused, "HALF");
    WriteFile(writing, "BUSY");
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    OtherProgramHoldingTheFile writer(
        [&] {
          char byte = 0;
          [[maybe_unused]] ssize_t r = ::read(release[0], &byte, 1);
        },
        writing.c_str());
    ASSERT_TRUE(writer.locked());
    SaveScores(DefaultTable());
    [[maybe_unused]] ssize_t w = ::write(release[1], "x", 1);
    writer.End();
    for (int fd : release) ::close(fd);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(reused));
    EXPECT_TRUE(fs::exists(writing));
    // A link of that name is no temporary file of a save: what it leads to is not touched.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile("elsewhere/file"), "KEEP");
    EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(DefaultTable()));
  }
}

TEST_F(ScoreFileTest, FileLockedByAnotherProgram) {
  const std::string old = "OLD, 1 \r\n";
  WriteFile("SNAKE.SCR", old);
  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  OtherProgramHoldingTheFile other([&] {
    char byte = 0;
    [[maybe_unused]] ssize_t r = ::read(release[0], &byte, 1);
  });
  ASSERT_TRUE(other.locked());
  ScoreTable table;
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), kPermissionDenied);
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPermissionDenied);
  EXPECT_EQ(ReadFile("SNAKE.SCR"), old);
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
  [[maybe_unused]] ssize_t w = ::write(release[1], "x", 1);
  other.End();
  for (int fd : release) ::close(fd);
  EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), 0);
}

// Forks a child that becomes the user `uid` (in the group of the same number), signals
// `ready` with a byte from `body` and then waits until the test writes to `release`. Gives the
// child's process id, or -1.
pid_t ChildAsUser(uid_t uid, int ready, int release, const std::function<char()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    char byte = 'n';
    if (::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0) byte = body();
    [[maybe_unused]] ssize_t w = ::write(ready, &byte, 1);
    char end = 0;
    [[maybe_unused]] ssize_t r = ::read(release, &end, 1);
    ::_exit(0);
  }
  return child;
}

// A user who may read SNAKE.SCR but not write it holds a read lock on it all through a
// player's save: the save goes through all the same, since games lock the lock file,
// which that user cannot open. For a player's own table in the player's directory (the
// lock file made by the save, for the player alone), and for a shared table in a
// directory the players cannot write (the lock file made by the administrator).
TEST_F(ScoreFileTest, AReaderWhoCannotWriteTheTableCannotStopASave) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing two other users takes root";
  constexpr uid_t kPlayer = 65534;  // the ordinary player of ErrorAsOrdinaryUser
  constexpr uid_t kReader = 65533;
  const struct {
    const char* label;
    uid_t directory_owner;
    mode_t directory_mode;
    uid_t table_owner;
    mode_t table_mode;
    bool administrators_lock_file;
    mode_t lock_mode;
  } cases[] = {
      {"own_table", kPlayer, 0755, kPlayer, 0644, false, 0600},
      {"shared_read_only_directory", 0, 0555, 0, 0664, true, 0660},
      {"shared_writable_directory", 0, 0775, 0, 0664, false, 0660},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScoreTable loaded = DefaultTable();
    loaded[1] = {"OLD", 4};
    WriteFile("SNAKE.SCR", WriteScoreData(loaded));
    ::chown("SNAKE.SCR", c.table_owner, kPlayer);
    ::chmod("SNAKE.SCR", c.table_mode);
    if (c.administrators_lock_file) {
      WriteFile(kLockFile, "");
      ::chown(kLockFile, 0, kPlayer);
      ::chmod(kLockFile, c.lock_mode);
    }
    ::chown(dir_.c_str(), c.directory_owner, kPlayer);
    ::chmod(dir_.c_str(), c.directory_mode);

    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t reader = ChildAsUser(kReader, ready[1], release[0], [] {
      const int fd = ::open("SNAKE.SCR", O_RDONLY);
      struct flock lock {};
      lock.l_type = F_RDLCK;
      lock.l_whence = SEEK_SET;
      return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y') << "the reader holds SNAKE.SCR";

    const int error = ErrorAsOrdinaryUser([&] { SaveNewEntry(loaded, 0, {"ANN", 5}); });
    [[maybe_unused]] ssize_t w = ::write(release[1], "x", 1);
    ::waitpid(reader, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    ::chmod(dir_.c_str(), 0700);
    ::chown(dir_.c_str(), 0, 0);
    ASSERT_GE(error, 0) << "cannot give up root here";
    EXPECT_EQ(error, 0);
    ScoreTable want = loaded;
    PlaceEntry(want, 0, {"ANN", 5});
    EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(want));
    // Only the table's writers may open the lock file.
    EXPECT_EQ(ModeOf(kLockFile), c.lock_mode);
    struct stat lock {};
    ASSERT_EQ(::stat(kLockFile, &lock), 0);
    EXPECT_EQ(lock.st_gid, kPlayer);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
    fs::remove("SNAKE.SCR");
    fs::remove(kLockFile);
  }
}

// The lock file a save makes is open to those who may write the table and to no one else,
// whatever the umask.
TEST_F(ScoreFileTest, TheLockFileIsForTheTablesWritersAlone) {
  for (const auto& [table, lock] : {std::pair<mode_t, mode_t>{0644, 0600},
                                    {0664, 0660},
                                    {0666, 0666},
                                    {0640, 0600},
                                    {0600, 0600},
                                    {0620, 0660}}) {
    WriteFile("SNAKE.SCR", "");
    ::chmod("SNAKE.SCR", table);
    const mode_t old_mask = ::umask(077);
    SaveScores(DefaultTable());
    ::umask(old_mask);
    EXPECT_EQ(ModeOf(kLockFile), lock) << std::oct << table;
    EXPECT_EQ(ModeOf("SNAKE.SCR"), table) << std::oct << table;
    fs::remove(kLockFile);
  }
}

// A lock file that is no regular file, a link that leads nowhere or another user's link
// is not locked, as SNAKE.SCR itself is not written then: the save fails and changes
// nothing; a load goes on.
TEST_F(ScoreFileTest, ALockFileThatIsNoFileFailsTheSave) {
  const struct {
    const char* label;
    std::function<bool()> make;  // false where this run cannot set the case up
  } cases[] = {
      {"fifo", [] { return ::mkfifo(kLockFile, 0600) == 0; }},
      {"directory", [] { return ::mkdir(kLockFile, 0700) == 0; }},
      {"dangling_link", [] { return ::symlink("nothing", kLockFile) == 0; }},
      // Giving a link away takes root.
      {"another_users_link",
       [] {
         WriteFile("planted", "");
         return ::symlink("planted", kLockFile) == 0 && ::lchown(kLockFile, 65533, 65533) == 0;
       }},
  };
  const std::string old = "OLD, 1 \r\n";
  std::string not_arranged;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile("SNAKE.SCR", old);
    if (!c.make()) {
      not_arranged += std::string(" ") + c.label;
      fs::remove(kLockFile);
      continue;
    }
    EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
    EXPECT_EQ(ReadFile("SNAKE.SCR"), old);
    ScoreTable table = MarkedTable();
    EXPECT_EQ(ErrorOf([&] { LoadScores(table); }), 0);
    EXPECT_EQ(table[1], (ScoreEntry{"OLD", 1}));
    EXPECT_FALSE(fs::exists("nothing"));
    fs::remove(kLockFile);
  }
  if (!not_arranged.empty()) GTEST_SKIP() << "cases that only root can set up:" << not_arranged;
}

// Where there is no lock file and the player cannot make one (a shared directory whose
// administrator made none), every game locks the table itself: a game that holds it
// still holds off a save, which ends as it always has.
TEST_F(ScoreFileTest, WithoutALockFileTheTableItselfIsLocked) {
  const std::string old = "OLD, 1 \r\n";
  WriteFile("SNAKE.SCR", old);
  ::chmod("SNAKE.SCR", 0666);
  ::chmod(dir_.c_str(), 0555);
  int release[2];
  ASSERT_EQ(::pipe(release), 0);
  OtherProgramHoldingTheFile other(
      [&] {
        char byte = 0;
        [[maybe_unused]] ssize_t r = ::read(release[0], &byte, 1);
      },
      "SNAKE.SCR");
  ASSERT_TRUE(other.locked());
  const int error = ErrorAsOrdinaryUser([] { SaveScores(DefaultTable()); });
  [[maybe_unused]] ssize_t w = ::write(release[1], "x", 1);
  other.End();
  for (int fd : release) ::close(fd);
  ::chmod(dir_.c_str(), 0700);
  if (error < 0) GTEST_SKIP() << "cannot give up root here to test a directory it cannot write";
  EXPECT_EQ(error, kPermissionDenied);
  EXPECT_EQ(ReadFile("SNAKE.SCR"), old);
  EXPECT_FALSE(fs::exists(kLockFile));
}

// Another user makes, in a directory that everyone may write, the files that games used to
// name their temporary files by (the process id and a count): a player's save, the first
// one or one over the player's own table, goes through all the same, under names of its
// own, and leaves that user's files alone.
TEST_F(ScoreFileTest, TemporaryNamesTakenByAnotherUserDoNotStopASave) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing two other users takes root";
  constexpr uid_t kPlayer = 65534;
  constexpr uid_t kOther = 65533;
  ::chmod(dir_.c_str(), 01777);
  for (bool table_exists : {false, true}) {
    SCOPED_TRACE(table_exists ? "over the player's table" : "first save");
    if (table_exists) {
      WriteFile("SNAKE.SCR", "OLD, 1 \r\n");
      ::chown("SNAKE.SCR", kPlayer, kPlayer);
      ::chmod("SNAKE.SCR", 0644);
    }
    // The player's game, whose process id is known before it saves.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t player = ::fork();
    if (player == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0) {
        ::_exit(250);
      }
      [[maybe_unused]] ssize_t w = ::write(ready[1], "y", 1);
      char byte = 0;
      [[maybe_unused]] ssize_t r = ::read(go[0], &byte, 1);
      ::_exit(ErrorOf([] { SaveNewEntry(DefaultTable(), 0, {"ANN", 5}); }));
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    std::vector<std::string> squatted;
    for (int count = 1; count <= 200; ++count) {
      squatted.push_back(".SNAKE.SCR." + std::to_string(player) + "." + std::to_string(count) +
                         ".tmp");
    }
    for (const std::string& name : squatted) {
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      ASSERT_GE(fd, 0) << name;
      ASSERT_EQ(::fchown(fd, kOther, kOther), 0);
      ::close(fd);
    }
    [[maybe_unused]] ssize_t w = ::write(go[1], "x", 1);
    int status = 0;
    ASSERT_EQ(::waitpid(player, &status, 0), player);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 250) << "cannot give up root here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ScoreTable back;
    LoadScores(back);
    EXPECT_EQ(back[1], (ScoreEntry{"ANN", 5}));
    std::size_t left = 0;
    for (const std::string& name : squatted) left += fs::exists(name) ? 1 : 0;
    EXPECT_EQ(left, squatted.size());
    EXPECT_EQ(DirectoryNames().size(), squatted.size() + 1);
    for (const std::string& name : squatted) fs::remove(name);
    fs::remove("SNAKE.SCR");
    fs::remove(kLockFile);
  }
}

// The names are drawn afresh in each process: two copies of one process (a fork) draw
// different names, and none holds its process id.
TEST(TemporaryNameTest, NamesAreNotPredictableFromTheProcess) {
  int names[2];
  ASSERT_EQ(::pipe(names), 0);
  std::vector<pid_t> children;
  for (int k = 0; k < 2; ++k) {
    const pid_t child = ::fork();
    if (child == 0) {
      const std::string name = NewTemporaryName() + "\n";
      const bool has_pid = name.find(std::to_string(::getpid())) != std::string::npos;
      [[maybe_unused]] ssize_t w =
          ::write(names[1], has_pid ? "pid\n" : name.c_str(), has_pid ? 4 : name.size());
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(names[1]);
  for (pid_t child : children) ::waitpid(child, nullptr, 0);
  std::string both(200, '\0');
  both.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(names[0], both.data(), 200))));
  ::close(names[0]);
  std::istringstream lines(both);
  std::string first;
  std::string second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_TRUE(IsTemporaryName(first)) << first;
  EXPECT_TRUE(IsTemporaryName(second)) << second;
  EXPECT_NE(first, second);
}

// Two games that loaded the same file save one after the other: the second ranks its
// entry into the file as the first left it, so both entries are kept.
TEST_F(ScoreFileTest, ASaveRanksIntoTheFileAsItIsNow) {
  ScoreTable loaded = DefaultTable();
  loaded[11] = {"OLD", 4};
  SaveScores(loaded);
  SaveNewEntry(loaded, 0, {"ALPHA", 5});
  const ScoreTable saved = SaveNewEntry(loaded, 0, {"BRAVO", 5});
  ScoreTable back;
  LoadScores(back);
  EXPECT_EQ(back[1], (ScoreEntry{"ALPHA", 5}));
  EXPECT_EQ(back[2], (ScoreEntry{"BRAVO", 5}));  // an equal score ranks below
  EXPECT_EQ(back[3], (ScoreEntry{"TUMKINS THE SNAKE", 0}));
  EXPECT_EQ(back[11], (ScoreEntry{"OLD", 4}));
  for (int k = 1; k <= 30; ++k) EXPECT_EQ(saved[k], back[k]) << k;

  // Ten better games saved meanwhile: the entry drops out, and theirs stay.
  ScoreTable better = back;
  for (int k = 21; k <= 30; ++k) better[k] = {"BETTER", 9};
  SaveScores(better);
  SaveNewEntry(loaded, 2, {"CHARLIE", 9});
  EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(better));
}

// A file damaged or removed while the player typed the name: the table as it was loaded
// is saved with the entry placed, the other levels' entries as the screen had them.
TEST_F(ScoreFileTest, AFileDamagedOrGoneAtTheSaveGetsTheLoadedTable) {
  const struct {
    const char* label;
    std::function<void()> change;
  } cases[] = {
      {"damaged", [] { WriteFile("SNAKE.SCR", "A,"); }},
      {"out_of_range", [] { WriteFile("SNAKE.SCR", "A, 40000 \r\n"); }},
      {"deleted", [] { fs::remove("SNAKE.SCR"); }},
  };
  for (const auto& c : cases) {
    ScoreTable loaded = DefaultTable();
    loaded[1] = {"FIRST", 7};
    loaded[11] = {"OLD", 4};
    loaded[21] = {"KEPT", 9};
    SaveScores(loaded);
    c.change();
    ScoreTable saved;
    EXPECT_EQ(ErrorOf([&] { saved = SaveNewEntry(loaded, 0, {"ANN", 5}); }), 0) << c.label;
    ScoreTable expected = loaded;
    ASSERT_EQ(PlaceEntry(expected, 0, {"ANN", 5}), 2);
    EXPECT_EQ(ReadFile("SNAKE.SCR"), WriteScoreData(expected)) << c.label;
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(saved[k], expected[k]) << c.label << " " << k;
  }
}

// The lock of a game that is saving is waited for, and when that game has renamed a new
// file into place meanwhile, the save goes into the new file. So is a game that locks the
// table itself, as games do where there is no lock file (and older games did), by the
// save that makes the lock file.
TEST_F(ScoreFileTest, ASaveWaitsForTheGameThatHoldsTheFile) {
  for (const char* held : {kLockFile, "SNAKE.SCR"}) {
    SCOPED_TRACE(held);
    ScoreTable loaded = DefaultTable();
    SaveScores(loaded);
    fs::remove(kLockFile);
    OtherProgramHoldingTheFile other(
        [] {
          ::usleep(300000);
          ScoreTable theirs = DefaultTable();
          theirs[1] = {"ALPHA", 3};
          WriteFile("theirs", WriteScoreData(theirs));
          ::rename("theirs", "SNAKE.SCR");
        },
        held);
    ASSERT_TRUE(other.locked());
    EXPECT_EQ(ErrorOf([&] { SaveNewEntry(loaded, 0, {"BRAVO", 2}); }), 0);
    other.End();
    ScoreTable back;
    LoadScores(back);
    EXPECT_EQ(back[1], (ScoreEntry{"ALPHA", 3}));
    EXPECT_EQ(back[2], (ScoreEntry{"BRAVO", 2}));
  }
}

TEST_F(ScoreFileTest, FailureWhileWritingLeavesTheOldFile) {
  const std::string old = "OLD, 1 \r\n";
  WriteFile("SNAKE.SCR", old);
  // A file size limit below the table's 690 bytes makes the write fail half-way
  // (EFBIG, with SIGXFSZ ignored), the way a full disk would.
  struct FileSizeLimit {
    struct rlimit saved {};
    void (*handler)(int) = SIG_DFL;
    bool set = false;
    explicit FileSizeLimit(rlim_t bytes) {
      if (::getrlimit(RLIMIT_FSIZE, &saved) != 0) return;
      struct rlimit small = saved;
      small.rlim_cur = bytes;
      handler = ::signal(SIGXFSZ, SIG_IGN);
      set = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      ::signal(SIGXFSZ, handler);
    }
  };
  // The second time with another hard link, so that the file is rewritten in place.
  for (bool in_place : {false, true}) {
    if (in_place) fs::create_hard_link("SNAKE.SCR", "LINKED");
    int error = 0;
    {
      FileSizeLimit limit(100);
      ASSERT_TRUE(limit.set);
      error = ErrorOf([] { SaveScores(DefaultTable()); });
    }
    EXPECT_EQ(error, kDiskFull) << in_place;
    EXPECT_EQ(ReadFile("SNAKE.SCR"), old) << in_place;
    fs::remove("LINKED");
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"}) << in_place;
  }
}

// Many games saving at once, into a file that is not there yet and then into one that
// is, every one of them having loaded the file before any saved: every entry is kept.
TEST_F(ScoreFileTest, GamesSavingAtOnceKeepEveryEntry) {
  constexpr int kGames = 8;
  for (int round = 0; round < 3; ++round) {
    ScoreTable loaded;
    LoadScores(loaded);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> games;
    for (int game = 1; game <= kGames; ++game) {
      pid_t child = ::fork();
      if (child == 0) {
        ::close(start[1]);
        char byte = 0;
        [[maybe_unused]] ssize_t r = ::read(start[0], &byte, 1);
        const std::string name = "R" + std::to_string(round) + "G" + std::to_string(game);
        ::_exit(ErrorOf([&] {
          SaveNewEntry(loaded, round, {name, static_cast<std::int16_t>(game)});
        }));
      }
      games.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);  // all of them go
    for (pid_t child : games) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
    }
    ScoreTable back;
    LoadScores(back);
    for (int game = 1; game <= kGames; ++game) {
      const ScoreEntry want{"R" + std::to_string(round) + "G" + std::to_string(game),
                            static_cast<std::int16_t>(game)};
      EXPECT_EQ(back[10 * round + kGames + 1 - game], want) << round;
    }
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
  }
}

// Players of one group, each a user of their own, save at once into a shared table in a
// directory they may all write, where no lock file is yet: the first save makes it (for
// a moment its maker's alone) and every entry is kept.
TEST_F(ScoreFileTest, PlayersOfOneGroupSavingAtOnceKeepEveryEntry) {
  if (::geteuid() != 0) GTEST_SKIP() << "playing several users takes root";
  constexpr gid_t kPlayers = 65534;
  constexpr int kGames = 8;
  ::chown(dir_.c_str(), 0, kPlayers);
  ::chmod(dir_.c_str(), 0775);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    WriteFile("SNAKE.SCR", WriteScoreData(DefaultTable()));
    ::chown("SNAKE.SCR", 0, kPlayers);
    ::chmod("SNAKE.SCR", 0664);
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> games;
    for (int game = 1; game <= kGames; ++game) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(start[1]);
        const uid_t player = static_cast<uid_t>(60000 + game);
        if (::setgroups(0, nullptr) != 0 || ::setgid(kPlayers) != 0 || ::setuid(player) != 0) {
          ::_exit(250);
        }
        char byte = 0;
        [[maybe_unused]] ssize_t r = ::read(start[0], &byte, 1);
        ::_exit(ErrorOf([&] {
          SaveNewEntry(DefaultTable(), 0, {"G" + std::to_string(game), std::int16_t(game)});
        }));
      }
      games.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : games) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << WEXITSTATUS(status);
    }
    ScoreTable back;
    LoadScores(back);
    for (int game = 1; game <= kGames; ++game) {
      EXPECT_EQ(back[kGames + 1 - game],
                (ScoreEntry{"G" + std::to_string(game), std::int16_t(game)}));
    }
    EXPECT_EQ(ModeOf(kLockFile), 0660u);
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
    fs::remove(kLockFile);
  }
  ::chmod(dir_.c_str(), 0700);
}

TEST_F(ScoreFileTest, DirectoryInThePlaceOfTheFileFailsSave) {
  fs::create_directory("SNAKE.SCR");
  EXPECT_EQ(ErrorOf([] { SaveScores(DefaultTable()); }), kPathFileAccessError);
  EXPECT_TRUE(fs::is_directory("SNAKE.SCR"));
  EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"SNAKE.SCR"});
}

}  // namespace
}  // namespace tumkins
