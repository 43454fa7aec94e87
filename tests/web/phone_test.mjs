// The web build on a phone: touch and text input alone (no key of a keyboard is pressed),
// the layout held upright and on its side, the pause of a hidden page, the app manifest and
// the offline reload, the notice of a page opened from a file, and axe-core's checks.
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { KnownDevices } from 'puppeteer-core';

import {
  startServer, launchBrowser, screenRows, waitForScreen, rowHas, webDir, firefox, engineTest,
  missingEngine,
} from './harness.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let server;
let browser;

before(async () => {
  if (missingEngine) return;
  server = await startServer();
  browser = await launchBrowser({ touch: true });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const kPhone = KnownDevices['iPhone 13'];  // 390 x 844, touch, no keyboard
const kUpright = kPhone.viewport;
const kSideways = { ...kUpright, width: kUpright.height, height: kUpright.width, isLandscape: true };

const line = (name, score) => `${name},${score < 0 ? '' : ' '}${score} \r\n`;
const levelLines = (name, scores) => scores.map((score, i) => line(`${name}${i + 1}`, score)).join('');

const kTitle = rowHas(18, 19, 'Do you want playing instructions?');
const kLevelPrompt = rowHas(15, 27, 'Enter desired level >');
const kGardenShown = rowHas(24, 27, 'Eggs Eaten: 0');
const kPlayAgain = rowHas(23, 31, 'Play Again? (Y/N): ');
const kHallOfFame = rowHas(6, 15, 'E G G   E A T E R');

// A phone's page of its own (fresh storage) at the title, with `scoreFile` stored as
// SNAKE.SCR beforehand when given.
async function openPhone({ viewport = kUpright, scoreFile, url = server.url, beforeLoad } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ userAgent: kPhone.userAgent, viewport });
  await page.evaluateOnNewDocument(recordKeys);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  if (scoreFile !== undefined) {
    await page.evaluateOnNewDocument((bytes) => {
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem('SNAKE.SCR', bytes);
        sessionStorage.setItem('seeded', '1');
      }
    }, scoreFile);
  }
  await page.goto(url);
  await waitForScreen(page, kTitle);
  return { page, close: () => context.close() };
}

// The touch control whose accessible name is `name`.
async function control(page, name) {
  const button = await page.$(`::-p-aria([name="${name}"][role="button"])`);
  assert.ok(button, `no button named ${name}`);
  return button;
}
const tapControl = async (page, name) => (await control(page, name)).tap();

async function screenBox(page) {
  return page.$eval('#screen', (screen) => {
    const box = screen.getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height };
  });
}

async function tapScreen(page) {
  const box = await screenBox(page);
  await page.touchscreen.tap(box.left + box.width / 2, box.top + box.height / 2);
}

// A finger drawn across the grid from its middle, leg by leg ([dx, dy] pixels each), in
// moves of 10 px or so, as a finger's come.
async function swipe(page, ...legs) {
  const box = await screenBox(page);
  let [x, y] = [box.left + box.width / 2, box.top + box.height / 2];
  // From where the whole way stays in the window (Firefox moves no finger outside it): the
  // finger still lands on the grid, which keeps the touch as it leaves.
  const { width, height } = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  const path = legs.reduce((points, [dx, dy]) => [...points, [points.at(-1)[0] + dx, points.at(-1)[1] + dy]], [[0, 0]]);
  const fit = (start, low, high, offsets, size) => {
    const least = Math.min(...offsets), most = Math.max(...offsets);
    return Math.min(Math.max(start, 2 - least, low + 2), size - 2 - most, high - 2);
  };
  x = fit(x, box.left, box.right, path.map(([dx]) => dx), width);
  y = fit(y, box.top, box.bottom, path.map(([, dy]) => dy), height);
  await page.touchscreen.touchStart(x, y);
  for (const [dx, dy] of legs) {
    const moves = Math.max(Math.ceil(Math.hypot(dx, dy) / 10), 1);
    for (let move = 1; move <= moves; ++move) await page.touchscreen.touchMove(x + (dx * move) / moves, y + (dy * move) / moves);
    [x, y] = [x + dx, y + dy];
  }
  await page.touchscreen.touchEnd();
}

const spoken = (page) => page.$eval('#spoken', (region) => region.textContent);

// Every key the page hands the program from now on, with whether it took it: the page's
// way for keys, wrapped as the program hands it over (before page.js has run).
function recordKeys() {
  window.keysSent = [];
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      if (value && value.page && !value.page.recording) {
        const open = value.page.open;
        value.page.open = (send) => open((key, modifiers) => {
          const taken = send(key, modifiers);
          window.keysSent.push([key, taken]);
          return taken;
        });
        value.page.recording = true;
      }
      module = value;
    },
  });
}

// The head's row (1..25), or 0 while none is shown.
const headRow = (rows) => rows.findIndex((row) => row.includes('\u263a')) + 1;

// A phone keyboard's keydown and keyup without a usable key. Firefox's WebDriver sends only
// keys it can name: there the events are the page's own.
async function unidentifiedKey(page) {
  if (firefox) {
    await page.$eval('#name-field', (field) => {
      for (const type of ['keydown', 'keyup']) {
        field.dispatchEvent(new KeyboardEvent(type, { key: 'Unidentified', keyCode: 229, bubbles: true }));
      }
    });
    return;
  }
  const client = await page.createCDPSession();
  await client.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Unidentified', windowsVirtualKeyCode: 229 });
  await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Unidentified', windowsVirtualKeyCode: 229 });
  await client.detach();
}

// Text a phone's keyboard puts into the focused field at once (a word it completes, say).
// Firefox's WebDriver sends one character at a time: there the page inserts it.
async function phoneTypes(page, text) {
  if (firefox) await page.evaluate((t) => document.execCommand('insertText', false, t), text);
  else await page.keyboard.sendCharacter(text);
}

engineTest('a whole run by taps, swipes and text input: title, level, a game, the name, Play Again, the hall of fame', async () => {
  const seeded = levelLines('A', Array(10).fill(5)) + levelLines('B', Array(10).fill(-1)) + levelLines('C', Array(10).fill(5));
  const { page, close } = await openPhone({ scoreFile: seeded });
  try {
    assert.equal(await spoken(page), 'Do you want playing instructions? (Y/N)');
    await tapControl(page, 'Y');
    await waitForScreen(page, rowHas(21, 28, '<Strike any key to play>'));
    await tapScreen(page);  // any key
    await waitForScreen(page, kLevelPrompt);
    assert.match(await spoken(page), /^Enter desired level/);
    await tapControl(page, '1');
    await waitForScreen(page, kGardenShown);

    // Upright, the garden's columns alone fill the width, twice the size of the whole grid.
    const garden = await screenBox(page);
    assert.ok(garden.width >= 0.9 * kUpright.width, `the garden is ${garden.width} px wide`);
    assert.deepEqual(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--columns').trim()), '39');

    // A swipe up turns the snake from row 12 upwards; Down then turns him back into himself.
    await swipe(page, [0, -60]);
    await waitForScreen(page, (rows) => headRow(rows) > 0 && headRow(rows) < 12, 4000);
    await tapControl(page, 'Down');

    // No egg, yet better than every -1 of level 1: the name goes on its first row.
    await waitForScreen(page, rowHas(6, 30, 'LEVEL 1  HIGH SCORE'), 8000);
    assert.match(await spoken(page), /^Game over: 0 eggs eaten, place 1 in the level's top ten/);
    const field = await page.waitForSelector('#name-field', { visible: true });
    await field.tap();
    // A phone's keyboard: keydown without a usable key, then the text as input.
    await unidentifiedKey(page);
    await phoneTypes(page, 'anx');
    await page.evaluate(() => document.execCommand('delete'));  // the phone's backspace
    await phoneTypes(page, 'n lee');
    await waitForScreen(page, rowHas(8, 30, 'ann lee '));
    await tapControl(page, 'Enter');
    await waitForScreen(page, kPlayAgain);
    assert.equal(await page.$eval('#name-entry', (form) => form.hidden), true);
    assert.equal(await spoken(page), 'Game over: 0 eggs eaten. Play Again? (Y/N)');
    assert.equal(await page.evaluate(() => localStorage.getItem('SNAKE.SCR')),
      levelLines('A', Array(10).fill(5)) + line('ANN LEE', 0) + levelLines('B', Array(9).fill(-1)) +
      levelLines('C', Array(10).fill(5)));

    // Again, paused and gone on, then reversed into itself at once.
    await tapControl(page, 'Y');
    await waitForScreen(page, kLevelPrompt);
    await tapControl(page, '0');
    await waitForScreen(page, kGardenShown);
    await tapControl(page, 'Pause');
    await page.waitForFunction(() => document.getElementById('spoken').textContent.startsWith('Paused'));
    await tapScreen(page);  // any key goes on
    await page.waitForFunction(() => document.getElementById('spoken').textContent.startsWith('Playing'));
    await tapControl(page, 'Left');
    await waitForScreen(page, kPlayAgain, 8000);
    await tapControl(page, 'N');
    const rows = await waitForScreen(page, kHallOfFame);
    assert.equal(rows[9].slice(27, 52), '  0\u2502ANN LEE              ');
    await page.waitForSelector('#ended:not([hidden])');
  } finally {
    await close();
  }
});

engineTest('one swipe is one key however long, an L two; a first tap of Escape asks, a second quits', async () => {
  const { page, close } = await openPhone();
  try {
    const sent = async (during) => {
      await page.evaluate(() => { window.keysSent = []; });
      await during();
      return page.evaluate(() => window.keysSent);
    };
    const keysOf = async (during) => (await sent(during)).map(([key]) => key);
    // Swipes at the level's question, where the game waits and an arrow changes nothing. The
    // game takes one key a step: a key tapped after a long swipe is the next step's.
    await tapControl(page, 'N');
    await waitForScreen(page, kLevelPrompt);
    assert.deepEqual(await keysOf(() => swipe(page, [0, -150])), ['ArrowUp']);
    assert.deepEqual(await keysOf(() => swipe(page, [0, 160], [120, 0])), ['ArrowDown', 'ArrowRight']);
    assert.deepEqual(await keysOf(() => swipe(page, [-100, 0], [0, -100], [100, 0])),
      ['ArrowLeft', 'ArrowUp', 'ArrowRight']);
    assert.deepEqual(await keysOf(() => swipe(page, [6, 5])), [], 'a tap where the game reads digits');
    await waitForScreen(page, kLevelPrompt);

    await tapControl(page, '0');
    await waitForScreen(page, kGardenShown);
    // Escape in play: the first tap asks, for 3 s, and the game goes on.
    await tapControl(page, 'Escape');
    assert.equal(await spoken(page), 'Tap Escape again to quit.');
    assert.equal(await page.$eval('#asked', (asked) => !asked.hidden && asked.textContent), 'Tap Escape again to quit');
    const before = await screenRows(page);
    await waitForScreen(page, (rows) => rows.join('') !== before.join(''), 2500);
    await page.waitForFunction(() => document.getElementById('asked').hidden, { timeout: 4000 });
    assert.match(await spoken(page), /^Playing/);

    // A second tap within the 3 s is Escape, sent once.
    assert.deepEqual(await sent(async () => {
      await tapControl(page, 'Escape');
      await tapControl(page, 'Escape');
      await page.waitForSelector('#ended:not([hidden])');
    }), [['Escape', true]]);
    assert.match(await spoken(page), /^The game has ended/);
  } finally {
    await close();
  }
});

// A phone keyboard that covers the page rather than making it smaller: the visual viewport
// shrinks, the window stays (a headless browser has no such keyboard: this one is the page's).
function coveringKeyboard() {
  let covered = 0;
  const viewport = new EventTarget();
  for (const [name, value] of [['height', () => innerHeight - covered], ['width', () => innerWidth],
    ['offsetTop', () => 0], ['offsetLeft', () => 0], ['scale', () => 1]]) {
    Object.defineProperty(viewport, name, { get: value });
  }
  Object.defineProperty(window, 'visualViewport', { configurable: true, get: () => viewport });
  window.showKeyboard = (height) => {
    covered = height;
    viewport.dispatchEvent(new Event('resize'));
  };
}

// Where the name row and the field are, in the room left above a keyboard.
async function nameInView(page, room) {
  const seen = await page.evaluate(() => {
    const box = (element) => element.getBoundingClientRect();
    const row = box(document.querySelector('[data-row="8"]'));
    const screen = box(document.getElementById('screen'));
    return { row: { top: row.top, bottom: row.bottom, height: row.height },
      screen: { top: screen.top, bottom: screen.bottom }, field: box(document.getElementById('name-field')).bottom };
  });
  const where = JSON.stringify(seen);
  assert.ok(seen.row.height >= 10, `the name row is ${seen.row.height} px high: ${where}`);
  assert.ok(seen.row.top >= seen.screen.top && seen.row.bottom <= seen.screen.bottom, `the name row is not shown: ${where}`);
  assert.ok(seen.row.bottom <= room && seen.field <= room, `not both in the ${room} px left: ${where}`);
}

engineTest('at the name entry one tap of Escape clears the name, and sideways above a keyboard the name row shows', async () => {
  const { page, close } = await openPhone({
    viewport: kSideways, scoreFile: levelLines('B', Array(30).fill(-1)), beforeLoad: coveringKeyboard,
  });
  try {
    await tapControl(page, 'N');
    await waitForScreen(page, kLevelPrompt);
    await tapControl(page, '1');
    await waitForScreen(page, kGardenShown);
    await tapControl(page, 'Left');
    await waitForScreen(page, rowHas(6, 30, 'LEVEL 1  HIGH SCORE'), 8000);
    const field = await page.waitForSelector('#name-field', { visible: true });
    await field.tap();
    await phoneTypes(page, 'ann');
    await waitForScreen(page, rowHas(8, 30, 'ann'));
    await tapControl(page, 'Escape');
    await waitForScreen(page, rowHas(8, 30, '   '));
    assert.equal(await page.$eval('#asked', (asked) => asked.hidden), true);

    // A keyboard 200 px high over the page, and a browser that makes room for its keyboard
    // instead, leaving the page 190 px of its 390.
    await page.evaluate(() => window.showKeyboard(200));
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
    await nameInView(page, 190);
    await page.evaluate(() => window.showKeyboard(0));
    await turnTo(page, { ...kSideways, height: 190 });
    await nameInView(page, 190);
    await phoneTypes(page, 'bo');
    await waitForScreen(page, rowHas(8, 30, 'bo '));
  } finally {
    await close();
  }
});

// The phone turned, and the page refitted to it: the window's size changes at once, but its
// resize event, on which the page refits, comes with the next frame.
async function turnTo(page, viewport) {
  await page.setViewport(viewport);
  await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, viewport.width, viewport.height);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

// Every touch control: named by its key, large enough, on the screen, beside the grid.
async function checkLayout(page, label) {
  const layout = await page.evaluate(() => ({
    buttons: [...document.querySelectorAll('.touch-keys button')].map((button) => {
      const box = button.getBoundingClientRect();
      return { name: button.textContent, left: box.left, top: box.top,
        right: box.right, bottom: box.bottom, width: box.width, height: box.height,
        fits: button.scrollWidth <= button.clientWidth };
    }),
    width: innerWidth, height: innerHeight,
    scrollWidth: document.documentElement.scrollWidth, scrollHeight: document.documentElement.scrollHeight,
  }));
  const grid = await screenBox(page);
  assert.deepEqual(layout.buttons.map((b) => b.name).sort(),
    ['0', '1', '2', 'Down', 'Enter', 'Escape', 'Left', 'N', 'Pause', 'Right', 'Up', 'Y'], label);
  assert.ok(layout.scrollWidth <= layout.width && layout.scrollHeight <= layout.height, `${label}: the page scrolls`);
  for (const b of layout.buttons) {
    assert.ok(b.width >= 44 && b.height >= 44, `${label}: ${b.name} is ${b.width} x ${b.height}`);
    assert.ok(b.fits, `${label}: ${b.name} is wider than its key`);
    assert.ok(b.left >= 0 && b.top >= 0 && b.right <= layout.width && b.bottom <= layout.height, `${label}: ${b.name} off the screen`);
    const covers = b.left < grid.right && b.right > grid.left && b.top < grid.bottom && b.bottom > grid.top;
    assert.ok(!covers, `${label}: ${b.name} covers the grid`);
  }
  return { grid, layout };
}

engineTest('held upright the keys sit below the grid, on its side beside it, and turning refits', async () => {
  const { page, close } = await openPhone();
  try {
    const upright = await checkLayout(page, 'upright');
    assert.ok(upright.grid.width >= 0.9 * kUpright.width, `upright, the grid is ${upright.grid.width} px wide`);
    assert.ok(Math.min(...upright.layout.buttons.map((b) => b.top)) >= upright.grid.bottom, 'the keys are below the grid');
    const hintShown = () => page.$eval('#turn-hint', (hint) => hint.offsetHeight > 0);
    assert.ok(await hintShown(), 'at the title, the hint to turn the phone shows');
    await page.screenshot({ path: path.join(process.env.TUMKINS_SCREENSHOTS ?? '/tmp', 'tumkins-phone-upright.png') });

    await turnTo(page, kSideways);
    const sideways = await checkLayout(page, 'sideways');
    assert.ok(sideways.grid.height >= 0.7 * kSideways.height, `on its side, the grid is ${sideways.grid.height} px high`);
    assert.ok(sideways.layout.buttons.every((b) => b.right <= sideways.grid.left || b.left >= sideways.grid.right),
      'the keys are beside the grid');
    assert.ok(await page.$eval('#turn-hint', (hint) => hint.offsetHeight === 0));
    await tapControl(page, 'N');
    await waitForScreen(page, kLevelPrompt);
    await tapControl(page, '0');
    await waitForScreen(page, kGardenShown);
    await checkLayout(page, 'sideways in play');
    await page.screenshot({ path: path.join(process.env.TUMKINS_SCREENSHOTS ?? '/tmp', 'tumkins-phone-sideways.png') });

    await turnTo(page, kUpright);
    await checkLayout(page, 'upright in play');
    assert.ok((await screenBox(page)).width >= 0.9 * kUpright.width);
    assert.equal(await hintShown(), false, 'upright, play shows larger than on its side: no hint');
  } finally {
    await close();
  }
});

engineTest('a game pauses while the page is hidden, and a tap goes on', async () => {
  const { page, close } = await openPhone();
  try {
    await tapControl(page, 'N');
    await waitForScreen(page, kLevelPrompt);
    await tapControl(page, '2');
    await waitForScreen(page, kGardenShown);
    // A headless browser shows every tab: the page is told it is hidden, as a browser
    // tells it when another tab comes to the front.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForFunction(() => document.getElementById('spoken').textContent.startsWith('Paused'));
    const paused = await screenRows(page);
    await new Promise((resolve) => setTimeout(resolve, 1000));  // Expert steps 5 times a second
    assert.deepEqual(await screenRows(page), paused, 'the snake stood still');
    await page.evaluate(() => {
      delete document.hidden;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await tapScreen(page);
    await waitForScreen(page, (rows) => rows.join('') !== paused.join(''), 3000);
  } finally {
    await close();
  }
});

engineTest('the page has an app manifest with its icons and reloads offline from its service worker', async () => {
  // The browser's own profile: an incognito one cannot install a page.
  const own = await startServer();
  const page = await browser.newPage();
  try {
    await page.emulate({ userAgent: kPhone.userAgent, viewport: kUpright });
    await page.goto(own.url);
    await waitForScreen(page, kTitle);
    // The service worker keeps what the page has loaded, and downloads nothing a second time.
    // (Headless Chromium fetches the page's favicon twice of its own, with no service worker
    // as well: that is the browser's, and left out.)
    await page.evaluate(() => navigator.serviceWorker.ready);
    const twice = [...own.requests].filter(([file, count]) => count > (file === '/icon-192.png' && !firefox ? 2 : 1));
    assert.deepEqual(twice, [], 'fetched more than once');
    // Chromium reads the manifest as an installing browser does; Firefox installs no page,
    // and the test reads it as the page links it.
    let data, manifestUrl;
    if (firefox) {
      manifestUrl = await page.$eval('link[rel="manifest"]', (link) => link.href);
      data = await page.evaluate(async (url) => (await fetch(url)).json(), manifestUrl);
    } else {
      const client = await page.createCDPSession();
      const manifest = await client.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      assert.deepEqual((await client.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      data = JSON.parse(manifest.data);
      manifestUrl = manifest.url;
    }
    assert.equal(data.display, 'standalone');
    assert.equal(new URL(data.start_url, manifestUrl).href, own.url);
    assert.ok(data.name && data.theme_color);
    const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
      const image = new Image();
      image.src = icon.src;
      await image.decode();
      return `${icon.sizes} ${icon.type} ${image.naturalWidth}x${image.naturalHeight}`;
    })), data.icons);
    assert.deepEqual(icons, ['192x192 image/png 192x192', '512x512 image/png 512x512',
      '512x512 image/png 512x512']);
    assert.deepEqual(data.icons.map((icon) => icon.purpose), ['any', 'any', 'maskable']);
    assert.equal(new URL(data.id, manifestUrl).href, own.url);
    const screenshots = await page.evaluate(async (list) => Promise.all(list.map(async (shot) => {
      const image = new Image();
      image.src = shot.src;
      await image.decode();
      return `${shot.form_factor} ${shot.sizes} ${image.naturalWidth}x${image.naturalHeight}`;
    })), data.screenshots);
    assert.deepEqual(screenshots, ['wide 1280x720 1280x720', 'narrow 390x844 390x844']);

    await page.evaluate(() => navigator.serviceWorker.ready);
    await own.close();  // the server is gone: only the service worker's files are left
    await page.reload();
    await waitForScreen(page, kTitle);
    await tapControl(page, 'N');
    await waitForScreen(page, kLevelPrompt);
    const kept = await page.evaluate(async () => {
      const names = [];
      for (const name of await caches.keys()) {
        for (const request of await (await caches.open(name)).keys()) names.push(new URL(request.url).pathname);
      }
      return names.sort();
    });
    for (const file of ['/', '/index.html', '/page.css', '/tumkins.js', '/tumkins.wasm', '/tumkins-mono.woff2',
      '/manifest.webmanifest', '/icon-192.png', '/icon-512.png']) {
      assert.ok(kept.includes(file), `${file} is not kept: ${kept.join(' ')}`);
    }
  } finally {
    await page.evaluate(async () => {
      for (const registration of await navigator.serviceWorker.getRegistrations()) await registration.unregister();
    }).catch(() => {});
    await page.close();
    await own.close();
  }
});

engineTest('opened from a file, the page says that it must be served, and how', async () => {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(pathToFileURL(path.join(webDir, 'index.html')).href);
    const notice = await page.waitForSelector('#not-served', { visible: true });
    const text = await notice.evaluate((p) => p.textContent.replace(/\s+/g, ' '));
    assert.match(text, /must be served|only plays when a web server serves it/);
    assert.match(text, /python3 -m http\.server -d build-web\/web 8000/);
    assert.equal(await page.$eval('#game', (game) => game.offsetHeight), 0);
  } finally {
    await context.close();
  }
});

// Where a line glyph (a box line, a wall's block) goes on into the next cell, across or
// down, the pixels along it from the middle of the one cell to the middle of the other, on
// the scan lines (or columns) lit in both middles: the darkest of them, across and down.
async function lineSeams(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width; canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    const at = (x, y) => pixels[(y * canvas.width + x) * 4];
    const ratio = canvas.width / innerWidth;
    const rows = [...document.querySelectorAll('#screen > [data-row]')];
    const text = rows.map((row) => [...row.textContent]);
    const style = getComputedStyle(document.documentElement);
    const first = Number(style.getPropertyValue('--first-column'));
    const box = document.getElementById('screen').getBoundingClientRect();
    const cellWidth = parseFloat(style.getPropertyValue('--cell-width'));
    const horizontal = '\u2550\u2500\u2588\u2584\u2580';
    let darkest = { value: 255 };
    for (let r = 0; r < 25; ++r) {
      const rowBox = rows[r].getBoundingClientRect();
      if (rowBox.bottom <= box.top || rowBox.top >= box.bottom) continue;
      for (let c = first; c < 79; ++c) {
        if (!horizontal.includes(text[r][c]) || !horizontal.includes(text[r][c + 1])) continue;
        // The boundary between cells c and c+1, and the scan lines where both cells' middles are lit.
        const left = Math.floor((box.left + (c - first + 0.5) * cellWidth) * ratio);
        const right = Math.floor((box.left + (c - first + 1.5) * cellWidth) * ratio);
        for (let y = Math.ceil(rowBox.top * ratio); y < Math.floor(rowBox.bottom * ratio); ++y) {
          if (at(left, y) < 150 || at(right, y) < 150) continue;
          for (let x = left; x <= right; ++x) {
            if (at(x, y) < darkest.value) darkest = { value: at(x, y), row: r + 1, column: c + 1, x, y };
          }
        }
      }
    }
    const vertical = '\u2551\u2502\u2588';
    let darkestDown = { value: 255 };
    for (let r = 0; r < 24; ++r) {
      const upper = rows[r].getBoundingClientRect(), lower = rows[r + 1].getBoundingClientRect();
      if (upper.top < box.top || lower.bottom > box.bottom + 0.5) continue;
      for (let c = first; c < 80; ++c) {
        if (!vertical.includes(text[r][c]) || !vertical.includes(text[r + 1][c])) continue;
        const top = Math.floor(((upper.top + upper.bottom) / 2) * ratio);
        const bottom = Math.floor(((lower.top + lower.bottom) / 2) * ratio);
        const from = Math.ceil((box.left + (c - first) * cellWidth) * ratio);
        const to = Math.floor((box.left + (c - first + 1) * cellWidth) * ratio);
        for (let x = from; x < to; ++x) {
          if (at(x, top) < 150 || at(x, bottom) < 150) continue;
          for (let y = top; y <= bottom; ++y) {
            if (at(x, y) < darkestDown.value) darkestDown = { value: at(x, y), row: r + 1, column: c + 1, x, y };
          }
        }
      }
    }
    return { across: darkest, down: darkestDown };
  }, png);
}

engineTest('the box lines and the walls join at the pixel ratios phones have, held either way', async () => {
  const phone = { width: 412, height: 915, isMobile: true, hasTouch: true };
  const { page, close } = await openPhone({ viewport: { ...phone, deviceScaleFactor: 2.625 } });
  try {
    const look = async (label) => {
      for (const deviceScaleFactor of [2.625, 1.5, 1.75]) {
        for (const [width, height] of [[412, 915], [915, 412]]) {
          await turnTo(page, { ...phone, width, height, deviceScaleFactor, isLandscape: width > height });
          const seams = await lineSeams(page);
          // The glyphs' grey is 170: a seam shows as a darker line.
          const where = `${label} ${width} x ${height} at ${deviceScaleFactor}: ${JSON.stringify(seams)}`;
          assert.ok(seams.across.value >= 140 && seams.down.value >= 140, where);
        }
      }
    };
    await tapControl(page, 'N');
    await waitForScreen(page, kLevelPrompt);
    await tapControl(page, '0');
    await waitForScreen(page, kGardenShown);
    await tapControl(page, 'Pause');  // the picture holds while the test looks
    await look('the garden');
    await tapScreen(page);  // goes on; then he turns back into himself
    await tapControl(page, 'Left');
    await waitForScreen(page, kPlayAgain, 8000);
    await tapControl(page, 'N');
    await waitForScreen(page, kHallOfFame);
    await page.waitForSelector('#ended:not([hidden])');
    await look('the hall of fame');
  } finally {
    await close();
  }
});

// axe-core's rules over the page as it stands.
async function axeViolations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => (await window.axe.run(document)).violations.map((v) =>
    `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
}

engineTest('axe-core finds no violation on a phone or a desktop, at the title, in play and at the name entry', async () => {
  const { page, close } = await openPhone({ scoreFile: levelLines('B', Array(30).fill(-1)) });
  try {
    assert.deepEqual(await axeViolations(page), [], 'the title on a phone');
    await tapControl(page, 'N');
    await waitForScreen(page, kLevelPrompt);
    await tapControl(page, '1');
    await waitForScreen(page, kGardenShown);
    assert.deepEqual(await axeViolations(page), [], 'play on a phone');
    await tapControl(page, 'Left');
    await waitForScreen(page, rowHas(6, 30, 'LEVEL 1  HIGH SCORE'), 8000);
    await page.waitForSelector('#name-field', { visible: true });
    assert.deepEqual(await axeViolations(page), [], 'the name entry on a phone');
    assert.equal(await page.$eval('h1', (h) => h.textContent), 'Tumkins, the egg eatin\' snake');
    assert.equal(await page.$eval('#spoken', (region) => region.getAttribute('aria-live')), 'polite');

    await page.setViewport({ width: 1000, height: 700 });
    await page.goto(server.url);
    await waitForScreen(page, kTitle);
    assert.deepEqual(await axeViolations(page), [], 'the title on a desktop');
  } finally {
    await close();
  }
});
