#include "console/posix/locale_text.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace tumkins {
namespace {

// Runs `read` with the user's character set in force (false when the locale is not
// there), then puts the program's own back.
template <typename Read>
bool InUserLocale(Read read) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  const bool found = std::setlocale(LC_CTYPE, "") != nullptr;
  if (found) read();
  std::setlocale(LC_CTYPE, saved.c_str());
  return found;
}

bool CodesetIsUtf8() {
  std::string codeset = nl_langinfo(CODESET);
  std::erase(codeset, '-');
  std::transform(codeset.begin(), codeset.end(), codeset.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return codeset == "utf8";
}

}  // namespace

bool LocaleIsUtf8() {
  bool utf8 = false;
  InUserLocale([&] { utf8 = CodesetIsUtf8(); });
  return utf8;
}

TextEncoding LocaleTextEncoding() {
  TextEncoding encoding;
  InUserLocale([&] {
    encoding.utf8 = CodesetIsUtf8();
    if (encoding.utf8 || MB_CUR_MAX != 1) return;
#ifdef __STDC_ISO_10646__  // wchar_t holds Unicode
    for (int byte = 0x80; byte <= 0xff; ++byte) {
      const char c = static_cast<char>(byte);
      std::mbstate_t state{};
      wchar_t character = 0;
      if (std::mbrtowc(&character, &c, 1, &state) == 1) {
        encoding.single_byte[byte - 0x80] = static_cast<char32_t>(character);
      }
    }
#endif
  });
  // Without the locale, the C locale's ASCII: bytes beyond it are no text.
  return encoding;
}

}  // namespace tumkins
