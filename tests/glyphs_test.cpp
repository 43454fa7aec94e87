#include "console/screen/glyphs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tumkins {
namespace {

// A strict UTF-8 reader of one character: empty unless `text` is exactly one well-formed,
// shortest-form character.
std::optional<char32_t> DecodeOneUtf8(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  // The lead byte tells the length; 0x80 to 0xbf only continue a character, so they give 0 and are
  // refused.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
  if (length == 0 || text.size() != length) return std::nullopt;
  // Keeps the lead's payload bits, then each later byte adds six. For ╔, bytes e2 95 94: e2 & 0f =
  // 2, then 0x95, then 0x2554.
  char32_t c = length == 1 ? lead : lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xc0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte & 0x3f);
  }
  // Lowest code point that needs each length, indexed by length. The bytes c0 9b decode to 0x1b,
  // below 0x80, so this longer spelling of Escape is refused.
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kShortest[length] || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) return std::nullopt;
  return c;
}

TEST(Glyphs, EveryCodeIsOneValidUtf8CharacterFreeOfControlBytes) {
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const std::string_view utf8 = GlyphUtf8(static_cast<std::uint8_t>(code));
    for (char byte : utf8) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
      // fail this check.
      EXPECT_GE(static_cast<unsigned char>(byte), 0x20);
      EXPECT_NE(static_cast<unsigned char>(byte), 0x7f);
    }
    const auto decoded = DecodeOneUtf8(utf8);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, GlyphCodePoint(static_cast<std::uint8_t>(code)));
  }
}

TEST(Glyphs, AnchorsOfTheGraphicSet) {
  const struct {
    int code;
    std::string_view utf8;
    // clang-format off
  } cases[] = {
      {0, " "},    {1, "☺"},  {2, "☻"},  {3, "♥"},  {7, "•"},  {8, "◘"},  {9, "○"},
      {10, "◙"},   {13, "♪"}, {27, "←"}, {32, " "}, {65, "A"}, {79, "O"}, {126, "~"},
      {127, "⌂"},  {128, "Ç"}, {130, "é"}, {160, "á"}, {179, "│"}, {186, "║"}, {187, "╗"},
      {196, "─"},  {201, "╔"}, {205, "═"}, {209, "╤"}, {207, "╧"}, {218, "┌"}, {219, "█"},
      {220, "▄"},  {221, "▌"}, {222, "▐"}, {223, "▀"}, {225, "ß"}, {254, "■"}, {255, " "},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(GlyphUtf8(static_cast<std::uint8_t>(c.code)), c.utf8) << c.code;
}

TEST(Glyphs, AsciiStandInsArePrintableAndKeepTheGardenReadable) {
  for (int code = 0; code < 256; ++code) {
    const char c = GlyphAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << code;
    if (code >= 0x20 && code <= 0x7e) {
      EXPECT_EQ(c, code);
    }
  }
  const struct {
    int code;
    char ascii;
    // clang-format off
  } cases[] = {
      {0, ' '},   {1, '@'},   {2, 'o'},   {79, 'O'},  {219, '#'}, {220, '#'}, {254, '+'},
      {201, '+'}, {205, '='}, {186, '|'}, {196, '-'}, {179, '|'}, {209, '+'}, {130, 'e'},
      {154, 'U'}, {255, ' '},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(GlyphAscii(static_cast<std::uint8_t>(c.code)), c.ascii) << c.code;
}

TEST(Glyphs, EveryShownGlyphReadsBackAsItsCode) {
  // Code 0 is left out because it is shown as a space, which reads back as 32.
  for (int code = 1; code < 255; ++code) {
    const auto character = DecodeOneUtf8(GlyphUtf8(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(character.has_value()) << code;
    EXPECT_EQ(Cp437FromUnicode(*character), std::optional<std::uint8_t>(code)) << code;
  }
}

// No code is nullopt, not 0, since 0 is the valid answer for U+0000. U+0085 and U+009B would fit
// in a byte but must not pass as codes 133 and 155. β gives 225, the code shown as ß, so two
// characters can share one code.
TEST(Glyphs, TypedCharactersAsCodePageBytes) {
  const struct {
    char32_t character;
    std::optional<std::uint8_t> code;
    // clang-format off
  } cases[] = {
      {U'\0', 0},         {U'\x1b', 27},      {U'\x1f', 31},       {U' ', 32},
      {U'A', 65},         {U'\x7f', 127},     {U'é', 130},         {U'█', 219},
      {U'\u00A0', 255},   {U'β', 225},        {U'μ', 230},         {U'☺', 1},
      {U'€', std::nullopt}, {U'\u0085', std::nullopt}, {U'\u009B', std::nullopt},
      {U'ø', std::nullopt}, {U'\U0001F600', std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(Cp437FromUnicode(c.character), c.code) << static_cast<unsigned>(c.character);
}

// Being well formed is not enough: c2 9b is one valid character, yet a control, so it becomes "?".
// Two printable characters or none also give a single "?".
TEST(PrintableGlyphTest, LetsOnlyOnePrintableCharacterThrough) {
  const struct {
    std::string_view glyph, sent;
    // clang-format off
  } cases[] = {
      {"A", "A"},           {" ", " "},          {"\u263A", "\u263A"},       {"\u2550", "\u2550"},
      {"\U0001F40D", "\U0001F40D"},              {"\x1b", "?"},              {"\x7f", "?"},
      {"\x07", "?"},        {"\xc2\x9b", "?"},   /* U+009B, a C1 CSI */      {"\xc2\x85", "?"},
      {"\xc0\x9b", "?"},    /* overlong ESC */   {"\xed\xa0\x80", "?"},      /* surrogate */
      {"\xe2\x95", "?"},    /* cut off */        {"ab", "?"},                {"", "?"},
      {"\xff", "?"},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(PrintableGlyph(c.glyph), c.sent) << ::testing::PrintToString(c.glyph);
}

}  // namespace
}  // namespace tumkins
