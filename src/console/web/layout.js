// The grid's fit to the window: cells of whole device pixels, as large as the room for the
// grid allows, beside or above the touch controls and the name field.
const root = document.documentElement;
const screen = document.getElementById('screen');
const steer = document.getElementById('steer');
const answer = document.getElementById('answer');
const nameEntry = document.getElementById('name-entry');
const turnHint = document.getElementById('turn-hint');
const controls = document.getElementById('controls');

// During play nothing stands outside the garden's columns 21 to 59: a phone held
// upright shows those alone, twice as large.
let gardenOnly = false;

// Cells of whole device pixels, no larger than the glyphs (so that box and block
// glyphs overlap rather than leave a seam), as large as the room for the grid allows. A
// row's glyphs stand on a baseline the browser rounds to a device pixel, so a row is a
// whole device pixel shorter than its glyphs: less overlap than that leaves a seam
// wherever two rows round apart. The grid's corner is nudged onto a device pixel too.
const kAdvance = 0.6021, kLine = 1.1641;  // the font's, in em (page.css)

export function fitScreen() {
  const ratio = window.devicePixelRatio || 1;
  const touch = root.classList.contains('touch');
  const portrait = window.innerHeight > window.innerWidth;
  const columns = touch && portrait && gardenOnly ? 39 : 80;
  const style = root.style;
  style.setProperty('--columns', columns);
  style.setProperty('--first-column', columns === 80 ? 0 : 20);
  // Room beneath the grid for the controls' line and the end's line, and on a touch
  // screen for the name field and the keys, below the grid or beside it.
  let width = root.clientWidth;
  let height = window.innerHeight - controls.offsetHeight * 2.2;
  if (touch) {
    const name = nameEntry.hidden ? 0 : nameEntry.offsetHeight + 8;
    if (portrait) {
      width -= 16;
      height -= Math.max(steer.offsetHeight, answer.offsetHeight) + 16 + name + turnHint.offsetHeight + 8;
    } else {
      width -= steer.offsetWidth + answer.offsetWidth + 28;
      height -= name;
    }
  }
  const fontSize = Math.max(Math.min(width / (columns * kAdvance), height / (25 * kLine)), 1);
  const cellWidth = Math.max(Math.floor(fontSize * kAdvance * ratio), 1) / ratio;
  const cellHeight = Math.max(Math.floor(fontSize * kLine * ratio - 1), 1) / ratio;
  style.setProperty('--font-size', fontSize + 'px');
  style.setProperty('--cell-width', cellWidth + 'px');
  style.setProperty('--cell-height', cellHeight + 'px');
  style.setProperty('--letter-spacing', (cellWidth - fontSize * kAdvance) + 'px');
  const left = (root.clientWidth - columns * cellWidth) / 2;
  style.setProperty('--screen-left', touch ? '0px' : Math.max(Math.floor(left * ratio), 0) / ratio + 'px');
  screen.style.left = '0px';
  const box = screen.getBoundingClientRect();
  screen.style.left = (Math.round(box.left * ratio) / ratio - box.left) + 'px';
}

// Fits again when what the grid shows, or what stands beside it, has changed.
export function showGardenOnly(garden, besideChanged) {
  if (garden === gardenOnly && !besideChanged) return;
  gardenOnly = garden;
  fitScreen();
}

window.addEventListener('resize', fitScreen);
