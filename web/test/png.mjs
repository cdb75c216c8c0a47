// Reads the PNGs that browsers save as screenshots (8 bits a channel, RGB or RGBA, not
// interlaced) and compares two of them, for the test that the menu looks the same in every
// engine.
import { inflateSync } from 'node:zlib';

const channelsOf = { 2: 3, 6: 4 }; // PNG colour type: RGB, RGBA

// { width, height, rgba }: four bytes a pixel.
export function decodePng(buffer) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = channelsOf[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0)
        throw new Error(`PNG: ${body[8]} bits, colour type ${body[9]}, interlace ${body[12]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) unfilter(raw, rows, y, stride, channels);
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; i++) rows.copy(rgba, i * 4, i * channels, i * channels + channels);
  return { width, height, rgba };
}

// Undoes one row's filter (none, sub, up, average, Paeth) into out.
function unfilter(raw, out, y, stride, bpp) {
  const filter = raw[y * (stride + 1)];
  const src = y * (stride + 1) + 1;
  const row = y * stride;
  for (let x = 0; x < stride; x++) {
    const a = x >= bpp ? out[row + x - bpp] : 0;
    const b = y > 0 ? out[row - stride + x] : 0;
    const c = x >= bpp && y > 0 ? out[row - stride + x - bpp] : 0;
    let predicted = 0;
    if (filter === 1) predicted = a;
    else if (filter === 2) predicted = b;
    else if (filter === 3) predicted = (a + b) >> 1;
    else if (filter === 4) {
      const p = a + b - c;
      const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
      predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    out[row + x] = (raw[src + x] + predicted) & 255;
  }
}

// How far two pictures of one size are apart: the mean difference of a channel (0..255) and
// the share of pixels where some channel differs by more than `far`.
export function pictureDifference(one, two, far = 48) {
  if (one.width !== two.width || one.height !== two.height)
    return { sized: false, mean: 255, farShare: 1 };
  let sum = 0;
  let farPixels = 0;
  for (let i = 0; i < one.rgba.length; i += 4) {
    let most = 0;
    for (let c = 0; c < 3; c++) {
      const d = Math.abs(one.rgba[i + c] - two.rgba[i + c]);
      sum += d;
      most = Math.max(most, d);
    }
    if (most > far) farPixels += 1;
  }
  const pixels = one.width * one.height;
  return { sized: true, mean: sum / (pixels * 3), farShare: farPixels / pixels };
}
