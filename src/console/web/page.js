// The page's side of the web platform, built into tumkins.js ahead of the program: the
// rows and the cursor, the keyboard, the tones, SNAKE.SCR in the browser's storage, and
// the end of the game. The program calls TumkinsPage from web_platform.cpp.
var TumkinsPage = (function () {
  const rows = Array.from(document.querySelectorAll('#screen > [data-row]'));
  const cursor = document.getElementById('cursor');

  // --- The wait ------------------------------------------------------------------
  // The program sleeps in one promise at a time; a key or the deadline's one timer
  // resolves it.
  let wakeSleeper = null;

  function sleep(milliseconds) {
    return new Promise((resolve) => {
      let timer = null;
      wakeSleeper = () => {
        wakeSleeper = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      if (milliseconds >= 0) timer = setTimeout(wakeSleeper, Math.ceil(milliseconds));
    });
  }

  function wake() {
    if (wakeSleeper) wakeSleeper();
  }

  // --- The screen ----------------------------------------------------------------
  // Always text, never markup: a cell can hold any byte of a name or of the score file.
  function setRow(row, text) {
    rows[row - 1].textContent = text;
  }

  function setCursor(row, column, visible, insert) {
    cursor.style.setProperty('--row', row);
    cursor.style.setProperty('--column', column);
    cursor.classList.toggle('insert', !!insert);
    cursor.hidden = !visible;
  }

  // Cells of whole device pixels, no larger than the glyphs (so that box and block
  // glyphs overlap rather than leave a seam), as large as the window allows. A row's
  // glyphs stand on a baseline the browser rounds to a device pixel, so a row is a whole
  // device pixel shorter than its glyphs: less overlap than that leaves a seam wherever
  // two rows round apart.
  const kAdvance = 0.6021, kLine = 1.1641;  // the font's, in em (page.css)
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    // Room beneath the grid for the controls' line and the end's line.
    const controls = document.getElementById('controls').offsetHeight * 2.2;
    const fontSize = Math.min(window.innerWidth / (80 * kAdvance),
                              (window.innerHeight - controls) / (25 * kLine));
    const width = Math.max(Math.floor(fontSize * kAdvance * ratio), 1) / ratio;
    const height = Math.max(Math.floor(fontSize * kLine * ratio - 1), 1) / ratio;
    const style = document.documentElement.style;
    style.setProperty('--font-size', fontSize + 'px');
    style.setProperty('--cell-width', width + 'px');
    style.setProperty('--cell-height', height + 'px');
    style.setProperty('--letter-spacing', (width - fontSize * kAdvance) + 'px');
    const left = (document.documentElement.clientWidth - 80 * width) / 2;
    style.setProperty('--screen-left', Math.max(Math.floor(left * ratio), 0) / ratio + 'px');
  }
  fitScreen();
  window.addEventListener('resize', fitScreen);

  // --- Tones ---------------------------------------------------------------------
  // Browsers allow sound only after a gesture: the audio starts with the first key the
  // game takes, and tones before it are silent (their timing is the program's anyway).
  const kVolume = 0.08;
  const kRestAfter = 2;  // seconds without a tone before the audio device is let go
  let audio = null;
  let output = null;
  let sounding = [];  // {oscillator, end} in order of their start
  let restTimer = null;
  let toAudioTime = null;  // audio clock minus the program's clock, in seconds
  // Every tone sounds this much later than the program's clock says, as the terminal's
  // and the console's players do: a tone that follows another is asked for by a wait
  // that may wake a little late, and it must still start where the one before ends.
  const kToneDelay = 0.02;

  function startAudio() {
    if (audio) return;
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    audio = new AudioContextType();
    output = audio.createGain();
    output.gain.value = kVolume;
    output.connect(audio.destination);
    restLater(0);  // a key wait with no tone yet needs no running audio
  }

  function restLater(end) {
    if (restTimer !== null) clearTimeout(restTimer);
    const wait = (end - audio.currentTime + kRestAfter) * 1000;
    restTimer = setTimeout(() => {
      restTimer = null;
      if (sounding.length === 0 && audio.state === 'running') audio.suspend();
    }, Math.max(wait, 0));
  }

  // `start` is on the program's clock (performance.now() in seconds), `length` seconds.
  function tone(frequency, start, length) {
    if (!audio || frequency === 0) return;
    if (audio.state === 'suspended') audio.resume();
    const now = audio.currentTime;
    // The program's clock on the audio clock. Taken afresh only when no tone is queued,
    // so that a tone that follows another starts exactly where that one ends (the audio
    // clock moves in steps and may lag a little behind performance.now()).
    if (sounding.length === 0 || toAudioTime === null) {
      toAudioTime = now - performance.now() / 1000 + kToneDelay;
    }
    const begin = start + toAudioTime;
    const end = begin + length;
    if (end <= now) return;
    const at = Math.max(begin, now);
    // One tone at a time, as on the speaker: a new tone cuts the one before it short.
    for (const earlier of sounding) {
      if (earlier.end > at) {
        earlier.oscillator.stop(at);
        earlier.end = at;
      }
    }
    const oscillator = audio.createOscillator();
    oscillator.type = 'square';
    oscillator.frequency.value = frequency;
    oscillator.connect(output);
    oscillator.start(at);
    oscillator.stop(end);
    const entry = { oscillator, end };
    sounding.push(entry);
    oscillator.onended = () => {
      oscillator.disconnect();
      sounding = sounding.filter((e) => e !== entry);
    };
    restLater(end);
  }

  function silence() {
    for (const entry of sounding) {
      const oscillator = entry.oscillator;
      oscillator.onended = null;
      oscillator.stop();
      oscillator.disconnect();
    }
    sounding = [];
  }

  // --- Keys ----------------------------------------------------------------------
  function onKeyDown(event) {
    if (event.isComposing || event.metaKey) return;  // the system's own shortcuts
    if (event.target instanceof HTMLInputElement) return;
    if (!Module.calledRun) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
    stringToUTF8(event.key, Module._tumkins_key_buffer(), 64);
    if (!Module._tumkins_key(modifiers)) return;
    event.preventDefault();
    event.stopPropagation();
    startAudio();
    wake();
  }
  window.addEventListener('keydown', onKeyDown, true);

  // --- SNAKE.SCR -----------------------------------------------------------------
  // The file's bytes are kept as a string of characters U+0000..U+00FF, one per byte, so
  // that they move to and from a terminal's SNAKE.SCR unchanged.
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
  function readScoreFile() {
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
  function writeScoreFile(bytes) {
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

  // --- The end -------------------------------------------------------------------
  function ended() {
    window.removeEventListener('keydown', onKeyDown, true);
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  return { sleep, wake, setRow, setCursor, tone, silence, ended, readScoreFile, writeScoreFile };
})();
