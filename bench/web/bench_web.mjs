// The web page measured in headless Chromium: page load to first frame, the bytes the page
// loads (as stored and gzipped, as a web server would send them), and a Calculator key to the
// redrawn display on the canvas. Times come from the page's own clock (performance.now, from
// the start of the page's load), medians of several runs. Writes Google Benchmark's JSON form
// so that scripts/bench-report reads it like the other benchmarks.
// Usage: node --experimental-websocket bench_web.mjs PAGE_DIR OUT.json
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {startChromium, clickMenu, typeKeys, pause} =
    await import(pathToFileURL(path.join(here, '../../scripts/chromium-devtools.mjs')).href);
const [pageDir, out] = process.argv.slice(2);
const LOADS = 7, KEYS = 40;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

const results = [];
function result(name, value, unit, extra = {}) {
  results.push({name, run_type: 'iteration', iterations: 1, real_time: value, cpu_time: value,
                time_unit: unit, ...extra});
  console.log(name.padEnd(36), value.toFixed(3), unit, JSON.stringify(extra));
}

// What the page loads: every file of its folder (index.html names them all).
let raw = 0, gzipped = 0;
for (const file of fs.readdirSync(pageDir)) {
  const bytes = fs.readFileSync(path.join(pageDir, file));
  raw += bytes.length;
  gzipped += zlib.gzipSync(bytes, {level: 9}).length;
}
result('BM_WebPageBytes', 0, 'ns', {bytes: raw, gzip_bytes: gzipped});

const browser = await startChromium();
const page = pathToFileURL(path.join(pageDir, 'index.html')).href;
try {
  const firstFrames = [];
  for (let i = 0; i < LOADS; ++i) {
    const tab = await browser.openTab(page);
    firstFrames.push(await tab.evaluate('zolPage.firstFrameMs'));
    await tab.close();
  }
  result('BM_WebLoadToFirstFrame', median(firstFrames), 'ms', {runs: LOADS});

  const tab = await browser.openTab(page);
  await clickMenu(tab, 'Desk');
  await clickMenu(tab, 'Calculator');
  await tab.until(`Module.ccall('web_object_text', 'string', ['string', 'number'], ['Calculator', 1]) !== ''`,
                  'a Calculator window');
  await pause(200);
  const toFrame = [], toPump = [];
  for (let i = 0; i < KEYS; ++i) {
    // Digits change the display each time; C now and then keeps it short.
    const key = i % 10 === 9 ? 'c' : String((i % 9) + 1);
    const before = await tab.evaluate('zolPage.lastKeyMs');
    await typeKeys(tab, key);
    const [keyMs, pumpMs, frameMs] = await tab.until(
        `zolPage.lastKeyMs !== ${before} && zolPage.lastPresentMs > zolPage.lastKeyMs &&
         [zolPage.lastKeyMs, zolPage.lastPumpMs, zolPage.lastPresentMs]`, 'the key drawn');
    toFrame.push(frameMs - keyMs);
    toPump.push(pumpMs - keyMs);
    await pause(30);
  }
  result('BM_WebKeyToCanvas', median(toFrame), 'ms', {keys: KEYS});
  result('BM_WebKeyToPumpDone', median(toPump), 'ms', {keys: KEYS});
  await tab.close();
} finally {
  await browser.stop();
}
fs.writeFileSync(out, JSON.stringify({context: {}, benchmarks: results}, null, 1));
