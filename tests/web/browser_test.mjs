// The web page in a real browser: starts headless Chromium on a fresh profile in a temporary
// folder, drives the page through the DevTools protocol with real mouse and key events, and
// compares what it shows and prints with the native runner's answers for the same input.
// Usage: node --experimental-websocket browser_test.mjs PAGE_DIR ZOL SAMPLE_DRIVE
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [pageDir, zol, sampleDrive] = process.argv.slice(2);
const WAIT_MS = 20000;  // bound on every wait for the browser

let failures = 0;
function check(ok, what, detail) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (ok || detail === undefined ? '' : ': ' + detail));
  if (!ok) failures++;
}

// ---- the browser ----

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zol-web-test-'));
const browser = spawn('chromium', [
  '--headless=new', '--no-sandbox', '--user-data-dir=' + path.join(scratch, 'profile'),
  '--remote-debugging-port=0', '--window-size=1300,820', '--no-first-run', 'about:blank',
], {stdio: ['ignore', 'ignore', 'pipe']});
function stopBrowser() {
  try { process.kill(browser.pid, 'SIGKILL'); } catch {}
}
process.on('exit', () => {
  stopBrowser();
  fs.rmSync(scratch, {recursive: true, force: true});
});

function within(ms, promise, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('no ' + what + ' within ' + ms + ' ms')), ms);
  })]).finally(() => clearTimeout(timer));
}

const wsUrl = await within(WAIT_MS, new Promise((resolve, reject) => {
  let seen = '';
  browser.stderr.on('data', (chunk) => {
    seen += chunk;
    const found = /DevTools listening on (ws:\S+)/.exec(seen);
    if (found) resolve(found[1]);
  });
  browser.on('exit', (code) => reject(new Error('chromium ended (' + code + '): ' + seen)));
}), 'DevTools address from chromium');

// ---- a minimal DevTools client over node's WebSocket ----

const socket = new WebSocket(wsUrl);
await within(WAIT_MS, new Promise((resolve, reject) => {
  socket.onopen = resolve;
  socket.onerror = () => reject(new Error('cannot connect to ' + wsUrl));
}), 'DevTools connection');
let nextId = 1;
const pending = new Map();
socket.onmessage = (event) => {
  const message = JSON.parse(event.data);
  const waiter = pending.get(message.id);
  if (!waiter) return;
  pending.delete(message.id);
  if (message.error) waiter.reject(new Error(JSON.stringify(message.error)));
  else waiter.resolve(message.result);
};
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  socket.send(JSON.stringify({id, method, params, sessionId}));
  return within(WAIT_MS, new Promise((resolve, reject) => pending.set(id, {resolve, reject})), method);
}

// A tab on a page; its calls go to that tab's session.
async function openTab(url) {
  const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
  const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
  const tab = {
    call: (method, params) => send(method, params, sessionId),
    async evaluate(expression) {
      const r = await tab.call('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
      if (r.exceptionDetails) throw new Error(expression + ': ' + r.exceptionDetails.text +
                                              ' ' + (r.exceptionDetails.exception?.description ?? ''));
      return r.result.value;
    },
    // Polls a condition in the page (bounded); its last value.
    async until(expression, what) {
      const end = Date.now() + WAIT_MS;
      for (;;) {
        const value = await tab.evaluate(expression);
        if (value) return value;
        if (Date.now() > end) throw new Error('the page never had ' + what);
        await new Promise((r) => setTimeout(r, 20));
      }
    },
    close: () => send('Target.closeTarget', {targetId}),
  };
  await tab.call('Page.enable');
  await tab.call('Page.navigate', {url});
  await tab.until('window.zolPage && zolPage.ready && zolPage.firstFrameMs !== null', 'its first frame');
  return tab;
}

const page = pathToFileURL(path.join(pageDir, 'index.html')).href;

// The native runner's answer for a script: its transcript and what LPT1 printed.
function native(script) {
  const dir = fs.mkdtempSync(path.join(scratch, 'native-'));
  fs.writeFileSync(path.join(dir, 'run.zol'), script);
  const drive = path.join(dir, 'drive');
  fs.cpSync(sampleDrive, drive, {recursive: true});
  const printed = path.join(dir, 'lpt1.out');
  const transcript = execFileSync(zol, ['--headless', '--script', path.join(dir, 'run.zol'),
                                        '--drive', 'C=' + drive, '--lpt1', 'file:' + printed],
                                  {encoding: 'utf8', env: {...process.env, ASAN_OPTIONS: 'detect_leaks=0'},
                                   stdio: ['ignore', 'pipe', 'ignore']});
  return {transcript, printed: fs.existsSync(printed) ? fs.readFileSync(printed) : Buffer.alloc(0)};
}

// ---- the Calculator from the Desk menu, with real mouse and key events ----

async function clickScreen(tab, text) {
  const point = await tab.evaluate(`Module.ccall('web_menu_point', 'number', ['string'], [${JSON.stringify(text)}])`);
  if (point < 0) throw new Error('the Desk menu has no ' + text);
  const [x, y] = await tab.evaluate(`(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return [box.left + (${point % 65536} + 0.5) * box.width / 640,
              box.top + (${Math.floor(point / 65536)} + 0.5) * box.height / 400];
    })()`);
  await tab.call('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
  await tab.call('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', clickCount: 1});
  await tab.call('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', clickCount: 1});
}

// Keys as a keyboard sends them: [key, code, shift, virtual key code].
const KEYS = {
  '1': ['1', 'Digit1', false, 49], '2': ['2', 'Digit2', false, 50],
  '.': ['.', 'NumpadDecimal', false, 110], '5': ['5', 'Digit5', false, 53],
  '+': ['+', 'NumpadAdd', false, 107], '3': ['3', 'Numpad3', false, 99],
  '=': ['=', 'Equal', false, 187], 'm': ['m', 'KeyM', false, 77], 'M': ['M', 'KeyM', true, 77],
  'r': ['r', 'KeyR', false, 82], 'c': ['c', 'KeyC', false, 67], '*': ['*', 'Digit8', true, 56],
};
async function typeKeys(tab, text) {
  for (const c of text) {
    const [key, code, shift, vk] = KEYS[c];
    const common = {key, code, windowsVirtualKeyCode: vk, modifiers: shift ? 8 : 0};
    await tab.call('Input.dispatchKeyEvent', {type: 'keyDown', text: key, ...common});
    await tab.call('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
  }
}

function displayOf(transcript) {
  const line = transcript.split('\n').find((l) => /^\s+1 type /.test(l));
  return line ? /"(.*)"$/.exec(line)[1] : undefined;
}

async function calculatorCase() {
  const tab = await openTab(page);
  await clickScreen(tab, 'Desk');
  await clickScreen(tab, 'Calculator');
  await tab.until(`Module.ccall('web_object_text', 'string', ['string', 'number'], ['Calculator', 1]) !== ''`,
                  'a Calculator window');
  // Main row, keypad and the M prefix: 12.5+3= then M+ (memory), C, MR.
  await typeKeys(tab, '12.5+3=');
  const expected = displayOf(native('menu Calculator\nkey 12.5+3=\nshow Calculator\n').transcript);
  const read = `Module.ccall('web_object_text', 'string', ['string', 'number'], ['Calculator', 1])`;
  await tab.until(`${read} === ${JSON.stringify(expected)}`, 'the sum on the display').catch(() => {});
  check(await tab.evaluate(read) === expected && expected.trim() === '15.5',
        'Calculator from the Desk menu shows 12.5+3= as the native runner does',
        JSON.stringify(await tab.evaluate(read)) + ' vs ' + JSON.stringify(expected));
  await typeKeys(tab, 'm+c2*mr=');
  const memory = displayOf(native('menu Calculator\nkey 12.5+3=m+c2*mr=\nshow Calculator\n').transcript);
  await tab.until(`${read} === ${JSON.stringify(memory)}`, 'the memory product').catch(() => {});
  check(await tab.evaluate(read) === memory && memory.trim() === '31',
        'the M prefix through browser keys: M+ then MR', JSON.stringify(await tab.evaluate(read)));
  // Idle: no timer but the Clock's minute, so the page is not pumped again at once.
  const pumps = await tab.evaluate('zolPage.pumps');
  await new Promise((r) => setTimeout(r, 300));
  const frames = await tab.evaluate('zolPage.frames');
  await new Promise((r) => setTimeout(r, 300));
  check(await tab.evaluate('zolPage.pumps') === pumps && await tab.evaluate('zolPage.frames') === frames,
        'the idle page neither pumps nor draws', 'pumps ' + pumps + ' -> ' + await tab.evaluate('zolPage.pumps'));
  await tab.close();
}

// ---- printing: the tray's jobs against the native runner's LPT1 ----

async function printCase() {
  const script = 'menu Print Spooler\nprint C:\\TABS.TXT\nwait 10s\nprint C:\\README.TXT --copies 2\nwait 10s\n';
  const tab = await openTab(page + '?pace=0&script=' + encodeURIComponent(script));
  await tab.until(`zolPage.status !== ''`, 'the end of the script');
  check(await tab.evaluate('zolPage.status') === 'passed', 'the script plays in the page',
        await tab.evaluate('zolPage.status + " " + zolPage.output'));
  const jobs = await tab.evaluate('zolPage.jobs.map((j) => ({number: j.number, size: j.size, bytes: Array.from(j.bytes)}))');
  const expected = native(script).printed;
  const tray = Buffer.concat(jobs.map((j) => Buffer.from(j.bytes)));
  check(expected.length > 0 && tray.equals(expected), 'the tray holds the bytes the native runner printed',
        tray.length + ' vs ' + expected.length + ' bytes');
  check(jobs.length === 2 && jobs[0].size === native('print C:\\TABS.TXT\nwait 10s\n').printed.length,
        'two print requests apart in time are two jobs, cut where the first one ended',
        JSON.stringify(jobs.map((j) => j.size)));
  const listed = await tab.evaluate(`Array.from(document.querySelectorAll('#tray li')).map((li) =>
      [li.textContent, li.querySelector('a').download, li.querySelector('a').href.startsWith('blob:')])`);
  check(listed.length === 2 && listed[0][0].includes(jobs[0].size + ' bytes') && listed.every((l) => l[2]),
        'each job is listed with its size and a download link', JSON.stringify(listed));
  await tab.close();
}

try {
  await calculatorCase();
  await printCase();
} catch (error) {
  check(false, 'the browser test ran to its end', error.stack);
}
socket.close();
stopBrowser();
console.log(failures ? failures + ' check(s) failed' : 'all checks passed');
process.exit(failures ? 1 : 0);
