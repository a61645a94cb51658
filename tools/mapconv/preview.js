#!/usr/bin/env node
// Draws a map file the way the station lays it out (640x350, the display
// centre and range given) into a PNG, to look at converted maps without the
// station. Label points are marked with a small white cross.
//
// usage: node preview.js FILE.MAP LAT LON RANGE OUT.png
'use strict';

const fs = require('fs');
const zlib = require('zlib');

const EGA = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170], [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
  [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255], [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
];

function readMap(file) {
  const lines = fs.readFileSync(file).toString('latin1').split(/\r\n|\n|\r/);
  const hdr = lines.slice(0, 7).map((l) => parseFloat(l.split(',')[0]));
  const compressed = lines[7] === 'Compressed';
  const pts = [];
  let i = 8;
  for (; i < lines.length; ++i) {
    const l = lines[i];
    if (l === ' 0,-1') {
      pts.push([0, 0]);
      i += 2;
      break;
    }
    if ((compressed && l === ' 0,0') || (!compressed && /^ ?0,0$/.test(l))) {
      const colour = parseInt(lines[++i].split(',')[0], 10);
      pts.push([0, colour]);
      continue;
    }
    if (compressed) {
      const c = [l.charCodeAt(0) - 27, l.charCodeAt(1) - 27, l.charCodeAt(l.length - 1) - 27];
      pts.push([16 * c[0] + (c[2] >> 3), 8 * c[1] + (c[2] & 7)]);
    } else {
      const [x, y] = l.split(',').map(Number);
      pts.push([x, y]);
    }
  }
  const labels = [];
  for (; i < lines.length; ++i) {
    if (!lines[i]) continue;
    const f = lines[i].split(',');
    labels.push({ name: f[0], lat: +f[1], lon: +f[2], range: +f[3] });
  }
  return { lat0: hdr[0], lon0: hdr[1], ppd: hdr[2], pts, labels };
}

function png(w, h, rgb) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const len = Buffer.alloc(4);
    len.writeUInt32BE(data.length);
    const td = Buffer.concat([Buffer.from(type, 'latin1'), data]);
    const c = Buffer.alloc(4);
    c.writeUInt32BE(crc(td));
    return Buffer.concat([len, td, c]);
  };
  const raw = Buffer.alloc((w * 3 + 1) * h);
  for (let y = 0; y < h; ++y) {
    raw[y * (w * 3 + 1)] = 0;
    rgb.copy(raw, y * (w * 3 + 1) + 1, y * w * 3, (y + 1) * w * 3);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

function main() {
  const [file, latS, lonS, rangeS, out] = process.argv.slice(2);
  const m = readMap(file);
  const lat = +latS, lon = +lonS, range = +rangeS;
  const W = 640, H = 350, y0 = 175;
  const rgb = Buffer.alloc(W * H * 3);
  const put = (x, y, c) => {
    x = Math.round(x);
    y = Math.round(y);
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    EGA[c].forEach((v, k) => (rgb[(y * W + x) * 3 + k] = v));
  };
  const line = (x1, y1, x2, y2, c) => {
    const n = Math.max(Math.abs(x2 - x1), Math.abs(y2 - y1), 1);
    if (n > 4000) return;
    for (let i = 0; i <= n; ++i) put(x1 + ((x2 - x1) * i) / n, y1 + ((y2 - y1) * i) / n, c);
  };
  const scale = 10000 / range;
  const lonFactor = 1.3714286 * Math.cos(lat / 57.296);
  const px = (w) => 320 + (lon - w) * scale * lonFactor;
  const py = (la) => y0 + (lat - la) * scale;
  const ox = px(m.lon0), oy = py(m.lat0);
  const fx = (scale / m.ppd) * lonFactor, fy = scale / m.ppd;
  let colour = 0, prev = null;
  for (let i = 0; i + 1 < m.pts.length; ++i) {
    const [x, y] = m.pts[i];
    if (x === 0) {
      colour = y;
      prev = null;
      continue;
    }
    const sx = ox + x * fx, sy = oy + y * fy;
    if (prev) line(prev[0], prev[1], sx, sy, colour);
    else put(sx, sy, colour);
    prev = [sx, sy];
  }
  for (const l of m.labels) {
    if (l.range < range) continue;
    const x = px(l.lon), y = py(l.lat);
    line(x - 2, y, x + 2, y, 15);
    line(x, y - 2, x, y + 2, 15);
  }
  fs.writeFileSync(out, png(W, H, rgb));
}

main();
