// The keys to the program, and the wait they end. Every key, from the keyboard, a touch
// control, a swipe or the name field, goes to the program by its KeyboardEvent.key value;
// the program says whether it takes it. The program hands the page its way in when it
// starts (connect) and takes it away when it ends (disconnect).
let send = null;  // (key, modifiers) => true when the program takes the key
const takenListeners = [];

export function connect(sendKey) {
  send = sendKey;
}

export function disconnect() {
  send = null;
  window.removeEventListener('keydown', onKeyDown, true);
}

// `listener(key)` after each key the program takes, from wherever it came.
export function onKeyTaken(listener) {
  takenListeners.push(listener);
}

// Shift 1, Alt 2, Control 4, as the program's key table takes them.
export const modifiersOf = (event) =>
  (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);

export function press(key, modifiers = 0) {
  if (!send || !send(key, modifiers)) return false;
  for (const listener of takenListeners) listener(key);
  wake();
  return true;
}

// --- The wait ------------------------------------------------------------------
// The program sleeps in one promise at a time; a key or the deadline's one timer
// resolves it.
let wakeSleeper = null;

export function sleep(milliseconds) {
  return new Promise((resolve) => {
    let timer = null;
    wakeSleeper = () => {
      wakeSleeper = null;
      if (timer !== null) clearTimeout(timer);
      resolve();
    };
    if (milliseconds >= 0) timer = setTimeout(wakeSleeper, Math.ceil(milliseconds));
  });
}

function wake() {
  if (wakeSleeper) wakeSleeper();
}

// --- The keyboard --------------------------------------------------------------
let keyboardTaken = () => {};

function onKeyDown(event) {
  if (event.isComposing || event.metaKey) return;  // the system's own shortcuts
  if (event.target instanceof HTMLInputElement) return;  // the name field's own (name-field.js)
  if (!press(event.key, modifiersOf(event))) return;
  event.preventDefault();
  event.stopPropagation();
  keyboardTaken();
}

// The page's keydown goes to the program; `taken()` after each key it takes.
export function takeKeyboard(taken) {
  keyboardTaken = taken;
  window.addEventListener('keydown', onKeyDown, true);
}
