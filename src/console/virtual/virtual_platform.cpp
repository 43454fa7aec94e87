/*
 * Replays a time-ordered key script against a simulated clock that WaitForKeys moves without
 * sleeping, and records the tones, silences and last screen it is given.
 */
#include "console/virtual/virtual_platform.h"

#include <algorithm>

namespace tumkins {

void VirtualPlatform::TypeAt(double at, KeyText key) {
  // Keys arrive in the order of their times; equal times keep the order of scripting.
  auto place = std::upper_bound(script_.begin(), script_.end(), at,
                                [](double t, const ScriptedKey& k) { return t < k.at; });
  script_.insert(place, ScriptedKey{at, std::move(key)});
}

void VirtualPlatform::TypeTextAt(double at, std::string_view text) {
  for (char c : text) TypeAt(at, KeyText(1, c));
}

void VirtualPlatform::TypeSpecialAt(double at, int scan) {
  TypeAt(at, KeyText{'\0', static_cast<char>(scan)});
}

void VirtualPlatform::WaitForKeys(double deadline, std::vector<KeyText>& keys) {
  if (deadline > now_) ++waits_;
  // The max lets a key already due be taken even when the deadline has passed.
  if (script_.empty() || script_.front().at > std::max(now_, deadline)) {
    if (deadline >= kNoDeadline) throw ScriptExhausted();
    // With deadline 2.0 and lateness_ 0.5 the clock reads 2.5; a key due at 2.3 is left for a
    // later call.
    if (deadline > now_) now_ = deadline + lateness_;
    return;
  }
  now_ = std::max(now_, script_.front().at);
  // Keys beyond kTypeAhead stay in the script, still due.
  for (std::size_t taken = 0; taken < kTypeAhead && !script_.empty() && script_.front().at <= now_;
       ++taken) {
    keys.push_back(std::move(script_.front().key));
    script_.pop_front();
  }
}

// Drops what is due by now_, with no kTypeAhead limit; later keys stay.
void VirtualPlatform::DiscardKeys() {
  while (!script_.empty() && script_.front().at <= now_) script_.pop_front();
}

void VirtualPlatform::Present(const Screen& screen) { presented_ = screen; }

void VirtualPlatform::StartTone(int frequency, double start, double length) {
  tones_.push_back(ToneRecord{frequency, start, length});
}

void VirtualPlatform::Silence() { ++silences_; }

}  // namespace tumkins
