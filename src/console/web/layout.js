// The grid's fit to the window: cells of whole device pixels, as large as the room for the
// grid allows, beside or above the touch controls and the name field; what part of the grid
// shows; and whether turning the phone would show it larger.
import { Use } from './keyboard-use.js';

const root = document.documentElement;
const screen = document.getElementById('screen');
const steer = document.getElementById('steer');
const answer = document.getElementById('answer');
const nameEntry = document.getElementById('name-entry');
const turnHint = document.getElementById('turn-hint');
const controls = document.getElementById('controls');

// The parts of the grid a touch screen shows alone, larger. In play nothing stands outside
// the garden's columns 21 to 59: a phone held upright shows those alone. At the name entry
// the level's table is all there is, and a phone's keyboard takes half the room: its
// heading and its ten entries (rows 6 to 17, columns 23 to 56) are shown alone.
const kWhole = { firstColumn: 0, columns: 80, firstRow: 0, rows: 25 };
const kGarden = { firstColumn: 20, columns: 39, firstRow: 0, rows: 25 };
const kTable = { firstColumn: 22, columns: 34, firstRow: 5, rows: 12 };

let use = Use.nothing;

// Cells of whole device pixels, no larger than the glyphs (so that box and block
// glyphs overlap rather than leave a seam), as large as the room for the grid allows. A
// row's glyphs stand on a baseline the browser rounds to a device pixel, so a row is a
// whole device pixel shorter than its glyphs: less overlap than that leaves a seam
// wherever two rows round apart. At a fractional pixel ratio (2.625, 1.75) a cell's height
// is no whole number of the browser's own layout units, and the rows' places drift from
// the device pixels by a fraction: there a row is two device pixels shorter, so that one
// baseline rounded the other way still overlaps. The grid's corner is nudged onto a
// device pixel too.
const kAdvance = 0.6021, kLine = 1.1641;  // the font's, in em (page.css)
// The touch keys' room the other way round than the phone is held, where they cannot be
// measured: three rows of keys below the grid upright, two groups beside it on its side.
const kKeysHigh = 3 * 52 + 2 * 6, kKeysWide = 3 * 48 + 2 * 6 + 2 * 48 + 6;

const isTouch = () => root.classList.contains('touch');

function partFor(portrait) {
  if (!isTouch()) return kWhole;
  if (use === Use.name) return kTable;
  return portrait && (use === Use.steering || use === Use.pause) ? kGarden : kWhole;
}

// The font size for `part` in a window `width` x `height`; `keys` the room of the touch
// keys (below the grid upright, beside it on its side), `hint` the turn hint's.
function fontSizeFor(part, width, height, portrait, keys, hint) {
  // Room beneath the grid for the controls' line and the end's line, but not while a
  // name is typed: then the phone's keyboard has the room, and the lines may scroll.
  if (part !== kTable) height -= controls.offsetHeight * 2.2;
  if (isTouch()) {
    const name = nameEntry.hidden ? 0 : nameEntry.offsetHeight + 8;
    if (portrait) {
      width -= 16;
      height -= keys + 16 + name + hint;
    } else {
      width -= keys + 28;
      height -= name;
    }
  }
  return Math.max(Math.min(width / (part.columns * kAdvance), height / (part.rows * kLine)), 1);
}

export function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const touch = isTouch();
  const portrait = window.innerHeight > window.innerWidth;
  // A phone's keyboard takes the foot of the window: where the browser does not make the
  // page smaller for it, the visual viewport is what is left.
  const viewport = window.visualViewport;
  const height = Math.min(window.innerHeight, viewport ? viewport.height : Infinity);
  const width = root.clientWidth;
  const part = partFor(portrait);
  const keys = portrait ? Math.max(steer.offsetHeight, answer.offsetHeight)
                        : steer.offsetWidth + answer.offsetWidth;
  // The hint to turn the phone only where turning would show the grid a tenth larger.
  let turnLarger = false;
  if (touch && portrait && part !== kTable) {
    const here = fontSizeFor(part, width, height, true, keys, 0);
    const turned = fontSizeFor(partFor(false), window.innerHeight, width, false, kKeysWide, 0);
    turnLarger = turned > here * 1.1;
  }
  if (turnHint.hidden === turnLarger) turnHint.hidden = !turnLarger;
  const hint = turnLarger ? turnHint.offsetHeight + 8 : 0;
  const fontSize = fontSizeFor(part, width, height, portrait, keys, hint);

  const style = root.style;
  style.setProperty('--columns', part.columns);
  style.setProperty('--first-column', part.firstColumn);
  style.setProperty('--rows', part.rows);
  style.setProperty('--first-row', part.firstRow);
  const cellWidth = Math.max(Math.floor(fontSize * kAdvance * ratio), 1) / ratio;
  const overlap = Number.isInteger(ratio) ? 1 : 2;
  const cellHeight = Math.max(Math.floor(fontSize * kLine * ratio - overlap), 1) / ratio;
  style.setProperty('--font-size', fontSize + 'px');
  style.setProperty('--cell-width', cellWidth + 'px');
  style.setProperty('--cell-height', cellHeight + 'px');
  style.setProperty('--letter-spacing', (cellWidth - fontSize * kAdvance) + 'px');
  const left = (root.clientWidth - part.columns * cellWidth) / 2;
  style.setProperty('--screen-left', touch ? '0px' : Math.max(Math.floor(left * ratio), 0) / ratio + 'px');
  screen.style.left = '0px';
  const box = screen.getBoundingClientRect();
  screen.style.left = (Math.round(box.left * ratio) / ratio - box.left) + 'px';
}

// Fits again when what the game reads keys for changes what the grid shows, or when what
// stands beside the grid has changed.
export function fitFor(what, besideChanged) {
  const before = [partFor(true), partFor(false)];
  use = what;
  if (besideChanged || partFor(true) !== before[0] || partFor(false) !== before[1]) fitScreen();
}

window.addEventListener('resize', fitScreen);
if (window.visualViewport) window.visualViewport.addEventListener('resize', fitScreen);
