#include "console/posix/terminfo_capabilities.h"

#include <unistd.h>

#include <string>

// term.h defines a macro for every capability's long name: it comes last, and nothing
// below uses such a name.
#include <term.h>

namespace tumkins {
namespace {

// The light grey of the game's text, for the cursor.
constexpr char kCursorColour[] = "#aaaaaa";

// A string capability, or "" where the entry has none. Padding ($<5>) is for terminals
// that need delays at low line speeds; the sequence itself is sent without it.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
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

std::optional<TerminalCapabilities> TerminfoCapabilities(const char* term) {
  if (term == nullptr || *term == '\0') return std::nullopt;
  int found = 0;  // 1: the entry was found; 0: there is none; -1: there is no database
  setupterm(term, STDOUT_FILENO, &found);
  if (found != 1) return std::nullopt;

  TerminalCapabilities capabilities;
  capabilities.keypad_on = Capability("smkx");
  capabilities.keypad_off = Capability("rmkx");
  const std::string set_shape = Capability("Ss"), reset_shape = Capability("Se");
  if (!set_shape.empty() && !reset_shape.empty()) {
    capabilities.insert_shape = Filled(tiparm(set_shape.c_str(), 6));  // a steady bar
    capabilities.start_shape = reset_shape;
  }
  capabilities.background_erase = tigetflag("bce") > 0;
  const std::string set_colour = Capability("Cs"), reset_colour = Capability("Cr");
  if (!set_colour.empty() && !reset_colour.empty()) {
    capabilities.cursor_colour_on = Filled(tiparm(set_colour.c_str(), kCursorColour));
    capabilities.cursor_colour_off = reset_colour;
  }
  capabilities.cursor_save = Capability("sc");
  capabilities.cursor_restore = Capability("rc");
  del_curterm(cur_term);
  return capabilities;
}

}  // namespace tumkins
