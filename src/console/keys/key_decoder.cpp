// The key decoder: tables of what terminals send, and the state machine that reads them.
#include "console/keys/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "console/keys/pc_keys.h"
#include "console/screen/glyphs.h"

namespace tumkins {
namespace {

using key_decoding::Skip;
using namespace pc_keys;

constexpr char kEsc = '\x1b';
constexpr char kBell = '\x07';
constexpr std::size_t kMaxSequence = 64;
// A device control string (the terminal's answers) is held or skipped through the quiet
// time until its end, but no further than this: what comes after is read as keys again.
constexpr std::size_t kMaxDeviceString = 512;

// Numbers in sequences stop growing here, so that no run of digits can overflow them;
// no key has a number this large.
constexpr long kSaturated = 99'999'999;

// What a sequence stands for: an ordinary key's character, or a special key and the
// modifiers the sequence implies (urxvt marks Shift and Control by its final byte).
struct KeyMeaning {
  char text = 0;
  PcKey special{};
  int modifiers = 0;
};

constexpr KeyMeaning Special(PcKey key, int modifiers = 0) { return {0, key, modifiers}; }
constexpr KeyMeaning Text(char c) { return {c, {}, 0}; }

template <typename Key>
struct Entry {
  Key key;
  KeyMeaning meaning;
};

// CSI [params] final: xterm's cursor keys and F1..F4 with modifiers (CSI 1;5C), kitty's
// F1..F4, urxvt's shifted arrows, the Linux console's keypad 5.
// clang-format off
constexpr Entry<char> kCsiFinals[] = {
    {'A', Special(kUp)},    {'B', Special(kDown)},        {'C', Special(kRight)},
    {'D', Special(kLeft)},  {'H', Special(kHome)},        {'F', Special(kEnd)},
    {'E', Special(kBegin)}, {'G', Special(kBegin)},       {'P', Special(FunctionKey(1))},
    {'Q', Special(FunctionKey(2))}, {'R', Special(FunctionKey(3))}, {'S', Special(FunctionKey(4))},
    {'Z', Special(kBackTab)},   {'a', Special(kUp, kShift)},    {'b', Special(kDown, kShift)},
    {'c', Special(kRight, kShift)}, {'d', Special(kLeft, kShift)},
};
// clang-format on

// SS3 [modifier digits] final: application cursor keys, F1..F4, urxvt's Control arrows and
// the application keypad.
// clang-format off
constexpr Entry<char> kSs3Finals[] = {
    {'A', Special(kUp)},    {'B', Special(kDown)},  {'C', Special(kRight)}, {'D', Special(kLeft)},
    {'H', Special(kHome)},  {'F', Special(kEnd)},   {'E', Special(kBegin)},
    {'P', Special(FunctionKey(1))}, {'Q', Special(FunctionKey(2))},
    {'R', Special(FunctionKey(3))}, {'S', Special(FunctionKey(4))},
    {'a', Special(kUp, kCtrl)},     {'b', Special(kDown, kCtrl)},
    {'c', Special(kRight, kCtrl)},  {'d', Special(kLeft, kCtrl)},
    {'M', Text('\r')}, {'I', Text('\t')}, {'X', Text('=')}, {'j', Text('*')}, {'k', Text('+')},
    {'m', Text('-')},  {'n', Text('.')},  {'o', Text('/')}, {'p', Text('0')}, {'q', Text('1')},
    {'r', Text('2')},  {'s', Text('3')},  {'t', Text('4')}, {'u', Text('5')}, {'v', Text('6')},
    {'w', Text('7')},  {'x', Text('8')},  {'y', Text('9')},
};
// clang-format on

// CSI number ~ (VT220, xterm, Linux console, tmux, screen; urxvt with ^ $ @ for the
// modifiers and 7/8 for Home/End).
// clang-format off
constexpr Entry<int> kTildeKeys[] = {
    {1, Special(kHome)},   {2, Special(kInsert)},   {3, Special(kDelete)}, {4, Special(kEnd)},
    {5, Special(kPageUp)}, {6, Special(kPageDown)}, {7, Special(kHome)},   {8, Special(kEnd)},
    {11, Special(FunctionKey(1))},  {12, Special(FunctionKey(2))},  {13, Special(FunctionKey(3))},
    {14, Special(FunctionKey(4))},  {15, Special(FunctionKey(5))},  {17, Special(FunctionKey(6))},
    {18, Special(FunctionKey(7))},  {19, Special(FunctionKey(8))},  {20, Special(FunctionKey(9))},
    {21, Special(FunctionKey(10))}, {23, Special(FunctionKey(11))}, {24, Special(FunctionKey(12))},
};
// clang-format on

// The finals that end a CSI number sequence, and the modifiers urxvt means by them.
// clang-format off
constexpr Entry<char> kTildeFinals[] = {
    {'~', {0, {}, 0}}, {'^', {0, {}, kCtrl}}, {'$', {0, {}, kShift}}, {'@', {0, {}, kCtrl | kShift}},
};
// clang-format on

// The Linux console's F1..F5: CSI [ A..E.
constexpr Entry<char> kLinuxFunctionKeys[] = {
    {'A', Special(FunctionKey(1))}, {'B', Special(FunctionKey(2))}, {'C', Special(FunctionKey(3))},
    {'D', Special(FunctionKey(4))}, {'E', Special(FunctionKey(5))},
};

// kitty's keypad keys in CSI code u, read as the keys they stand for with NumLock off and
// as the digits and operators with it on.
// clang-format off
constexpr Entry<int> kKittyKeypad[] = {
    {57399, Text('0')}, {57400, Text('1')}, {57401, Text('2')}, {57402, Text('3')},
    {57403, Text('4')}, {57404, Text('5')}, {57405, Text('6')}, {57406, Text('7')},
    {57407, Text('8')}, {57408, Text('9')}, {57409, Text('.')}, {57410, Text('/')},
    {57411, Text('*')}, {57412, Text('-')}, {57413, Text('+')}, {57414, Text('\r')},
    {57415, Text('=')}, {57416, Text(',')}, {57417, Special(kLeft)}, {57418, Special(kRight)},
    {57419, Special(kUp)}, {57420, Special(kDown)}, {57421, Special(kPageUp)},
    {57422, Special(kPageDown)}, {57423, Special(kHome)}, {57424, Special(kEnd)},
    {57425, Special(kInsert)}, {57426, Special(kDelete)}, {57427, Special(kBegin)},
};
// clang-format on

bool InRange(char c, int low, int high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `value` with the decimal digit `c` appended, saturated at kSaturated.
long WithDigit(long value, char c) { return std::min(kSaturated, value * 10 + (c - '0')); }

KeyText Deliver(const KeyMeaning& meaning, int modifiers) {
  if (meaning.text != 0) return TextKey(meaning.text);
  return Press(meaning.special, modifiers | meaning.modifiers);
}

template <typename Key, std::size_t N>
KeyText Lookup(const Entry<Key> (&table)[N], Key key, int modifiers) {
  for (const auto& entry : table)
    if (entry.key == key) return Deliver(entry.meaning, modifiers);
  return {};  // unknown: swallowed
}

template <typename Key, std::size_t N>
std::optional<int> ModifiersOf(const Entry<Key> (&table)[N], Key key) {
  for (const auto& entry : table)
    if (entry.key == key) return entry.meaning.modifiers;
  return std::nullopt;
}

// xterm's modifier parameter (1 + bits) as modifier bits; 0 or 1 for none.
int Modifiers(long parameter) {
  if (parameter <= 1) return 0;
  const long bits = parameter - 1;
  return static_cast<int>(bits & (kShift | kAlt | kCtrl)) | ((bits & kMeta) ? kAlt : 0);
}

// A single byte outside any sequence.
KeyText ByteKey(unsigned char byte) {
  switch (byte) {
    case 0x00: return {};  // Control-Space: dropped, a lone code 0 would pose as a special key
    case '\n':
    case '\r': return TextKey('\r');
    case 0x7f:
    case '\b': return TextKey('\b');
    default: return TextKey(static_cast<char>(byte));
  }
}

// A character of typed text as a key: its code page 437 byte, unless that byte is one the
// keyboard uses as a control key.
KeyText CharacterKey(char32_t character) {
  const auto code = Cp437FromUnicode(character);
  if (!code || *code < 0x20 || *code == 0x7f) return {};
  return TextKey(static_cast<char>(*code));
}

// A key given by its Unicode code and modifiers (kitty's CSI code;m u, xterm's
// CSI 27;m;code ~), read as the legacy encoding would have sent it.
KeyText CodedKey(long code, int modifiers) {
  switch (code) {
    case 27: return TextKey(27);
    case 13: return (modifiers & kAlt) ? SpecialKey(kAltScans['\r']) : TextKey('\r');
    case 9: return (modifiers & kShift) ? SpecialKey(kBackTab.plain) : TextKey('\t');
    case 8:
    case 127: return (modifiers & kAlt) ? SpecialKey(kAltScans['\b']) : TextKey('\b');
    default: break;
  }
  if (code >= kKittyKeypad[0].key && code <= kKittyKeypad[std::size(kKittyKeypad) - 1].key)
    return Lookup(kKittyKeypad, static_cast<int>(code), modifiers);
  if (code <= 0 || code > 0x10FFFF) return {};
  if (code < 0x80) {
    const char c = static_cast<char>(code);
    if ((modifiers & kAlt) && kAltScans[code]) return SpecialKey(kAltScans[code]);
    if ((modifiers & kCtrl) &&
        (c == ' ' || c == '@' || InRange(c, 'A', '_') || InRange(c, 'a', 'z')))
      return ByteKey(static_cast<unsigned char>(c & 0x1f));
    return code < 0x20 ? ByteKey(static_cast<unsigned char>(code)) : TextKey(c);
  }
  return CharacterKey(static_cast<char32_t>(code));
}

// The numeric parameters of a control sequence: fields split by ';', sub-fields after ':'
// ignored, an empty field 0. Empty when the parameters are not plain numbers.
struct Parameters {
  long value[3] = {0, 0, 0};
  int count = 0;
};

std::optional<Parameters> ParseParameters(std::string_view text) {
  Parameters parameters;
  if (text.empty()) return parameters;
  int field = 0;
  bool in_sub_field = false;
  parameters.count = 1;
  for (char c : text) {
    if (c == ';') {
      ++field, ++parameters.count, in_sub_field = false;
    } else if (c == ':') {
      in_sub_field = true;
    } else if (!IsDigit(c)) {
      return std::nullopt;
    } else if (!in_sub_field && field < 3) {
      parameters.value[field] = WithDigit(parameters.value[field], c);
    }
  }
  return parameters;
}

// The key of a complete CSI sequence with plain parameters and no intermediates.
KeyText ControlSequenceKey(std::string_view parameter_text, char final, int extra_modifiers) {
  if (!parameter_text.empty() && InRange(parameter_text[0], '<', '?')) return {};  // replies, mouse
  const auto parameters = ParseParameters(parameter_text);
  if (!parameters) return {};
  const long* p = parameters->value;
  const int modifiers = Modifiers(p[1]) | extra_modifiers;
  if (const auto final_modifiers = ModifiersOf(kTildeFinals, final)) {
    if (final == '~' && p[0] == 27) return CodedKey(p[2], modifiers);  // xterm modifyOtherKeys
    return Lookup(kTildeKeys, static_cast<int>(p[0]), modifiers | *final_modifiers);
  }
  if (final == 'u') return parameters->count == 0 ? KeyText{} : CodedKey(p[0], modifiers);
  // CSI row;column R reports the cursor; only CSI 1;m R is F3 with modifiers.
  if (final == 'R' && parameters->count >= 2 && (p[0] != 1 || p[1] > 8)) return {};
  return Lookup(kCsiFinals, final, modifiers);
}

// One step of the decoder: how many bytes it took (0: the bytes may still grow into a
// key, wait for more) and the key they make, if any.
struct Step {
  std::size_t length = 0;
  KeyText key;
  Skip skip = Skip::kNone;  // the sequence is too long to hold: skip the rest of it
  int cursor_style = -1;    // a DECRQSS reply's cursor style, 0..6
  bool attributes = false;  // a reply to DA1 (primary device attributes)
};

Step Taken(std::size_t length, KeyText key = {}) { return {length, std::move(key), Skip::kNone}; }
Step Wait() { return {}; }

// An incomplete sequence: wait for more, or when settling drop it. One that has reached
// the length limit is dropped, and the rest of it is skipped as it comes.
Step Unfinished(std::string_view s, bool settle, Skip skip) {
  if (s.size() >= kMaxSequence) return {s.size(), {}, skip};
  return settle ? Taken(s.size()) : Wait();
}

Step AltKey(char c) { return Taken(2, SpecialKey(kAltScans[static_cast<unsigned char>(c)])); }

// The first kMaxSequence bytes of s: a sequence that has not ended by then is too long,
// however many of its bytes have come.
std::string_view Limited(std::string_view s) { return s.substr(0, kMaxSequence); }

// s starts with ESC [.
Step ControlSequence(std::string_view s, bool settle, int extra_modifiers) {
  if (s.size() == 2) return settle ? AltKey('[') : Wait();
  s = Limited(s);
  if (s[2] == '[') {  // the Linux console's F1..F5, whose second '[' would read as a final
    if (s.size() == 3) return Unfinished(s, settle, Skip::kNone);
    if (!InRange(s[3], 0x40, 0x7e)) return Taken(3);
    return Taken(4, Lookup(kLinuxFunctionKeys, s[3], extra_modifiers));
  }
  std::size_t i = 2;
  while (i < s.size() && InRange(s[i], 0x30, 0x3f)) ++i;
  const std::string_view parameters = s.substr(2, i - 2);
  const std::size_t intermediates = i;
  // urxvt ends shifted keys with '$' (CSI 7$), which would otherwise be an intermediate.
  const bool dollar_final =
      !parameters.empty() && parameters.find_first_not_of("0123456789") == std::string_view::npos;
  while (i < s.size() && InRange(s[i], 0x20, 0x2f) &&
         !(s[i] == '$' && i == intermediates && dollar_final))
    ++i;
  if (i == s.size()) return Unfinished(s, settle, Skip::kControlSequence);
  const char final = s[i];
  if (!InRange(final, 0x40, 0x7e) && final != '$') {
    // A byte that cannot go on a sequence: after ESC [ alone that was Alt+[.
    return i == 2 ? AltKey('[') : Taken(i);
  }
  const std::size_t length = i + 1;
  if (final == 'M' && parameters.empty() && i == intermediates) {  // X10 mouse: 3 raw bytes follow
    if (s.size() < length + 3) return Unfinished(s, settle, Skip::kNone);
    return Taken(length + 3);
  }
  if (i != intermediates) return Taken(length);       // nothing a key sends has intermediates
  if (final == 'c' && parameters.starts_with('?')) {  // DA1's reply: CSI ? Ps ; ... c
    Step step = Taken(length);
    step.attributes = true;
    return step;
  }
  return Taken(length, ControlSequenceKey(parameters, final, extra_modifiers));
}

// s starts with ESC O.
Step SingleShift(std::string_view s, bool settle, int extra_modifiers) {
  if (s.size() == 2) return settle ? AltKey('O') : Wait();
  s = Limited(s);
  std::size_t i = 2;
  while (i < s.size() && (IsDigit(s[i]) || s[i] == ';')) ++i;  // konsole: SS3 2P
  if (i == s.size()) return Unfinished(s, settle, Skip::kControlSequence);
  const char final = s[i];
  if (!InRange(final, 0x40, 0x7e)) return i == 2 ? AltKey('O') : Taken(i);
  long modifier = 0;
  for (std::size_t d = 2; d < i; ++d) modifier = s[d] == ';' ? 0 : WithDigit(modifier, s[d]);
  return Taken(i + 1, Lookup(kSs3Finals, final, Modifiers(modifier) | extra_modifiers));
}

// The cursor style in the body of a DCS string that answers DECRQSS for DECSCUSR
// ("1$r" then "Ps q", or "0$r" as DEC's manual has it for a valid request), or -1.
int CursorStyleReply(std::string_view body) {
  if (body.size() < 5 || (body[0] != '0' && body[0] != '1') || body.substr(1, 2) != "$r" ||
      !body.ends_with(" q")) {
    return -1;
  }
  const std::string_view style = body.substr(3, body.size() - 5);
  if (style.empty()) return 0;  // DECSCUSR's default
  if (style.size() != 1 || !InRange(style[0], '0', '6')) return -1;
  return style[0] - '0';
}

// s starts with ESC ], ESC P or ESC _: a string ended by BEL or ESC \. A device control
// string that has begun is never settled (the caller does not settle it): the terminal's
// answers are DCS strings, which a slow link may bring in pieces.
Step ControlString(std::string_view s, bool settle) {
  if (s.size() == 2) return settle ? AltKey(s[1]) : Wait();
  const Skip skip = s[1] == 'P' ? Skip::kDeviceString : Skip::kString;
  s = Limited(s);
  auto ended = [&](std::size_t body_end, std::size_t length) {
    Step step = Taken(length);
    if (s[1] == 'P') step.cursor_style = CursorStyleReply(s.substr(2, body_end - 2));
    return step;
  };
  for (std::size_t i = 2; i < s.size(); ++i) {
    if (s[i] == kBell) return ended(i, i + 1);
    if (s[i] != kEsc) continue;
    if (i + 1 == s.size()) break;
    if (s[i + 1] == '\\') return ended(i, i + 2);
    return Taken(i);  // another ESC breaks the string off and starts afresh
  }
  // Too long: an ESC at the limit is left to the skipping, which tells ST from a new start.
  if (s.size() >= kMaxSequence && s.back() == kEsc) return {s.size() - 1, {}, skip};
  return Unfinished(s, settle, skip);
}

// s starts with ESC ESC: urxvt's Alt before a whole sequence, or two Escapes.
Step EscapeBeforeEscape(std::string_view s, bool settle) {
  const Step escape = Taken(1, TextKey(kEsc));
  if (s.size() == 2) return settle ? escape : Wait();
  if (s[2] != '[' && s[2] != 'O') return escape;
  const std::string_view inner = s.substr(1);
  Step step = s[2] == '[' ? ControlSequence(inner, false, kAlt) : SingleShift(inner, false, kAlt);
  if (step.length == 0) return settle ? escape : Wait();
  ++step.length;
  return step;
}

// s starts with ESC.
Step Escaped(std::string_view s, bool settle) {
  if (s.size() == 1) return settle ? Taken(1, TextKey(kEsc)) : Wait();
  const char next = s[1];
  switch (next) {
    case '[': return ControlSequence(s, settle, 0);
    case 'O': return SingleShift(s, settle, 0);
    case ']':
    case 'P':
    case '_': return ControlString(s, settle);
    case kEsc: return EscapeBeforeEscape(s, settle);
    default: break;
  }
  if (InRange(next, 0, 0x7f) && kAltScans[static_cast<unsigned char>(next)]) return AltKey(next);
  return Taken(1);  // no PC Alt code: the ESC is dropped and the byte read as itself
}

// s starts with a byte of 0x80 or above: UTF-8 text.
Step Utf8(std::string_view s, bool settle) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length;
  char32_t character;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2, character = lead & 0x1f;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3, character = lead & 0x0f;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4, character = lead & 0x07;
  else return Taken(1);  // not a lead byte
  for (std::size_t i = 1; i < length; ++i) {
    if (i == s.size()) return settle ? Taken(i) : Wait();
    const auto byte = static_cast<unsigned char>(s[i]);
    if ((byte & 0xc0) != 0x80) return Taken(i);  // broken off: drop what came before
    character = (character << 6) | (byte & 0x3f);
  }
  const bool overlong = (length == 3 && character < 0x800) || (length == 4 && character < 0x10000);
  const bool invalid =
      overlong || (character >= 0xd800 && character <= 0xdfff) || character > 0x10ffff;
  return Taken(length, invalid ? KeyText{} : CharacterKey(character));
}

Step NextStep(std::string_view s, bool settle, const TextEncoding& encoding) {
  const auto byte = static_cast<unsigned char>(s[0]);
  if (byte == kEsc) return Escaped(s, settle);
  if (byte < 0x80) return Taken(1, ByteKey(byte));
  if (encoding.utf8) return Utf8(s, settle);
  const char32_t character = encoding.single_byte[byte - 0x80];
  return Taken(1, character ? CharacterKey(character) : KeyText{});
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyText>& keys) {
  if ((skip_ == Skip::kStringAfterEscape || skip_ == Skip::kDeviceStringAfterEscape) &&
      !bytes.empty()) {
    skip_ = Skip::kNone;
    if (bytes[0] == '\\') bytes.remove_prefix(1);  // the string's end
    else held_.push_back(kEsc);  // the ESC broke the string off and starts what follows
  }
  held_.append(bytes);
  Decode(false, keys);
}

bool KeyDecoder::Pending() const { return !held_.empty() || skip_ != Skip::kNone; }

bool KeyDecoder::HoldsString() const {
  return skip_ == Skip::kDeviceString || skip_ == Skip::kDeviceStringAfterEscape ||
         DeviceStringBegins(held_);
}

bool KeyDecoder::DeviceStringBegins(std::string_view bytes) const {
  return bytes.starts_with("\x1bP") && (bytes.size() > 2 || reply_due_);
}

void KeyDecoder::Flush(std::vector<KeyText>& keys) {
  Decode(true, keys);
  // A skipped sequence that never ended ends with the quiet time; a device string does not.
  if (!HoldsString()) skip_ = Skip::kNone;
}

void KeyDecoder::DropString() {
  if (!HoldsString()) return;
  held_.clear();  // a device string held is the last thing held
  skip_ = Skip::kNone;
}

void KeyDecoder::Clear() {
  if (HoldsString()) return;  // the rest of it is still on its way
  held_.clear();
  skip_ = Skip::kNone;
}

bool KeyDecoder::TakeAttributesReply() { return std::exchange(attributes_reply_, false); }

std::optional<int> KeyDecoder::TakeCursorStyle() {
  return std::exchange(cursor_style_, std::nullopt);
}

std::size_t KeyDecoder::SkipBytes(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    switch (skip_) {
      case Skip::kControlSequence:
        if (InRange(c, 0x20, 0x3f)) continue;
        skip_ = Skip::kNone;
        return InRange(c, 0x40, 0x7e) ? i + 1 : i;
      case Skip::kDeviceString:
        if (++skipped_ > kMaxDeviceString) {  // given up: read on from here
          skip_ = Skip::kNone;
          return i;
        }
        [[fallthrough]];
      case Skip::kString:
        if (c == kBell) {
          skip_ = Skip::kNone;
          return i + 1;
        }
        if (c != kEsc) continue;
        if (i + 1 == bytes.size()) {  // ST or a new start: the next bytes will tell
          skip_ = skip_ == Skip::kDeviceString ? Skip::kDeviceStringAfterEscape
                                               : Skip::kStringAfterEscape;
          return bytes.size();
        }
        skip_ = Skip::kNone;
        return bytes[i + 1] == '\\' ? i + 2 : i;  // another ESC breaks the string off
      case Skip::kStringAfterEscape:              // settled by Feed before any bytes are skipped
      case Skip::kDeviceStringAfterEscape:
      case Skip::kNone: return i;
    }
  }
  return bytes.size();
}

void KeyDecoder::Decode(bool settle, std::vector<KeyText>& keys) {
  const std::string_view held = held_;
  std::size_t position = 0;
  while (position < held.size()) {
    if (skip_ != Skip::kNone) {
      position += SkipBytes(held.substr(position));
      continue;
    }
    const std::string_view rest = held.substr(position);
    Step step = NextStep(rest, settle && !DeviceStringBegins(rest), encoding_);
    if (step.length == 0) break;  // wait for more bytes
    position += step.length;
    if (!step.key.empty()) keys.push_back(std::move(step.key));
    if (step.cursor_style >= 0) cursor_style_ = step.cursor_style;
    if (step.attributes) attributes_reply_ = true;
    skip_ = step.skip;
    skipped_ = step.length;
  }
  held_.erase(0, position);
}

}  // namespace tumkins
