#include "console/posix/terminfo_capabilities.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "system_features.h"

namespace tumkins {
namespace {

// The terminfo library is loaded when the game starts, as the sound library is: building
// the game needs neither its headers nor its development package, and a system without
// it gets plain ANSI. These are its C functions; a TERMINAL is only ever passed back.
// tiparm() is newer than tparm(), which older libraries (macOS's) have alone; tparm()
// takes nine parameters.
struct Terminfo {
  int (*setupterm)(const char* term, int fd, int* found) = nullptr;
  char* (*tigetstr)(const char* name) = nullptr;
  int (*tigetflag)(const char* name) = nullptr;
  char* (*tiparm)(const char* format, ...) = nullptr;
  char* (*tparm)(const char* format, long, long, long, long, long, long, long, long,
                 long) = nullptr;
  void* (*set_curterm)(void* terminal) = nullptr;
  int (*del_curterm)(void* terminal) = nullptr;

  // The capability `format` with its one number filled in; null where it does not fit.
  char* Expand(const char* format, int parameter) const {
    if (tiparm) return tiparm(format, parameter);
    return tparm(format, parameter, 0, 0, 0, 0, 0, 0, 0, 0);
  }
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// The names of the library that holds terminfo: ncurses keeps it in a library of its own
// on Linux and within itself on FreeBSD, OpenBSD and macOS; NetBSD has libterminfo.
// clang-format off
constexpr const char* kLibraryNames[] = {
    "libtinfo.so.6",   "libtinfo.so.5",   "libncursesw.so.6", "libncurses.so.6",
    "libtinfow.so.9",  "libncursesw.so.9", "libtinfow.so",    "libtinfo.so",
    "libncursesw.so",  "libncurses.so",   "libterminfo.so",   "libcurses.so",
    "libncurses.5.4.dylib", "libncurses.dylib"};
// clang-format on

// Once for the life of the process; null where no terminfo library can be had. A build
// that takes every fallback uses tparm() even where tiparm() is there.
const Terminfo* LoadTerminfo() {
  static const Terminfo* const loaded = []() -> const Terminfo* {
    static Terminfo terminfo;
    for (const char* name : kLibraryNames) {
      void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (!library) continue;
      Terminfo& t = terminfo;
      if (!TUMKINS_PORTABLE_BUILD) Find(library, "tiparm", t.tiparm);
      if (Find(library, "setupterm", t.setupterm) && Find(library, "tigetstr", t.tigetstr) &&
          Find(library, "tigetflag", t.tigetflag) &&
          (t.tiparm || Find(library, "tparm", t.tparm)) &&
          Find(library, "set_curterm", t.set_curterm) &&
          Find(library, "del_curterm", t.del_curterm)) {
        return &terminfo;
      }
      t = Terminfo{};
      dlclose(library);
    }
    return nullptr;
  }();
  return loaded;
}

// A string capability, or "" where the entry has none. Padding ($<5>) is for terminals
// that need delays at low line speeds; the sequence itself is sent without it.
std::string Capability(const Terminfo& terminfo, const char* name) {
  const char* value = terminfo.tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  std::string text;
  for (const char* at = value; *at; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = at + 2;
      while (*end && *end != '>') ++end;
      if (*end == '>') {
        at = end;
        continue;
      }
    }
    text += *at;
  }
  return text;
}

// A capability with its parameters filled in; "" where they do not fit it.
std::string Filled(const char* expanded) { return expanded ? expanded : ""; }

}  // namespace

bool TerminfoLibraryLoads() { return LoadTerminfo() != nullptr; }

std::optional<TerminalCapabilities> TerminfoCapabilities(const char* term) {
  if (term == nullptr || *term == '\0') return std::nullopt;
  const Terminfo* loaded = LoadTerminfo();
  if (!loaded) return std::nullopt;
  const Terminfo& terminfo = *loaded;
  int found = 0;  // 1: the entry was found; 0: there is none; -1: there is no database
  terminfo.setupterm(term, STDOUT_FILENO, &found);
  if (found != 1) return std::nullopt;

  TerminalCapabilities capabilities;
  capabilities.keypad_on = Capability(terminfo, "smkx");
  capabilities.keypad_off = Capability(terminfo, "rmkx");
  const std::string set_shape = Capability(terminfo, "Ss"),
                    reset_shape = Capability(terminfo, "Se");
  if (!set_shape.empty() && !reset_shape.empty()) {
    capabilities.insert_shape = Filled(terminfo.Expand(set_shape.c_str(), 6));  // a steady bar
    capabilities.start_shape = reset_shape;
  }
  capabilities.background_erase = terminfo.tigetflag("bce") > 0;
  // The cursor's colour (Cs) is not taken from the entry: it is set only where the
  // terminal's own cursor would not show (AddKnownCapabilities).
  capabilities.cursor_save = Capability(terminfo, "sc");
  capabilities.cursor_restore = Capability(terminfo, "rc");
  terminfo.del_curterm(terminfo.set_curterm(nullptr));
  return capabilities;
}

}  // namespace tumkins
