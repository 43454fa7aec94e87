// The name field. A phone's keyboard types into a text field, and often reports no usable
// keydown (key "Unidentified", code 229): the text comes from the field's input events.
// What the field gained or lost since the last one goes to the game as typed keys and
// Backspaces; the game's own line editing decides what the line holds, and its echo on the
// grid is the line. Keys with a name of their own (Enter, the arrows, Control ones) go from
// keydown as on the page.
import { press, modifiersOf, onKeyTaken } from './keys.js';

const nameEntry = document.getElementById('name-entry');
const nameField = document.getElementById('name-field');
let fieldText = '';

function clearNameField() {
  nameField.value = '';
  fieldText = '';
}

// The line is done with, or given up: the field starts empty again.
onKeyTaken((key) => { if (key === 'Enter' || key === 'Escape') clearNameField(); });

// The field is there for a touch screen's keyboard; beside a name typed on a keyboard it
// would only stand empty. True when the field comes or goes.
export function showNameEntry(show) {
  show = show && document.documentElement.classList.contains('touch');
  if (show === !nameEntry.hidden) return false;
  nameEntry.hidden = !show;
  clearNameField();
  if (!show && document.activeElement === nameField) nameField.blur();
  return true;
}

nameField.addEventListener('keydown', (event) => {
  if (event.isComposing || event.keyCode === 229 || event.key === 'Unidentified' || event.metaKey) return;
  const modifiers = modifiersOf(event);
  // A plain character comes through the field's input, as a phone's would.
  if ([...event.key].length === 1 && !(modifiers & 6)) return;
  if (press(event.key, modifiers)) event.preventDefault();
});
nameField.addEventListener('beforeinput', (event) => {
  if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
    event.preventDefault();
    press('Enter');
  }
});
nameField.addEventListener('input', () => {
  const before = [...fieldText], after = [...nameField.value];
  let same = 0;
  while (same < before.length && same < after.length && before[same] === after[same]) ++same;
  fieldText = nameField.value;
  for (let i = same; i < before.length; ++i) press('Backspace');
  for (const character of after.slice(same)) press(character);
});
// The phone's Enter or Go.
nameEntry.addEventListener('submit', (event) => {
  event.preventDefault();
  press('Enter');
});
