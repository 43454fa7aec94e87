// libFuzzer target: the key decoder and the name entry's line editor on arbitrary bytes,
// cut into reads of random sizes, with or without the quiet time after each. Nothing may
// crash; after the quiet time nothing is held but a device control string, and nothing
// once its time is up too; every key is well formed; the same bytes
// give the same keys however the reads cut them; and the line editor's cursor never
// passes the line's end, nor the line its 255 characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/keys/key_decoder.h"
#include "scores/read_line.h"

namespace {

using tumkins::KeyText;

// One character but NUL, or code 0 and a scan code.
bool WellFormed(const KeyText& key) {
  if (key.size() == 1) return key[0] != '\0';
  return key.size() == 2 && key[0] == '\0' && key[1] != '\0';
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tumkins;
  FuzzedDataProvider input(data, size);
  TextEncoding encoding;
  if (input.ConsumeBool()) {  // a Latin-1 terminal
    encoding.utf8 = false;
    for (int byte = 0x80; byte <= 0xff; ++byte)
      encoding.single_byte[byte - 0x80] = static_cast<char32_t>(byte);
  }

  // `cut` sees the reads one by one; `whole` each run of reads between quiet times as one.
  KeyDecoder cut(encoding), whole(encoding);
  std::vector<KeyText> cut_keys, whole_keys;
  std::string run;
  // A device control string outlasts the quiet time; its own time may be up as well.
  const auto quiet_time = [&](bool string_time_up) {
    cut.Flush(cut_keys);
    whole.Feed(run, whole_keys);
    whole.Flush(whole_keys);
    run.clear();
    Check(cut.HoldsString() == whole.HoldsString());
    if (string_time_up) cut.DropString(), whole.DropString();
    Check(!cut.Pending() || cut.HoldsString());
    Check(!whole.Pending() || whole.HoldsString());
  };
  while (input.remaining_bytes() > 0) {
    const auto length = input.ConsumeIntegralInRange<std::size_t>(1, 100);
    const int quiet_after = input.ConsumeIntegralInRange<int>(0, 7);
    const std::string bytes = input.ConsumeBytesAsString(length);
    cut.Feed(bytes, cut_keys);
    run += bytes;
    if (quiet_after < 2) quiet_time(quiet_after == 0);
  }
  quiet_time(true);
  Check(!cut.Pending() && !whole.Pending());
  Check(cut_keys == whole_keys);

  LineEditor editor;
  for (const KeyText& key : cut_keys) {
    Check(WellFormed(key));
    editor.Apply(key);
    Check(editor.cursor() <= editor.line().size() && editor.line().size() <= LineEditor::kLimit);
  }
  return 0;
}
