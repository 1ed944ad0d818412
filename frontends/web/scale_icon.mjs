// The project's icon at the sizes an installed web app asks for, each dot of it a square of
// whole pixels. Usage: node scale_icon.mjs ICON.png OUT_DIR SIZE... (writes icon-SIZE.png;
// each SIZE a whole multiple of the icon's own).
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const {readPng, writePng} = await import(pathToFileURL(path.join(here, '../../scripts/png.mjs')).href);

const [source, outDir, ...sizes] = process.argv.slice(2);
const icon = readPng(fs.readFileSync(source));
for (const size of sizes.map(Number)) {
  const factor = size / icon.width;
  if (!Number.isInteger(factor) || icon.height * factor !== size) throw new Error(size + ' is no whole multiple of the icon');
  const out = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const from = (Math.floor(y / factor) * icon.width + Math.floor(x / factor)) * 4;
      icon.rgba.copy(out, (y * size + x) * 4, from, from + 4);
    }
  }
  fs.writeFileSync(path.join(outDir, 'icon-' + size + '.png'), writePng(size, size, out));
}
