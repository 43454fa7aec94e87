// The game's tones through WebAudio: square waves, one at a time as on the PC's speaker.
//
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
// The output buffer asked for, in seconds (startAudio).
const kLatency = 0.04;

// --- The Sound switch ------------------------------------------------------------
// Off, no tone is started and there is no audio context at all, so the browser's audio
// costs nothing; the program's timing is its own and stays as with sound. Remembered in
// the page's storage.
const kSoundItem = 'tumkins-sound';
const soundSwitch = document.getElementById('sound');
let soundOn = true;
try {
  soundOn = window.localStorage.getItem(kSoundItem) !== 'off';
} catch (error) {
  // storage turned off: sound on, as it was
}
soundSwitch.setAttribute('aria-pressed', String(soundOn));

soundSwitch.addEventListener('click', (event) => {
  event.currentTarget.blur();  // keys go to the game again
  soundOn = !soundOn;
  soundSwitch.setAttribute('aria-pressed', String(soundOn));
  try {
    window.localStorage.setItem(kSoundItem, soundOn ? 'on' : 'off');
  } catch (error) {
    // kept for this visit only
  }
  if (soundOn) startAudio();  // the click is the gesture that allows it
  else stopAudio();
});

function stopAudio() {
  silence();
  if (restTimer !== null) clearTimeout(restTimer);
  restTimer = null;
  if (audio) audio.close().catch(() => {});
  audio = null;
  output = null;
  toAudioTime = null;
}

export function startAudio() {
  if (audio || !soundOn) return;
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (!AudioContextType) return;
  // A larger output buffer than a game's default: 40 ms, which the audio thread fills 25
  // times a second where a game's default has it woken some 100 times and 'playback' 43
  // (bench/web_page.mjs: in play its thread took 0.21-0.27 % of a core, from 0.27-0.34 %
  // with 'playback', and the browser's audio service 0.49-0.54 % from 0.69-0.85 %; a lower
  // sample rate saved nothing, and suspending between tones cost more). The tones are set
  // on the audio clock ahead of their time, so their lengths and the gaps between them
  // stay exact; the sound as a whole comes later, where headless Chromium puts its output
  // 120 ms behind, from 72 ms with 'playback'.
  audio = new AudioContextType({ latencyHint: kLatency });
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
    audio.suspend().then(() => { if (audio && sounding.length > 0) resumeAudio(); }, () => {});
  }, Math.max(wait, 0));
}

function resumeAudio() {
  audio.resume().catch(() => {});  // a closed context, or one the browser holds back
}

// `start` is on the program's clock (performance.now() in seconds), `length` seconds.
export function tone(frequency, start, length) {
  if (!audio || frequency === 0) return;
  if (audio.state !== 'running') resumeAudio();
  const now = audio.currentTime;
  // The program's clock on the audio clock. Taken afresh only when no tone is queued,
  // so that a tone that follows another starts exactly where that one ends (the audio
  // clock moves in steps and may lag a little behind performance.now()).
  if (sounding.length === 0 || toAudioTime === null) {
    toAudioTime = now - performance.now() / 1000 + kToneDelay;
  }
  // Asked for too late (the page's thread woke late, or the audio clock, which moves a whole
  // output buffer at a time, has just jumped): the tone sounds whole from now, and the tones
  // queued after it follow it, rather than one cut short by the time it is late.
  if (start + toAudioTime < now) toAudioTime = now - start;
  const at = start + toAudioTime;
  const end = at + length;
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

export function silence() {
  for (const entry of sounding) {
    const oscillator = entry.oscillator;
    oscillator.onended = null;
    oscillator.stop();
    oscillator.disconnect();
  }
  sounding = [];
}

// Browsers allow sound from the end of a touch or a click on, not from its start.
window.addEventListener('pointerup', () => startAudio(), true);
