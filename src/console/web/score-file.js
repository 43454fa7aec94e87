// SNAKE.SCR in the browser's storage, and the page's controls to download it and to load
// one. The file's bytes are kept as a string of characters U+0000..U+00FF, one per byte,
// so that they move to and from a terminal's SNAKE.SCR unchanged.
const kScoreItem = 'SNAKE.SCR';
const storageMessage = document.getElementById('storage-message');

function toStored(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  }
  return text;
}

// The bytes; null when there are none to be had; undefined when the item holds a
// character that is no byte (it was not written here).
export function readScoreFile() {
  let text = null;
  try {
    text = window.localStorage.getItem(kScoreItem);
  } catch (error) {
    return null;  // storage turned off: like a file that cannot be opened
  }
  if (text === null) return null;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    if (code > 0xff) return undefined;
    bytes[i] = code;
  }
  return bytes;
}

// 0 when stored, 1 when the storage is full, 2 when it cannot be written.
export function writeScoreFile(bytes) {
  try {
    window.localStorage.setItem(kScoreItem, toStored(bytes));
    return 0;
  } catch (error) {
    return error && error.name === 'QuotaExceededError' ? 1 : 2;
  }
}

function say(text) {
  storageMessage.textContent = text;
}

// A save the storage refused: the game reports its run-time error, and the page says
// why and offers the table as it would have been saved.
let refusedLink = null;
export function saveRefused(reason, bytes) {
  say(reason === 1
    ? 'SNAKE.SCR was not saved: this browser\'s storage for the page is full. '
    : 'SNAKE.SCR was not saved: this browser does not let the page store it. ');
  if (refusedLink) URL.revokeObjectURL(refusedLink.href);
  refusedLink = document.createElement('a');
  refusedLink.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  refusedLink.download = 'SNAKE.SCR';
  refusedLink.textContent = 'Download SNAKE.SCR with the new entry';
  storageMessage.append(refusedLink);
}

document.getElementById('download').addEventListener('click', (event) => {
  event.currentTarget.blur();  // keys go to the game again
  const bytes = readScoreFile();
  if (!bytes) {
    say(bytes === null ? 'No SNAKE.SCR yet: a game that enters a top ten makes it.'
                       : 'The stored SNAKE.SCR is damaged.');
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = 'SNAKE.SCR';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
  say('');
});

const loadFile = document.getElementById('load-file');
// A choice given up leaves the control focused, and keys typed into it are its own.
loadFile.addEventListener('cancel', () => loadFile.blur());
loadFile.addEventListener('change', async () => {
  const file = loadFile.files[0];
  loadFile.value = '';
  loadFile.blur();
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  const result = writeScoreFile(bytes);
  say(result === 0 ? 'SNAKE.SCR loaded (' + bytes.length + ' bytes): the next table shows it.'
    : result === 1 ? 'That file is too large for this browser\'s storage.'
    : 'This browser does not let the page keep SNAKE.SCR.');
});
