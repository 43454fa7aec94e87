#include "console/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tumkins {
namespace {

using Keys = std::vector<KeyText>;

KeyText K(char c) { return KeyText(1, c); }
KeyText S(int scan) { return KeyText{'\0', static_cast<char>(scan)}; }

constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kHome = 71, kEnd = 79, kPgUp = 73,
              kPgDn = 81, kIns = 82, kDel = 83, kF1 = 59, kF5 = 63, kF10 = 68, kF11 = 133,
              kF12 = 134;

// Readable key lists in failure messages: "a", "^[" for control codes, "#72" for specials.
std::string Show(const Keys& keys) {
  std::string out;
  for (const auto& key : keys) {
    if (!out.empty()) out += ' ';
    if (key.size() == 2 && key[0] == '\0')
      out += '#' + std::to_string(static_cast<unsigned char>(key[1]));
    else if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 0x20)
      out += '^' + std::string(1, key[0] + 0x40);
    else if (key.size() == 1) out += std::to_string(static_cast<unsigned char>(key[0]));
    else out += "?" + std::to_string(key.size());
  }
  return "[" + out + "]";
}

Keys FeedAll(KeyDecoder& decoder, const std::vector<std::string>& chunks) {
  Keys keys;
  for (const auto& chunk : chunks) decoder.Feed(chunk, keys);
  return keys;
}

struct Case {
  const char* what;
  std::string bytes;
  Keys keys;
};

// Complete input: decodes without waiting for the quiet time, however it is cut up.
const std::vector<Case>& CompleteCases() {
  static const std::vector<Case> cases = {
      // Single bytes.
      {"letter", "a", {K('a')}},
      {"CR is Enter", "\r", {K('\r')}},
      {"LF (tmux keypad Enter) is Enter", "\n", {K('\r')}},
      {"DEL is Backspace", "\x7f", {K('\b')}},
      {"BS is Backspace", "\b", {K('\b')}},
      {"Tab", "\t", {K('\t')}},
      {"Control-C arrives as a key", "\x03", {K('\x03')}},
      {"NUL (Control-Space) is dropped", std::string("a\0b", 3), {K('a'), K('b')}},
      {"two keys in one read", "ab", {K('a'), K('b')}},
      // Cursor and editing keys, normal and application mode, all terminals.
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {S(kUp), S(kDown), S(kRight), S(kLeft)}},
      {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {S(kUp), S(kDown), S(kRight), S(kLeft)}},
      {"xterm Home End", "\x1b[H\x1b[F\x1bOH\x1bOF", {S(kHome), S(kEnd), S(kHome), S(kEnd)}},
      {"VT220 Home End", "\x1b[1~\x1b[4~", {S(kHome), S(kEnd)}},
      {"urxvt Home End", "\x1b[7~\x1b[8~", {S(kHome), S(kEnd)}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {S(kIns), S(kDel), S(kPgUp), S(kPgDn)}},
      {"keypad 5", "\x1b[E\x1bOE\x1b[G", {S(76), S(76), S(76)}},
      // Function keys.
      // clang-format off
      {"SS3 F1..F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {S(kF1), S(60), S(61), S(62)}},
      {"kitty CSI F1..F4", "\x1b[P\x1b[Q\x1b[R\x1b[S", {S(59), S(60), S(61), S(62)}},
      {"urxvt F1..F5", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {S(kF1), S(60), S(61), S(62), S(kF5)}},
      {"F6..F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {S(64), S(65), S(66), S(67), S(kF10)}},
      {"F11 F12", "\x1b[23~\x1b[24~", {S(kF11), S(kF12)}},
      {"Linux console F1..F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {S(kF1), S(60), S(61), S(62), S(kF5)}},
      // Modifiers.
      {"xterm Control-Right", "\x1b[1;5C", {S(116)}},
      {"xterm Control-Left", "\x1b[1;5D", {S(115)}},
      {"xterm Control-End", "\x1b[1;5F", {S(117)}},
      {"xterm Control-Home", "\x1b[1;5H", {S(119)}},
      {"urxvt Control-Right Left", "\x1bOc\x1bOd", {S(116), S(115)}},
      {"urxvt Control-End Home", "\x1b[8^\x1b[7^", {S(117), S(119)}},
      {"Control-Up Down", "\x1b[1;5A\x1bOb", {S(141), S(145)}},
      {"Control-Del PgUp", "\x1b[3;5~\x1b[5^", {S(147), S(132)}},
      {"Shift and Alt leave cursor keys plain", "\x1b[1;2A\x1b[1;3D\x1b[1;4C\x1b[d\x1b[7$",
       {S(kUp), S(kLeft), S(kRight), S(kLeft), S(kHome)}},
      {"urxvt Alt before a sequence", "\x1b\x1b[A\x1b\x1b[D", {S(kUp), S(kLeft)}},
      {"Control-Alt-Left is Control-Left", "\x1b[1;7D", {S(115)}},
      {"Shift Control Alt F1", "\x1b[1;2P\x1b[1;5P\x1b[1;3P\x1bO2P", {S(84), S(94), S(104), S(84)}},
      {"modified tilde F keys", "\x1b[15;2~\x1b[24;5~\x1b[11^\x1b\x1b[11~", {S(88), S(138), S(94), S(104)}},
      {"Shift-Tab", "\x1b[Z", {S(15)}},
      // Keypad in application mode.
      {"keypad digits steer", "\x1bOx\x1bOr\x1bOt\x1bOv", {K('8'), K('2'), K('4'), K('6')}},
      {"keypad 0 9 Enter +", "\x1bOp\x1bOy\x1bOM\x1bOk", {K('0'), K('9'), K('\r'), K('+')}},
      // Alt.
      {"Alt letters", "\x1bq\x1bQ\x1bp\x1b" "a\x1bl\x1bz\x1bm", {S(16), S(16), S(25), S(30), S(38), S(44), S(50)}},
      {"Alt digits", "\x1b" "1\x1b" "9\x1b" "0", {S(120), S(128), S(129)}},
      {"Alt Backspace Enter", "\x1b\x7f\x1b\r", {S(14), S(28)}},
      {"Alt without a PC code is the key", "\x1b\x03\x1b\xc3\xa9", {K('\x03'), K('\x82')}},
      {"konsole: two keys in one read", "\x1b" "a\x1b[E", {S(30), S(76)}},
      // UTF-8.
      {"e acute", "\xc3\xa9", {K('\x82')}},
      {"xterm 8-bit meta a is a-acute", "\xc3\xa1", {K('\xa0')}},
      {"full block", "\xe2\x96\x88", {K('\xdb')}},
      {"no-break space", "\xc2\xa0", {K('\xff')}},
      {"glyphs of control codes do not act as keys", "\xe2\x86\x90\xe2\x99\xaax", {K('x')}},
      {"characters outside the code page dropped", "\xe2\x82\xac\xf0\x9f\x98\x80x", {K('x')}},
      {"C1 CSI from meta Escape is no sequence", "\xc2\x9b" "A", {K('A')}},
      {"broken UTF-8 dropped up to the next byte", "\xc3" "A\xa9\xff\xc0\xaf" "B", {K('A'), K('B')}},
      // kitty and modifyOtherKeys.
      {"kitty Escape", "\x1b[27u\x1b[27;3u", {K('\x1b'), K('\x1b')}},
      {"kitty Control-C and Alt-A", "\x1b[99;5u\x1b[97;3u\x1b[97;7u", {K('\x03'), S(30), S(30)}},
      {"kitty Enter Tab Backspace", "\x1b[13;5u\x1b[9;2u\x1b[127;5u", {K('\r'), S(15), K('\b')}},
      {"kitty keypad", "\x1b[57414u\x1b[57419u\x1b[57407u", {K('\r'), S(kUp), K('8')}},
      {"modifyOtherKeys", "\x1b[27;5;13~\x1b[27;3;97~\x1b[27;5;97~", {K('\r'), S(30), K('\x01')}},
      // Swallowed whole (the x after each shows where it ended).
      {"bracketed paste", "\x1b[200~ab\r\x1b[201~x", {K('a'), K('b'), K('\r'), K('x')}},
      {"focus events", "\x1b[I\x1b[Ox", {K('x')}},
      {"DA1 reply", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28cx", {K('x')}},
      {"cursor position report", "\x1b[24;80Rx", {K('x')}},
      {"unknown CSI", "\x1b[99~\x1b[1;5X\x1b[2 qx", {K('x')}},
      {"unknown SS3", "\x1bO5zx", {K('x')}},
      {"SGR and X10 mouse", "\x1b[<0;10;5M\x1b[M !!x", {K('x')}},
      {"OSC ended by BEL and by ST", "\x1b]11;rgb:0000/0000/0000\x07\x1b]2;t\x1b\\x", {K('x')}},
      {"DCS reply", "\x1bP>|xterm(379)\x1b\\x", {K('x')}},
      {"a string broken off by a sequence", "\x1b]2;ti\x1b[Ax", {S(kUp), K('x')}},
      {"CSI broken off by a control byte", "\x1b[1;\rx", {K('\r'), K('x')}},
      // Numbers too large for any key.
      {"overflowing key numbers are no keys",
       "\x1b[99999999999999999999~\x1b[99999999999999999999u\x1b[27;5;99999999999999999999~x", {K('x')}},
      // The length limit: 64 bytes still make a key; a longer sequence is skipped to its end.
      {"a 64-byte sequence", "\x1b[1;" + std::string(58, '0') + "5C", {S(116)}},
      {"a 65-byte sequence", "\x1b[1;" + std::string(59, '0') + "5Cx", {K('x')}},
      {"an 80-byte kitty Control-A", "\x1b[1;" + std::string(75, '1') + "ux", {K('x')}},
      {"an overlong SS3", "\x1bO" + std::string(70, '5') + "Px", {K('x')}},
      {"an overlong urxvt Alt sequence", "\x1b\x1b[" + std::string(70, '1') + "~x", {K('x')}},
      {"an overlong string whose ST crosses the limit", "\x1b]" + std::string(61, 'a') + "\x1b\\x", {K('x')}},
      {"an overlong string broken off by a key", "\x1b]" + std::string(70, 'a') + "\x1b[Ax", {S(kUp), K('x')}},
  };
  // clang-format on
  return cases;
}

TEST(KeyDecoder, CompleteInputInOneRead) {
  for (const auto& c : CompleteCases()) {
    KeyDecoder decoder;
    EXPECT_EQ(Show(FeedAll(decoder, {c.bytes})), Show(c.keys)) << c.what;
    EXPECT_FALSE(decoder.Pending()) << c.what;
  }
}

TEST(KeyDecoder, CompleteInputCutAtEveryByte) {
  for (const auto& c : CompleteCases()) {
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      const Keys keys = FeedAll(decoder, {c.bytes.substr(0, cut), c.bytes.substr(cut)});
      EXPECT_EQ(Show(keys), Show(c.keys)) << c.what << ", cut after " << cut;
    }
    KeyDecoder decoder;
    Keys keys;
    for (char byte : c.bytes) decoder.Feed(std::string_view(&byte, 1), keys);
    EXPECT_EQ(Show(keys), Show(c.keys)) << c.what << ", byte by byte";
    EXPECT_FALSE(decoder.Pending()) << c.what;
  }
}

// A terminal in a single-byte character set: each byte beyond ASCII is the character its
// table gives, read as the code page's byte, or dropped where there is none.
TEST(KeyDecoder, SingleByteTextIsReadThroughItsTable) {
  TextEncoding latin1{.utf8 = false};
  for (int byte = 0x80; byte <= 0xff; ++byte)
    latin1.single_byte[byte - 0x80] = static_cast<char32_t>(byte);
  latin1.single_byte[0xa4 - 0x80] = 0;  // a byte the set leaves out
  KeyDecoder decoder(latin1);
  // clang-format off
  const Keys keys = FeedAll(decoder, {"Zo\xe9 \xdc\xa4\x9b" "A\xa0\x1b[A\xc3\xa9"});
  // clang-format on
  // é 130, Ü 154; the C1 control 155 is no CSI; the no-break space is 255; Ã and © are
  // not in the code page.
  EXPECT_EQ(Show(keys),
            Show({K('Z'), K('o'), K('\x82'), K(' '), K('\x9a'), K('A'), K('\xff'), S(kUp)}));
  EXPECT_FALSE(decoder.Pending());
}

// A number too large to hold reads as the largest number, in every kind of sequence that
// carries one (and, in a sanitizer build, overflows nothing on the way).
TEST(KeyDecoder, NumbersTooLargeToHoldReadAsTheLargest) {
  const std::string huge(20, '9'), largest = "99999999";
  for (const auto& [before, after] :
       std::vector<std::pair<std::string, std::string>>{{"\x1bO", "P"},
                                                        {"\x1b[1;", "P"},
                                                        {"\x1b[15;", "~"},
                                                        {"\x1b[97;", "u"},
                                                        {"\x1b[1;", "D"}}) {
    KeyDecoder saturated, exact;
    const Keys keys = FeedAll(saturated, {before + huge + after});
    EXPECT_EQ(keys.size(), 1u) << before << after;
    EXPECT_EQ(Show(keys), Show(FeedAll(exact, {before + largest + after}))) << before << after;
  }
}

TEST(KeyDecoder, AllAltLettersHaveThePcScanCodes) {
  const std::string letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
  const int codes[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                       33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    for (char letter : {letters[i], static_cast<char>(letters[i] + 32)}) {
      KeyDecoder decoder;
      Keys keys = FeedAll(decoder, {std::string("\x1b") + letter});
      decoder.Flush(keys);  // ESC O and ESC P could still open a sequence
      EXPECT_EQ(Show(keys), Show({S(codes[i])})) << letter;
    }
  }
}

// Input that only settles when the quiet time has passed.
TEST(KeyDecoder, HeldBytesSettleOnFlush) {
  const struct {
    const char* what;
    std::string bytes;
    Keys keys;
  } cases[] = {
      {"lone ESC is Escape", "\x1b", {K('\x1b')}},
      {"two ESCs are two Escapes", "\x1b\x1b", {K('\x1b'), K('\x1b')}},
      {"ESC [ is Alt-[", "\x1b[", {S(26)}},
      {"ESC O is Alt-O", "\x1bO", {S(24)}},
      {"ESC P is Alt-P", "\x1bP", {S(25)}},
      {"ESC ESC [ is Escape then Alt-[", "\x1b\x1b[", {K('\x1b'), S(26)}},
      {"cut-off CSI dropped", "\x1b[1;5", {}},
      {"cut-off Linux F key dropped", "\x1b[[", {}},
      {"cut-off string dropped", "\x1b]2;title", {}},
      {"cut-off UTF-8 dropped", "\xe2\x96", {}},
      {"keys before the held bytes come at once", "ab\x1b", {K('a'), K('b'), K('\x1b')}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    Keys keys;
    decoder.Feed(c.bytes, keys);
    EXPECT_TRUE(decoder.Pending()) << c.what;
    const std::size_t before_flush = keys.size();
    decoder.Flush(keys);
    EXPECT_FALSE(decoder.Pending()) << c.what;
    EXPECT_EQ(Show(keys), Show(c.keys)) << c.what;
    EXPECT_LE(before_flush, keys.size());
    // Whatever was settled, the decoder reads on from a clean state.
    Keys after;
    decoder.Feed("q\x1b[A", after);
    EXPECT_EQ(Show(after), Show({K('q'), S(kUp)})) << c.what;
  }
}

TEST(KeyDecoder, EscapeAloneWaitsAndEscapeThenBracketAIsUp) {
  KeyDecoder decoder;
  Keys keys;
  decoder.Feed("\x1b", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed("[A", keys);
  EXPECT_EQ(Show(keys), Show({S(kUp)}));
  EXPECT_FALSE(decoder.Pending());
  decoder.Flush(keys);  // nothing held: nothing more
  EXPECT_EQ(keys.size(), 1u);
}

TEST(KeyDecoder, OverlongSequencesAreSkippedToTheirEndWithoutBeingHeld) {
  {
    KeyDecoder decoder;  // a CSI with 200 parameter bytes, in pieces
    Keys keys = FeedAll(decoder, {"\x1b[", std::string(100, '1'), std::string(100, ';'), "Ax"});
    EXPECT_EQ(Show(keys), Show({K('x')}));
  }
  {
    KeyDecoder decoder;  // a long OSC whose ST is split across reads
    Keys keys = FeedAll(decoder, {"\x1b]0;" + std::string(300, 'a'), "bc\x1b", "\\x"});
    EXPECT_EQ(Show(keys), Show({K('x')}));
  }
  {
    KeyDecoder decoder;  // a long string broken off by a key sequence
    Keys keys = FeedAll(decoder, {"\x1bP" + std::string(80, 'q') + "\x1b", "[Bx"});
    EXPECT_EQ(Show(keys), Show({S(kDown), K('x')}));
  }
  {
    KeyDecoder decoder;  // a long string that never ends is given up at the quiet time
    Keys keys = FeedAll(decoder, {"\x1b]" + std::string(100, 'z')});
    EXPECT_TRUE(decoder.Pending());
    decoder.Flush(keys);
    EXPECT_FALSE(decoder.Pending());
    decoder.Feed("y", keys);
    EXPECT_EQ(Show(keys), Show({K('y')}));
  }
}

// The terminal's answer to DECRQSS for the cursor style comes among the keys, at any time
// and in any pieces: it is kept for the caller and never typed. Other strings tell nothing.
TEST(KeyDecoder, ACursorStyleReplyIsReportedNotTyped) {
  const struct {
    const char* what;
    std::string reply;
    std::optional<int> style;
  } cases[] = {
      {"steady underline", "\x1bP1$r4 q\x1b\\", 4},
      {"xterm's steady block", "\x1bP1$r2 q\x1b\\", 2},
      {"ended by BEL", "\x1bP1$r6 q\x07", 6},
      {"valid as DEC's manual has it", "\x1bP0$r3 q\x1b\\", 3},
      {"no number: DECSCUSR's default", "\x1bP1$r q\x1b\\", 0},
      {"an invalid request", "\x1bP0$r\x1b\\", std::nullopt},
      {"another setting (SGR)", "\x1bP1$r0m\x1b\\", std::nullopt},
      {"a style no terminal has", "\x1bP1$r7 q\x1b\\", std::nullopt},
      {"two digits", "\x1bP1$r12 q\x1b\\", std::nullopt},
      {"XTVERSION", "\x1bP>|xterm(379)\x1b\\", std::nullopt},
      {"the same text in an OSC", "\x1b]1$r4 q\x1b\\", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::string bytes = "a\x1b[A" + c.reply + "b";
    for (std::size_t cut = 1; cut <= bytes.size(); ++cut) {
      KeyDecoder decoder;
      const Keys keys = FeedAll(decoder, {bytes.substr(0, cut), bytes.substr(cut)});
      EXPECT_EQ(Show(keys), Show({K('a'), S(kUp), K('b')})) << c.what << ", cut after " << cut;
      EXPECT_EQ(decoder.TakeCursorStyle(), c.style) << c.what << ", cut after " << cut;
      EXPECT_EQ(decoder.TakeCursorStyle(), std::nullopt) << "taken once";
    }
  }
  KeyDecoder decoder;  // of two replies, the later one
  Keys keys;
  decoder.Feed("\x1bP1$r4 q\x1b\\x\x1bP1$r2 q\x1b\\", keys);
  EXPECT_EQ(decoder.TakeCursorStyle(), 2);
  EXPECT_EQ(Show(keys), Show({K('x')}));
}

// A slow link brings the answer in pieces further apart than the quiet time: a device
// control string that has begun is held through it, wherever it is cut, and never typed.
// Only ESC P alone may still be Alt-Shift-P, unless an answer is awaited; a lone ESC is
// Escape whatever follows later, for the Escape key cannot wait.
TEST(KeyDecoder, ADeviceStringInPiecesIsHeldThroughTheQuietTime) {
  for (const std::string reply : {"\x1bP1$r2 q\x1b\\", "\x1bP1$r6 q\x07"}) {
    const std::string bytes = "a" + reply + "b";
    for (bool awaited : {false, true}) {
      for (std::size_t cut = 2; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(std::string(awaited ? "awaited" : "not awaited") + ", cut after " +
                     std::to_string(cut));
        KeyDecoder decoder;
        decoder.ExpectReply(awaited);
        Keys keys;
        decoder.Feed(bytes.substr(0, cut), keys);
        decoder.Flush(keys);  // the quiet time has passed
        if (cut == 2) {
          EXPECT_EQ(Show(keys), Show({K('a'), K('\x1b')})) << "ESC alone is Escape";
          continue;
        }
        const bool alt_p = cut == 3 && !awaited;
        EXPECT_EQ(decoder.HoldsString(), cut < 1 + reply.size() && !alt_p);
        decoder.Flush(keys);  // and again, as a wait that ends on the time does
        decoder.Feed(bytes.substr(cut), keys);
        if (alt_p) {
          ASSERT_GE(keys.size(), 2u);
          EXPECT_EQ(Show({keys[0], keys[1]}), Show({K('a'), S(25)}));
          continue;
        }
        EXPECT_EQ(Show(keys), Show({K('a'), K('b')}));
        EXPECT_EQ(decoder.TakeCursorStyle(), reply[5] - '0');
        EXPECT_FALSE(decoder.Pending());
      }
    }
  }
}

// The string's time is the caller's: given up, it is dropped and what follows is read as
// keys. One that runs past its bound is given up by the decoder. Keys dropped meanwhile
// leave a string that has begun, whose rest is still to come.
TEST(KeyDecoder, ADeviceStringIsGivenUpAtItsBounds) {
  {
    KeyDecoder decoder;
    Keys keys = FeedAll(decoder, {"x\x1bP1$r"});
    decoder.Flush(keys);
    decoder.Clear();
    EXPECT_TRUE(decoder.HoldsString());
    decoder.DropString();
    EXPECT_FALSE(decoder.Pending());
    decoder.Feed("2 q", keys);
    EXPECT_EQ(Show(keys), Show({K('x'), K('2'), K(' '), K('q')}));
  }
  {
    KeyDecoder decoder;  // held long, then skipped through the quiet time to its end
    Keys keys = FeedAll(decoder, {"\x1bP" + std::string(100, 'z')});
    decoder.Flush(keys);
    EXPECT_TRUE(decoder.HoldsString());
    decoder.Feed(std::string(100, 'z') + "\x1b", keys);
    decoder.Flush(keys);
    decoder.Feed("\\y", keys);
    EXPECT_EQ(Show(keys), Show({K('y')}));
  }
  {
    KeyDecoder decoder;  // past 512 bytes it is no answer: read on (the first y is the 512th)
    Keys keys = FeedAll(decoder, {"\x1bP" + std::string(509, 'z'), "yy"});
    EXPECT_EQ(Show(keys), Show({K('y')}));
    EXPECT_FALSE(decoder.HoldsString());
  }
  {
    KeyDecoder decoder;  // other strings still end with the quiet time
    Keys keys = FeedAll(decoder, {"\x1b]2;ti"});
    decoder.Flush(keys);
    EXPECT_FALSE(decoder.Pending());
  }
}

TEST(KeyDecoder, AnAnswerToDeviceAttributesIsTold) {
  KeyDecoder decoder;
  Keys keys = FeedAll(decoder, {"\x1bP1$r2 q\x1b\\", "\x1b[?64;1;2", ";22cx"});
  EXPECT_EQ(Show(keys), Show({K('x')}));
  EXPECT_EQ(decoder.TakeCursorStyle(), 2);
  EXPECT_TRUE(decoder.TakeAttributesReply());
  EXPECT_FALSE(decoder.TakeAttributesReply()) << "told once";
  decoder.Feed("\x1b[>1;10;0c\x1b[c", keys);  // DA2's answer and a request are no DA1 answer
  EXPECT_FALSE(decoder.TakeAttributesReply());
}

TEST(KeyDecoder, ArbitraryBytesNeverYieldAMalformedKey) {
  // Every key text is one character, or code 0 and a nonzero scan code; never NUL alone.
  std::uint32_t state = 12345;
  KeyDecoder decoder;
  Keys keys;
  for (int round = 0; round < 2000; ++round) {
    std::string chunk;
    const int length = 1 + static_cast<int>(state % 7);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      const unsigned pick = (state >> 16) % 8;
      chunk += pick < 3   ? '\x1b'
               : pick < 5 ? "[O;1~5AP\\"[(state >> 8) % 9]
                          : static_cast<char>(state >> 24);
    }
    decoder.Feed(chunk, keys);
    if (round % 5 == 0) decoder.Flush(keys);
  }
  ASSERT_FALSE(keys.empty());
  for (const auto& key : keys) {
    if (key.size() == 1) EXPECT_NE(key[0], '\0');
    else EXPECT_TRUE(key.size() == 2 && key[0] == '\0' && key[1] != '\0') << Show({key});
  }
}

}  // namespace
}  // namespace tumkins
