// Serves the web build's folder on a local port and drives it in headless Chromium or Firefox.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = path.resolve(process.env.TUMKINS_WEB_DIR ?? path.join(here, '../../build-web/web'));

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.woff2': 'font/woff2', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A static server of webDir on the first free port of 8130..8139; gives its base URL, and
// counts the requests for each path.
export async function startServer() {
  const requests = new Map();
  const server = createServer(async (request, response) => {
    const pathname = new URL(request.url, 'http://x').pathname;
    requests.set(pathname, (requests.get(pathname) ?? 0) + 1);
    const name = decodeURIComponent(pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(webDir, name);
    if (!file.startsWith(webDir + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  for (let port = 8130; port <= 8139; ++port) {
    const listening = await new Promise((resolve) => {
      server.once('error', () => resolve(false));
      server.listen(port, '127.0.0.1', () => resolve(true));
    });
    if (listening) {
      // Closing ends the browser's open connections too: the server is then gone at once.
      const close = () => new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      });
      return { url: `http://127.0.0.1:${port}/`, close, requests };
    }
  }
  throw new Error('no free port in 8130..8139');
}

// The engine the tests drive: TUMKINS_BROWSER=firefox for Firefox (puppeteer's WebDriver
// BiDi), Chromium otherwise.
export const engine = process.env.TUMKINS_BROWSER === 'firefox' ? 'firefox' : 'chromium';
export const firefox = engine === 'firefox';
const kExecutables = { chromium: ['CHROMIUM', '/usr/bin/chromium'], firefox: ['FIREFOX', '/usr/bin/firefox-esr'] };
export const executable = process.env[kExecutables[engine][0]] ?? kExecutables[engine][1];
// Why this engine's tests cannot run here, or null.
export const missingEngine = existsSync(executable) ? null : `${engine} not found at ${executable}`;

// A test of the page in this engine, skipped with the reason where the engine is missing.
export const engineTest = (name, body) => test(`${name} (${engine})`, { skip: missingEngine ?? false }, body);

// The headless browser with nothing that reaches the network, in a profile of its own.
// Chromium takes a phone's touch screen from each page's emulation; Firefox's whole browser
// is given one when `touch` (puppeteer cannot emulate it there).
export async function launchBrowser({ touch = false } = {}) {
  if (firefox) {
    const touchScreen = touch ? {
      'dom.maxtouchpoints.testing.value': 5, 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1,
    } : {};
    return puppeteer.launch({
      browser: 'firefox', executablePath: executable, headless: true,
      extraPrefsFirefox: {
        ...touchScreen,
        'network.captive-portal-service.enabled': false,
        'network.connectivity-service.enabled': false,
        'browser.safebrowsing.update.enabled': false,
        // Sound only after a gesture, as Chromium's flag below; the audio to a device of
        // Firefox's own for tests, as headless Chromium plays to one of its own.
        'media.autoplay.default': 1,
        'media.cubeb.force_mock_context': true,
      },
    });
  }
  const profile = mkdtempSync(path.join(tmpdir(), 'tumkins-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: executable, headless: true, args, userDataDir: profile,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The 25 rows as the page shows them.
export function screenRows(page) {
  return page.$$eval('#screen > [data-row]', (rows) => rows.map((row) => row.textContent));
}

// Waits until the 25 rows satisfy `test`; throws with the screen when they do not within
// `timeout` ms.
export async function waitForScreen(page, test, timeout = 5000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    // A page that navigates (a reload) has its elements gone meanwhile: it is asked again.
    const rows = await screenRows(page).catch(() => Array(25).fill(''));
    if (test(rows)) return rows;
    if (Date.now() > deadline) throw new Error('screen not as awaited:\n' + rows.join('\n'));
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// A test for waitForScreen: row `row` (1..25) holds `text` from column `column` (1..80).
export const rowHas = (row, column, text) => (rows) =>
  rows[row - 1].slice(column - 1, column - 1 + [...text].length) === text;
