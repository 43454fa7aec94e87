// What the game reads keys for now, as the program says before each wait: KeyboardUse's
// numbers (console/keyboard_use.h). The touch controls, the name field, the live region
// and the layout each follow it.
export const Use = Object.freeze({
  nothing: 0, instructionsQuestion: 1, strikeAnyKey: 2, level: 3, steering: 4, pause: 5,
  name: 6, playAgain: 7, returnToSystem: 8,
});

let use = Use.nothing;

export const currentUse = () => use;

export function setUse(what) {
  use = what;
}

// A tap on the grid is a key where any key will do.
export const tapIsKey = (what) =>
  what === Use.strikeAnyKey || what === Use.pause || what === Use.returnToSystem;
