// The web page in a real browser: starts headless Chromium on a fresh profile in a temporary
// folder, drives the page through the DevTools protocol with real mouse and key events, and
// compares what it shows and prints with the native runner's answers for the same input.
// Usage: node --experimental-websocket browser_test.mjs PAGE_DIR ZOL SAMPLE_DRIVE PAGE_DUMP
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {startChromium, clickMenu, clickScreen, pagePoint, touchPath, typeKeys, pause} =
    await import(pathToFileURL(path.join(here, '../../scripts/chromium-devtools.mjs')).href);

const {readPng} = await import(pathToFileURL(path.join(here, '../../scripts/png.mjs')).href);

const [pageDir, zol, sampleDrive, pageDump] = process.argv.slice(2);

let failures = 0;
function check(ok, what, detail) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (ok || detail === undefined ? '' : ': ' + detail));
  if (!ok) failures++;
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zol-web-test-'));
process.on('exit', () => fs.rmSync(scratch, {recursive: true, force: true}));
const browser = await startChromium();
const openTab = browser.openTab;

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
  return {transcript, dir,
          printed: fs.existsSync(printed) ? fs.readFileSync(printed) : Buffer.alloc(0)};
}

// ---- the Calculator from the Desk menu, with real mouse and key events ----

function displayOf(transcript) {
  const line = transcript.split('\n').find((l) => /^\s+1 type /.test(l));
  return line ? /"(.*)"$/.exec(line)[1] : undefined;
}

async function calculatorCase() {
  const tab = await openTab(page);
  await clickMenu(tab, 'Desk');
  await clickMenu(tab, 'Calculator');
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
  // What the canvas shows, pixel for pixel against the native runner's screenshot.
  // The runner writes it beside the script.
  const shot = path.join(native('menu Calculator\nkey 12.5+3=\nwait 1s\nscreenshot calculator.png\n').dir,
                         'calculator.png');
  const png = readPng(fs.readFileSync(shot));
  await pause(500);  // any button flash over, its frame drawn
  const canvas = await tab.evaluate(`Array.from(document.getElementById('screen').getContext('2d')
      .getImageData(0, 0, 640, 400).data.filter((_, i) => i % 4 !== 3))`);
  let differ = 0, first = -1;
  for (let i = 0; i < png.rgb.length; ++i) {
    if (canvas[i] !== png.rgb[i]) { differ++; if (first < 0) first = i; }
  }
  check(png.width === 640 && png.height === 400 && canvas.length === png.rgb.length && differ === 0,
        'the canvas shows the very pixels of the native screenshot',
        differ + ' bytes differ, the first at pixel ' + Math.floor(first / 3));
  await typeKeys(tab, 'm+c2*mr=');
  const memory = displayOf(native('menu Calculator\nkey 12.5+3=m+c2*mr=\nshow Calculator\n').transcript);
  await tab.until(`${read} === ${JSON.stringify(memory)}`, 'the memory product').catch(() => {});
  check(await tab.evaluate(read) === memory && memory.trim() === '31',
        'the M prefix through browser keys: M+ then MR', JSON.stringify(await tab.evaluate(read)));
  // The E prefix: E then C clears the entry (5), not the sum in progress.
  await typeKeys(tab, 'c7+5ec2=');
  const cleared = displayOf(native('menu Calculator\nkey 7+5ec2=\nshow Calculator\n').transcript);
  await tab.until(`${read} === ${JSON.stringify(cleared)}`, 'the sum after EC').catch(() => {});
  check(await tab.evaluate(read) === cleared && cleared.trim() === '9',
        'the E prefix through browser keys: EC clears the entry', JSON.stringify(await tab.evaluate(read)));
  // Idle: no timer but the Clock's minute, so the page is not pumped again at once.
  const pumps = await tab.evaluate('zolPage.pumps');
  await pause(300);
  const frames = await tab.evaluate('zolPage.frames');
  await pause(300);
  check(await tab.evaluate('zolPage.pumps') === pumps && await tab.evaluate('zolPage.frames') === frames,
        'the idle page neither pumps nor draws', 'pumps ' + pumps + ' -> ' + await tab.evaluate('zolPage.pumps'));
  await tab.close();
}

// ---- the Clock on the browser's local time, in a zone a quarter of an hour off ----

async function clockCase() {
  const tab = await openTab(page, (t) => t.call('Emulation.setTimezoneOverride', {timezoneId: 'Pacific/Chatham'}));
  const local = `(() => { const d = new Date(); const h = d.getHours() % 12 || 12;
      return String(h).padStart(2, ' ') + ':' + String(d.getMinutes()).padStart(2, '0') +
             (d.getHours() < 12 ? 'am' : 'pm'); })()`;
  const before = await tab.evaluate(local);  // the Clock shows this or, a minute on, `after`
  await clickMenu(tab, 'Desk');
  await clickMenu(tab, 'Clock');
  const read = (n) => `Module.ccall('web_object_text', 'string', ['string', 'number'], ['Clock', ${n}])`;
  const shown = await tab.until(`${read(5)} !== '' && ${read(5)} + ':' + ${read(7)} + ${read(9)}`, 'a Clock window');
  const after = await tab.evaluate(local);
  check(shown === before || shown === after, 'the Clock starts from the browser\'s local time',
        JSON.stringify(shown) + ' vs ' + JSON.stringify(before));
  // An hour of 99 is refused with the bell: a tone through Web Audio and a flash.
  await tab.evaluate(`window.tones = 0; const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function (...args) { tones++; return start.apply(this, args); }; 0`);
  const hour = await tab.evaluate(`Module.ccall('web_object_point', 'number', ['string', 'number'], ['Clock', 5])`);
  await clickScreen(tab, hour % 65536, Math.floor(hour / 65536));
  await typeKeys(tab, '99');
  const rung = await tab.until(`tones > 0 && [tones, Module._web_bells(), zolPage.flashes]`,
                               'a tone').catch(() => [0, 0, 0]);
  check(rung[0] === 1 && rung[1] === 1 && rung[2] === 1, 'a refused hour rings the bell once, heard and seen',
        JSON.stringify(rung));
  await tab.close();
}

// ---- files picked for drive C: ----

async function pickCase() {
  const tab = await openTab(page);
  const picked = [path.join(scratch, 'my notes.txt'), path.join(scratch, 'huge.txt')];
  fs.writeFileSync(picked[0], 'picked in the browser\r\n');
  fs.writeFileSync(picked[1], Buffer.alloc(8 * 1024 * 1024 + 1, 0x41));
  const {root} = await tab.call('DOM.getDocument');
  const {nodeId} = await tab.call('DOM.querySelector', {nodeId: root.nodeId, selector: '#pick'});
  await tab.call('DOM.setFileInputFiles', {nodeId, files: picked});
  const notes = await tab.until(`document.querySelectorAll('#drive-messages li').length === 2 &&
      Array.from(document.querySelectorAll('#drive-messages li')).map((li) => [li.textContent, li.className])`,
      'a message for each picked file');
  check(notes[1][0] === 'my notes.txt is C:\\MYNOTE~1.TXT' && notes[1][1] === '' &&
        /huge.txt is too large/.test(notes[0][0]) && notes[0][1] === 'refused',
        'a picked file gets an 8.3 name on drive C:, one too large is refused', JSON.stringify(notes));
  check(await tab.evaluate(`Module.ccall('web_read_file', 'string', ['string'], ['/drive-c/my notes.txt'])`) ===
        'picked in the browser\r\n', 'the picked file\'s bytes are on drive C:');
  await tab.close();
}

// ---- drive C: names files as the native program does ----

// Host names handed to the page together, against the same files lying in a native drive's
// folder: each DOS name the page gives prints that very file natively, and a name the page
// refuses is refused natively for the same reason.
async function namesCase() {
  const hosts = ['My Notes.txt', 'My Notebook.txt', 'notes', 'a.markdown', 'LONGFILENAME.TXT',
                 'readme.txt', '.profile', '\u00dcberblick.txt', 'two.dots.here.txt'];
  const dir = fs.mkdtempSync(path.join(scratch, 'names-'));
  const picked = hosts.map((host, i) => {
    fs.writeFileSync(path.join(dir, host), 'file ' + i + '\r\n');
    return path.join(dir, host);
  });
  const tab = await openTab(page);
  const {root} = await tab.call('DOM.getDocument');
  const {nodeId} = await tab.call('DOM.querySelector', {nodeId: root.nodeId, selector: '#pick'});
  await tab.call('DOM.setFileInputFiles', {nodeId, files: picked});
  const notes = await tab.until(`document.querySelectorAll('#drive-messages li').length === ${hosts.length} &&
      Array.from(document.querySelectorAll('#drive-messages li')).map((li) => [li.textContent, li.className])`,
      'a message for each picked file');
  await tab.close();
  const drive = path.join(scratch, 'names-drive');
  fs.cpSync(sampleDrive, drive, {recursive: true});
  for (const file of picked) fs.copyFileSync(file, path.join(drive, path.basename(file)));
  const runNative = (script) => {
    const file = path.join(scratch, 'names.zol'), printed = path.join(scratch, 'names.out');
    fs.writeFileSync(file, script);
    fs.rmSync(printed, {force: true});
    let said = '';
    try {
      execFileSync(zol, ['--headless', '--script', file, '--drive', 'C=' + drive, '--lpt1', 'file:' + printed],
                   {encoding: 'utf8', env: {...process.env, ASAN_OPTIONS: 'detect_leaks=0'},
                    stdio: ['ignore', 'ignore', 'pipe']});
    } catch (error) {
      said = String(error.stderr);
    }
    return {said, printed: fs.existsSync(printed) ? fs.readFileSync(printed, 'latin1') : ''};
  };
  hosts.forEach((host, i) => {
    const note = notes.find(([text]) => text.startsWith(host + ' is ') || text.includes('"' + host + '"'));
    if (!note) return check(false, 'the page says what it named ' + host, JSON.stringify(notes));
    if (note[1] !== 'refused') {
      const dosPath = note[0].slice(host.length + 4);
      const r = runNative(`print ${dosPath}\nwait 10s\n`);
      check(r.said === '' && r.printed.includes('file ' + i + '\r\n'),
            'the page names ' + JSON.stringify(host) + ' ' + dosPath + ' as the native program does',
            r.said + JSON.stringify(r.printed));
    } else {
      const r = runNative(`print ${host}\n`);
      check(r.said.includes(note[0]), 'the page refuses ' + JSON.stringify(host) + ' as the native program does',
            JSON.stringify(note[0]) + ' vs ' + JSON.stringify(r.said));
    }
  });
  check(notes.filter((n) => n[1] === 'refused').length === 1 &&
        notes.some(([text]) => text.startsWith('My Notes.txt is C:\\MYNOTE~')),
        'a long name gets its short alias and a name equal but for case is refused', JSON.stringify(notes));
}

// ---- printing: the tray's jobs against the native runner's LPT1 ----

async function printCase() {
  // A recording's start line sets the DOS date the Clock shows at the end.
  const script = 'start --date 3/14/1988 --time 09:26:30\nmenu Print Spooler\nprint C:\\TABS.TXT\nwait 10s\n' +
      'print C:\\README.TXT --copies 2\nwait 10s\nmenu Clock\nexpect text Clock 18 "88"\n';
  const tab = await openTab(page + '?pace=0&script=' + encodeURIComponent(script));
  await tab.until(`zolPage.status !== ''`, 'the end of the script');
  check(await tab.evaluate('zolPage.status') === 'passed', 'the script plays in the page from its start line',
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

// ---- the tray's pages: laid out as the native page layout lays them out, drawn where it says ----

// The native layout of a job's bytes: its pages, each a list of [x, y, width, unicode, style].
function nativePages(bytes) {
  const file = path.join(scratch, 'pages.prn');
  fs.writeFileSync(file, Buffer.from(bytes));
  return JSON.parse(execFileSync(pageDump, [file], {encoding: 'utf8'}));
}

const pagesIn = (expression) => `(() => { const pages = [];
    zolPages.layOut(${expression}, (glyphs) => { pages.push(glyphs.map((g) => [g.x, g.y, g.width, g.unicode, g.style])); });
    return pages; })()`;

async function pagesCase() {
  // Eight copies of README.TXT run on past the end of the first page.
  const script = 'print C:\\TABS.TXT\nwait 10s\nprint C:\\README.TXT --copies 8\nwait 10s\n';
  const tab = await openTab(page + '?pace=0&script=' + encodeURIComponent(script));
  await tab.until(`zolPage.status !== ''`, 'the end of the script');
  // A raw job with the printer's codes: bold, underline, condensed, double width, an
  // overstrike, an unknown escape, bit-image data, line spacing and two form feeds.
  const esc = '\x1b';
  const raw = Array.from(Buffer.from(esc + '@' + esc + 'EBold' + esc + 'F ' + esc + '-1under' + esc + '-0 ' +
      '\x0fcondensed\x12 \x0ewide\r\n' + esc + 'z' + esc + 'K\x02\x00\xff\xff' + 'A\bA _\bx\ttab\r\n' +
      esc + '0eighth\r\nline\f\xc9\xcd\xbb\fthird', 'latin1'));
  const inPage = await tab.evaluate(pagesIn(JSON.stringify(raw)));
  const expected = nativePages(raw);
  check(expected.length === 3 && JSON.stringify(inPage) === JSON.stringify(expected),
        'the page lays out a raw job as the native page layout does',
        JSON.stringify(inPage).slice(0, 300) + ' vs ' + JSON.stringify(expected).slice(0, 300));
  const jobs = await tab.evaluate('zolPage.jobs.map((j) => Array.from(j.bytes))');
  for (const [i, bytes] of jobs.entries()) {
    check(JSON.stringify(await tab.evaluate(pagesIn(`zolPage.jobs[${i}].bytes`))) === JSON.stringify(nativePages(bytes)),
          'tray job ' + (i + 1) + ' has the native layout\'s pages');
  }
  const thumbs = await tab.evaluate(`Array.from(document.querySelectorAll('#tray li canvas.page-thumb')).map((c) => {
      const box = c.getBoundingClientRect(); return [box.left + box.width / 2, box.top + box.height / 2, box.width]; })`);
  check(thumbs.length === 2 && thumbs.every((t) => t[2] > 50), 'each tray entry shows its first page', JSON.stringify(thumbs));
  // A click on the second job's picture opens its pages large.
  const [x, y] = thumbs[1];
  await tab.call('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
  await tab.call('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', clickCount: 1});
  await tab.call('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', clickCount: 1});
  const large = await tab.until(`document.querySelectorAll('#pages-view canvas.page-large').length`, 'the pages large');
  const pages = nativePages(jobs[1]);
  const title = await tab.evaluate(`document.querySelector('#pages-view p').textContent`);
  check(large === pages.length && pages.length === 2 && title === 'Job 2: 2 pages',
        'a click opens all of the job\'s pages', large + ' vs ' + pages.length + ', ' + title);
  // Ink where the native layout puts a character, none on a line it leaves blank.
  const ink = await tab.evaluate(`(() => {
      const canvas = document.querySelector('#pages-view canvas.page-large');
      const s = zolPages.sheet(), k = canvas.width / s.width;
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const inked = (left, top, width, height) => {
        for (let y = Math.floor(top); y < top + height; ++y)
          for (let x = Math.floor(left); x < left + width; ++x) if (data[(y * canvas.width + x) * 4] < 128) return true;
        return false;
      };
      const cell = (g) => [(s.left + g[0] * s.ptPerX) * k, (s.top + g[1] * s.ptPerY) * k, g[2] * s.ptPerX * k, 12 * k];
      const glyphs = ${JSON.stringify(pages[0])}.filter((g) => g[3] !== 32);
      const lines = new Set(glyphs.map((g) => g[1]));
      const blank = [];
      for (let y = 0; y < 66 * 36; y += 36) if (!lines.has(y)) blank.push([0, y, 960, 0]);
      return [glyphs.filter((g) => !inked(...cell(g))).length, glyphs.length,
              blank.filter((g) => inked(...cell(g))).length, blank.length];
    })()`);
  check(ink[0] === 0 && ink[1] > 100 && ink[2] === 0 && ink[3] > 10,
        'the large page has ink in every character\'s cell and none on its blank lines', JSON.stringify(ink));
  await tab.call('Input.dispatchKeyEvent', {type: 'keyDown', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
  await tab.call('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27});
  check(await tab.evaluate(`document.getElementById('pages-view') === null`), 'Escape closes the pages');
  check(await tab.evaluate(`document.querySelectorAll('#tray li a[download]').length`) === 2,
        'the text downloads stay beside the pictures');
  // A long job opens in batches of pages, the next batch a click away.
  const batches = await tab.evaluate(`(() => {
      zolPages.openPages({number: 3, bytes: new TextEncoder().encode('page\\f'.repeat(25))});
      const count = () => document.querySelectorAll('#pages-view canvas.page-large').length;
      const first = count();
      Array.from(document.querySelectorAll('#pages-view button')).find((b) => b.textContent === 'more pages').click();
      const second = count();
      const more = Array.from(document.querySelectorAll('#pages-view button')).some((b) => b.textContent === 'more pages');
      zolPages.closePages();
      return [first, second, more];
    })()`);
  check(JSON.stringify(batches) === '[20,25,false]', 'a long job\'s pages come twenty at a time', JSON.stringify(batches));
  await tab.close();
}

// ---- the desktop fitted to the window in whole device pixels ----

const readDisplay = `Module.ccall('web_object_text', 'string', ['string', 'number'], ['Calculator', 1])`;
// The Calculator's keys by object number, as its form numbers them.
const CALC_OBJECT = {'C': 3, '1': 17, '2': 18, '3': 19, '+': 15, '=': 27};

async function clickObject(tab, window, object) {
  const p = await tab.evaluate(`Module.ccall('web_object_point', 'number', ['string', 'number'],
                                             [${JSON.stringify(window)}, ${object}])`);
  await clickScreen(tab, p % 65536, Math.floor(p / 65536));
}

function metrics(width, height, deviceScaleFactor, mobile = false) {
  return {width, height, deviceScaleFactor, mobile, screenWidth: width, screenHeight: height};
}

// Where the canvas is, in device pixels, and whether each of its dots is a square of whole
// device pixels of the dot's colour: the canvas's own pixels read back, and the page's
// screenshot at the device's resolution.
async function shownDots(tab) {
  const at = await tab.evaluate(`(() => {
      const c = document.getElementById('screen'), r = c.getBoundingClientRect(), k = devicePixelRatio;
      return {left: r.left * k, top: r.top * k, width: r.width * k, height: r.height * k,
              backing: [c.width, c.height], scale: zolPage.scale, crisp: zolPage.crisp,
              stacked: zolPage.stacked, scrollWidth: document.documentElement.scrollWidth,
              clientWidth: document.documentElement.clientWidth};
    })()`);
  const s = at.scale;
  // The canvas's pixels against the frame as the desktop drew it, in the page.
  const canvasWrong = await tab.evaluate(`(() => {
      const c = document.getElementById('screen'), s = zolPage.scale;
      const frame = Module.HEAPU8.subarray(Module._web_frame(), Module._web_frame() + 640 * 400 * 4);
      const shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let wrong = 0;
      for (let y = 0; y < c.height; ++y)
        for (let x = 0; x < c.width; ++x)
          for (let k = 0; k < 3; ++k)
            if (shown[(y * c.width + x) * 4 + k] !== frame[(Math.floor(y / s) * 640 + Math.floor(x / s)) * 4 + k]) wrong++;
      return wrong;
    })()`);
  const frame = Buffer.from(await tab.evaluate(`(() => {
      const f = Module.HEAPU8.subarray(Module._web_frame(), Module._web_frame() + 640 * 400 * 4);
      let rgb = '';
      for (let i = 0; i < f.length; i += 4) rgb += String.fromCharCode(f[i], f[i + 1], f[i + 2]);
      return btoa(rgb);
    })()`), 'base64');
  const shot = await tab.call('Page.captureScreenshot', {format: 'png'});
  const png = readPng(Buffer.from(shot.data, 'base64'));
  let screenWrong = 0;
  for (let y = 0; y < 400 * s; ++y)
    for (let x = 0; x < 640 * s; ++x)
      for (let c = 0; c < 3; ++c)
        if (png.rgb[((Math.round(at.top) + y) * png.width + Math.round(at.left) + x) * 3 + c] !==
            frame[(Math.floor(y / s) * 640 + Math.floor(x / s)) * 3 + c]) screenWrong++;
  return {...at, canvasWrong, screenWrong};
}

// Equal but for the layout's sixty-fourths of a CSS pixel.
const near = (a, b) => Math.abs(a - b) < 0.05;

async function layoutCase() {
  // [width, height, device pixel ratio, device pixels a dot, the side panel under the desktop]
  const sizes = [[1366, 700, 1, 1, false], [1920, 1080, 1, 2, false], [1300, 820, 1.5, 2, false],
                 [1400, 900, 1, 2, true], [1366, 700, 2, 3, false]];
  const first = sizes[0];
  const tab = await openTab(page, (t) => t.call('Emulation.setDeviceMetricsOverride', metrics(...first.slice(0, 3))));
  await clickMenu(tab, 'Desk');
  await clickMenu(tab, 'Calculator');
  await tab.until(`${readDisplay} !== ''`, 'a Calculator window');
  for (const [i, [width, height, ratio, scale, stacked]] of sizes.entries()) {
    // One tab for all: each size is a resize (or a zoom) of the one before.
    await tab.call('Emulation.setDeviceMetricsOverride', metrics(width, height, ratio));
    const what = width + 'x' + height + ' at ratio ' + ratio;
    await tab.until(`zolPage.scale === ${scale} && zolPage.stacked === ${stacked}`, 'the fit for ' + what)
        .catch(() => {});
    // The mouse at this size: 1+3=, 11+3=, ... clicked on the Calculator's keys.
    const sum = String(Number('1'.repeat(i + 1)) + 3);
    for (const key of 'C' + '1'.repeat(i + 1) + '+3=') await clickObject(tab, 'Calculator', CALC_OBJECT[key]);
    await tab.until(`${readDisplay}.trim() === '${sum}'`, 'the sum on the display').catch(() => {});
    await pause(300);  // the last key's flash over
    const shown = await shownDots(tab);
    check(shown.scale === scale && shown.crisp && shown.stacked === stacked &&
          shown.backing[0] === 640 * scale && near(shown.width, 640 * scale) && near(shown.height, 400 * scale) &&
          near(shown.left, Math.round(shown.left)) && near(shown.top, Math.round(shown.top)) &&
          shown.scrollWidth <= shown.clientWidth,
          what + ': ' + scale + ' device pixels a dot on whole device pixels' + (stacked ? ', the side panel under it' : ''),
          JSON.stringify(shown));
    check(shown.canvasWrong === 0 && shown.screenWrong === 0,
          what + ': each dot a square of ' + scale + 'x' + scale + ' device pixels, on the canvas and on the screen',
          shown.canvasWrong + ' canvas and ' + shown.screenWrong + ' screen bytes differ');
    check(await tab.evaluate(`${readDisplay}.trim()`) === sum, what + ': the mouse clicks the keys it points at',
          await tab.evaluate(readDisplay));
  }
  await tab.close();
}

// ---- a phone: touch as the mouse, the on-screen keys ----

async function phoneCase() {
  const tab = await openTab(page, async (t) => {
    await t.call('Emulation.setDeviceMetricsOverride', metrics(390, 844, 3, true));
    await t.call('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  });
  const laid = await tab.evaluate(`(() => { const v = document.documentElement, r = document.getElementById('screen').getBoundingClientRect();
      return {scroll: v.scrollWidth, width: v.clientWidth, inner: innerWidth, left: r.left, right: r.right,
              side: document.getElementById('side').getBoundingClientRect().right, keys: !document.getElementById('keys').hidden}; })()`);
  check(laid.scroll <= laid.inner && laid.inner === 390 && laid.left >= 0 && laid.right <= 390 && laid.side <= 390 &&
        laid.right - laid.left > 300 && laid.keys,
        'a phone: no horizontal scroll, the desktop across the width, the side panel under it, the keys shown',
        JSON.stringify(laid));
  const intro = await tab.evaluate(`(() => { const link = document.getElementById('tour-link'), r = link.getBoundingClientRect();
      return [document.getElementById('intro').textContent.replace(/\\s+/g, ' '), link.search, r.bottom <= innerHeight && r.width > 0]; })()`);
  check(intro[0].includes('click Desk to open the Calculator, Clock or Print Spooler') && intro[1] === '?tour' && intro[2],
        'a first-time visitor is told what to do and sees the link to the tour', JSON.stringify(intro));
  // A finger held still is the right button, which opens no menu; a tap is the left one.
  const desk = await tab.evaluate(`Module.ccall('web_menu_point', 'number', ['string'], ['Desk'])`);
  const [dx, dy] = await pagePoint(tab, desk % 65536, Math.floor(desk / 65536));
  await tab.call('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x: dx, y: dy, id: 1}]});
  await tab.until('zolPage.presses.length > 0', 'a press from the held finger').catch(() => {});
  await tab.call('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  check(JSON.stringify(await tab.evaluate('zolPage.presses')) === '[2]', 'a long press is the right button',
        JSON.stringify(await tab.evaluate('zolPage.presses')));
  await clickMenu(tab, 'Desk', true);
  await clickMenu(tab, 'Calculator', true);
  const opened = await tab.until(`${readDisplay} !== ''`, 'a Calculator window').catch(() => false);
  check(Boolean(opened), 'a tap opens the Desk menu and a tap on its line the Calculator');
  // A finger on the title bar drags the window.
  const rect = async () => (await tab.evaluate(`Module.ccall('web_window_rect', 'string', ['string'], ['Calculator'])`))
      .split(' ').map(Number);
  const [x, y, w] = await rect();
  const path = [];
  for (let i = 0; i <= 8; ++i) path.push(await pagePoint(tab, x + w / 2 - 40 * i, y + 4 + 10 * i));
  await touchPath(tab, path);
  const moved = await tab.until(`Module.ccall('web_window_rect', 'string', ['string'], ['Calculator']) !== '${[x, y, w].join(' ')} ' + ${'"' + (await rect())[3] + '"'}`,
                                'the window moved').catch(() => false);
  const [x2, y2] = await rect();
  check(moved && Math.abs(x2 - (x - 320)) <= 16 && Math.abs(y2 - (y + 80)) <= 16,
        'a touch drag on the title bar moves the Calculator\'s window', [x, y, '->', x2, y2].join(' '));
  // The on-screen keys type 12+3=.
  for (const key of ['C', '1', '2', '+', '3', '=']) {
    const [bx, by] = await tab.evaluate(`(() => { const b = Array.from(document.querySelectorAll('#key-row button'))
        .find((b) => b.textContent === ${JSON.stringify(key)}); b.scrollIntoView({block: 'nearest'});
        const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    await touchPath(tab, [[bx, by]]);
  }
  await tab.until(`${readDisplay}.trim() === '15'`, 'the sum').catch(() => {});
  check(await tab.evaluate(`${readDisplay}.trim()`) === '15', 'the on-screen keys type 12+3= giving 15',
        JSON.stringify(await tab.evaluate(readDisplay)));
  // The text field, as a phone's own keyboard fills it: each character typed, then a paste.
  await tab.evaluate(`document.getElementById('type-box').focus()`);
  for (const c of 'c7*6') await tab.call('Input.insertText', {text: c});
  await tab.evaluate(`(() => { const box = document.getElementById('type-box'); box.value = '=';
      box.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'})); })()`);
  await tab.until(`${readDisplay}.trim() === '42'`, 'the product').catch(() => {});
  check(await tab.evaluate(`${readDisplay}.trim() + '|' + document.getElementById('type-box').value`) === '42|',
        'the text field types what a phone\'s keyboard puts in it', JSON.stringify(await tab.evaluate(readDisplay)));
  await tab.close();
}

// ---- over http: installed, offline, and the clipboard ----

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};

// The page's folder on a local port, as any static web server gives it.
async function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(folder, name);
    if (name.includes('..') || !fs.existsSync(file)) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {url: 'http://127.0.0.1:' + server.address().port + '/',
          stop: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); })};
}

async function keyWithControl(tab, key) {
  const common = {key, code: 'Key' + key.toUpperCase(), windowsVirtualKeyCode: key.toUpperCase().charCodeAt(0), modifiers: 2};
  await tab.call('Input.dispatchKeyEvent', {type: 'keyDown', ...common});
  await tab.call('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
}

async function httpCase() {
  const server = await serve(pageDir);
  const tab = await openTab(server.url + 'index.html', async (t) => {
    await t.call('Browser.grantPermissions', {origin: server.url.slice(0, -1),
                                              permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite']});
    await t.call('Emulation.setFocusEmulationEnabled', {enabled: true});
  });
  const controlled = await tab.until(`navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null)`,
                                     'a service worker in control').catch(() => false);
  check(controlled, 'over http a service worker is registered and controls the page');
  const {errors} = await tab.call('Page.getAppManifest');
  const {installabilityErrors} = await tab.call('Page.getInstallabilityErrors');
  check(errors.length === 0 && installabilityErrors.length === 0, 'the page can be installed as an app',
        JSON.stringify({errors, installabilityErrors}));

  // The clipboard: the Calculator's number out, a number in as keys, anything else the bell.
  await clickMenu(tab, 'Desk');
  await clickMenu(tab, 'Calculator');
  await tab.until(`${readDisplay} !== ''`, 'a Calculator window');
  await typeKeys(tab, '12.5+3=');
  await tab.until(`${readDisplay}.trim() === '15.5'`, 'the sum').catch(() => {});
  await keyWithControl(tab, 'c');
  const copied = await tab.until(`navigator.clipboard.readText()`, 'text on the clipboard').catch(() => '');
  check(copied === '15.5', 'Ctrl+C copies the number the Calculator shows', JSON.stringify(copied));
  await tab.evaluate(`navigator.clipboard.writeText(' -42.5\\n')`);
  await keyWithControl(tab, 'v');
  const negated = displayOf(native('menu Calculator\nkey 42.5\\\\\nshow Calculator\n').transcript);
  await tab.until(`${readDisplay} === ${JSON.stringify(negated)}`, 'the pasted number').catch(() => {});
  check(await tab.evaluate(readDisplay) === negated && negated.trim() === '-42.5',
        'Ctrl+V types a number as keys, its minus as the sign change', JSON.stringify(await tab.evaluate(readDisplay)));
  const bells = await tab.evaluate('Module._web_bells()');
  await tab.evaluate(`navigator.clipboard.writeText('1,000')`);
  await keyWithControl(tab, 'v');
  await tab.until(`Module._web_bells() > ${bells}`, 'a bell').catch(() => {});
  check(await tab.evaluate('Module._web_bells()') === bells + 1 && await tab.evaluate(readDisplay) === negated,
        'pasting what is no plain number rings the bell once and types nothing', await tab.evaluate(readDisplay));

  // Without the server: the page comes from the service worker's cache, and runs.
  await server.stop();
  await tab.evaluate('window.beforeReload = true');
  await tab.call('Page.reload', {ignoreCache: false});
  const again = await tab.until(`!window.beforeReload && window.zolPage && zolPage.ready && zolPage.firstFrameMs !== null`,
                                'the page again with the server stopped').catch(() => false);
  if (again) {
    await clickMenu(tab, 'Desk');
    await clickMenu(tab, 'Clock');
  }
  const clock = await tab.until(`Module.ccall('web_object_text', 'string', ['string', 'number'], ['Clock', 5]) !== ''`,
                                'a Clock window').catch(() => false);
  check(again && clock, 'with the server stopped the page reloads from its cache and runs');
  // The folder's own address, never fetched before, is the page too: here it plays the tour.
  await tab.evaluate('window.beforeReload = true');
  await tab.call('Page.navigate', {url: server.url + '?tour&pace=0'});
  const toured = await tab.until(`!window.beforeReload && window.zolPage && zolPage.status`, 'the tour played offline')
      .catch(() => 'none');
  check(toured === 'passed', 'offline, the page\'s folder plays the tour from the cache', toured);
  await tab.close();
}

try {
  await calculatorCase();
  await layoutCase();
  await phoneCase();
  await clockCase();
  await pickCase();
  await namesCase();
  await httpCase();
  await printCase();
  await pagesCase();
} catch (error) {
  check(false, 'the browser test ran to its end', error.stack);
}
await browser.stop();
console.log(failures ? failures + ' check(s) failed' : 'all checks passed');
process.exit(failures ? 1 : 0);
