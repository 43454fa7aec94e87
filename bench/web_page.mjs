// Figures for the web build: time from loading the page to the title drawn, the bytes the
// page loads, and the page's CPU while it waits for a key and during play (Chromium's
// performance metrics: main-thread task time over wall time). Prints, never judges.
//
// After the web build: node bench/web_page.mjs (puppeteer-core from tests/web: npm ci there).
import { startServer, launchBrowser, waitForScreen, rowHas } from '../tests/web/harness.mjs';

const kLoads = 7;
const kIdleSeconds = 5;
const kPlaySeconds = 5;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Main-thread task seconds per wall second over the next `seconds`.
async function cpuShare(page, seconds) {
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const taskSeconds = async () =>
    (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await taskSeconds();
  const start = process.hrtime.bigint();
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const wall = Number(process.hrtime.bigint() - start) / 1e9;
  const share = ((await taskSeconds()) - before) / wall;
  await client.detach();
  return share;
}

const server = await startServer();
const browser = await launchBrowser();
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
    times.push(await page.waitForFunction(() => window.titleDrawnAt).then((handle) => handle.jsonValue()));
    if (i < kLoads - 1) await context.close();
    else {
      console.log(`load to title drawn: median ${median(times).toFixed(0)} ms over ${kLoads} loads ` +
        `(first ${times[0].toFixed(0)} ms, ${times.map((t) => t.toFixed(0)).join(' ')})`);
      let total = 0;
      for (const [name, size] of [...sizes].sort()) {
        console.log(`  loads ${name}: ${(size / 1024).toFixed(1)} KiB`);
        total += size;
      }
      console.log(`what the page loads: ${(total / 1024).toFixed(1)} KiB in ${sizes.size} files ` +
        '(a browser that has DejaVu Sans Mono does not load the font)');

      const idle = await cpuShare(page, kIdleSeconds);
      console.log(`CPU while waiting at the title: ${(idle * 100).toFixed(3)} % of one core over ${kIdleSeconds} s`);

      await page.keyboard.press('n');
      await waitForScreen(page, rowHas(15, 27, 'Enter desired level >'));
      await page.keyboard.press('0');
      await waitForScreen(page, rowHas(24, 27, 'Eggs Eaten: 0'));
      // The snake runs right along row 12 for some ten seconds before it meets the wall.
      const play = await cpuShare(page, kPlaySeconds);
      console.log(`CPU during play (level 0, one step in 0.8 s): ${(play * 100).toFixed(2)} % of one core over ${kPlaySeconds} s`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  await server.close();
}
