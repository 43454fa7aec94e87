// The wait for keys over a platform's steps, and its hold while the window is too small.
#include "console/window_wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <vector>

#include "console/run_time_error.h"

namespace tumkins {
namespace {

// A platform's steps played from a script: what each sleep ends with.
class ScriptedSteps : public WaitSteps {
 public:
  // How one sleep ends: the clock moves to `at` and `keys` are handed over. An empty `too_small`
  // leaves the window as it was; with no keys either, the wake is merely an early one.
  struct Wake {
    double at;
    std::vector<KeyText> keys;
    std::optional<bool> too_small;  // the window measured again
  };

  double now = 0;
  bool too_small = false;
  std::vector<KeyText> waiting;  // what TakeWaiting finds
  // False plays a platform whose input may hold more than TakeWaiting handed over.
  bool waiting_is_all = true;
  std::deque<Wake> wakes;
  // The deadlines as they were asked for, one per sleep, so a test sees both how often the wait
  // slept and until when.
  std::vector<double> slept_to;

  double Now() override { return now; }
  bool WindowTooSmall() override { return too_small; }
  bool TakeWaiting(std::vector<KeyText>& keys, std::size_t) override {
    // Appended, so keys the caller already holds stay in front; the clear keeps a second call from
    // delivering them again.
    keys.insert(keys.end(), waiting.begin(), waiting.end());
    waiting.clear();
    return waiting_is_all;
  }
  void SleepAndTake(double deadline, std::vector<KeyText>& keys, std::size_t) override {
    slept_to.push_back(deadline);
    // A wake later than the deadline stays queued and the sleep runs its full time. The max lets
    // input that is already there arrive after a passed deadline: with now 3 and deadline 1, a
    // wake at 3 is still taken.
    if (wakes.empty() || wakes.front().at > std::max(now, deadline)) {
      // A real platform would sleep on here; throwing makes the test fail instead of hang.
      if (deadline >= kNoDeadline) throw std::logic_error("a wait for ever with nothing to come");
      now = std::max(now, deadline);
      return;
    }
    const Wake wake = wakes.front();
    wakes.pop_front();
    now = wake.at;
    keys.insert(keys.end(), wake.keys.begin(), wake.keys.end());
    if (wake.too_small) too_small = *wake.too_small;
  }
};

TEST(WindowWaitTest, EndsWithTheFirstKeysOrAtTheDeadline) {
  {
    SCOPED_TRACE("keys taken in before: at once");
    ScriptedSteps steps;
    steps.waiting = {"a"};
    std::vector<KeyText> keys{"x"};
    WaitHoldingWhileTooSmall(steps, 5, keys);
    EXPECT_EQ(keys, (std::vector<KeyText>{"x", "a"}));
    EXPECT_TRUE(steps.slept_to.empty());
  }
  {
    SCOPED_TRACE("a key comes");
    ScriptedSteps steps;
    steps.wakes = {{1, {"a"}, {}}};
    std::vector<KeyText> keys;
    WaitHoldingWhileTooSmall(steps, 5, keys);
    EXPECT_EQ(keys, (std::vector<KeyText>{"a"}));
    EXPECT_EQ(steps.slept_to, (std::vector<double>{5}));
  }
  {
    SCOPED_TRACE("nothing comes, an early wake-up");
    ScriptedSteps steps;
    // The wake at 2 brings nothing, so the wait sleeps again towards the same deadline, and 5 is
    // recorded twice.
    steps.wakes = {{2, {}, {}}};
    std::vector<KeyText> keys;
    WaitHoldingWhileTooSmall(steps, 5, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(steps.now, 5);
    EXPECT_EQ(steps.slept_to, (std::vector<double>{5, 5}));
  }
}

TEST(WindowWaitTest, ADeadlinePassedLooksOnlyAtWhatHasCome) {
  ScriptedSteps steps;
  steps.now = 3;
  std::vector<KeyText> keys;
  WaitHoldingWhileTooSmall(steps, 1, keys);
  EXPECT_TRUE(steps.slept_to.empty()) << "all that came was taken";

  // A platform that has looked only at what it read before looks at the input once.
  steps.waiting_is_all = false;
  steps.wakes = {{3, {"k"}, {}}};
  // The first call recorded no sleep, so the single entry checked below belongs to this one. The
  // passed deadline is handed on unchanged, as 1.
  WaitHoldingWhileTooSmall(steps, 1, keys);
  EXPECT_EQ(keys, (std::vector<KeyText>{"k"}));
  EXPECT_EQ(steps.slept_to, (std::vector<double>{1}));
}

TEST(WindowWaitTest, HoldsWhileTheWindowIsTooSmallKeepingTheKeys) {
  ScriptedSteps steps;
  steps.too_small = true;
  steps.waiting = {"a"};
  // The key at 2 does not end the wait, because the window is still too small. The change at 3
  // does, with both keys kept in the order they came.
  steps.wakes = {{2, {"b"}, {}}, {3, {}, false}};
  std::vector<KeyText> keys;
  WaitHoldingWhileTooSmall(steps, 1, keys);  // its deadline passes while held
  EXPECT_EQ(keys, (std::vector<KeyText>{"a", "b"}));
  EXPECT_EQ(steps.now, 3);
  EXPECT_EQ(steps.slept_to, (std::vector<double>{kNoDeadline, kNoDeadline}))
      << "no deadline while held: the window's change ends the sleep";

  // Large again, without keys: the deadline ends the wait as usual.
  steps.too_small = true;
  steps.wakes = {{4, {}, false}};
  // `keys` still holds "a" and "b" from the first wait, yet this one runs to 9: keys from an
  // earlier wait do not end a new one.
  WaitHoldingWhileTooSmall(steps, 9, keys);
  EXPECT_EQ(steps.now, 9);
}

// In the shrinking case one wake brings both the key and the new size, so the size that counts is
// the one after the sleep, not the one before it. In the last case the same key is simply returned
// to the caller.
TEST(WindowWaitTest, ControlCEndsTheProgramOnlyWhileTheWindowIsTooSmall) {
  const struct {
    const char* name;
    bool too_small;
    std::vector<KeyText> waiting;
    std::vector<ScriptedSteps::Wake> wakes;
    bool ends;
  } cases[] = {
      {"taken in before, too small", true, {"a", kQuitWhileTooSmall}, {}, true},
      {"comes while too small", true, {}, {{1, {"a"}, {}}, {2, {kQuitWhileTooSmall}, {}}}, true},
      {"comes as the window shrinks", false, {}, {{1, {kQuitWhileTooSmall}, true}}, true},
      {"large enough: a key as any other", false, {}, {{1, {kQuitWhileTooSmall}, {}}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedSteps steps;
    steps.too_small = c.too_small;
    steps.waiting = c.waiting;
    steps.wakes.assign(c.wakes.begin(), c.wakes.end());
    std::vector<KeyText> keys;
    if (c.ends) {
      EXPECT_THROW(WaitHoldingWhileTooSmall(steps, 5, keys), ProgramEnd);
    } else {
      WaitHoldingWhileTooSmall(steps, 5, keys);
      EXPECT_EQ(keys, (std::vector<KeyText>{kQuitWhileTooSmall}));
    }
  }
}

}  // namespace
}  // namespace tumkins
