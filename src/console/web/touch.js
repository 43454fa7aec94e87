// The touch controls: a button for each key the game reads, and swipes and taps on the
// grid. Shown where the device has touch (page.css).
import { press } from './keys.js';
import { Use, currentUse, tapIsKey } from './keyboard-use.js';
import { speak, restoreSpoken } from './live-region.js';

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

// The game reads keys for something else now: a question asked before is no longer.
export function offerKeys(what) {
  stopAsking();
  const keys = kKeysFor[what] || [];
  for (const button of touchKeys) button.classList.toggle('idle', !keys.includes(button.dataset.key));
}

// The on-screen Escape ends the program almost everywhere, and a thumb finds it by mistake:
// a first tap asks, and only a second within kAskFor is Escape. At the name entry Escape
// only clears the typed name, and one tap is Escape. A keyboard's Escape is never asked.
const kAskFor = 3000;  // ms
const kAsk = 'Tap Escape again to quit';
const asked = document.getElementById('asked');
let askTimer = null;

function stopAsking() {
  if (askTimer === null) return;
  clearTimeout(askTimer);
  askTimer = null;
  asked.hidden = true;
  restoreSpoken();
}

function pressEscape() {
  if (askTimer !== null || currentUse() === Use.name) {
    stopAsking();
    press('Escape');
    return;
  }
  if (!(kKeysFor[currentUse()] || []).includes('Escape')) return;
  asked.textContent = kAsk;
  asked.hidden = false;
  speak(kAsk + '.');
  askTimer = setTimeout(stopAsking, kAskFor);
}

function pressButton(button) {
  if (button.dataset.key === 'Escape') pressEscape();
  else press(button.dataset.key);
}

// A button sends its key as the finger lands; a click that no pointer began (a screen
// reader's, or Enter on a focused button) sends it too. The click that ends a touch is that
// touch's, even where the key sent has moved the keys and another stands under the finger.
let pointerPressed = null;
for (const button of touchKeys) {
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();  // the focus stays where it was: keys go to the game
    pointerPressed = { at: event.timeStamp };
    pressButton(button);
  });
  button.addEventListener('click', (event) => {
    const pressed = pointerPressed;
    pointerPressed = null;
    if (pressed && event.timeStamp - pressed.at < 5000) return;
    pressButton(button);
  });
}

// A swipe on the grid is the arrow key of its way, sent once, when the finger has gone 30 px
// that way: the game takes one key a step, and a key for every 30 px of a long swipe would
// come steps late. A finger that turns within the same touch (an L) sends the new way, once.
// A tap is a key where any key will do. A mouse's drag selects text as ever.
const kSwipe = 30;
const kTap = 10;
let stroke = null;  // {x, y} the leg's start, {sent} the way sent in this touch
screen.addEventListener('pointerdown', (event) => {
  if (!event.isPrimary) return;
  stroke = { x: event.clientX, y: event.clientY, moved: false, sent: null, mouse: event.pointerType === 'mouse' };
});
screen.addEventListener('pointermove', (event) => {
  if (!stroke || !event.isPrimary) return;
  const dx = event.clientX - stroke.x, dy = event.clientY - stroke.y;
  if (Math.max(Math.abs(dx), Math.abs(dy)) < (stroke.mouse ? kTap : kSwipe)) return;
  stroke.moved = true;
  // Each 30 px leg is looked at on its own, so that a turn shows however long the leg
  // before it was.
  stroke.x = event.clientX;
  stroke.y = event.clientY;
  if (stroke.mouse) return;
  event.preventDefault();
  const way = Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft')
                                          : (dy > 0 ? 'ArrowDown' : 'ArrowUp');
  if (way === stroke.sent) return;
  stroke.sent = way;
  press(way);
});
screen.addEventListener('pointerup', (event) => {
  if (!stroke || !event.isPrimary) return;
  const dx = event.clientX - stroke.x, dy = event.clientY - stroke.y;
  const tapped = !stroke.moved && Math.max(Math.abs(dx), Math.abs(dy)) < kTap;
  stroke = null;
  if (tapped && tapIsKey(currentUse())) press(' ');
});
screen.addEventListener('pointercancel', () => { stroke = null; });
