// Prints the glyphs of the 256 code page 437 bytes as the screen shows them, in UTF-8:
// the text the web page's font is cut down to.
#include <cstdint>
#include <cstdio>

#include "console/screen/glyphs.h"

int main() {
  for (int code = 0; code < 256; ++code) {
    const std::string_view glyph = tumkins::GlyphUtf8(static_cast<std::uint8_t>(code));
    std::fwrite(glyph.data(), 1, glyph.size(), stdout);
  }
  std::fputs("\n", stdout);
  return 0;
}
