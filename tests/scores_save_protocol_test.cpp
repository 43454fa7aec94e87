// The steps of a save, over file calls that a test plays: which calls a save makes, and in
// which order, for each answer the platform may give; the temporary files' names.
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/run_time_error.h"
#include "score_file_test_support.h"
#include "scores/save_protocol.h"
#include "scores/score_bytes.h"

namespace tumkins {
namespace {

using testing::ErrorOf;
using Held = SaveFiles::Held;
using Made = SaveFiles::Made;

// File calls that answer as a case says, and keep a log of what was asked.
class PlayedFiles final : public SaveFiles {
 public:
  std::deque<Held> found;              // OpenHeld's answers, one a call
  std::optional<std::string> current;  // the held table's bytes; none: unreadable
  bool keeps = true;                   // RenameKeepsTheFile
  int taken = 0;                       // how many names are taken before one is free
  bool allowed = true;                 // whether the directory takes new files
  bool matches = true;                 // MatchTemporary
  bool replaces = true;                // ReplaceWithTemporary
  std::deque<bool> places;             // PlaceTemporary's answers, one a call

  std::vector<std::string> log;
  std::vector<std::string> names;  // the temporary names tried
  std::string filled;

  Held OpenHeld(Clock::time_point) override {
    log.push_back("open");
    Held held = found.front();
    if (found.size() > 1) found.pop_front();
    return held;
  }
  ScoreBytes* Current() override {
    log.push_back("read");
    if (!current) return nullptr;
    bytes_.emplace(*current);
    return &*bytes_;
  }
  void RemoveLeftovers() override { log.push_back("clean"); }
  bool RenameKeepsTheFile() override { return keeps; }
  Made CreateTemporary(const std::string& name) override {
    log.push_back("create");
    names.push_back(name);
    if (!allowed) return Made::kNotAllowed;
    if (taken > 0) {
      --taken;
      return Made::kTaken;
    }
    return Made::kMade;
  }
  bool MatchTemporary() override {
    log.push_back("match");
    return matches;
  }
  void FillTemporary(std::string_view data) override {
    log.push_back("fill");
    filled = data;
  }
  bool ReplaceWithTemporary() override {
    log.push_back("replace");
    return replaces;
  }
  bool PlaceTemporary() override {
    log.push_back("place");
    bool placed = places.front();
    places.pop_front();
    return placed;
  }
  void RewriteInPlace(std::string_view data) override {
    log.push_back("in place");
    filled = data;
  }
  void Release() override { log.push_back("release"); }
  void Finish() override { log.push_back("finish"); }

 private:
  std::optional<ScoreBytesOf> bytes_;
};

// The new bytes, made from the table read at the save: "after" and its bytes, or "none"
// where no table was handed over.
std::string Rewrite(ScoreBytes* current) {
  if (!current) return "none";
  std::string data(64, '\0');
  data.resize(current->Read(data.data(), data.size()));
  return "after " + data;
}

struct SaveCase {
  const char* label;
  void (*arrange)(PlayedFiles&);
  std::vector<std::string> calls;
  std::string saved;
};

const SaveCase kSaveCases[] = {
    {"replaced_by_a_new_file",
     [](PlayedFiles&) {},
     {"open", "clean", "read", "create", "match", "fill", "replace", "finish"},
     "after OLD"},
    {"unreadable_table_gets_no_bytes",
     [](PlayedFiles& f) { f.current.reset(); },
     {"open", "clean", "read", "create", "match", "fill", "replace", "finish"},
     "none"},
    {"other_links_or_owner_in_place",
     [](PlayedFiles& f) { f.keeps = false; },
     {"open", "clean", "read", "in place", "finish"},
     "after OLD"},
    {"directory_takes_no_file_in_place",
     [](PlayedFiles& f) { f.allowed = false; },
     {"open", "clean", "read", "create", "in place", "finish"},
     "after OLD"},
    {"group_cannot_be_kept_in_place",
     [](PlayedFiles& f) { f.matches = false; },
     {"open", "clean", "read", "create", "match", "in place", "finish"},
     "after OLD"},
    {"system_will_not_replace_in_place",
     [](PlayedFiles& f) { f.replaces = false; },
     {"open", "clean", "read", "create", "match", "fill", "replace", "in place", "finish"},
     "after OLD"},
    {"names_taken_are_passed_over",
     [](PlayedFiles& f) { f.taken = 2; },
     {"open", "clean", "read", "create", "create", "create", "match", "fill", "replace", "finish"},
     "after OLD"},
    {"replaced_meanwhile_looked_at_again",
     [](PlayedFiles& f) {
       f.found = {Held::kChanged, Held::kHeld};
     },
     {"open", "release", "open", "clean", "read", "create", "match", "fill", "replace", "finish"},
     "after OLD"},
    {"missing_made",
     [](PlayedFiles& f) {
       f.found = {Held::kMissing};
       f.places = {true};
     },
     {"open", "clean", "create", "fill", "place", "finish"},
     "none"},
    {"missing_but_another_game_came_first",
     [](PlayedFiles& f) {
       f.found = {Held::kMissing, Held::kHeld};
       f.places = {false};
     },
     {"open", "clean", "create", "fill", "place", "release", "open", "clean", "read", "create",
      "match", "fill", "replace", "finish"},
     "after OLD"},
};

TEST(SaveProtocolTest, TakesTheStepsThePlatformsAnswersCallFor) {
  for (const SaveCase& c : kSaveCases) {
    SCOPED_TRACE(c.label);
    PlayedFiles files;
    files.found = {Held::kHeld};
    files.current = "OLD";
    c.arrange(files);
    EXPECT_EQ(ErrorOf([&] { SaveThrough(files, std::chrono::milliseconds(0), Rewrite); }), 0);
    EXPECT_EQ(files.log, c.calls);
    EXPECT_EQ(files.filled, c.saved);
    // A name taken is never tried again.
    EXPECT_EQ(std::set<std::string>(files.names.begin(), files.names.end()).size(),
              files.names.size());
  }
}

// Where no name can be had, or no file made where there is no table, the save fails with
// what a directory that takes no file gives, and writes nothing.
TEST(SaveProtocolTest, NoTemporaryFileToBeHadFailsTheSave) {
  const struct {
    const char* label;
    Held found;
    bool allowed;
    std::size_t tries;
  } cases[] = {
      {"every_name_taken", Held::kHeld, true, kTemporaryNameTries},
      {"every_name_taken_for_a_new_table", Held::kMissing, true, kTemporaryNameTries},
      {"no_new_table_allowed", Held::kMissing, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PlayedFiles files;
    files.found = {c.found};
    files.current = "OLD";
    files.taken = 1000;
    files.allowed = c.allowed;
    EXPECT_EQ(ErrorOf([&] { SaveThrough(files, std::chrono::milliseconds(0), Rewrite); }),
              kPathFileAccessError);
    EXPECT_EQ(files.names.size(), c.tries);
    EXPECT_EQ(std::set<std::string>(files.names.begin(), files.names.end()).size(), c.tries);
    EXPECT_EQ(files.filled, "");
  }
}

TEST(SaveProtocolTest, ARewriteThatRaisesWritesNothing) {
  PlayedFiles files;
  files.found = {Held::kHeld};
  files.current = "OLD";
  EXPECT_EQ(ErrorOf([&] {
              SaveThrough(files, std::chrono::milliseconds(0), [](ScoreBytes*) -> std::string {
                RaiseRunTimeError(kOverflow, "rewrite");
              });
            }),
            kOverflow);
  EXPECT_EQ(files.log, (std::vector<std::string>{"open", "clean", "read"}));
}

TEST(SaveProtocolTest, TemporaryNamesAreRandomAndKnownByTheirForm) {
  std::set<std::string> names;
  for (int k = 0; k < 1000; ++k) {
    const std::string name = NewTemporaryName();
    ASSERT_EQ(name.size(), 11u + 16u + 4u) << name;
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 11), 27u) << name;
    EXPECT_TRUE(IsTemporaryName(name)) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 1000u);
  // Older games' names are cleaned too; the lock file and the table are no temporary files.
  EXPECT_TRUE(IsTemporaryName(".SNAKE.SCR.4242.1.tmp"));
  for (const char* other : {".SNAKE.SCR.lock", "SNAKE.SCR", ".SNAKE.SCR.tmp", ".SNAKE.SCR..tmp",
                            "SNAKE.SCR.1.tmp", ".SNAKE.SCR.1.tmp~"}) {
    EXPECT_FALSE(IsTemporaryName(other)) << other;
  }
}

}  // namespace
}  // namespace tumkins
