// The page around the desktop: it forwards the browser's input, shows the screen when it
// changed, rings the bell, fills the printer tray and adds dropped files to drive C:. It never
// loops: after each pump it sleeps until input or the time the desktop asks for (the Clock's
// next minute, a printer, the end of a print job). Query options: ?script=TEXT plays a script
// of the runner's language, ?tour plays the bundled tour, &pace=0 plays without pauses.
// Touch is the mouse (a tap clicks, a drag holds the button, a long press is the right
// button), and on a touch screen a row of keys and a text field type for the keyboard. Over
// http a service worker (sw.js) keeps the page's files, so it also opens without a network.
'use strict';

const WIDTH = 640, HEIGHT = 400;
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
// The frame as the desktop drew it, one pixel a dot; the canvas shows it enlarged.
const frame = document.createElement('canvas');
frame.width = WIDTH;
frame.height = HEIGHT;
const frameContext = frame.getContext('2d');

// What tests and measurements read.
const zolPage = window.zolPage = {
  // Times in ms since the page began to load.
  ready: false, firstFrameMs: null, frames: 0, jobs: [], status: '', output: '',
  pumps: 0, flashes: 0, lastKeyMs: null, lastPumpMs: null, lastPresentMs: null,
  // The layout: device pixels a dot, whether that is a whole number, the side panel's place.
  scale: 1, crisp: true, stacked: false,
  presses: [],  // the buttons touches pressed: 1 left, 2 right
};

var Module = {
  canvas: canvas,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  onRuntimeInitialized: () => queueMicrotask(open),
};

function call(name, types, args) {
  return Module.ccall(name, types.ret, types.args, args);
}

// ---- running the desktop ----

let timer = null;
let pumpQueued = false;

function open() {
  const query = new URLSearchParams(location.search);
  let script = query.get('script');
  if (query.has('tour')) script = call('web_read_file', {ret: 'string', args: ['string']}, ['/tour.zol']);
  const paced = query.get('pace') !== '0';
  call('web_open', {ret: null, args: ['string', 'number']}, [script, paced ? 1 : 0]);
  const tourLink = document.getElementById('tour-link');
  tourLink.href = location.pathname + '?tour';
  if (script !== null) {
    document.getElementById('script-box').hidden = false;
    tourLink.href = location.pathname;
    tourLink.textContent = 'Back to the desktop';
  }
  Module._web_start();
  zolPage.ready = true;
  afterPump();
}

// Input asks for a pump as soon as the current event handler is done.
function pumpSoon() {
  if (pumpQueued) return;
  pumpQueued = true;
  queueMicrotask(pump);
}

function pump() {
  pumpQueued = false;
  if (timer !== null) { clearTimeout(timer); timer = null; }
  Module._web_pump();
  zolPage.pumps++;
  zolPage.lastPumpMs = performance.now();
  afterPump();
}

function afterPump() {
  if (Module._web_frame_changed()) requestPresent();
  showPointer();
  ringBells();
  takeJobs();
  showScript();
  const ms = Module._web_sleep_ms();
  if (ms >= 0) timer = setTimeout(pump, Math.min(ms, 2147483647));
}

// ---- the screen ----

let presentQueued = false;

function requestPresent() {
  if (presentQueued) return;
  presentQueued = true;
  requestAnimationFrame(present);
}

function present() {
  presentQueued = false;
  // A new view each time: growing memory replaces the buffer.
  const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, Module._web_frame(), WIDTH * HEIGHT * 4);
  frameContext.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
  draw();
  zolPage.frames++;
  zolPage.lastPresentMs = performance.now();
  if (zolPage.firstFrameMs === null) zolPage.firstFrameMs = zolPage.lastPresentMs;
}

function draw() {
  context.imageSmoothingEnabled = false;
  context.drawImage(frame, 0, 0, canvas.width, canvas.height);
}

// ---- the layout ----

// Device pixels a dot in a space of w x h CSS pixels. A whole number, so that every dot is a
// square of equal device pixels; but where that would leave a dot smaller than a CSS pixel
// and the desktop far smaller than its space (a phone), the desktop fills the space instead.
function scaleFor(w, h) {
  const ratio = devicePixelRatio || 1;
  const fit = Math.min(w * ratio / WIDTH, h * ratio / HEIGHT);
  const whole = Math.floor(fit);
  if (whole >= 1 && (whole >= ratio || fit < 1.5 * whole)) return {scale: whole, crisp: true};
  return {scale: Math.max(fit, 0.25), crisp: false};
}

const layout = document.getElementById('layout');
const keys = document.getElementById('keys');

function fit() {
  const ratio = devicePixelRatio || 1;
  const view = document.documentElement;
  const top = layout.getBoundingClientRect().top + scrollY;
  // The keys under the desktop, unless they would leave it less than half the height (a
  // phone on its side): then they are a scroll away.
  const keysHeight = keys.hidden ? 0 : keys.offsetHeight + 8;
  const room = view.clientHeight - top - 16;
  const height = room - keysHeight >= room / 2 ? room - keysHeight : room;
  // Beside the side panel, or under it when there the desktop would be larger.
  const sideWidth = parseFloat(getComputedStyle(view).getPropertyValue('--side-width'));
  const beside = scaleFor(view.clientWidth - 32 - 16 - sideWidth, height);
  const under = scaleFor(view.clientWidth - 16, height);
  const stacked = under.scale > beside.scale;
  const {scale, crisp} = stacked ? under : beside;
  layout.classList.toggle('stacked', stacked);
  canvas.width = crisp ? WIDTH * scale : WIDTH;
  canvas.height = crisp ? HEIGHT * scale : HEIGHT;
  canvas.style.width = WIDTH * scale / ratio + 'px';
  canvas.style.height = HEIGHT * scale / ratio + 'px';
  // On whole device pixels, wherever the layout put the box.
  canvas.style.left = canvas.style.top = '0px';
  const box = canvas.getBoundingClientRect();
  const snap = (at) => (Math.round(at * ratio) - at * ratio) / ratio;
  canvas.style.left = snap(box.left + scrollX) + 'px';
  canvas.style.top = snap(box.top + scrollY) + 'px';
  Object.assign(zolPage, {scale, crisp, stacked});
  draw();  // a canvas given a size is blank
}

// A zoom changes devicePixelRatio, and with it the fit.
function watchRatio() {
  matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', () => {
    fit();
    watchRatio();
  }, {once: true});
}

const touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
keys.hidden = !touchScreen;
addEventListener('resize', fit);
new ResizeObserver(fit).observe(document.getElementById('intro'));
watchRatio();
fit();

// ---- mouse and keyboard ----

// The desktop's pointer forms as the browser's cursors; -1: hidden.
const CURSORS = ['default', 'text', 'wait', 'pointer', 'move', 'crosshair', 'crosshair', 'crosshair', 'default'];
function showPointer() {
  const form = Module._web_pointer();
  const cursor = form < 0 ? 'none' : CURSORS[form] ?? 'default';
  if (canvas.style.cursor !== cursor) canvas.style.cursor = cursor;
}

function screenPoint(event) {
  const box = canvas.getBoundingClientRect();
  return [Math.floor((event.clientX - box.left) * WIDTH / box.width),
          Math.floor((event.clientY - box.top) * HEIGHT / box.height)];
}

function shiftState(event) {
  return (event.shiftKey ? 0x02 : 0) | (event.ctrlKey ? 0x04 : 0) | (event.altKey ? 0x08 : 0);
}

const BUTTONS = {0: 1, 2: 2};

canvas.addEventListener('mousemove', (event) => {
  if (!zolPage.ready) return;
  const [x, y] = screenPoint(event);
  Module._web_mouse(0, x, y, 0, 0, 0);
  pumpSoon();
});
canvas.addEventListener('mousedown', (event) => {
  const button = BUTTONS[event.button];
  if (!zolPage.ready || !button) return;
  event.preventDefault();
  canvas.focus();
  wakeAudio();
  const [x, y] = screenPoint(event);
  Module._web_mouse(0, x, y, 0, 0, 0);
  Module._web_mouse(1, x, y, button, Math.max(1, event.detail), shiftState(event));
  pumpSoon();
});
addEventListener('mouseup', (event) => {
  const button = BUTTONS[event.button];
  if (!zolPage.ready || !button) return;
  const [x, y] = screenPoint(event);
  Module._web_mouse(2, Math.max(0, Math.min(WIDTH - 1, x)), Math.max(0, Math.min(HEIGHT - 1, y)), button, 1, 0);
  pumpSoon();
});
canvas.addEventListener('contextmenu', (event) => event.preventDefault());

// ---- touch as the mouse ----

// A tap clicks, a drag holds the left button from where the finger came down, and a finger
// held still for LONG_PRESS_MS presses the right button. One finger only; others are let be.
const LONG_PRESS_MS = 500, STILL_PX = 8, DOUBLE_TAP_MS = 400;
let touch = null;  // {id, x, y (CSS), point (screen), pressed: 0 | 1 | 2, timer}
let lastTap = {at: -Infinity, point: [-99, -99]};

function touchPoint(t) {
  const [x, y] = screenPoint(t);
  return [Math.max(0, Math.min(WIDTH - 1, x)), Math.max(0, Math.min(HEIGHT - 1, y))];
}

function pressAt(point, button, clicks) {
  zolPage.presses.push(button);
  Module._web_mouse(0, point[0], point[1], 0, 0, 0);
  Module._web_mouse(1, point[0], point[1], button, clicks, 0);
  pumpSoon();
}

canvas.addEventListener('touchstart', (event) => {
  event.preventDefault();
  if (!zolPage.ready || touch) return;
  canvas.focus();
  wakeAudio();
  const t = event.changedTouches[0];
  touch = {id: t.identifier, x: t.clientX, y: t.clientY, point: touchPoint(t), pressed: 0, timer: null};
  Module._web_mouse(0, touch.point[0], touch.point[1], 0, 0, 0);
  pumpSoon();
  const held = touch;
  touch.timer = setTimeout(() => {
    if (touch !== held || held.pressed) return;
    held.pressed = 2;
    pressAt(held.point, 2, 1);
  }, LONG_PRESS_MS);
}, {passive: false});

function ownTouch(event) {
  return touch && Array.from(event.changedTouches).find((t) => t.identifier === touch.id);
}

canvas.addEventListener('touchmove', (event) => {
  event.preventDefault();
  const t = ownTouch(event);
  if (!t) return;
  if (!touch.pressed) {
    if (Math.hypot(t.clientX - touch.x, t.clientY - touch.y) < STILL_PX) return;
    touch.pressed = 1;
    pressAt(touch.point, 1, 1);
  }
  const [x, y] = touchPoint(t);
  Module._web_mouse(0, x, y, 0, 0, 0);
  pumpSoon();
}, {passive: false});

function endTouch(event) {
  event.preventDefault();
  const t = ownTouch(event);
  if (!t) return;
  clearTimeout(touch.timer);
  const point = touch.pressed === 1 ? touchPoint(t) : touch.point;
  if (!touch.pressed) {
    // A tap: a click, the second of two quick taps in one place a double click.
    const now = event.timeStamp;
    const again = now - lastTap.at < DOUBLE_TAP_MS &&
        Math.abs(point[0] - lastTap.point[0]) + Math.abs(point[1] - lastTap.point[1]) < 12;
    lastTap = {at: again ? -Infinity : now, point};
    touch.pressed = 1;
    pressAt(point, 1, again ? 2 : 1);
  }
  Module._web_mouse(2, point[0], point[1], touch.pressed, 1, 0);
  pumpSoon();
  touch = null;
}
canvas.addEventListener('touchend', endTouch, {passive: false});
canvas.addEventListener('touchcancel', endTouch, {passive: false});

// ---- the keyboard, the on-screen keys and the clipboard ----

function typeText(text) {
  if (!zolPage.ready) return;
  if (call('web_type', {ret: 'number', args: ['string']}, [text])) pumpSoon();
}

// The Calculator's number to the clipboard; false when it shows none.
function copyNumber() {
  const number = Module.UTF8ToString(Module._web_copy_number());
  if (!number || !navigator.clipboard) return false;
  navigator.clipboard.writeText(number).catch(() => {});
  return true;
}

// A number from the clipboard typed into the Calculator; anything else rings the bell.
function pasteNumber() {
  const paste = (text) => {
    call('web_paste_number', {ret: 'number', args: ['string']}, [text]);
    pumpSoon();
  };
  if (!navigator.clipboard) return paste('');
  navigator.clipboard.readText().then(paste, () => paste(''));
}

addEventListener('keydown', (event) => {
  if (!zolPage.ready || event.target instanceof HTMLInputElement) return;
  wakeAudio();
  const command = (event.ctrlKey || event.metaKey) && !event.altKey && !event.shiftKey;
  if (command && event.code === 'KeyC' && copyNumber()) {
    event.preventDefault();
    return;
  }
  if (command && event.code === 'KeyV') {
    event.preventDefault();
    pasteNumber();
    return;
  }
  const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
      (event.getModifierState('NumLock') ? 8 : 0) | (event.getModifierState('CapsLock') ? 16 : 0) |
      (event.location === KeyboardEvent.DOM_KEY_LOCATION_RIGHT && event.shiftKey ? 32 : 0);
  const taken = call('web_key_event', {ret: 'number', args: ['string', 'string', 'number']},
                     [event.code, event.key, modifiers]);
  if (taken) {
    zolPage.lastKeyMs = event.timeStamp;
    event.preventDefault();
    pumpSoon();
  }
});

// What a touch screen types with: the Calculator's keys and prefixes (E, M), the keys the
// desktop's dialogs take, and the clipboard; the text field brings up the phone's keyboard.
const KEY_ROWS = [
  [['7'], ['8'], ['9'], ['/'], ['m', 'M'], ['r', 'R']],
  [['4'], ['5'], ['6'], ['*'], ['e', 'E'], ['c', 'C']],
  [['1'], ['2'], ['3'], ['-'], ['%'], ['\\', '+/-']],
  [['0'], ['.'], ['='], ['+'], ['\t', 'Tab'], ['\x1b', 'Esc']],
  [['\r', 'Return'], ['\b', 'Bksp'], [copyNumber, 'Copy'], [pasteNumber, 'Paste']],
];
for (const keys of KEY_ROWS) {
  const row = document.createElement('div');
  for (const [what, label] of keys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label ?? what;
    button.addEventListener('click', (event) => {
      event.preventDefault();
      wakeAudio();
      if (typeof what === 'function') what();
      else typeText(what);
    });
    row.append(button);
  }
  document.getElementById('key-row').append(row);
}

const typeBox = document.getElementById('type-box');
// A phone's keyboard may compose a word before it is typed: it is typed when composed.
typeBox.addEventListener('input', (event) => {
  if (event.isComposing) return;
  if (event.inputType === 'deleteContentBackward') typeText('\b');
  else if (event.data || typeBox.value) typeText(event.data || typeBox.value);  // typed or pasted
  typeBox.value = '';
});
typeBox.addEventListener('compositionend', (event) => {
  if (event.data) typeText(event.data);
  typeBox.value = '';
});
typeBox.addEventListener('keydown', (event) => {
  const special = {Enter: '\r', Tab: '\t', Escape: '\x1b', Backspace: '\b'}[event.key];
  if (!special) return;
  event.preventDefault();
  typeText(special);
});

// ---- the bell ----

let audio = null;
let bellsRung = 0;

// Browsers let a page make sound only after the user did something on it.
function wakeAudio() {
  if (!audio && window.AudioContext) audio = new AudioContext();
  if (audio && audio.state === 'suspended') audio.resume();
}

function ringBells() {
  const bells = Module._web_bells();
  let count = bells - bellsRung;
  bellsRung = bells;
  if (count <= 0) return;
  // The screen flashes too, for those who hear nothing.
  canvas.classList.add('flash');
  zolPage.flashes++;
  setTimeout(() => canvas.classList.remove('flash'), 100);
  if (!audio) return;
  let at = audio.currentTime;
  for (count = Math.min(count, 8); count > 0; --count) {
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 880;
    level.gain.value = 0.1;
    tone.connect(level).connect(audio.destination);
    tone.start(at);
    tone.stop(at + 0.12);
    at += 0.2;
  }
}

// ---- the printer tray ----

function takeJobs() {
  for (let number; (number = Module._web_job_number()) !== 0; Module._web_job_done()) {
    const size = Module._web_job_size();
    const bytes = Module.HEAPU8.slice(Module._web_job_bytes(), Module._web_job_bytes() + size);
    const job = {number: number, size: size, bytes: bytes};
    zolPage.jobs.push(job);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = 'lpt1-job-' + number + '.txt';
    link.textContent = 'download';
    const item = document.createElement('li');
    item.append('Job ' + number + ', ' + size + (size === 1 ? ' byte ' : ' bytes '), link);
    zolPages.addPreview(job, item);
    document.getElementById('tray').append(item);
    document.getElementById('tray-empty').hidden = true;
  }
}

// ---- files for drive C: ----

function note(text, refused) {
  const item = document.createElement('li');
  item.textContent = text;
  if (refused) item.className = 'refused';
  document.getElementById('drive-messages').append(item);
}

// All files of a drop are written before any is named, so they get the names they would have
// lying in a folder together.
async function addFiles(files) {
  const contents = await Promise.all(files.map((file) => file.arrayBuffer()));
  files.forEach((file, i) => {
    const bytes = new Uint8Array(contents[i]);
    const where = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, where);
    const refused = call('web_add_file', {ret: 'string', args: ['string', 'number', 'number']},
                         [file.name, where, bytes.length]);
    Module._free(where);
    if (refused) note(refused, true);
  });
  const named = Module.UTF8ToString(Module._web_name_added());
  for (const line of named.split('\n')) if (line) note(line.slice(1), line[0] === '-');
}

const box = document.getElementById('screen-box');
box.addEventListener('dragover', (event) => {
  event.preventDefault();
  box.classList.add('dropping');
});
box.addEventListener('dragleave', () => box.classList.remove('dropping'));
box.addEventListener('drop', (event) => {
  event.preventDefault();
  box.classList.remove('dropping');
  if (zolPage.ready) addFiles(Array.from(event.dataTransfer.files));
});
document.getElementById('pick').addEventListener('change', (event) => {
  // A copy: clearing the input (so the same file can be picked again) empties its list.
  if (zolPage.ready) addFiles(Array.from(event.target.files));
  event.target.value = '';
});

// ---- a played script ----

function showScript() {
  const output = Module.UTF8ToString(Module._web_script_output());
  if (output) {
    zolPage.output += output;
    document.getElementById('script-output').textContent = zolPage.output;
  }
  zolPage.status = Module.UTF8ToString(Module._web_script_status());
  document.getElementById('script-status').textContent = zolPage.status || 'playing...';
}

// ---- installed, and offline ----

// Over http the page keeps its files for the next visit without a network; a page opened
// from a folder has no service worker and needs none.
if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('sw.js').catch((error) => console.error('no service worker: ' + error));
}
