// The web page in a real browser: starts headless Chromium on a fresh profile in a temporary
// folder, drives the page through the DevTools protocol with real mouse and key events, and
// compares what it shows and prints with the native runner's answers for the same input.
// Usage: node --experimental-websocket browser_test.mjs PAGE_DIR ZOL SAMPLE_DRIVE
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {startChromium, clickMenu, clickScreen, typeKeys, pause} =
    await import(pathToFileURL(path.join(here, '../../scripts/chromium-devtools.mjs')).href);

const {readPng} = await import(pathToFileURL(path.join(here, 'png.mjs')).href);

const [pageDir, zol, sampleDrive] = process.argv.slice(2);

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
  return {transcript, printed: fs.existsSync(printed) ? fs.readFileSync(printed) : Buffer.alloc(0)};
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
  const shot = path.join(scratch, 'calculator.png');
  native(`menu Calculator\nkey 12.5+3=\nwait 1s\nscreenshot ${shot}\n`);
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

try {
  await calculatorCase();
  await clockCase();
  await pickCase();
  await namesCase();
  await printCase();
} catch (error) {
  check(false, 'the browser test ran to its end', error.stack);
}
await browser.stop();
console.log(failures ? failures + ' check(s) failed' : 'all checks passed');
process.exit(failures ? 1 : 0);
