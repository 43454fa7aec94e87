// The key queue between the platform and the game.
#include <vector>

#include "console/console.h"
#include "console/console_state.h"

namespace tumkins {

namespace {

// The keyboard keeps kTypeAhead keys the game has not read and drops what comes while it
// is full, except Escape: that takes the place of the last key waiting, so that no paste
// can bury the way out.
void QueueKey(KeyText key) {
  if (console.keys.size() < kTypeAhead) {
    console.keys.push_back(std::move(key));
  } else if (key == KeyText(1, '\x1b')) {
    console.keys.back() = std::move(key);
  }
}

}  // namespace

void CollectKeys(double deadline) {
  std::vector<KeyText> arrived;
  console.platform->WaitForKeys(deadline, arrived);
  for (auto& key : arrived) QueueKey(std::move(key));
}

void CollectKeysFor(double seconds) {
  const double end = RoundToDouble(console.platform->Now() + seconds);
  while (console.platform->Now() < end) CollectKeys(end);
}

namespace {

KeyText NextKeyWaiting() {
  PresentScreen();
  while (console.keys.empty()) CollectKeys(kNoDeadline);
  KeyText key = std::move(console.keys.front());
  console.keys.pop_front();
  return key;
}

}  // namespace

KeyText PollKey() {
  if (console.keys.empty()) CollectKeys(-kNoDeadline);
  while (!console.keys.empty()) {
    KeyText key = std::move(console.keys.front());
    console.keys.pop_front();
    if (key != kControlBreak) return key;  // a poll gives nothing for Control-Break
  }
  return {};
}

KeyText WaitKey() {
  KeyText key = NextKeyWaiting();
  if (key.size() > 1) key.resize(1);  // a special key reads as code 0 alone
  return key;
}

KeyText ReadKey() { return NextKeyWaiting(); }

void ExpectKeys(const KeyboardUse& use) { console.platform->ExpectKeys(use); }

void DiscardKeys() {
  console.keys.clear();
  console.platform->DiscardKeys();
}

namespace {

// Platform time just past the moment the clock reaches `ticks`, so that the clock read
// after waking has surely got there.
double TimeOfTicks(double ticks) { return RoundToDouble(TickTime(ticks) + 1e-7); }

}  // namespace

void AwaitKeyOrClock(double ticks) {
  if (!console.keys.empty() || ClockTicks() >= ticks) return;
  PresentScreen();
  CollectKeys(TimeOfTicks(ticks));
}

void AwaitClock(double ticks) {
  // A key arriving wakes the wait early; it is queued and the wait goes on.
  while (ClockTicks() < ticks) {
    PresentScreen();
    CollectKeys(TimeOfTicks(ticks));
  }
}

}  // namespace tumkins
