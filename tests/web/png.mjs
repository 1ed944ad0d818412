// Reads the PNG files the native runner writes (colour-mapped, 1-8 bits a pixel, or RGB, not
// interlaced) as RGB pixels, for comparison with the page's canvas.
import zlib from 'node:zlib';

export function readPng(bytes) {
  let at = 8, width = 0, height = 0, depth = 0, type = 0, palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      [width, height, depth, type] = [body.readUInt32BE(0), body.readUInt32BE(4), body[8], body[9]];
      if (body[12] !== 0) throw new Error('interlaced PNG');
    } else if (kind === 'PLTE') {
      palette = body;
    } else if (kind === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  if (!(type === 3 && palette) && !(type === 2 && depth === 8)) throw new Error('PNG type ' + type);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const channels = type === 2 ? 3 : 1;
  const stride = Math.ceil(width * channels * depth / 8), step = Math.max(1, channels * depth / 8);
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= step ? row[i - step] : 0, up = previous[i], corner = i >= step ? previous[i - step] : 0;
      const p = left + up - corner;
      const paeth = Math.abs(p - left) <= Math.abs(p - up) && Math.abs(p - left) <= Math.abs(p - corner) ? left
                  : Math.abs(p - up) <= Math.abs(p - corner) ? up : corner;
      row[i] = (row[i] + [0, left, up, (left + up) >> 1, paeth][filter]) & 0xff;
    }
    rows.push(row);
    previous = row;
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      let colour;
      if (type === 2) {
        colour = rows[y].subarray(x * 3, x * 3 + 3);
      } else {
        const bit = x * depth;
        const index = (rows[y][bit >> 3] >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        colour = palette.subarray(index * 3, index * 3 + 3);
      }
      colour.copy(rgb, (y * width + x) * 3);
    }
  }
  return {width, height, rgb};
}
