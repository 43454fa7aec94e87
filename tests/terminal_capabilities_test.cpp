// What a terminal known by its type takes though its terminfo entry does not say so.
#include "console/vt/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <string>

namespace tumkins {
namespace {

TEST(KnownCapabilitiesTest, ShapesAndCursorColourForTheTerminalsKnownToTakeThem) {
  const std::string decscusr_insert = "\x1b[6 q", decscusr_start = "\x1b[0 q";
  const std::string colour_on = "\x1b]12;#aaaaaa\x07", colour_off = "\x1b]112\x07";
  const struct {
    const char* term;
    bool shapes, colour;
    // clang-format off
  } cases[] = {
      {"xterm-kitty", true, false},     {"foot", true, false},
      {"foot-direct", true, false},     {"wezterm", true, false},
      {"alacritty", true, false},       {"rxvt-unicode", false, true},
      {"rxvt-unicode-256color", false, true},
      {"rxvt", false, false},           {"footloose", false, false},
      {"xterm", false, false},          {"mlterm", true, false},
      {"screen", false, false},         {"kitty-like", false, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    TerminalCapabilities capabilities;
    capabilities.keypad_on = "\x1b=";
    AddKnownCapabilities(c.term, capabilities);
    TerminalCapabilities expected;
    expected.keypad_on = "\x1b=";
    if (c.shapes) expected.insert_shape = decscusr_insert, expected.start_shape = decscusr_start;
    if (c.colour) expected.cursor_colour_on = colour_on, expected.cursor_colour_off = colour_off;
    // kitty answers a blinking block for its user's default shape, whatever that is.
    expected.reports_cursor_style = std::string_view(c.term) != "xterm-kitty";
    EXPECT_EQ(capabilities, expected);
  }
  TerminalCapabilities none;
  AddKnownCapabilities(nullptr, none);
  EXPECT_EQ(none, TerminalCapabilities{}) << "TERM unset";
}

// What the terminfo entry has already stays (alacritty's has Ss and Se).
TEST(KnownCapabilitiesTest, WhatTheEntryHasStays) {
  TerminalCapabilities alacritty;
  alacritty.insert_shape = "\x1b[5 q";
  alacritty.start_shape = "\x1b[1 q";
  TerminalCapabilities given = alacritty;
  AddKnownCapabilities("alacritty", given);
  EXPECT_EQ(given, alacritty);
  TerminalCapabilities urxvt;
  urxvt.cursor_colour_on = "\x1b]12;grey\x1b\\";
  urxvt.cursor_colour_off = "\x1b]12;black\x1b\\";
  given = urxvt;
  AddKnownCapabilities("rxvt-unicode", given);
  EXPECT_EQ(given, urxvt);
  TerminalCapabilities kitty;  // its own reset if it ever has one, but its user's default
  kitty.insert_shape = "\x1b[5 q";
  kitty.start_shape = "\x1b[2 q";
  AddKnownCapabilities("xterm-kitty", kitty);
  EXPECT_EQ(kitty.insert_shape, "\x1b[5 q");
  EXPECT_EQ(kitty.start_shape, "\x1b[0 q");
  EXPECT_FALSE(kitty.reports_cursor_style);
}

}  // namespace
}  // namespace tumkins
