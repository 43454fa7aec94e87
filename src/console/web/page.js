// The page's side of the web platform, built into tumkins.js ahead of the program: the
// rows and the cursor and their fit to the window, the keyboard, the touch controls and the
// name field, the tones, SNAKE.SCR in the browser's storage, the end of the game, and the
// page's serving (the notice of a page opened from a file, the service worker). The
// program calls TumkinsPage from web_platform.cpp and score_storage.cpp.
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
  // A row keeps its text node and has its text replaced: the row is laid out again, but
  // no node is made or taken away.
  function setRow(row, text) {
    const element = rows[row - 1];
    if (element.firstChild) element.firstChild.data = text;
    else element.textContent = text;
  }

  // Only what changed is set, and a hidden cursor's place only when it shows again: in play
  // the game moves the hidden cursor with every step, and each of these, even set to the
  // value it has, has the cursor's style worked out again.
  let cursorShown = false, cursorRow = 0, cursorColumn = 0, cursorInsert = false;
  function setCursor(row, column, visible, insert) {
    if (!!visible !== cursorShown) cursor.hidden = !(cursorShown = !!visible);
    if (!visible) return;
    if (row !== cursorRow) cursor.style.setProperty('--row', cursorRow = row);
    if (column !== cursorColumn) cursor.style.setProperty('--column', cursorColumn = column);
    if (!!insert !== cursorInsert) cursor.classList.toggle('insert', cursorInsert = !!insert);
  }

  // Cells of whole device pixels, no larger than the glyphs (so that box and block
  // glyphs overlap rather than leave a seam), as large as the room for the grid allows. A
  // row's glyphs stand on a baseline the browser rounds to a device pixel, so a row is a
  // whole device pixel shorter than its glyphs: less overlap than that leaves a seam
  // wherever two rows round apart. The grid's corner is nudged onto a device pixel too.
  const kAdvance = 0.6021, kLine = 1.1641;  // the font's, in em (page.css)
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

  function fitScreen() {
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

  // --- Tones ---------------------------------------------------------------------
  // Browsers allow sound only after a gesture: the audio starts with the first key the
  // game takes, and tones before it are silent (their timing is the program's anyway).
  const kVolume = 0.08;
  // Seconds without a tone before the audio device is let go. Not less: in play a tone comes
  // with every step, and suspending and resuming the audio between two of them costs the
  // browser as much as running it (bench/web_page.mjs) and would put off each step's tone.
  const kRestAfter = 2;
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
      if (sounding.length > 0 || audio.state !== 'running') return;
      // The audio runs until the suspension is done: a tone asked for meanwhile found it
      // running, and is heard when it runs again.
      audio.suspend().then(() => { if (sounding.length > 0) resumeAudio(); }, () => {});
    }, Math.max(wait, 0));
  }

  function resumeAudio() {
    audio.resume().catch(() => {});  // a closed context, or one the browser holds back
  }

  // `start` is on the program's clock (performance.now() in seconds), `length` seconds.
  function tone(frequency, start, length) {
    if (!audio || frequency === 0) return;
    if (audio.state !== 'running') resumeAudio();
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
  // Every key, from the keyboard, a touch control, a swipe or the name field, goes to the
  // program by its KeyboardEvent.key value; the program says whether it takes it.
  function press(key, modifiers) {
    if (!Module.calledRun) return false;
    stringToUTF8(key, Module._tumkins_key_buffer(), 64);
    if (!Module._tumkins_key(modifiers || 0)) return false;
    if (key === 'Enter' || key === 'Escape') clearNameField();
    wake();
    return true;
  }

  function onKeyDown(event) {
    if (event.isComposing || event.metaKey) return;  // the system's own shortcuts
    if (event.target instanceof HTMLInputElement) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
    if (!press(event.key, modifiers)) return;
    event.preventDefault();
    event.stopPropagation();
    startAudio();
  }
  window.addEventListener('keydown', onKeyDown, true);
  // Browsers allow sound from the end of a touch or a click on, not from its start.
  window.addEventListener('pointerup', () => startAudio(), true);

  // What the game reads keys for now: KeyboardUse's numbers (console/keyboard_use.h).
  const Use = {
    nothing: 0, instructionsQuestion: 1, strikeAnyKey: 2, level: 3, steering: 4, pause: 5,
    name: 6, playAgain: 7, returnToSystem: 8,
  };
  let use = Use.nothing;
  const kAllKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'y', 'n', '0', '1', '2',
    'Enter', 'F1', 'Escape'];
  // The touch controls that mean something to each wait; the others step back.
  const kKeysFor = {
    [Use.nothing]: [],
    [Use.instructionsQuestion]: ['y', 'n', 'Escape'],
    [Use.strikeAnyKey]: kAllKeys,
    [Use.level]: ['0', '1', '2', 'Escape'],
    [Use.steering]: ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'F1', 'Escape'],
    [Use.pause]: kAllKeys,
    [Use.name]: ['ArrowLeft', 'ArrowRight', 'Enter', 'Escape'],
    [Use.playAgain]: ['y', 'n', 'Escape'],
    [Use.returnToSystem]: kAllKeys,
  };
  // A tap on the grid is a key where any key will do.
  const tapIsKey = (what) => what === Use.strikeAnyKey || what === Use.pause || what === Use.returnToSystem;

  const spoken = document.getElementById('spoken');
  function spokenFor(what, eggsEaten, place) {
    const eggs = eggsEaten + (Math.abs(eggsEaten) === 1 ? ' egg' : ' eggs');
    switch (what) {
      case Use.instructionsQuestion: return 'Do you want playing instructions? (Y/N)';
      case Use.strikeAnyKey: return 'Strike any key to play.';
      case Use.level: return 'Enter desired level: 0 Childrens, 1 Normal, 2 Expert.';
      case Use.steering: return 'Playing: steer with the arrows, Pause to pause, Escape to quit.';
      case Use.pause: return 'Paused: any key but Escape goes on.';
      case Use.name: return 'Game over: ' + eggs + ' eaten, place ' + place +
        ' in the level\'s top ten. Type your name and press Enter.';
      case Use.playAgain: return 'Game over: ' + eggs + ' eaten. Play Again? (Y/N)';
      case Use.returnToSystem: return 'Hit any key to return to system.';
      default: return null;
    }
  }

  const touchKeys = Array.from(document.querySelectorAll('.touch-keys button'));
  let pausedByPage = false;

  function expectKeys(what, eggsEaten, place) {
    use = what;
    pausedByPage = false;
    const keys = kKeysFor[what] || [];
    for (const button of touchKeys) button.classList.toggle('idle', !keys.includes(button.dataset.key));
    const text = spokenFor(what, eggsEaten, place);
    if (text !== null) spoken.textContent = text;
    const nameShown = showNameEntry(what === Use.name);
    const garden = what === Use.steering || what === Use.pause;
    if (garden !== gardenOnly || nameShown) {
      gardenOnly = garden;
      fitScreen();
    }
  }

  // A game in play pauses, as F1 pauses it, when the page is hidden or loses the focus:
  // no game is lost unseen.
  function pauseUnseen() {
    if (use !== Use.steering || pausedByPage) return;
    if (press('F1')) pausedByPage = true;
  }
  document.addEventListener('visibilitychange', () => { if (document.hidden) pauseUnseen(); });
  window.addEventListener('blur', pauseUnseen);

  // --- Touch ---------------------------------------------------------------------
  if (navigator.maxTouchPoints > 0 || window.matchMedia('(any-pointer: coarse)').matches) {
    root.classList.add('touch');
  }

  // A button sends its key as the finger lands; a click that no pointer began (a screen
  // reader's, or Enter on a focused button) sends it too.
  let pointerPressed = null;
  for (const button of touchKeys) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // the focus stays where it was: keys go to the game
      pointerPressed = { button, at: event.timeStamp };
      press(button.dataset.key);
    });
    button.addEventListener('click', (event) => {
      const pressed = pointerPressed;
      pointerPressed = null;
      if (pressed && pressed.button === button && event.timeStamp - pressed.at < 5000) return;
      press(button.dataset.key);
    });
  }

  // A swipe of 30 px or more on the grid is the arrow key of its way, and a long one that
  // turns is a key for each leg; a tap is a key where any key will do. A mouse's drag
  // selects text as ever.
  const kSwipe = 30;
  const kTap = 10;
  let stroke = null;
  screen.addEventListener('pointerdown', (event) => {
    if (!event.isPrimary) return;
    stroke = { x: event.clientX, y: event.clientY, swiped: false, mouse: event.pointerType === 'mouse' };
  });
  screen.addEventListener('pointermove', (event) => {
    if (!stroke || !event.isPrimary) return;
    const dx = event.clientX - stroke.x, dy = event.clientY - stroke.y;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < (stroke.mouse ? kTap : kSwipe)) return;
    if (!stroke.mouse) {
      press(Math.abs(dx) > Math.abs(dy) ? (dx > 0 ? 'ArrowRight' : 'ArrowLeft')
                                        : (dy > 0 ? 'ArrowDown' : 'ArrowUp'));
      event.preventDefault();
    }
    stroke = { x: event.clientX, y: event.clientY, swiped: true, mouse: stroke.mouse };
  });
  screen.addEventListener('pointerup', (event) => {
    if (!stroke || !event.isPrimary) return;
    const dx = event.clientX - stroke.x, dy = event.clientY - stroke.y;
    const tapped = !stroke.swiped && Math.max(Math.abs(dx), Math.abs(dy)) < kTap;
    stroke = null;
    if (tapped && tapIsKey(use)) press(' ');
  });
  screen.addEventListener('pointercancel', () => { stroke = null; });

  // --- The name field --------------------------------------------------------------
  // A phone's keyboard types into a text field, and often reports no usable keydown (key
  // "Unidentified", code 229): the text comes from the field's input events. What the
  // field gained or lost since the last one goes to the game as typed keys and Backspaces;
  // the game's own line editing decides what the line holds, and its echo on the grid is
  // the line. Keys with a name of their own (Enter, the arrows, Control ones) go from
  // keydown as on the page.
  const nameField = document.getElementById('name-field');
  let fieldText = '';

  function clearNameField() {
    nameField.value = '';
    fieldText = '';
  }

  // True when the field comes or goes.
  function showNameEntry(show) {
    if (show === !nameEntry.hidden) return false;
    nameEntry.hidden = !show;
    clearNameField();
    if (!show && document.activeElement === nameField) nameField.blur();
    return true;
  }

  nameField.addEventListener('keydown', (event) => {
    if (event.isComposing || event.keyCode === 229 || event.key === 'Unidentified' || event.metaKey) return;
    const modifiers = (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
    // A plain character comes through the field's input, as a phone's would.
    if ([...event.key].length === 1 && !(modifiers & 6)) return;
    if (press(event.key, modifiers)) event.preventDefault();
  });
  nameField.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      event.preventDefault();
      press('Enter');
    }
  });
  nameField.addEventListener('input', () => {
    const before = [...fieldText], after = [...nameField.value];
    let same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) ++same;
    fieldText = nameField.value;
    for (let i = same; i < before.length; ++i) press('Backspace');
    for (const character of after.slice(same)) press(character);
  });
  // The phone's Enter or Go.
  nameEntry.addEventListener('submit', (event) => {
    event.preventDefault();
    press('Enter');
  });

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

  // A save the storage refused: the game reports its run-time error, and the page says
  // why and offers the table as it would have been saved.
  let refusedLink = null;
  function saveRefused(reason, bytes) {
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

  // --- The end -------------------------------------------------------------------
  function ended() {
    window.removeEventListener('keydown', onKeyDown, true);
    expectKeys(Use.nothing, 0, 0);
    document.getElementById('ended').hidden = false;
    document.getElementById('again').focus();
  }
  document.getElementById('again').addEventListener('click', () => location.reload());

  // --- Serving -------------------------------------------------------------------
  // From a file the browser will not load the program: the page says so, and how to
  // serve it. Served, a service worker keeps the page's files for playing offline.
  if (location.protocol === 'file:') {
    document.getElementById('not-served').hidden = false;
    document.getElementById('game').hidden = true;
    controls.hidden = true;
  } else if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
  }

  fitScreen();
  window.addEventListener('resize', fitScreen);
  // The grid's font is asked for now, while the program is still on its way, rather than
  // when the first row is drawn: where the browser lacks DejaVu Sans Mono the subset then
  // comes with the program, and the title shows in it. Where the browser has it nothing
  // is fetched (the font's first source is the local one, which a preload would skip).
  if (document.fonts) document.fonts.load('1em "Tumkins Mono"').catch(() => {});

  return {
    sleep, wake, setRow, setCursor, tone, silence, ended, expectKeys, readScoreFile,
    writeScoreFile, saveRefused,
  };
})();
