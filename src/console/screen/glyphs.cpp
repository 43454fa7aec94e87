// The code page 437 graphic set and its reverse.
#include "console/screen/glyphs.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tumkins {
namespace {

// Codes 0..31: the glyphs the PC shows for the control codes (0 as a space).
// clang-format off
constexpr char32_t kLowGlyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',  //   0:   ☺ ☻ ♥ ♦ ♣ ♠ •
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',  //   8: ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',  //  16: ► ◄ ↕ ‼ ¶ § ▬ ↨
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',  //  24: ↑ ↓ → ← ∟ ↔ ▲ ▼
};
// clang-format on

constexpr char32_t kHouse = U'\u2302';  // 127: ⌂

// Codes 128..255. 255, the no-break space, is shown as a plain space.
// clang-format off
constexpr char32_t kHighGlyphs[128] = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 128: Ç ü é â ä à å ç
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',  // 136: ê ë è ï î ì Ä Å
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 144: É æ Æ ô ö ò û ù
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',  // 152: ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // 160: á í ó ú ñ Ñ ª º
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',  // 168: ¿ ⌐ ¬ ½ ¼ ¡ « »
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // 176: ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',  // 184: ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // 192: └ ┴ ┬ ├ ─ ┼ ╞ ╟
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',  // 200: ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // 208: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',  // 216: ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // 224: α ß Γ π Σ σ µ τ
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',  // 232: Φ Θ Ω δ ∞ φ ε ∩
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // 240: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' ',       // 248: ° ∙ · √ ⁿ ² ■ nbsp
};
// clang-format on

constexpr char32_t kNoBreakSpace = U'\u00A0';

// ASCII stand-ins, by the same layout as the glyph tables.
constexpr std::string_view kLowAscii = " @o****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char kHouseAscii = '^';
constexpr std::string_view kHighAscii =
    "CueaaaaceeeiiiAA"   // 128
    "EaAooouuyOUcLYPf"   // 144
    "aiounNao?--%%!<>"   // 160
    ".:%|++++++|+++++"   // 176: shades, then single and double box lines
    "++++-++++++++=++"   // 192
    "+++++++++++#####"   // 208: the last box corners, then the blocks
    "aBGpSsutFOOd8fen"   // 224
    "=+><||/~o..vn2+ ";  // 240: 254, the stake, is '+'
static_assert(kLowAscii.size() == 32 && kHighAscii.size() == 128);

constexpr std::array<char32_t, 256> kGlyphs = [] {
  std::array<char32_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code) {
    if (code < 32) glyphs[code] = kLowGlyphs[code];
    else if (code < 127) glyphs[code] = static_cast<char32_t>(code);
    else if (code == 127) glyphs[code] = kHouse;
    else glyphs[code] = kHighGlyphs[code - 128];
  }
  return glyphs;
}();

struct Utf8Glyph {
  char bytes[4];
  std::uint8_t length;
};

constexpr Utf8Glyph EncodeUtf8(char32_t c) {
  Utf8Glyph out{};
  auto byte = [](char32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
  if (c < 0x80) {
    out.bytes[0] = byte(c);
    out.length = 1;
  } else if (c < 0x800) {
    out.bytes[0] = byte(0xC0 | (c >> 6));
    out.bytes[1] = byte(0x80 | (c & 0x3F));
    out.length = 2;
  } else {  // every glyph lies in the basic multilingual plane
    out.bytes[0] = byte(0xE0 | (c >> 12));
    out.bytes[1] = byte(0x80 | ((c >> 6) & 0x3F));
    out.bytes[2] = byte(0x80 | (c & 0x3F));
    out.length = 3;
  }
  return out;
}

constexpr std::array<Utf8Glyph, 256> kUtf8 = [] {
  std::array<Utf8Glyph, 256> table{};
  for (int code = 0; code < 256; ++code) table[code] = EncodeUtf8(kGlyphs[code]);
  return table;
}();

// Typed characters that are not the code page's own glyphs but plainly mean one of them.
constexpr std::pair<char32_t, std::uint8_t> kLookAlikes[] = {
    {kNoBreakSpace, 255},     {U'\u03B2', 225} /* β */, {U'\u2211', 228} /* ∑ */,
    {U'\u03BC', 230} /* μ */, {U'\u2126', 234} /* Ω */, {U'\u03D5', 237} /* ϕ */,
    {U'\u2205', 237} /* ∅ */, {U'\u2208', 238} /* ∈ */,
};

// Every non-ASCII glyph and look-alike, sorted by character for a binary search.
constexpr auto kReverse = [] {
  constexpr std::size_t kCount = 31 + 128 + std::size(kLookAlikes);  // 1..31, 127..254
  std::array<std::pair<char32_t, std::uint8_t>, kCount> table{};
  std::size_t next = 0;
  for (int code = 1; code < 255; ++code) {
    if (code >= 32 && code < 127) continue;
    table[next++] = {kGlyphs[code], static_cast<std::uint8_t>(code)};
  }
  for (const auto& look_alike : kLookAlikes) table[next++] = look_alike;
  std::sort(table.begin(), table.end());
  return table;
}();

// Length of the UTF-8 sequence a lead byte opens, 0 for a byte that opens none.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

char32_t GlyphCodePoint(std::uint8_t code) { return kGlyphs[code]; }

std::string_view GlyphUtf8(std::uint8_t code) {
  const Utf8Glyph& glyph = kUtf8[code];
  return {glyph.bytes, glyph.length};
}

char GlyphAscii(std::uint8_t code) {
  if (code < 32) return kLowAscii[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return kHouseAscii;
  return kHighAscii[code - 128];
}

GlyphTable MakeGlyphTable(bool utf8) {
  GlyphTable glyphs;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    glyphs[code] = utf8 ? std::string(GlyphUtf8(byte)) : std::string(1, GlyphAscii(byte));
  }
  return glyphs;
}

std::string PrintableGlyph(std::string_view text) {
  const std::string fallback = "?";
  if (text.empty()) return fallback;
  const auto lead = static_cast<unsigned char>(text[0]);
  const int length = SequenceLength(lead);
  if (length == 0 || static_cast<int>(text.size()) != length) return fallback;
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return fallback;
    point = point << 6 | (next & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || point > 0x10FFFF) return fallback;      // overlong or too big
  if (point >= 0xD800 && point <= 0xDFFF) return fallback;                // a surrogate
  if (point < 0x20 || (point >= 0x7F && point <= 0x9F)) return fallback;  // C0, DEL, C1
  return std::string(text);
}

std::optional<std::uint8_t> Cp437FromUnicode(char32_t character) {
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  const auto found =
      std::lower_bound(kReverse.begin(), kReverse.end(), character,
                       [](const auto& entry, char32_t c) { return entry.first < c; });
  if (found == kReverse.end() || found->first != character) return std::nullopt;
  return found->second;
}

}  // namespace tumkins
