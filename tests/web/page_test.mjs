// The web build in headless Chromium and Firefox: the same screens as the terminal's, the
// keys, the tones, SNAKE.SCR in the browser's storage, and the end of the program.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import {
  startServer, launchBrowser, screenRows, waitForScreen, rowHas, engineTest, missingEngine,
} from './harness.mjs';
import {
  titleRows, instructionsRows, levelRows, defaultHallOfFameRows, gardenRows, asGardenCharacters,
} from './expected_screens.mjs';

let server;
let browser;

before(async () => {
  if (missingEngine) return;
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// Every oscillator the page starts, with its frequency, its start and stop times on the
// audio clock, and whether it has ended; and every audio context made.
function recordTones() {
  window.tonesPlayed = [];
  window.audioContexts = [];
  const Context = AudioContext;
  window.AudioContext = class extends Context {
    constructor(...options) {
      super(...options);
      window.audioContexts.push(this);
    }
  };
  const create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    const oscillator = create.call(this);
    const record = { frequency: 0, start: null, stop: null, ended: false };
    window.tonesPlayed.push(record);
    oscillator.addEventListener('ended', () => { record.ended = true; });
    const start = oscillator.start.bind(oscillator);
    const stop = oscillator.stop.bind(oscillator);
    oscillator.start = (when) => { record.frequency = oscillator.frequency.value; record.start = when; start(when); };
    oscillator.stop = (when) => { record.stop = when ?? 0; stop(when); };
    return oscillator;
  };
}

// A page of its own (fresh storage), at the title, with `scoreFile` (a string of byte
// characters) stored as SNAKE.SCR beforehand when given.
async function openGame(scoreFile) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1000, height: 700 });
  await page.evaluateOnNewDocument(recordTones);
  if (scoreFile !== undefined) {
    await page.evaluateOnNewDocument((bytes) => {
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem('SNAKE.SCR', bytes);
        sessionStorage.setItem('seeded', '1');
      }
    }, scoreFile);
  }
  await page.goto(server.url);
  await waitForScreen(page, rowHas(18, 19, 'Do you want playing instructions?'));
  return { page, close: () => context.close() };
}

function cursorOf(page) {
  return page.$eval('#cursor', (cursor) => ({
    visible: !cursor.hidden,
    row: Number(cursor.style.getPropertyValue('--row')),
    column: Number(cursor.style.getPropertyValue('--column')),
    insert: cursor.classList.contains('insert'),
  }));
}

const storedScoreFile = (page) => page.evaluate(() => localStorage.getItem('SNAKE.SCR'));

// SNAKE.SCR lines as the game writes them.
const line = (name, score) => `${name},${score < 0 ? '' : ' '}${score} \r\n`;
const levelLines = (name, scores) => scores.map((score, i) => line(`${name}${i + 1}`, score)).join('');

const kPlayAgain = rowHas(23, 31, 'Play Again? (Y/N): ');
const kGardenShown = rowHas(24, 27, 'Eggs Eaten: 0');

// From the title: no instructions, `level`, and the snake turned back into itself.
async function playLostGame(page, level) {
  await page.keyboard.press('n');
  await waitForScreen(page, rowHas(15, 27, 'Enter desired level >'));
  await page.keyboard.press(level);
  await waitForScreen(page, kGardenShown);
  await page.keyboard.press('ArrowLeft');
}

engineTest('the title, instructions, level and garden screens are the terminal\'s, cell for cell', async () => {
  const { page, close } = await openGame();
  try {
    assert.deepEqual(await screenRows(page), titleRows);
    assert.equal((await cursorOf(page)).visible, false);
    await page.keyboard.press('y');
    assert.deepEqual(await waitForScreen(page, rowHas(21, 28, '<Strike any key to play>')), instructionsRows);
    await page.keyboard.press('x');
    assert.deepEqual(await waitForScreen(page, rowHas(9, 30, 'Playing Levels:')), levelRows);
    assert.equal((await cursorOf(page)).visible, false);
    await page.keyboard.press('0');
    // The first step of the slowest level takes most of a second: the picture before it.
    const garden = (await waitForScreen(page, kGardenShown)).map(asGardenCharacters);
    const eggs = garden.flatMap((row, r) => [...row].flatMap((c, col) => (c === '*' ? [[r + 1, col + 1]] : [])));
    assert.equal(eggs.length, 1);
    const [[eggRow, eggColumn]] = eggs;
    assert.ok(eggRow >= 2 && eggRow <= 22 && eggColumn >= 22 && eggColumn <= 47, `egg at ${eggRow},${eggColumn}`);
    garden[eggRow - 1] = garden[eggRow - 1].slice(0, eggColumn - 1) + ' ' + garden[eggRow - 1].slice(eggColumn);
    assert.deepEqual(garden, gardenRows('0'));
    assert.equal((await cursorOf(page)).visible, false);
  } finally {
    await close();
  }
});

// Where a block glyph (full, or the top wall's lower half) stands on a full block, the
// pixels across the rows' boundary, in the middle of the cell: the darkest of them.
async function darkestJoin(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const ratio = canvas.width / innerWidth;
    const box = document.getElementById('screen').getBoundingClientRect();
    const [width, height] = [box.width / 80, box.height / 25];
    const rows = [...document.querySelectorAll('#screen > [data-row]')].map((row) => row.textContent);
    let darkest = { value: 255 };
    for (let r = 0; r < 24; ++r) {
      for (let c = 0; c < 80; ++c) {
        if (!'\u2588\u2584'.includes(rows[r][c]) || rows[r + 1][c] !== '\u2588') continue;
        const x = Math.floor((box.left + (c + 0.5) * width) * ratio);
        const boundary = Math.floor((box.top + (r + 1) * height) * ratio);
        for (let y = boundary - 2; y <= boundary + 2; ++y) {
          const value = pixels[(y * canvas.width + x) * 4];
          if (value < darkest.value) darkest = { value, row: r + 1, column: c + 1 };
        }
      }
    }
    return darkest;
  }, png);
}

engineTest('the garden\'s walls show no seam between rows at any zoom', async () => {
  const { page, close } = await openGame();
  try {
    await page.keyboard.press('n');
    await waitForScreen(page, rowHas(15, 27, 'Enter desired level >'));
    await page.keyboard.press('0');
    await waitForScreen(page, kGardenShown);
    await page.keyboard.press('F1');  // the picture holds while the tests look
    for (const [width, height, deviceScaleFactor] of [[1000, 700, 1], [1366, 768, 1.5], [1280, 720, 1.1],
      [1111, 777, 1.75], [1024, 768, 3], [700, 500, 0.9], [1000, 700, 0.67]]) {
      await page.setViewport({ width, height, deviceScaleFactor });
      await page.waitForFunction((w) => innerWidth === w, {}, width);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      const darkest = await darkestJoin(page);
      // The glyphs' grey is 170: a seam shows as a darker line.
      assert.ok(darkest.value >= 160, `${width} x ${height} at ${deviceScaleFactor}: ${JSON.stringify(darkest)}`);
    }
  } finally {
    await close();
  }
});

engineTest('a snake step rewrites only the rows that changed', async () => {
  const { page, close } = await openGame();
  try {
    await page.keyboard.press('n');
    await waitForScreen(page, rowHas(15, 27, 'Enter desired level >'));
    await page.evaluate(() => {
      window.rowsWritten = new Set();
      new MutationObserver((changes) => {
        for (const change of changes) {
          const row = change.target.closest?.('[data-row]') ?? change.target.parentElement?.closest('[data-row]');
          if (row) window.rowsWritten.add(Number(row.dataset.row));
        }
      }).observe(document.getElementById('screen'), { subtree: true, childList: true, characterData: true });
    });
    await page.keyboard.press('0');
    await waitForScreen(page, kGardenShown);
    await page.evaluate(() => window.rowsWritten.clear());
    // Two steps of the slowest level: the head moves on along row 12, the tail follows.
    await waitForScreen(page, rowHas(12, 22, '   O'), 4000);
    const rows = await screenRows(page);
    const written = await page.evaluate(() => [...window.rowsWritten]);
    assert.ok(written.includes(12));
    // Anything else only where an egg was eaten: the counter and the new egg's row.
    for (const row of written.filter((r) => r !== 12)) {
      assert.ok(row === 24 || rows[row - 1].includes('\u263b'), `row ${row} rewritten:\n${rows.join('\n')}`);
    }
  } finally {
    await close();
  }
});

engineTest('a game reversed at once ends with 500 Hz and 50 Hz at their lengths, then the hall of fame', async () => {
  const { page, close } = await openGame();
  try {
    await playLostGame(page, '2');
    await waitForScreen(page, kPlayAgain);
    assert.deepEqual(await cursorOf(page), { visible: true, row: 23, column: 50, insert: false });
    const tones = await page.waitForFunction(() => {
      const last = window.tonesPlayed.slice(-2);
      return last.length === 2 && last[1].frequency === 50 && last;
    }, { timeout: 5000 }).then((handle) => handle.jsonValue());
    const [high, low] = tones;
    assert.equal(high.frequency, 500);
    const tick = 33 * 2048 / 1193180;  // one clock tick's tone: 33 periods of the timer
    assert.ok(Math.abs(high.stop - high.start - 4 * tick) < 0.002, `500 Hz for ${high.stop - high.start} s`);
    assert.ok(Math.abs(low.stop - low.start - 25 * tick) < 0.002, `50 Hz for ${low.stop - low.start} s`);
    assert.ok(Math.abs(low.start - high.stop) < 0.01, 'the low tone follows the high one');

    await page.keyboard.press('n');
    const rows = await waitForScreen(page, rowHas(6, 15, 'E G G   E A T E R'));
    assert.deepEqual(rows, defaultHallOfFameRows);
    assert.deepEqual(await cursorOf(page), { visible: true, row: 23, column: 1, insert: false });
    await page.waitForSelector('#ended:not([hidden])');
    assert.equal(await storedScoreFile(page), null, 'a game that entered no table saves nothing');
  } finally {
    await close();
  }
});

engineTest('the Sound switch stops a tone sounding and closes the audio, starts none, is kept over a reload, and turns the tones back on', async () => {
  const { page, close } = await openGame();
  try {
    const sound = () => page.$eval('#sound', (button) => button.getAttribute('aria-pressed'));
    assert.equal(await sound(), 'true');
    await playLostGame(page, '2');
    // Off while the 50 Hz tone of the game's end sounds: it stops, and the audio is let go.
    await page.waitForFunction(() => window.tonesPlayed.some((tone) => tone.frequency === 50));
    await page.click('#sound');
    assert.equal(await sound(), 'false');
    const low = await page.evaluate(() => window.tonesPlayed.find((tone) => tone.frequency === 50).stop);
    assert.equal(low, 0, 'the tone sounding stops at once');
    // Closing is asynchronous: Firefox says "running" until it is done.
    await page.waitForFunction(() => window.audioContexts.every((context) => context.state === 'closed'));
    assert.deepEqual(await page.evaluate(() => window.audioContexts.map((context) => context.state)), ['closed']);

    // Remembered: after a reload a whole lost game makes no audio context and no tone.
    await page.reload();
    await waitForScreen(page, rowHas(18, 19, 'Do you want playing instructions?'));
    assert.equal(await sound(), 'false');
    await playLostGame(page, '2');
    await waitForScreen(page, kPlayAgain);
    assert.deepEqual(await page.evaluate(() => [window.audioContexts.length, window.tonesPlayed.length]), [0, 0]);

    // On again: the click makes the audio, and the next game's tones sound.
    await page.click('#sound');
    assert.equal(await sound(), 'true');
    await page.keyboard.press('y');
    await waitForScreen(page, rowHas(15, 27, 'Enter desired level >'));
    await page.keyboard.press('2');
    await waitForScreen(page, kGardenShown);
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction(() => window.tonesPlayed.some((tone) => tone.frequency === 50));
    assert.equal(await page.evaluate(() => window.audioContexts.at(-1).state), 'running');
  } finally {
    await close();
  }
});

engineTest('a tone asked for while the page suspends its audio is heard all the same', async () => {
  const { page, close } = await openGame();
  try {
    // The page lets its audio go two seconds after the first key; a tone comes just as
    // it does. The context is "running" until the suspension is done, as in Firefox and
    // Safari (Chromium's says "suspended" at once).
    await page.evaluate(() => {
      const suspend = AudioContext.prototype.suspend;
      const state = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'state').get;
      AudioContext.prototype.suspend = function () {
        AudioContext.prototype.suspend = suspend;
        window.audio = this;
        let done = false;
        Object.defineProperty(this, 'state', { get: () => (done ? state.call(this) : 'running') });
        const suspended = suspend.call(this).then(() => { done = true; });
        Module.page.tone(440, performance.now() / 1000, 0.1);
        return suspended;
      };
    });
    await page.keyboard.press('n');
    await page.waitForFunction(() => window.tonesPlayed.some((tone) => tone.frequency === 440 && tone.ended),
      { timeout: 6000 });
    assert.equal(await page.evaluate(() => window.audio.state), 'running');
  } finally {
    await close();
  }
});

engineTest('a name entered into a seeded SNAKE.SCR is saved byte for byte and in the hall of fame after a reload', async () => {
  const seeded = levelLines('A', [9, 8, 7, 6, 5, 5, 4, 3, 2, 1]) +
    levelLines('B', [-1, -2, -3, -4, -5, -6, -7, -8, -9, -10]) + levelLines('C', Array(10).fill(3));
  const { page, close } = await openGame(seeded);
  try {
    // No egg, yet better than every entry of level 1: the name goes on row 8.
    await playLostGame(page, '1');
    await waitForScreen(page, rowHas(6, 30, 'LEVEL 1  HIGH SCORE'));
    assert.deepEqual(await cursorOf(page), { visible: true, row: 8, column: 30, insert: false });
    assert.equal(await page.$eval('#name-entry', (form) => form.hidden), true, 'no phone\'s field beside the name typed');
    await page.keyboard.type('  ann lee  ');
    await page.keyboard.press('Enter');
    await waitForScreen(page, kPlayAgain);
    const expected = levelLines('A', [9, 8, 7, 6, 5, 5, 4, 3, 2, 1]) + line('ANN LEE', 0) +
      levelLines('B', [-1, -2, -3, -4, -5, -6, -7, -8, -9]) + levelLines('C', Array(10).fill(3));
    assert.equal(await storedScoreFile(page), expected);

    await page.reload();
    await waitForScreen(page, rowHas(18, 19, 'Do you want playing instructions?'));
    await playLostGame(page, '0');  // no egg: level 0's table is not entered
    await waitForScreen(page, kPlayAgain);
    await page.keyboard.press('n');
    const rows = await waitForScreen(page, rowHas(6, 15, 'E G G   E A T E R'));
    assert.equal(rows[9].slice(27, 52), '  0\u2502ANN LEE              ');
    assert.equal(rows[10].slice(27, 52), ' -1\u2502B1                   ');
    assert.equal(rows[9].slice(1, 26), '  9\u2502A1                   ');
  } finally {
    await close();
  }
});

engineTest('Escape at the title ends on a blank screen, and the page offers to start again', async () => {
  const { page, close } = await openGame();
  try {
    await page.keyboard.press('Escape');
    await page.waitForSelector('#ended:not([hidden])');
    assert.deepEqual(await screenRows(page), Array(25).fill(' '.repeat(80)));
    assert.deepEqual(await cursorOf(page), { visible: true, row: 1, column: 1, insert: false });
    // The offer has the focus: Enter takes it (a click's element is gone with the reload,
    // which Firefox's WebDriver reports as a fault of the click).
    assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
    await page.keyboard.press('Enter');
    await waitForScreen(page, rowHas(18, 19, 'Do you want playing instructions?'));
  } finally {
    await close();
  }
});

engineTest('the browser keeps its own keys, and the page takes arrows and Space only while the game reads keys', async () => {
  const { page, close } = await openGame();
  try {
    await page.evaluate(() => {
      window.keysSeen = [];
      window.addEventListener('keydown', (event) => window.keysSeen.push([event.key, event.defaultPrevented]), true);
    });
    const pressWith = async (modifier, key) => {
      await page.keyboard.down(modifier);
      await page.keyboard.press(key);
      await page.keyboard.up(modifier);
    };
    await page.keyboard.press('Shift');
    await pressWith('Control', '-');  // the browser's zoom: no key of the PC's
    await pressWith('Control', 'l');
    await pressWith('Alt', 'ArrowRight');  // forward in the history (none here)
    await page.keyboard.press('F12');
    await page.keyboard.press('F11');
    await page.keyboard.press('F5');
    await pressWith('Control', 'r');
    await page.keyboard.press('ArrowDown');  // the title's question takes any key
    await waitForScreen(page, rowHas(21, 28, '<Strike any key to play>'));
    await page.keyboard.press('Escape');
    await page.waitForSelector('#ended:not([hidden])');
    await page.evaluate(() => document.activeElement.blur());  // Space would start again
    await page.keyboard.press('ArrowDown');  // the game has ended: the page's to scroll
    await page.keyboard.press(' ');
    const seen = (await page.evaluate(() => window.keysSeen)).filter(([key]) => !['Control', 'Alt'].includes(key));
    assert.deepEqual(seen, [['Shift', false], ['-', false], ['l', false], ['ArrowRight', false],
      ['F12', false], ['F11', false], ['F5', false], ['r', false], ['ArrowDown', true], ['Escape', true], ['ArrowDown', false], [' ', false]]);
  } finally {
    await close();
  }
});

engineTest('names from the score file reach the screen as text, never as markup', async () => {
  const name = '<img src=x onerror=1>';  // 21 characters: the whole name column
  const { page, close } = await openGame(line(name, 5).repeat(30));
  try {
    await playLostGame(page, '0');
    await waitForScreen(page, kPlayAgain);
    await page.keyboard.press('n');
    const rows = await waitForScreen(page, rowHas(6, 15, 'E G G   E A T E R'));
    assert.equal(rows[9].slice(0, 26), '\u2551  5\u2502<img src=x onerror=1>');
    assert.equal(await page.$('#screen img'), null);
  } finally {
    await close();
  }
});

engineTest('a save into full storage ends with the run-time error report for Disk full, and the page says why and offers the table', async () => {
  const { page, close } = await openGame(levelLines('B', Array(30).fill(-1)));
  try {
    await page.evaluate(() => {
      Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
    });
    await playLostGame(page, '1');
    await waitForScreen(page, rowHas(6, 30, 'LEVEL 1  HIGH SCORE'));
    await page.keyboard.type('x');
    await page.keyboard.press('Enter');
    const rows = await waitForScreen(page, (r) => r.some((row) => row.startsWith('Hit any key to return to system')));
    assert.ok(rows.some((row) => /^Disk full in line 0 of module TUMKINS  at address [0-9A-F]{4}:[0-9A-F]{4}/.test(row)),
      rows.join('\n'));
    assert.equal(await storedScoreFile(page), levelLines('B', Array(30).fill(-1)), 'the old file stays whole');
    // The page's status line says why, and offers the table as it would have been saved.
    const status = await page.$eval('#storage-message', (output) => output.textContent);
    assert.match(status, /^SNAKE\.SCR was not saved: this browser's storage for the page is full\./);
    const offered = await page.$eval('#storage-message a', async (link) => ({
      name: link.download, bytes: await (await fetch(link.href)).text(),
    }));
    assert.equal(offered.name, 'SNAKE.SCR');
    const entries = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => line(`B${from + i}`, -1)).join('');
    assert.equal(offered.bytes, entries(1, 10) + line('X', 0) + entries(11, 19) + entries(21, 30));
  } finally {
    await close();
  }
});

engineTest('a SNAKE.SCR file loaded into the page and downloaded again keeps every byte', async () => {
  const { page, close } = await openGame();
  const directory = await mkdtemp(path.join(tmpdir(), 'tumkins-web-'));
  try {
    // Code page 437 names (0x90 is É, 0xE1 ß) as a terminal's game writes them.
    const bytes = Buffer.from(levelLines('JOS\x90 ', Array(10).fill(2)) + levelLines('STRA\xe1E ', Array(20).fill(1)), 'latin1');
    const file = path.join(directory, 'SNAKE.SCR');
    await writeFile(file, bytes);
    const input = await page.$('#load-file');
    await input.uploadFile(file);
    await page.waitForFunction(() => localStorage.getItem('SNAKE.SCR') !== null);
    assert.equal(await storedScoreFile(page), bytes.toString('latin1'));

    await page.evaluate(() => {
      URL.createObjectURL = (blob) => {
        window.downloaded = blob.arrayBuffer().then((buffer) => Array.from(new Uint8Array(buffer)));
        return 'blob:tumkins';
      };
      HTMLAnchorElement.prototype.click = function () { window.downloadName = this.download; };
    });
    await page.click('#download');
    assert.deepEqual(Buffer.from(await page.evaluate(() => window.downloaded)), bytes);
    assert.equal(await page.evaluate(() => window.downloadName), 'SNAKE.SCR');

    // The game reads it: the hall of fame shows the names in their glyphs.
    await playLostGame(page, '0');
    await waitForScreen(page, kPlayAgain);
    await page.keyboard.press('n');
    const rows = await waitForScreen(page, rowHas(6, 15, 'E G G   E A T E R'));
    assert.equal(rows[9].slice(1, 11), '  2\u2502JOS\u00c9 1');
    assert.equal(rows[9].slice(53, 66), '  1\u2502STRA\u00dfE 11');
  } finally {
    await close();
    await rm(directory, { recursive: true, force: true });
  }
});

engineTest('keys go to the game again after the file choice for SNAKE.SCR is cancelled', async () => {
  const { page, close } = await openGame();
  try {
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#load-file')]);
    await chooser.cancel();
    await page.keyboard.press('n');
    await waitForScreen(page, rowHas(15, 27, 'Enter desired level >'));
  } finally {
    await close();
  }
});
