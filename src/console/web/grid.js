// The 25 rows and the cursor as the program sets them.
const rows = Array.from(document.querySelectorAll('#screen > [data-row]'));
const cursor = document.getElementById('cursor');

// Always text, never markup: a cell can hold any byte of a name or of the score file.
// A row keeps its text node and has its text replaced: the row is laid out again, but
// no node is made or taken away.
export function setRow(row, text) {
  const element = rows[row - 1];
  if (element.firstChild) element.firstChild.data = text;
  else element.textContent = text;
}

// Only what changed is set, and a hidden cursor's place only when it shows again: in play
// the game moves the hidden cursor with every step, and each of these, even set to the
// value it has, has the cursor's style worked out again.
let cursorShown = false, cursorRow = 0, cursorColumn = 0, cursorInsert = false;
export function setCursor(row, column, visible, insert) {
  if (!!visible !== cursorShown) cursor.hidden = !(cursorShown = !!visible);
  if (!visible) return;
  if (row !== cursorRow) cursor.style.setProperty('--row', cursorRow = row);
  if (column !== cursorColumn) cursor.style.setProperty('--column', cursorColumn = column);
  if (!!insert !== cursorInsert) cursor.classList.toggle('insert', cursorInsert = !!insert);
}
