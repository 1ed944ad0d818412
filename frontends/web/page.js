// The page around the desktop: it forwards the browser's input, shows the screen when it
// changed, rings the bell, fills the printer tray and adds dropped files to drive C:. It never
// loops: after each pump it sleeps until input or the time the desktop asks for (the Clock's
// next minute, a printer, the end of a print job). Query options: ?script=TEXT plays a script
// of the runner's language, ?tour plays the bundled tour, &pace=0 plays without pauses.
'use strict';

const WIDTH = 640, HEIGHT = 400;
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');

// What tests and measurements read.
const zolPage = window.zolPage = {
  // Times in ms since the page began to load.
  ready: false, firstFrameMs: null, frames: 0, jobs: [], status: '', output: '',
  pumps: 0, flashes: 0, lastKeyMs: null, lastPumpMs: null, lastPresentMs: null,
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
  if (script !== null) document.getElementById('script-box').hidden = false;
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
  context.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
  zolPage.frames++;
  zolPage.lastPresentMs = performance.now();
  if (zolPage.firstFrameMs === null) zolPage.firstFrameMs = zolPage.lastPresentMs;
}

// Whole factors only, so every pixel stays square and crisp.
function fit() {
  const side = document.getElementById('side').offsetWidth + 48;
  const scale = Math.max(1, Math.floor(Math.min((innerWidth - side) / WIDTH, (innerHeight - 32) / HEIGHT)));
  canvas.style.width = WIDTH * scale + 'px';
  canvas.style.height = HEIGHT * scale + 'px';
}
addEventListener('resize', fit);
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

addEventListener('keydown', (event) => {
  if (!zolPage.ready || event.target instanceof HTMLInputElement) return;
  wakeAudio();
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
