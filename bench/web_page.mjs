// Figures for the web build: time from loading the page to the title drawn, the bytes the
// page loads, the page's CPU while it waits for a key (Chromium's performance metrics:
// main-thread task time over wall time, with the layouts, style recalculations and
// animations meanwhile), and during play at level 1 the CPU of the page's renderer process
// (all its threads: the page's, the compositor's, the raster's, the audio's), by thread
// where /proc shows them, with the pictures and the rows each sets, and that of the whole
// browser; once with the tones and once with the page's Sound switch off, which tells the
// page's own cost from the browser's audio, and a blank page's over as long, in the same
// run. Prints, never judges.
//
// After the web build: node bench/web_page.mjs (puppeteer-core from tests/web: npm ci there).
import { readdirSync, readFileSync } from 'node:fs';

import {
  startServer, launchBrowser, waitForScreen, rowHas, screenRows,
} from '../tests/web/harness.mjs';

const kLoads = 7;
const kIdleSeconds = 5;
const kPlaySeconds = 30;
const kSettleMs = 2000;

// The CPU time of a process's threads, to the nanosecond, sampled from Linux's /proc
// (schedstat) every kSampleMs so that a thread that ends meanwhile still counts up to its
// last sample; nothing elsewhere.
const kSampleMs = 250;
function threadSampler(pid) {
  const threads = new Map();  // id: {name, first, last} in seconds
  let started = false;
  const read = (task, file) => readFileSync(`/proc/${pid}/task/${task}/${file}`, 'utf8');
  const sample = () => {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      return;  // no /proc, or the process has gone
    }
    for (const task of tasks) {
      try {
        const name = read(task, 'comm').trim().replace(/[:\d]+$/, '');
        const seconds = Number(read(task, 'schedstat').split(' ')[0]) / 1e9;
        const thread = threads.get(task);
        if (thread) thread.last = seconds;
        else threads.set(task, { name, first: started ? 0 : seconds, last: seconds });
      } catch {
        // the thread has ended
      }
    }
    started = true;
  };
  sample();
  const timer = setInterval(sample, kSampleMs);
  return {
    // Seconds by thread name, busiest first, and their sum; null where /proc has nothing.
    stop() {
      clearInterval(timer);
      sample();
      if (threads.size === 0) return null;
      const byName = new Map();
      for (const { name, first, last } of threads.values()) {
        byName.set(name, (byName.get(name) ?? 0) + last - first);
      }
      const total = [...byName.values()].reduce((sum, seconds) => sum + seconds, 0);
      return { total, byName: [...byName].sort((a, b) => b[1] - a[1]) };
    },
  };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The page's performance metrics by name.
async function metricsOf(client) {
  const { metrics } = await client.send('Performance.getMetrics');
  return new Map(metrics.map((m) => [m.name, m.value]));
}

// Over the next `seconds`: main-thread task seconds per wall second, and the layouts and
// style recalculations done.
async function cpuShare(page, seconds) {
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const before = await metricsOf(client);
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const after = await metricsOf(client);
  await client.detach();
  const grew = (name) => after.get(name) - before.get(name);
  return {
    share: grew('TaskDuration') / wall,
    layouts: grew('LayoutCount'),
    styles: grew('RecalcStyleCount'),
  };
}

const animations = (page) => page.evaluate(() => document.getAnimations().length);

const server = await startServer();
const browser = await launchBrowser();

// The CPU of the page's renderer process in a game of level 1 steered round and round the
// garden (rows 4 to 20, columns 24 to 56, clear of the stakes) for kPlaySeconds. The page
// counts the rows each picture sets and asks for a turn where the head reaches a corner;
// the turn's key comes from here, as a player's would.
async function playCpu(sound) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  // The Sound switch as a player leaves it off: remembered in the page's storage.
  if (!sound) await page.evaluateOnNewDocument(() => localStorage.setItem('tumkins-sound', 'off'));
  await page.goto(server.url);
  await waitForScreen(page, rowHas(18, 19, 'Do you want'));
  await page.keyboard.press('n');
  await waitForScreen(page, rowHas(15, 27, 'Enter desired level >'));
  // Not "steer": the page's element of that id has the name on window.
  await page.exposeFunction('benchSteer', (key) => page.keyboard.press(key));
  await page.evaluate(() => {
    window.rowsSet = 0;
    window.pictures = 0;
    window.turns = 0;
    window.steeringMs = 0;  // the bench's own time in its observer, part of the page's
    // Heading, whether the corner is a column, the corner, the turn there.
    const legs = [[true, 56, 'ArrowDown'], [false, 20, 'ArrowLeft'], [true, 24, 'ArrowUp'],
      [false, 4, 'ArrowRight']];
    let leg = 0;
    const rowOf = (node) => (node.closest ? node : node.parentElement).closest('[data-row]');
    new MutationObserver((changes) => {
      const start = performance.now();
      const rows = new Set(changes.map((change) => rowOf(change.target)));
      rows.delete(null);
      window.rowsSet += rows.size;
      window.pictures += 1;
      for (const row of rows) {
        const column = [...row.textContent].indexOf('\u263A') + 1;
        if (column === 0) continue;
        const [across, corner, turn] = legs[leg];
        if ((across ? column : Number(row.dataset.row)) === corner) {
          leg = (leg + 1) % legs.length;
          window.turns += 1;
          window.benchSteer(turn);
        }
      }
      window.steeringMs += performance.now() - start;
    }).observe(document.getElementById('screen'),
      { subtree: true, childList: true, characterData: true });
  });
  await page.keyboard.press('1');
  await waitForScreen(page, rowHas(24, 27, 'Eggs Eaten: 0'));

  const measured = await rendererCpu(page);
  const { rowsSet, pictures, turns, steeringMs } = await page.evaluate(() => ({
    rowsSet: window.rowsSet, pictures: window.pictures, turns: window.turns,
    steeringMs: window.steeringMs,
  }));
  const playing = (await screenRows(page))[23].includes('Eggs Eaten');
  const animating = await animations(page);
  await context.close();

  const was = (figure) => ` (was ${figure})`;
  console.log(`CPU during play, level 1, ${sound ? 'with the tones' : 'the Sound switch off'} ` +
    `(${kPlaySeconds} s steered round the garden): the renderer ${percent(measured.renderer)} of one ` +
    `core${was(sound ? '0.94-1.04 %' : '0.71-0.85 %')}, ${(measured.tasks * 1000).toFixed(1)} ms/s of tasks on the page's ` +
    `thread (the bench's own steering about ${(steeringMs / measured.wall).toFixed(2)} ms/s of them); ` +
    `${pictures} pictures setting ` +
    `${(rowsSet / Math.max(pictures, 1)).toFixed(2)} rows each` +
    `${was('1.87')}, ${turns} turns, ${animating} animations` +
    (playing ? '' : '; the snake died before the end, and the figures are not of play alone'));
  printThreads(measured);
}

// The same figures for a blank page over as long, in the same run: what any page costs.
async function blankCpu() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto('about:blank');
  const measured = await rendererCpu(page);
  await context.close();
  console.log(`CPU of a blank page over ${kPlaySeconds} s: the renderer ${percent(measured.renderer)} of one core (was 0.07-0.08 %)`);
  printThreads(measured);
}

const percent = (share) => `${(share * 100).toFixed(2)} %`;

function printThreads({ threads, wall, all, audioService }) {
  if (threads) {
    const name = (thread) => (thread === 'chromium' ? 'the page' : thread);
    console.log('  by thread: ' + threads.byName.filter(([, seconds]) => seconds / wall >= 0.00005)
      .map(([thread, seconds]) => `${name(thread)} ${percent(seconds / wall)}`).join(', '));
  }
  console.log('  all of the browser\'s processes (the audio service, the display compositor...): ' +
    percent(all) + (audioService === null ? '' : `, of which the audio service ${percent(audioService)}`));
}

// Over the next kPlaySeconds: the CPU of `page`'s renderer process (by thread where /proc
// has them), the page thread's task time and the whole browser's CPU, per wall second.
async function rendererCpu(page) {
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const taskSeconds = async () => (await metricsOf(client)).get('TaskDuration');
  // The browser runs renderers of its own beside the page's: the page's is the one that a
  // moment of busy script moves (long enough to stand out on a busy machine).
  const system = await browser.target().createCDPSession();
  const processes = async () => (await system.send('SystemInfo.getProcessInfo')).processInfo;
  const rendererTimes = async () => new Map((await processes())
    .filter((p) => p.type === 'renderer').map((p) => [p.id, p.cpuTime]));
  const quiet = await rendererTimes();
  await page.evaluate(() => {
    for (const end = performance.now() + 1500; performance.now() < end;);
  });
  const grown = [...await rendererTimes()].map(([id, time]) => [id, time - (quiet.get(id) ?? 0)]);
  const pageProcess = grown.reduce((best, next) => (next[1] > best[1] ? next : best))[0];
  // That moment holds up the game's steps and the audio, and the renderer then does more
  // than in play for a while (about 0.1 % of a core over 20 s, measured): the figures start
  // once it has settled.
  await new Promise((resolve) => setTimeout(resolve, kSettleMs));
  const rendererSeconds = async () => (await rendererTimes()).get(pageProcess) ?? 0;
  const allSeconds = async () => (await processes()).reduce((sum, p) => sum + p.cpuTime, 0);
  // The browser's audio service: the utility process that /proc shows running it, where
  // it runs (it starts with a page's first audio and stays).
  const audioProcess = (await processes()).map((p) => p.id).find((id) => {
    try {
      return readFileSync(`/proc/${id}/cmdline`, 'utf8').includes('audio.mojom.AudioService');
    } catch {
      return false;
    }
  });

  await page.evaluate(() => {
    window.rowsSet = 0; window.pictures = 0; window.turns = 0; window.steeringMs = 0;
  });
  const tasksBefore = await taskSeconds();
  const rendererBefore = await rendererSeconds();
  const allBefore = await allSeconds();
  const sampler = threadSampler(pageProcess);
  const audioSampler = audioProcess ? threadSampler(audioProcess) : null;
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, kPlaySeconds * 1000));
  const threads = sampler.stop();
  const audioThreads = audioSampler?.stop();
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const tasks = ((await taskSeconds()) - tasksBefore) / wall;
  // /proc's figure is to the nanosecond; the browser's is in the system's ticks.
  const renderer = threads ? threads.total / wall
                           : ((await rendererSeconds()) - rendererBefore) / wall;
  const all = ((await allSeconds()) - allBefore) / wall;
  await system.detach();
  await client.detach();
  const audioService = audioThreads ? audioThreads.total / wall : null;
  return { renderer, threads, wall, tasks, all, audioService };
}

try {
  // Load to title: from the navigation's start to the moment row 18 shows the question.
  const times = [];
  const sizes = new Map();
  for (let i = 0; i < kLoads; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      new MutationObserver((changes, observer) => {
        const row = document.querySelector('[data-row="18"]');
        if (row && row.textContent.includes('Do you want')) {
          window.titleDrawnAt = performance.now();
          observer.disconnect();
        }
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    if (i === 0) {
      page.on('response', async (response) => {
        try {
          sizes.set(new URL(response.url()).pathname, (await response.buffer()).length);
        } catch {
          // a response without a body
        }
      });
    }
    await page.goto(server.url);
    const drawn = await page.waitForFunction(() => window.titleDrawnAt);
    times.push(await drawn.jsonValue());
    if (i < kLoads - 1) await context.close();
    else {
      console.log(`load to title drawn: median ${median(times).toFixed(0)} ms over ${kLoads} ` +
        `loads (first ${times[0].toFixed(0)} ms, ${times.map((t) => t.toFixed(0)).join(' ')})`);
      let total = 0;
      for (const [name, size] of [...sizes].sort()) {
        console.log(`  loads ${name}: ${(size / 1024).toFixed(1)} KiB`);
        total += size;
      }
      console.log(`what the page loads: ${(total / 1024).toFixed(1)} KiB in ${sizes.size} files ` +
        '(a browser that has DejaVu Sans Mono does not load the font; the service worker keeps ' +
        'the files from the browser\'s cache)');

      const idle = await cpuShare(page, kIdleSeconds);
      console.log(`CPU while waiting at the title: ${(idle.share * 100).toFixed(3)} % of one ` +
        `core over ${kIdleSeconds} s, ${idle.layouts} layouts, ${idle.styles} style ` +
        `recalculations, ${await animations(page)} animations`);
      await context.close();

      await playCpu(true);
      await playCpu(false);
      await blankCpu();
    }
  }
} finally {
  await browser.close();
  await server.close();
}
