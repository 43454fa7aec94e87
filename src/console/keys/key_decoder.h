// Turns the bytes a terminal sends for key presses into the game's key texts.
//
// A pure state machine over the byte stream: one read() may hold half a key or several
// keys, so bytes that may still grow into a sequence are held until more arrive or the
// caller, after a quiet time of some 25-50 ms, calls Flush(). No I/O, no clock.
//
// What comes out (KeyText: one code page 437 character, or code 0 and a scan code):
//  - printable ASCII as itself; CR and LF (tmux's keypad Enter) as Enter 13; 127 and 8 as
//    Backspace 8; Tab 9 and the other control codes as themselves. NUL (Control-Space) is
//    dropped, so that a lone code 0 never looks like a special key;
//  - text beyond ASCII, in UTF-8 or in the single-byte character set the decoder is made
//    for, as its code page 437 byte (32..126, 128..255) where the code page has the
//    character, otherwise dropped. The glyphs of codes 1..31 and 127 are dropped too: as
//    keys those codes are control keys (the arrow glyph of 27 would be Escape);
//  - the cursor, editing and function keys of xterm and its kin, VT220, rxvt/urxvt, the
//    Linux console, tmux and screen, in CSI and SS3 form, as the PC's scan codes. Control
//    gives the PC's Control codes (Control-Left 115, Control-End 117 ...); Shift and Alt
//    give the plain key on cursor keys and the PC's Shift and Alt codes on F1..F12;
//  - the application keypad (SS3 p..y, SS3 M ...) as the digits, operators and Enter;
//  - ESC and a key with a PC Alt code (letters, digits, punctuation, Backspace, Enter) as
//    that code (Alt-Q 16 ...); ESC before any other byte is dropped and the byte read as
//    itself; ESC before a whole sequence (urxvt's Alt) is the sequence's key with Alt;
//  - kitty's CSI code;mods u and xterm's CSI 27;mods;code ~ as the plain key;
//  - Escape 27 for a lone ESC once Flush() is called, and for kitty's CSI 27 u.
// Swallowed whole: unknown CSI and SS3 sequences, OSC, DCS and APC strings, bracketed paste
// markers, focus events, mouse reports and terminal replies (cursor position, DA1). A
// sequence longer than 64 bytes is skipped to its end without being held. Of the replies,
// two are told to the caller: the cursor style that answers DECRQSS (DCS 1 $ r Ps SP q ST),
// which may come at any time among the keys (TakeCursorStyle), and that DA1 was answered
// (TakeAttributesReply).
//
// Flush() settles what is held: ESC alone is Escape; ESC and one byte that would have
// opened a sequence ([, O, ], P, _) is Alt and that key; a cut-off longer sequence or
// UTF-8 character is dropped (a key that timed out half-way is more likely a slow link
// than typing, and typing its bytes, or an Escape, would do harm). A device control
// string (DCS, ESC P and more) is not settled: the terminal's answers are such strings,
// and a slow link brings them in pieces further apart than the quiet time, whose rest
// would be typed. It is held, or skipped once longer than 64 bytes, until its end (ST or
// BEL) or 512 bytes; the caller gives it a time of its own (HoldsString, DropString).
// While the caller awaits an answer (ExpectReply), ESC P alone is held as its start too;
// otherwise it settles as Alt-Shift-P.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/platform.h"

namespace tumkins {

namespace key_decoding {
// A sequence too long to hold that is being skipped to its end.
enum class Skip {
  kNone,
  kControlSequence,
  kString,
  kStringAfterEscape,
  kDeviceString,  // a DCS, which the quiet time does not end
  kDeviceStringAfterEscape,
};
}  // namespace key_decoding

// How the terminal encodes typed characters beyond ASCII: UTF-8, or one byte each, the
// Unicode character of bytes 0x80..0xFF given by `single_byte` (0 where there is none).
struct TextEncoding {
  bool utf8 = true;
  std::array<char32_t, 128> single_byte{};
};

class KeyDecoder {
 public:
  explicit KeyDecoder(const TextEncoding& encoding = {}) : encoding_(encoding) {}

  // Decodes `bytes` after whatever is held and appends every complete key to `keys`.
  void Feed(std::string_view bytes, std::vector<KeyText>& keys);

  // True while bytes are held that may still grow into a sequence (a lone ESC, half a
  // sequence or half a UTF-8 character), or a long sequence is being skipped.
  bool Pending() const;

  // The quiet time has passed: settles what is held (see above) and appends the keys.
  void Flush(std::vector<KeyText>& keys);

  // True while a device control string has begun and not ended: Flush leaves it, and
  // what is held is that string alone.
  bool HoldsString() const;

  // The string's time is up: drops it, and reads the bytes after it as keys.
  void DropString();

  // Forgets what is held, as if no bytes had come; but for a device control string that
  // has begun, whose rest is still to come and is no key.
  void Clear();

  // Whether the terminal's answer to a question is still to come, so that ESC P alone
  // is rather its start than a key.
  void ExpectReply(bool due) { reply_due_ = due; }

  // The cursor style (DECSCUSR's Ps, 0..6) of the last DECRQSS reply decoded since the
  // last call, if one came.
  std::optional<int> TakeCursorStyle();

  // Whether a reply to DA1 came since the last call. Terminals answer in order: asked
  // after another question, it tells that the answer to that one, if any, has come.
  bool TakeAttributesReply();

 private:
  bool DeviceStringBegins(std::string_view bytes) const;
  // Feeds bytes to the sequence being skipped; returns how many of them it took.
  std::size_t SkipBytes(std::string_view bytes);
  void Decode(bool settle, std::vector<KeyText>& keys);

  TextEncoding encoding_;
  std::string held_;
  key_decoding::Skip skip_ = key_decoding::Skip::kNone;
  std::size_t skipped_ = 0;  // bytes of the device string being skipped
  bool reply_due_ = false;
  std::optional<int> cursor_style_;
  bool attributes_reply_ = false;
};

}  // namespace tumkins
