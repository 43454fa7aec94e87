// What a terminal can do beyond the plain VT sequences every terminal here takes: the
// sequences the renderer sends to set up and hand back the terminal's modes, and whether
// its clear paints the background colour. A platform fills it in (from terminfo, or as
// its own console is known to be) and hands it to the renderer.
#pragma once

#include <string>

namespace tumkins {

struct TerminalCapabilities {
  // Keypad-transmit mode, so that the editing keys send the codes the terminal's
  // description lists; off again when the terminal is handed back.
  std::string keypad_on;
  std::string keypad_off;
  // The second cursor shape (the name entry's insert mode), and back to the terminal's
  // own shape. Both or neither: a shape that cannot be undone is never set. Both are
  // DECSCUSR sequences (terminfo's Ss and Se are DECSCUSR's), so the renderer may ask the
  // terminal for its own shape (DECRQSS) and hand that back instead of start_shape.
  std::string insert_shape;
  std::string start_shape;
  // Whether erasing fills cells with the current background colour. Where it does not,
  // blank cells of the picture are written out as spaces.
  bool background_erase = true;
  // A light grey cursor while the game runs, where the terminal's own would not show on
  // the black background, and back to the terminal's own colour. Both or neither. Set
  // only where needed: a terminal that draws the cursor in its own colour over the cell's
  // letter in the cell's colour (VTE) would hide the letter under a grey cursor.
  std::string cursor_colour_on;
  std::string cursor_colour_off;

  // Saving the cursor's place and going back to it, which may be shorter than a move
  // back. Both or neither.
  std::string cursor_save;
  std::string cursor_restore;

  // Whether the terminal's answer to DECRQSS for its cursor style can be believed; where
  // it cannot, it is not asked and gets start_shape back.
  bool reports_cursor_style = true;

  bool operator==(const TerminalCapabilities&) const = default;
};

// The light grey of the game's text, as an X colour: the cursor's while the game runs.
inline constexpr char kCursorColour[] = "#aaaaaa";

// A terminal known only to take ANSI sequences: the cursor shapes by DECSCUSR (the
// Linux console has none: `cursor_shapes` false), nothing else.
TerminalCapabilities AnsiCapabilities(bool cursor_shapes);

// Adds what the terminal type `term` (TERM's value, or null) is known to take though its
// terminfo entry leaves it out: the cursor shapes by DECSCUSR for kitty, foot, WezTerm,
// alacritty and mlterm, whose entries may lack Ss; the cursor colour by OSC 12 for
// rxvt-unicode, whose entry lacks Cs and whose cursor is otherwise its foreground colour,
// unseen on the game's black cells where that is black, as it is by default. kitty is
// not asked for its cursor style: while its cursor is its user's default it answers a
// blinking block whatever that default is, so it gets DECSCUSR 0 back. What
// `capabilities` has already stays.
void AddKnownCapabilities(const char* term, TerminalCapabilities& capabilities);

}  // namespace tumkins
