// The virtual platform: scripted keys at virtual times, a clock that jumps straight to
// the next deadline, a log of tones, and the last picture presented.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"

namespace tumkins {

struct ToneRecord {
  int frequency;
  double start;
  double length;
  bool operator==(const ToneRecord&) const = default;
};

// Thrown when the game waits for a key that the script no longer holds: a test that
// forgot a key fails instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

class VirtualPlatform : public Platform {
 public:
  // `time_of_day`: the local time, in seconds since midnight, at virtual time 0.
  explicit VirtualPlatform(double time_of_day = 12 * 3600.0) : time_of_day_(time_of_day) {}

  // Scripts a key to arrive at virtual time `at` (or at once, if that has passed).
  void TypeAt(double at, KeyText key);
  // Scripts each character of `text` as an ordinary key, all arriving at `at`.
  void TypeTextAt(double at, std::string_view text);
  // Scripts a special key (code 0 then `scan`) at `at`.
  void TypeSpecialAt(double at, int scan);

  double Now() override { return now_; }
  double TimeOfDay() override { return time_of_day_ + now_; }
  void WaitForKeys(double deadline, std::vector<KeyText>& keys) override;
  void DiscardKeys() override;
  void Present(const Screen& screen) override;
  void StartTone(int frequency, double start, double length) override;
  void Silence() override;
  void ExpectKeys(const KeyboardUse& use) override { keyboard_uses_.push_back(use); }
  void HoldLastScreen() override { ++last_screen_holds_; }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  const Screen& presented() const { return presented_; }
  int silences() const { return silences_; }
  // What the game said its keys were for, in order.
  const std::vector<KeyboardUse>& keyboard_uses() const { return keyboard_uses_; }
  // How many times the program's last screen was held for the player.
  int last_screen_holds() const { return last_screen_holds_; }
  // How many times the game has slept in WaitForKeys.
  int waits() const { return waits_; }
  // Scripted keys not yet delivered.
  size_t keys_left() const { return script_.size(); }
  // Moves virtual time on without a wait of the game (for clock tests).
  void Advance(double seconds) { now_ += seconds; }
  // Makes every wait that ends at its deadline end `seconds` after it, as a busy
  // machine's sleeps do.
  void set_lateness(double seconds) { lateness_ = seconds; }

 private:
  struct ScriptedKey {
    double at;
    KeyText key;
  };
  double time_of_day_;
  double now_ = 0;
  std::deque<ScriptedKey> script_;  // in order of arrival
  std::vector<ToneRecord> tones_;
  std::vector<KeyboardUse> keyboard_uses_;
  Screen presented_;
  int silences_ = 0;
  int waits_ = 0;
  int last_screen_holds_ = 0;
  double lateness_ = 0;
};

}  // namespace tumkins
