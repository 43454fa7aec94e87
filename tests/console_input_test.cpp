// What a wake-up of the Windows console platform asks of the console's input: one read at
// most while the window fits, no more records than the keyboard has room for, and all of
// it while the window is too small.
#include "console/keys/console_input.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace tumkins {
namespace {

using Kind = ConsoleInputRecord::Kind;

ConsoleInputRecord Key(char16_t character, bool down = true, int repeat = 1) {
  ConsoleInputRecord record;
  record.kind = Kind::kKey;
  record.key.down = down;
  record.key.character = character;
  record.repeat = repeat;
  return record;
}
ConsoleInputRecord Resize() { return {Kind::kResize, {}, 1}; }
ConsoleInputRecord Focus() { return {Kind::kOther, {}, 1}; }

// Presses of `text`'s characters, each followed by its release.
std::vector<ConsoleInputRecord> Typed(const std::string& text) {
  std::vector<ConsoleInputRecord> records;
  for (char c : text) {
    records.push_back(Key(c));
    records.push_back(Key(c, false));
  }
  return records;
}

class FakeInput final : public ConsoleInput {
 public:
  explicit FakeInput(const std::vector<ConsoleInputRecord>& records)
      : waiting(records.begin(), records.end()) {}
  bool Waiting() override { return !waiting.empty(); }
  std::size_t Read(ConsoleInputRecord* records, std::size_t room) override {
    ++reads;
    EXPECT_FALSE(waiting.empty()) << "a read only where records wait";
    std::size_t got = 0;
    for (; got < room && !waiting.empty(); ++got, waiting.pop_front())
      records[got] = waiting.front();
    return got;
  }
  std::deque<ConsoleInputRecord> waiting;
  int reads = 0;
};

std::string Joined(const std::vector<KeyText>& keys, std::size_t from = 0) {
  std::string joined;
  for (std::size_t i = from; i < keys.size(); ++i) joined += keys[i];
  return joined;
}

const KeyText kQuit("\x03");

struct Case {
  const char* name;
  std::vector<ConsoleInputRecord> records;
  std::size_t keys_before;  // already taken at this wait
  bool too_small;
  std::string keys;  // what this call appends
  int reads;
  std::size_t left;  // records still waiting in the console
  bool resized;
  bool quit;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ConsoleInputTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConsoleInputTest, TakesWhatTheWakeUpShould) {
  const Case& c = GetParam();
  FakeInput input(c.records);
  std::vector<KeyText> keys(c.keys_before, "x");
  const ConsoleInputTaken taken = TakeConsoleInput(input, c.too_small, kQuit, keys, 0);
  EXPECT_EQ(Joined(keys, c.keys_before), c.keys);
  EXPECT_EQ(input.reads, c.reads);
  EXPECT_EQ(input.waiting.size(), c.left);
  EXPECT_EQ(taken.resized, c.resized);
  EXPECT_EQ(taken.quit, c.quit);
}

std::vector<ConsoleInputRecord> Concat(std::vector<ConsoleInputRecord> a,
                                       const std::vector<ConsoleInputRecord>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    WakeUps, ConsoleInputTest,
    ::testing::Values(
        Case{"nothing_waits_no_read", {}, 0, false, "", 0, 0, false, false},
        Case{"a_key_in_one_read", Typed("a"), 0, false, "a", 1, 0, false, false},
        Case{"releases_focus_and_a_resize_give_no_key", {Key('a', false), Focus(), Resize()}, 0, false, "", 1, 0, true, false},
        // Fifteen records at most: 7 keys and a press; the rest waits for the next wake-up.
        Case{"a_paste_a_keyboards_worth_at_a_time", Typed("abcdefghij"), 0, false, "abcdefgh", 1, 5, false, false},
        Case{"room_left_bounds_the_read", Typed("abc"), 13, false, "a", 1, 4, false, false},
        Case{"a_full_keyboard_reads_nothing", Typed("a"), 15, false, "", 0, 2, false, false},
        Case{"a_key_held_down_with_a_count", {Key('z', true, 4)}, 0, false, "zzzz", 1, 0, false, false},
        Case{"a_count_beyond_the_room_is_dropped", {Key('z', true, 4)}, 13, false, "zz", 1, 0, false, false},
        // Too small: read to the end for the resize behind the keys, which fill the room.
        Case{"too_small_reads_on_to_a_resize", Concat(Typed("abcdefghijklmnopqrst"), {Resize()}), 0, true, "abcdefghijklmno", 3, 0, true, false},
        Case{"too_small_quit_with_a_full_keyboard", Typed("\x03"), 15, true, "", 1, 0, false, true},
        Case{"quit_is_a_key_while_the_window_fits", Typed("\x03"), 0, false, "\x03", 1, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace tumkins
