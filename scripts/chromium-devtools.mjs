// Headless Chromium for the web page's test and benchmark: a fresh profile in a temporary
// folder, a minimal DevTools protocol client over node's own WebSocket, and the browser ended
// by its process id when the caller stops it or the process exits. Every wait is bounded.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const WAIT_MS = 20000;

export function within(ms, promise, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error('no ' + what + ' within ' + ms + ' ms')), ms);
  })]).finally(() => clearTimeout(timer));
}

export const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function startChromium() {
  if (typeof WebSocket === 'undefined')
    throw new Error('no WebSocket in this Node.js: run it with --experimental-websocket (Node.js 20 or newer)');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zol-chromium-'));
  const browser = spawn('chromium', [
    '--headless=new', '--no-sandbox', '--user-data-dir=' + path.join(scratch, 'profile'),
    '--remote-debugging-port=0', '--window-size=1300,820', '--no-first-run', 'about:blank',
  ], {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  const ended = new Promise((resolve) => browser.on('exit', resolve));
  // The browser leads a process group of its own (its renderers and helpers), ended as one;
  // the profile goes once the browser is gone, since until then it may still write there.
  const remove = () => {
    try { fs.rmSync(scratch, {recursive: true, force: true, maxRetries: 10, retryDelay: 50}); } catch {}
  };
  const kill = () => { try { process.kill(-browser.pid, 'SIGKILL'); } catch {} };
  process.on('exit', () => { kill(); remove(); });

  const wsUrl = await within(WAIT_MS, new Promise((resolve, reject) => {
    let seen = '';
    browser.stderr.on('data', (chunk) => {
      seen += chunk;
      const found = /DevTools listening on (ws:\S+)/.exec(seen);
      if (found) resolve(found[1]);
    });
    browser.on('exit', (code) => reject(new Error('chromium ended (' + code + '): ' + seen)));
  }), 'DevTools address from chromium');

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
  const send = (method, params = {}, sessionId = undefined) => {
    const id = nextId++;
    socket.send(JSON.stringify({id, method, params, sessionId}));
    return within(WAIT_MS, new Promise((resolve, reject) => pending.set(id, {resolve, reject})), method);
  };

  // A tab on `url`, ready once the page showed its first frame; `prepare(tab)` runs before
  // the page loads (time zone, device metrics).
  async function openTab(url, prepare = async () => {}) {
    const {targetId} = await send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await send('Target.attachToTarget', {targetId, flatten: true});
    const tab = {
      call: (method, params) => send(method, params, sessionId),
      async evaluate(expression) {
        const r = await tab.call('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
        if (r.exceptionDetails)
          throw new Error(expression + ': ' + r.exceptionDetails.text + ' ' +
                          (r.exceptionDetails.exception?.description ?? ''));
        return r.result.value;
      },
      // Polls a condition in the page; its value once true.
      async until(expression, what) {
        const end = Date.now() + WAIT_MS;
        for (;;) {
          const value = await tab.evaluate(expression);
          if (value) return value;
          if (Date.now() > end) throw new Error('the page never had ' + what);
          await pause(20);
        }
      },
      close: () => send('Target.closeTarget', {targetId}),
    };
    await tab.call('Page.enable');
    await prepare(tab);
    await tab.call('Page.navigate', {url});
    await tab.until('window.zolPage && zolPage.ready && zolPage.firstFrameMs !== null', 'its first frame');
    return tab;
  }

  async function stop() {
    socket.close();
    kill();
    await within(WAIT_MS, ended, 'end of chromium').catch(() => {});
    remove();
  }
  return {openTab, stop};
}

// Keys as a keyboard sends them: [key, code, shift, virtual key code].
const KEYS = {
  '0': ['0', 'Digit0', false, 48], '1': ['1', 'Digit1', false, 49], '2': ['2', 'Digit2', false, 50],
  '3': ['3', 'Numpad3', false, 99], '4': ['4', 'Digit4', false, 52], '5': ['5', 'Digit5', false, 53],
  '6': ['6', 'Digit6', false, 54], '7': ['7', 'Digit7', false, 55], '8': ['8', 'Digit8', false, 56],
  '9': ['9', 'Digit9', false, 57], '.': ['.', 'NumpadDecimal', false, 110],
  '+': ['+', 'NumpadAdd', false, 107], '=': ['=', 'Equal', false, 187],
  '*': ['*', 'Digit8', true, 56], 'm': ['m', 'KeyM', false, 77], 'r': ['r', 'KeyR', false, 82],
  'c': ['c', 'KeyC', false, 67], 'e': ['e', 'KeyE', false, 69],
};

export async function typeKeys(tab, text) {
  for (const c of text) {
    const [key, code, shift, vk] = KEYS[c];
    const common = {key, code, windowsVirtualKeyCode: vk, modifiers: shift ? 8 : 0};
    await tab.call('Input.dispatchKeyEvent', {type: 'keyDown', text: key, ...common});
    await tab.call('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
  }
}

// Where a point of the desktop's screen is on the page, in CSS pixels: the middle of its dot.
export async function pagePoint(tab, sx, sy) {
  return tab.evaluate(`(() => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return [box.left + (${sx} + 0.5) * box.width / 640, box.top + (${sy} + 0.5) * box.height / 400];
    })()`);
}

// A left click at a point of the desktop's screen, with real mouse events on the canvas.
export async function clickScreen(tab, sx, sy) {
  const [x, y] = await pagePoint(tab, sx, sy);
  await tab.call('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
  await tab.call('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', clickCount: 1});
  await tab.call('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', clickCount: 1});
}

// A finger on the page: down at the first point of `path` (CSS pixels), along the others, up.
export async function touchPath(tab, path) {
  const [x, y] = path[0];
  await tab.call('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
  for (const [px, py] of path.slice(1))
    await tab.call('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{x: px, y: py, id: 1}]});
  await tab.call('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// A click on the centre of the Desk title or a Desk menu line, by mouse or by a tap.
export async function clickMenu(tab, text, tap = false) {
  const point = await tab.evaluate(
      `Module.ccall('web_menu_point', 'number', ['string'], [${JSON.stringify(text)}])`);
  if (point < 0) throw new Error('the Desk menu has no ' + text);
  if (!tap) return clickScreen(tab, point % 65536, Math.floor(point / 65536));
  await touchPath(tab, [await pagePoint(tab, point % 65536, Math.floor(point / 65536))]);
}
