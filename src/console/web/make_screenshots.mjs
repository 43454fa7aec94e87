// Takes the manifest's screenshots of the page (committed, like the icons): a game at level 0
// on a desktop, and one on a phone held upright with its touch keys. After the web build and
// npm ci in tests/web, run from this folder: node make_screenshots.mjs
import { launchBrowser, startServer, waitForScreen, rowHas } from '../../../tests/web/harness.mjs';

const server = await startServer();
const browser = await launchBrowser();
try {
  for (const [name, viewport] of [
    ['screenshot-wide.png', { width: 1280, height: 720 }],
    ['screenshot-narrow.png', { width: 390, height: 844, isMobile: true, hasTouch: true }]]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ deviceScaleFactor: 1, ...viewport });
    await page.goto(server.url);
    await waitForScreen(page, rowHas(18, 19, 'Do you want playing instructions?'));
    await page.keyboard.press('n');
    await waitForScreen(page, rowHas(15, 27, 'Enter desired level >'));
    await page.keyboard.press('0');
    await waitForScreen(page, rowHas(24, 27, 'Eggs Eaten: 0'));
    await new Promise((resolve) => setTimeout(resolve, 2500));  // the snake on its way
    await page.keyboard.press('F1');  // held while the picture is taken
    await page.waitForFunction(() => document.getElementById('spoken').textContent.startsWith('Paused'));
    await page.screenshot({ path: name });
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
