// What the user's locale (LC_ALL, LC_CTYPE, LANG) says of the terminal's text: whether it
// shows UTF-8, and how typed characters beyond ASCII arrive. The program's own locale is
// left as it was.
#pragma once

#include "console/keys/key_decoder.h"

namespace tumkins {

bool LocaleIsUtf8();

// UTF-8, or the single-byte character set of the locale (ISO 8859-1, KOI8-R ...). Any
// other multi-byte set keeps only its ASCII: its other bytes are dropped one by one.
TextEncoding LocaleTextEncoding();

}  // namespace tumkins
