// The key queue between the platform and the game.
#include <vector>

#include "console/console.h"

namespace tumkins {

void CollectKeys(double deadline) {
  std::vector<KeyText> arrived;
  console.platform->WaitForKeys(deadline, arrived);
  for (auto& key : arrived) console.keys.push_back(std::move(key));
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
  if (console.keys.empty()) return {};
  KeyText key = std::move(console.keys.front());
  console.keys.pop_front();
  return key;
}

KeyText WaitKey() {
  KeyText key = NextKeyWaiting();
  if (key.size() > 1) key.resize(1);  // a special key reads as code 0 alone
  return key;
}

KeyText ReadKey() { return NextKeyWaiting(); }

void DiscardKeys() {
  console.keys.clear();
  console.platform->DiscardKeys();
}

namespace {

// One sleep until a key arrives or the next tick of the clock.
void AwaitNextTickOrKey() {
  PresentScreen();
  // Just past the boundary, so that the clock read after waking has surely moved on.
  CollectKeys(TickTime(ClockTicks() + 1) + 1e-7);
}

}  // namespace

void AwaitKeyOrTick() {
  if (!console.keys.empty()) return;
  AwaitNextTickOrKey();
}

void AwaitTick() {
  // A key arriving wakes the wait early; it is queued and the wait goes on to the tick.
  const double start = ClockTicks();
  do AwaitNextTickOrKey();
  while (ClockTicks() == start);
}

}  // namespace tumkins
