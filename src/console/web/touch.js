// The touch controls: a button for each key the game reads, and swipes and taps on the
// grid. Shown where the device has touch (page.css).
import { press } from './keys.js';
import { Use, currentUse, tapIsKey } from './keyboard-use.js';

const root = document.documentElement;
const screen = document.getElementById('screen');
const touchKeys = Array.from(document.querySelectorAll('.touch-keys button'));

if (navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches) {
  root.classList.add('touch');
}

const kAllKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'y', 'n', '0', '1', '2',
  'Enter', 'F1', 'Escape'];
// The touch controls that mean something to each wait; the others step back.
const kKeysFor = {
  [Use.nothing]: [],
  [Use.instructionsQuestion]: ['y', 'n', 'Escape'],
  [Use.strikeAnyKey]: kAllKeys,
  [Use.level]: ['0', '1', '2', 'Escape'],
  [Use.steering]: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'F1', 'Escape'],
  [Use.pause]: kAllKeys,
  [Use.name]: ['ArrowLeft', 'ArrowRight', 'Enter', 'Escape'],
  [Use.playAgain]: ['y', 'n', 'Escape'],
  [Use.returnToSystem]: kAllKeys,
};

export function offerKeys(what) {
  const keys = kKeysFor[what] || [];
  for (const button of touchKeys) button.classList.toggle('idle', !keys.includes(button.dataset.key));
}

// A button sends its key as the finger lands; a click that no pointer began (a screen
// reader's, or Enter on a focused button) sends it too.
let pointerPressed = null;
for (const button of touchKeys) {
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();  // the focus stays where it was: keys go to the game
    pointerPressed = { button, at: event.timeStamp };
    press(button.dataset.key);
  });
  button.addEventListener('click', (event) => {
    const pressed = pointerPressed;
    pointerPressed = null;
    if (pressed && pressed.button === button && event.timeStamp - pressed.at < 5000) return;
    press(button.dataset.key);
  });
}

// A swipe of 30 px or more on the grid is the arrow key of its way, and a long one that
// turns is a key for each leg; a tap is a key where any key will do. A mouse's drag
// selects text as ever.
const kSwipe = 30;
const kTap = 10;
let stroke = null;
screen.addEventListener('pointerdown', (event) => {
  if (!event.isPrimary) return;
  stroke = { x: event.clientX, y: event.clientY, swiped: false, mouse: event.pointerType === 'mouse' };
});
screen.addEventListener('pointermove', (event) => {
  if (!stroke || !event.isPrimary) return;
  const dx = event.clientX - stroke.x, dy = event.clientY - stroke.y;
  if (Math.max(Math.abs(dx), Math.abs(dy)) < (stroke.mouse ? kTap : kSwipe)) return;
  if (!stroke.mouse) {
    press(Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft')
                                      : (dy > 0 ? 'ArrowDown' : 'ArrowUp'));
    event.preventDefault();
  }
  stroke = { x: event.clientX, y: event.clientY, swiped: true, mouse: stroke.mouse };
});
screen.addEventListener('pointerup', (event) => {
  if (!stroke || !event.isPrimary) return;
  const dx = event.clientX - stroke.x, dy = event.clientY - stroke.y;
  const tapped = !stroke.swiped && Math.max(Math.abs(dx), Math.abs(dy)) < kTap;
  stroke = null;
  if (tapped && tapIsKey(currentUse())) press(' ');
});
screen.addEventListener('pointercancel', () => { stroke = null; });
