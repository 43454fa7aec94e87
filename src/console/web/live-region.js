// The live region: what the game waits for, in words, for a screen reader.
import { Use } from './keyboard-use.js';

const spoken = document.getElementById('spoken');

function spokenFor(what, eggsEaten, place) {
  const eggs = eggsEaten + (Math.abs(eggsEaten) === 1 ? ' egg' : ' eggs');
  switch (what) {
    case Use.instructionsQuestion: return 'Do you want playing instructions? (Y/N)';
    case Use.strikeAnyKey: return 'Strike any key to play.';
    case Use.level: return 'Enter desired level: 0 Childrens, 1 Normal, 2 Expert.';
    case Use.steering: return 'Playing: steer with the arrows, Pause to pause, Escape to quit.';
    case Use.pause: return 'Paused: any key but Escape goes on.';
    case Use.name: return 'Game over: ' + eggs + ' eaten, place ' + place +
      ' in the level\'s top ten. Type your name and press Enter.';
    case Use.playAgain: return 'Game over: ' + eggs + ' eaten. Play Again? (Y/N)';
    case Use.returnToSystem: return 'Hit any key to return to system.';
    default: return null;
  }
}

let useSpoken = '';

export function speakUse(what, eggsEaten, place) {
  const text = spokenFor(what, eggsEaten, place);
  if (text === null) return;
  useSpoken = text;
  spoken.textContent = text;
}

// Something said for a while (the on-screen Escape's question), or for good (the end).
export function speak(text) {
  spoken.textContent = text;
}

// What the game waits for, once more, after something said for a while.
export function restoreSpoken() {
  spoken.textContent = useSpoken;
}
