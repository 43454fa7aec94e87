#include "console/keys/console_input.h"

#include <algorithm>

namespace tumkins {

ConsoleInputTaken TakeConsoleInput(ConsoleInput& input, bool too_small, const KeyText& quit_key,
                                   std::vector<KeyText>& keys, std::size_t before) {
  ConsoleInputTaken taken;
  const auto room = [&] { return kTypeAhead - std::min(kTypeAhead, keys.size() - before); };
  do {
    if ((room() == 0 && !too_small) || !input.Waiting()) break;
    ConsoleInputRecord records[kTypeAhead];
    const std::size_t got = input.Read(records, too_small ? kTypeAhead : room());
    for (std::size_t i = 0; i < got; ++i) {
      const ConsoleInputRecord& record = records[i];
      if (record.kind == ConsoleInputRecord::Kind::kResize) taken.resized = true;
      if (record.kind != ConsoleInputRecord::Kind::kKey) continue;
      const KeyText key = KeyFromConsoleEvent(record.key);
      if (key.empty()) continue;
      // Also when the keyboard is full: this one ends the program while the notice shows.
      if (too_small && key == quit_key) taken.quit = true;
      // What the keyboard has no room for is dropped, as on the PC.
      for (int n = std::max(record.repeat, 1); n > 0 && room() > 0; --n) keys.push_back(key);
    }
  } while (too_small);
  return taken;
}

}  // namespace tumkins
