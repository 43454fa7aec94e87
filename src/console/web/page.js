// The page's side of the web platform. The program (tumkins.js, loaded after this module)
// calls the page through Module.page, the one object this hands it: the rows and the
// cursor, the tones, what its keys are for, its waits, its end, and SNAKE.SCR. It hands
// the page its way for keys when it starts (open). Each job has a module of its own.
import { connect, disconnect, press, sleep, takeKeyboard } from './keys.js';
import { Use, currentUse, setUse } from './keyboard-use.js';
import { setRow, setCursor } from './grid.js';
import { fitScreen, fitFor } from './layout.js';
import { startAudio, tone, silence } from './tones.js';
import { offerKeys } from './touch.js';
import { showNameEntry } from './name-field.js';
import { speak, speakUse } from './live-region.js';
import { readScoreFile, writeScoreFile, saveRefused } from './score-file.js';
import { keepOffline } from './offline.js';

let pausedByPage = false;

function expectKeys(what, eggsEaten, place) {
  setUse(what);
  pausedByPage = false;
  offerKeys(what);
  speakUse(what, eggsEaten, place);
  const nameShown = showNameEntry(what === Use.name);
  fitFor(what, nameShown);
}

// A game in play pauses, as F1 pauses it, when the page is hidden or loses the focus:
// no game is lost unseen.
function pauseUnseen() {
  if (currentUse() !== Use.steering || pausedByPage) return;
  if (press('F1')) pausedByPage = true;
}
document.addEventListener('visibilitychange', () => { if (document.hidden) pauseUnseen(); });
window.addEventListener('blur', pauseUnseen);

// `send(key, modifiers)` hands a key to the program: true when it takes it.
function open(send) {
  connect(send);
  takeKeyboard(startAudio);
  keepOffline();
}

function ended() {
  disconnect();
  expectKeys(Use.nothing, 0, 0);
  speak('The game has ended. Start again to play once more.');
  document.getElementById('ended').hidden = false;
  document.getElementById('again').focus();
}
document.getElementById('again').addEventListener('click', () => location.reload());

// tumkins.js takes the Module it finds.
window.Module = {
  page: {
    open, sleep, setRow, setCursor, tone, silence, ended, expectKeys, readScoreFile,
    writeScoreFile, saveRefused,
  },
};

fitScreen();
// The grid's font is asked for now, while the program is still on its way, rather than
// when the first row is drawn: where the browser lacks DejaVu Sans Mono the subset then
// comes with the program, and the title shows in it. Where the browser has it nothing
// is fetched (the font's first source is the local one, which a preload would skip).
if (document.fonts) document.fonts.load('1em "Tumkins Mono"').catch(() => {});
