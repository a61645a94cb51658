#!/usr/bin/env node
// Turns the public-domain boundary data of the world-atlas (Natural Earth) and
// us-atlas (US Census) npm packages into the station's map files and map list:
// the world, each continent, the USA and every US state with its counties.
//
// Every map is a square area around a centre (the map list's centre and
// range), filled out to the screen's 640x350 shape, in the compressed form,
// within the station's 3000 point entries and 199 labels. Lines are thinned
// (Douglas-Peucker on map units) with a growing tolerance until the map fits;
// no line is ever left out: a line too small to draw becomes a dot.
//
// usage: node mapconv.js WORLD_ATLAS_DIR US_ATLAS_DIR OUT_STATIONDIR
'use strict';

const fs = require('fs');
const path = require('path');

const ENTRY_CAPACITY = 3000;   // point entries per map, markers and end entry included
const LABEL_CAPACITY = 199;
const MAX_X = 2047, MAX_Y = 1023;   // the compressed form's limits
// The screen shows about 1.4 x range miles left and right of the centre and
// 1.05 x range up and down; a map's lines reach this far beyond its range.
const FILL_X = 1.5, FILL_Y = 1.1;

// Colours of the 16-colour palette, by what the line is.
const COAST = 11;          // coast and lake shores (water)
const COUNTRY_LINE = 13;   // international borders
const STATE_LINE = 6;      // state borders (administrative lines: the Borders switch)
const COUNTY_LINE = 6;     // county lines (borders; the Borders switch hides them)

// ---------------------------------------------------------------- TopoJSON

// Decodes the quantized, delta-encoded arcs into [east longitude, latitude].
function decodeArcs(topo) {
  const [sx, sy] = topo.transform ? topo.transform.scale : [1, 1];
  const [tx, ty] = topo.transform ? topo.transform.translate : [0, 0];
  return topo.arcs.map((arc) => {
    let x = 0, y = 0;
    return arc.map(([dx, dy]) => {
      if (topo.transform) {
        x += dx;
        y += dy;
        return [x * sx + tx, y * sy + ty];
      }
      return [dx, dy];
    });
  });
}

// The rings of a Polygon or MultiPolygon as lists of signed arc references.
function polygonsOf(geom) {
  if (geom.type === 'Polygon') return [geom.arcs];
  if (geom.type === 'MultiPolygon') return geom.arcs;
  return [];
}

function arcPoints(arcs, ref) {
  return ref >= 0 ? arcs[ref] : arcs[~ref].slice().reverse();
}

// The points of one ring, joined from its arcs.
function ringPoints(arcs, ring) {
  const pts = [];
  for (const ref of ring) {
    const a = arcPoints(arcs, ref);
    for (let i = pts.length ? 1 : 0; i < a.length; ++i) pts.push(a[i]);
  }
  return pts;
}

// For every arc, the geometries (by index) whose rings use it.
function arcUsers(geoms, arcCount) {
  const users = Array.from({ length: arcCount }, () => []);
  geoms.forEach((g, gi) => {
    for (const poly of polygonsOf(g))
      for (const ring of poly)
        for (const ref of ring) {
          const a = ref >= 0 ? ref : ~ref;
          if (!users[a].includes(gi)) users[a].push(gi);
        }
  });
  return users;
}

// Longitudes made continuous along a line (no jump of more than 180 degrees).
function unwrap(pts) {
  const out = [];
  let shift = 0;
  for (let i = 0; i < pts.length; ++i) {
    if (i) {
      const d = pts[i][0] + shift - out[i - 1][0];
      if (d > 180) shift -= 360;
      else if (d < -180) shift += 360;
    }
    out.push([pts[i][0] + shift, pts[i][1]]);
  }
  return out;
}

const wrap180 = (lon) => ((((lon + 180) % 360) + 360) % 360) - 180;

// Planar area (square degrees, cos-latitude corrected) and centroid of a
// geometry's largest ring, for label placement and label ranges.
function shapeOf(arcs, geom) {
  let best = null, total = 0;
  for (const poly of polygonsOf(geom)) {
    // A ring across the 180th meridian is unwrapped first, so its centroid
    // lies on the ring's own side of the world.
    const ring = unwrap(ringPoints(arcs, poly[0]));
    let a = 0, cx = 0, cy = 0;
    const k = Math.cos(((ring[0] ? ring[0][1] : 0) * Math.PI) / 180);
    for (let i = 0; i + 1 < ring.length; ++i) {
      const [x1, y1] = ring[i], [x2, y2] = ring[i + 1];
      const c = x1 * y2 - x2 * y1;
      a += c;
      cx += (x1 + x2) * c;
      cy += (y1 + y2) * c;
    }
    a /= 2;
    if (a === 0) continue;
    const area = Math.abs(a) * k;
    total += area;
    if (!best || area > best.area) best = { area, lon: wrap180(cx / (6 * a)), lat: cy / (6 * a) };
  }
  if (!best) return null;
  return { lat: best.lat, lon: best.lon, area: total, mainArea: best.area };
}

// ---------------------------------------------------------------- geometry

// West-positive longitude within 180 degrees of the map's centre.
function westOf(lonEast, centreWest) {
  let w = -lonEast;
  while (w - centreWest > 180) w -= 360;
  while (w - centreWest < -180) w += 360;
  return w;
}

// Clips a polyline of [x, y] to the box; returns the pieces inside.
function clip(pts, box) {
  const out = [];
  let cur = [];
  const inside = (p) => p[0] >= box.x0 && p[0] <= box.x1 && p[1] >= box.y0 && p[1] <= box.y1;
  const flush = () => {
    if (cur.length) out.push(cur);
    cur = [];
  };
  for (let i = 0; i < pts.length; ++i) {
    const p = pts[i];
    if (i === 0) {
      if (inside(p)) cur.push(p);
      continue;
    }
    const q = pts[i - 1];
    // Liang-Barsky on the segment q-p.
    let t0 = 0, t1 = 1;
    const dx = p[0] - q[0], dy = p[1] - q[1];
    const tests = [[-dx, q[0] - box.x0], [dx, box.x1 - q[0]], [-dy, q[1] - box.y0], [dy, box.y1 - q[1]]];
    let visible = true;
    for (const [pp, qq] of tests) {
      if (pp === 0) {
        if (qq < 0) visible = false;
      } else {
        const r = qq / pp;
        if (pp < 0) t0 = Math.max(t0, r);
        else t1 = Math.min(t1, r);
      }
    }
    if (!visible || t0 > t1) {
      flush();
      continue;
    }
    const a = [q[0] + t0 * dx, q[1] + t0 * dy], b = [q[0] + t1 * dx, q[1] + t1 * dy];
    if (t0 > 0) {
      flush();
      cur.push(a);
    } else if (!cur.length) {
      cur.push(a);
    }
    cur.push(b);
    if (t1 < 1) flush();
  }
  flush();
  return out;
}

// Douglas-Peucker importance of every vertex: the tolerance above which it is
// dropped. Ends are never dropped; an inner vertex never outlives its parent.
function importance(pts) {
  const n = pts.length;
  const imp = new Float64Array(n);
  imp[0] = imp[n - 1] = Infinity;
  const stack = [[0, n - 1, Infinity]];
  while (stack.length) {
    const [a, b, cap] = stack.pop();
    if (b - a < 2) continue;
    const [ax, ay] = pts[a], [bx, by] = pts[b];
    const dx = bx - ax, dy = by - ay, len = Math.hypot(dx, dy);
    let best = -1, bi = -1;
    for (let i = a + 1; i < b; ++i) {
      const [px, py] = pts[i];
      const d = len === 0 ? Math.hypot(px - ax, py - ay) : Math.abs(dy * (px - ax) - dx * (py - ay)) / len;
      if (d > best) {
        best = d;
        bi = i;
      }
    }
    const v = Math.min(best, cap);
    imp[bi] = v;
    stack.push([a, bi, v], [bi, b, v]);
  }
  // A closed ring keeps its farthest point while it is larger than the
  // tolerance, so it folds to a dot rather than to nothing.
  if (n > 3 && pts[0][0] === pts[n - 1][0] && pts[0][1] === pts[n - 1][1]) {
    let far = -1, fi = -1;
    for (let i = 1; i < n - 1; ++i) {
      const d = Math.hypot(pts[i][0] - pts[0][0], pts[i][1] - pts[0][1]);
      if (d > far) {
        far = d;
        fi = i;
      }
    }
    imp[fi] = Math.max(imp[fi], far);
  }
  return imp;
}

// The integer points kept at tolerance `tol`, repeated points removed.
function thin(piece, tol) {
  const out = [];
  for (let i = 0; i < piece.pts.length; ++i) {
    if (piece.imp[i] <= tol) continue;
    const x = Math.max(1, Math.min(MAX_X, Math.round(piece.pts[i][0])));
    const y = Math.max(0, Math.min(MAX_Y, Math.round(piece.pts[i][1])));
    const last = out[out.length - 1];
    if (last && last[0] === x && last[1] === y) continue;
    out.push([x, y]);
  }
  return out;
}

// Joins lines of one colour that meet end to end, so that fewer feature
// markers are needed. Returns [{colour, name, pts}].
function chain(lines) {
  const byColour = new Map();
  for (const l of lines) {
    if (!byColour.has(l.colour)) byColour.set(l.colour, []);
    byColour.get(l.colour).push(l);
  }
  const out = [];
  for (const [colour, group] of byColour) {
    const ends = new Map();
    const key = (p) => p[0] + ',' + p[1];
    group.forEach((l, i) => {
      for (const p of [l.pts[0], l.pts[l.pts.length - 1]]) {
        const k = key(p);
        if (!ends.has(k)) ends.set(k, []);
        ends.get(k).push(i);
      }
    });
    const used = new Array(group.length).fill(false);
    const take = (k) => {
      const list = ends.get(k) || [];
      for (const i of list) if (!used[i]) return i;
      return -1;
    };
    // Start at lines with an end nobody else shares, so chains run through.
    const order = group.map((l, i) => i);
    const loose = (i) => {
      const l = group[i];
      return (ends.get(key(l.pts[0])).length === 1 ? 0 : 1) + (ends.get(key(l.pts[l.pts.length - 1])).length === 1 ? 0 : 1);
    };
    order.sort((a, b) => loose(a) - loose(b));
    for (const start of order) {
      if (used[start]) continue;
      used[start] = true;
      let pts = group[start].pts.slice();
      if (ends.get(key(pts[0])).length === 1 && ends.get(key(pts[pts.length - 1])).length !== 1) pts.reverse();
      for (;;) {
        const i = take(key(pts[pts.length - 1]));
        if (i < 0) break;
        used[i] = true;
        let next = group[i].pts;
        if (key(next[0]) !== key(pts[pts.length - 1])) next = next.slice().reverse();
        for (let j = 1; j < next.length; ++j) pts.push(next[j]);
      }
      out.push({ colour, name: group[start].name, pts });
    }
  }
  return out;
}

// ---------------------------------------------------------------- map files

// The shortest decimal text with up to 7 significant digits, no zero before
// a leading decimal point, as the map files write numbers.
function num(v) {
  if (!isFinite(v) || v === 0) return '0';
  let t = v.toPrecision(7);
  if (t.includes('e')) t = v.toFixed(8);
  if (t.includes('.')) t = t.replace(/0+$/, '').replace(/\.$/, '');
  if (t.startsWith('0.')) t = t.slice(1);
  else if (t.startsWith('-0.')) t = '-' + t.slice(2);
  return t;
}
const str = (v) => (v < 0 ? num(v) : ' ' + num(v));

function labelDigits(ppd) {
  if (ppd <= 60) return 4;
  if (ppd <= 240) return 5;
  if (ppd <= 900) return 6;
  if (ppd <= 2400) return 7;
  return 8;
}

// A label coordinate cut (not rounded) to `n` characters; zeros left at the
// end of the cut are dropped, so that the editor writes the same text again.
function cut(v, n) {
  const t0 = num(v);
  let t = t0.slice(0, n + (t0.startsWith('-') ? 1 : 0));   // the sign is no digit
  if (t.includes('.')) t = t.replace(/0+$/, '').replace(/\.$/, '');
  return t === '' || t === '-' ? '0' : t;
}

function encodePoint(x, y) {
  return String.fromCharCode(27 + Math.floor(x / 16), 27 + Math.floor(y / 8), 27 + 8 * (x % 16) + (y % 8));
}

function writeMapFile(file, m) {
  const L = [];
  L.push(str(m.lat0) + ' ,LAT of map ORIGIN');
  L.push(str(m.lon0) + ' ,LON of map ORIGIN');
  L.push(str(m.ppd) + ' ,Pixels per degree');
  L.push(str(m.lat) + ' ,LAT of CENTER');
  L.push(str(m.lon) + ' ,LON of CENTER');
  L.push(str(m.range) + ' ,Map range from center');
  L.push(' 1 ,Reserved');
  L.push('Compressed');
  for (const f of m.features) {
    L.push(' 0,0');
    L.push(str(f.colour) + ' ,' + f.name);
    for (const [x, y] of f.pts) L.push(encodePoint(x, y));
  }
  L.push(' 0,-1');
  L.push('0,Labels begin here');
  const n = labelDigits(m.ppd);
  for (const l of m.labels)
    L.push(l.name + ',' + cut(l.lat, n) + ',' + cut(l.lon, n + 1) + ',' + num(l.range));
  fs.writeFileSync(file, Buffer.from(L.join('\r\n') + '\r\n', 'latin1'));
}

// Plain ASCII text without commas, at most 12 characters.
function labelText(name, short) {
  let t = (short && short[name]) || name;
  t = t.normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/[^\x20-\x7e]/g, '').replace(/,/g, '');
  if (t.length > 12) t = t.replace(/\bNorth /, 'N. ').replace(/\bSouth /, 'S. ').replace(/\bWest /, 'W. ').replace(/\bEast /, 'E. ');
  if (t.length > 12) t = t.replace(/\bSaint /, 'St. ').replace(/ Island(s?)$/, ' Is.');
  return t.slice(0, 12).trim();
}

const pow2floor = (v) => Math.pow(2, Math.floor(Math.log2(Math.max(v, 1 / 32)) + 1e-6));

// The largest display range (miles) at which a label of a shape of `area`
// square degrees is shown: while the shape spans about `share` of the
// 200-pixel scale bar (a quarter for countries and states, 0.3 for the
// closely packed counties).
function labelRange(area, cap, share) {
  const miles = Math.sqrt(Math.max(area, 1e-6)) * 60;
  return Math.min(cap || 8192, Math.max(1, pow2floor(miles / (share || 0.25))));
}

function extent(pts) {
  let x0 = Infinity, x1 = -Infinity, y0 = Infinity, y1 = -Infinity;
  for (const [x, y] of pts) {
    x0 = Math.min(x0, x);
    x1 = Math.max(x1, x);
    y0 = Math.min(y0, y);
    y1 = Math.max(y1, y);
  }
  return Math.max(x1 - x0, y1 - y0);
}

// Builds one map: `layers` are [{arcs, refs: [arc index], colour, name}],
// labels [{name, lat, lonEast, range}].
function buildMap(area, layers, labels, log) {
  const cosc = Math.cos((area.lat * Math.PI) / 180);
  const halfLat = (FILL_Y * area.range) / 60;
  const halfLon = Math.min(180, (FILL_X * area.range) / (60 * Math.max(cosc, 0.05)));
  const north = Math.min(90, area.lat + halfLat), south = Math.max(-90, area.lat - halfLat);
  const west = area.lon + halfLon, east = area.lon - halfLon;
  let ppd = Math.min((MAX_X - 1) / (west - east), (MAX_Y - 1) / (north - south));
  ppd = Number(ppd.toPrecision(3)) > ppd ? Number((ppd * 0.99).toPrecision(3)) : Number(ppd.toPrecision(3));
  const lat0 = Number(north.toFixed(4)), lon0 = Number(west.toFixed(4));
  const box = { x0: 0.5, x1: MAX_X - 0.5, y0: 0, y1: MAX_Y - 0.5 };
  const toMap = ([lonE, lat]) => [(lon0 - westOf(lonE, area.lon)) * ppd, (lat0 - lat) * ppd];

  // Every line cut to the map area, in map units, with its thinning order.
  const pieces = [];
  for (const layer of layers) {
    for (const ref of layer.refs) {
      const raw = layer.arcs[ref].map(toMap);
      // A jump of more than half the world is the date line: break there.
      const runs = [[]];
      for (let i = 0; i < raw.length; ++i) {
        if (i && Math.abs(raw[i][0] - raw[i - 1][0]) > 180 * ppd) runs.push([]);
        runs[runs.length - 1].push(raw[i]);
      }
      for (const run of runs)
        for (const p of clip(run, box)) {
          // An area may leave out lines smaller than `minPiece` map units
          // (islets on the wide maps of the world grids).
          if (area.minPiece && extent(p) < area.minPiece) continue;
          pieces.push({ colour: layer.colour, name: layer.name, pts: p, imp: importance(p) });
        }
    }
  }

  const features = (tol) => {
    const lines = [];
    const dots = [];
    for (const pc of pieces) {
      const pts = thin(pc, tol);
      if (pts.length >= 2) lines.push({ colour: pc.colour, name: pc.name, pts });
      else if (pts.length === 1) dots.push({ colour: pc.colour, name: pc.name, pts });
    }
    const chained = chain(lines);
    // A line shrunk to one point stays as a dot unless a line already ends there.
    const seen = new Set();
    for (const c of chained) for (const p of [c.pts[0], c.pts[c.pts.length - 1]]) seen.add(p[0] + ',' + p[1]);
    for (const d of dots) {
      const k = d.pts[0][0] + ',' + d.pts[0][1];
      if (!seen.has(k)) {
        seen.add(k);
        chained.push(d);
      }
    }
    return chained;
  };
  const entries = (fs_) => fs_.reduce((s, f) => s + 1 + f.pts.length, 1);

  // Smallest tolerance that fits, found by bisection on the thinning order.
  let lo = 0, hi = 0.25, best = features(0);
  if (entries(best) > ENTRY_CAPACITY) {
    let f = features(hi);
    while (entries(f) > ENTRY_CAPACITY && hi < 4096) {
      lo = hi;
      hi *= 2;
      f = features(hi);
    }
    best = f;
    for (let k = 0; k < 14; ++k) {
      const mid = (lo + hi) / 2;
      const fm = features(mid);
      if (entries(fm) <= ENTRY_CAPACITY) {
        hi = mid;
        best = fm;
      } else lo = mid;
    }
  }
  const tol = entries(features(0)) <= ENTRY_CAPACITY ? 0 : hi;
  if (entries(best) > ENTRY_CAPACITY) throw new Error(area.file + ': cannot fit ' + entries(best) + ' entries');

  // Labels inside the map area, the widest-shown first.
  const lab = [];
  for (const l of labels) {
    const w = westOf(l.lonEast, area.lon);
    if (l.lat > north || l.lat < south || w > west || w < east) continue;
    // The station prints a label so that it ends at its point: move the
    // point east by half the name's width (8 pixels a character) as drawn at
    // half the label's range, so the name sits about over its place over
    // the ranges it is shown at (the shift in pixels doubles as the range halves).
    // (`shiftAt`, when given, is the display range the name is centred at.)
    const scale = 10000 / (l.shiftAt || l.range / 2), lonFactor = 1.3714286 * Math.cos((l.lat * Math.PI) / 180);
    const shift = (4 * l.name.length) / (scale * Math.max(lonFactor, 0.05));
    lab.push({ name: l.name, lat: l.lat, lon: w - shift, range: l.range });
  }
  lab.sort((a, b) => b.range - a.range);
  if (lab.length > LABEL_CAPACITY) {
    log(`  ${area.file}: ${lab.length - LABEL_CAPACITY} labels over capacity left out (smallest shapes)`);
    lab.length = LABEL_CAPACITY;
  }
  const m = { ...area, lat0, lon0, ppd, features: best, labels: lab };
  log(`  ${area.file}: ${entries(best)} entries, ${best.length} lines, ${lab.length} labels, ppd ${ppd}, tolerance ${tol.toFixed(2)} units`);
  return m;
}

// ---------------------------------------------------------------- the map set

const SHORT_COUNTRY = {
  'United States of America': 'USA', 'Dem. Rep. Congo': 'D.R. Congo', 'Central African Rep.': 'C. African R',
  'Fr. S. Antarctic Lands': 'Fr. S. Antar', 'United Arab Emirates': 'U.A.E.', 'United Kingdom': 'U.K.',
  'Bosnia and Herz.': 'Bosnia', 'Trinidad and Tobago': 'Trinidad', 'Papua New Guinea': 'Papua N.G.',
  'Dominican Rep.': 'Dominican R.', "Côte d'Ivoire": 'Ivory Coast', 'New Caledonia': 'N. Caledonia',
  'Solomon Is.': 'Solomon Is.', 'Falkland Is.': 'Falkland Is.', 'Guinea-Bissau': 'Guinea-Bissa',
  'Equatorial Guinea': 'Eq. Guinea', 'S. Sudan': 'S. Sudan', 'W. Sahara': 'W. Sahara', 'Czechia': 'Czechia',
  'North Macedonia': 'N. Macedonia', 'Central African Republic': 'C. African R',
  'Bosnia and Herzegovina': 'Bosnia', 'Saint Vincent and the Grenadines': 'St. Vincent',
  'Antigua and Barb.': 'Antigua', 'St. Kitts and Nevis': 'St. Kitts', 'St. Vin. and Gren.': 'St. Vincent',
  'São Tomé and Principe': 'Sao Tome', 'Turks and Caicos Is.': 'Turks Caicos', 'Br. Indian Ocean Ter.': 'Br. Ind. Oc.',
  'Heard I. and McDonald Is.': 'Heard I.', 'S. Geo. and the Is.': 'S. Georgia', 'Fr. Polynesia': 'Fr.Polynesia',
  'Wallis and Futuna Is.': 'Wallis Is.', 'N. Mariana Is.': 'N. Mariana', 'Micronesia': 'Micronesia',
  'Marshall Is.': 'Marshall Is.', 'Cayman Is.': 'Cayman Is.', 'U.S. Virgin Is.': 'US Virgin Is',
  'British Virgin Is.': 'Br. Virgin', 'St. Pierre and Miquelon': 'St. Pierre', 'Indian Ocean Ter.': 'Ind. Oc. Ter',
  'Ashmore and Cartier Is.': 'Ashmore Is.', 'Siachen Glacier': 'Siachen', 'Saint Helena': 'St. Helena',
  'Bir Tawil': 'Bir Tawil', 'Sint Maarten': 'St. Maarten', 'Faeroe Is.': 'Faeroe Is.',
};
const SHORT_STATE = {
  Massachusetts: 'Mass.', 'District of Columbia': 'D.C.', 'West Virginia': 'W. Virginia',
  'North Carolina': 'N. Carolina', 'South Carolina': 'S. Carolina', 'New Hampshire': 'N. Hampshire',
};

// Where a station uses the US list: boxes [south, north, west, east] in
// degrees east positive, drawn around the states and clear of the big towns
// of Canada and Mexico.
const US_AREAS = [
  [[31.3, 49, -125, -89], 'the West and the Plains'], [[25.8, 31.3, -106.6, -93.5], 'southern Texas'],
  [[28.9, 31.3, -93.5, -89], 'Louisiana'], [[41, 46.5, -89, -82.5], 'Michigan and Wisconsin'],
  [[24, 42, -89, -67], 'the South and the East'], [[42, 43.3, -79.8, -73.5], 'New York'],
  [[43.3, 45, -76, -73.5], 'northern New York'], [[42, 45, -73.5, -69.9], 'New England'],
  [[43, 47.4, -71, -67], 'Maine'], [[51, 72, -170, -129], 'Alaska'], [[18, 23, -161, -154], 'Hawaii'],
  [[17.5, 18.6, -67.5, -65], 'Puerto Rico'],
];

// The continents as map areas: centre (north, west positive) and range (miles).
const CONTINENTS = [
  { file: 'AFRICA.MAP', title: 'Africa', lat: 2, lon: -18, range: 2600 },
  { file: 'ASIA.MAP', title: 'Asia', lat: 40, lon: -95, range: 2900 },
  { file: 'NAMERICA.MAP', title: 'North America', lat: 45, lon: 100, range: 2600 },
  { file: 'SAMERICA.MAP', title: 'South America', lat: -22, lon: 62, range: 2200 },
  { file: 'OCEANIA.MAP', title: 'Australia and Oceania', lat: -22, lon: -145, range: 2500 },
  { file: 'EUROPE.MAP', title: 'Europe', lat: 53, lon: -15, range: 1400 },
  { file: 'ANTARCT.MAP', title: 'Antarctica', lat: -77, lon: 0, range: 900 },
];

function main() {
  const [worldDir, usDir, outDir] = process.argv.slice(2);
  if (!outDir) {
    console.error('usage: node mapconv.js WORLD_ATLAS_DIR US_ATLAS_DIR OUT_STATIONDIR');
    process.exit(2);
  }
  const log = (s) => console.log(s);
  const read = (f) => JSON.parse(fs.readFileSync(f, 'utf8'));
  const mapsDir = path.join(outDir, 'MAPS');
  fs.mkdirSync(mapsDir, { recursive: true });
  for (const f of fs.readdirSync(mapsDir)) if (/\.MAP$/i.test(f)) fs.unlinkSync(path.join(mapsDir, f));

  const built = [];
  const emit = (m) => {
    writeMapFile(path.join(mapsDir, m.file), m);
    built.push(m);
  };

  // Countries: an arc shared by two countries is a border, one of a single
  // country a coast.
  const countryLayers = (topo) => {
    const arcs = decodeArcs(topo);
    const geoms = topo.objects.countries.geometries;
    const users = arcUsers(geoms, arcs.length);
    const coast = [], border = [];
    users.forEach((u, i) => (u.length > 1 ? border : u.length === 1 ? coast : null)?.push(i));
    const labels = [];
    for (const g of geoms) {
      const s = shapeOf(arcs, g);
      if (!s || !g.properties || !g.properties.name) continue;
      labels.push({ name: labelText(g.properties.name, SHORT_COUNTRY), lat: s.lat, lonEast: s.lon, range: labelRange(s.mainArea) });
    }
    return {
      layers: [
        { arcs, refs: coast, colour: COAST, name: 'Coast' },
        { arcs, refs: border, colour: COUNTRY_LINE, name: 'Border' },
      ],
      labels,
      arcs,
      geoms,
    };
  };

  log('World and continents (Natural Earth)');
  const w110 = countryLayers(read(path.join(worldDir, 'countries-110m.json')));
  emit(buildMap({ file: 'WORLD.MAP', title: 'The world', lat: 0, lon: 0, range: 10800 }, w110.layers, w110.labels, log));
  const w50 = countryLayers(read(path.join(worldDir, 'countries-50m.json')));
  // The widest continents from the coarser data; the finer would need more
  // thinning than it is worth.
  // US state lines (Census) also go on the map of North America.
  const st = read(path.join(usDir, 'states-10m.json'));
  const sArcs = decodeArcs(st);
  const sUsers = arcUsers(st.objects.states.geometries, sArcs.length);
  const inner = [], outer = [];
  sUsers.forEach((u, i) => (u.length > 1 ? inner : u.length === 1 ? outer : null)?.push(i));
  const stateLineLayer = { arcs: sArcs, refs: inner, colour: STATE_LINE, name: 'State line' };
  for (const c of CONTINENTS) {
    const src = c.range >= 2000 ? w110 : w50;
    const extra = c.file === 'NAMERICA.MAP' ? [stateLineLayer] : [];
    emit(buildMap(c, [...src.layers, ...extra], src.labels, log));
  }

  // US states and counties share one topology: an arc used by counties of
  // two states is a state line, by two counties of one state a county line,
  // by one county the coast or the national border.
  log('USA, states and counties (US Census)');
  const ustopo = read(path.join(usDir, 'counties-10m.json'));
  const usArcs = decodeArcs(ustopo);
  const counties = ustopo.objects.counties.geometries;
  const states = ustopo.objects.states.geometries;
  const cUsers = arcUsers(counties, usArcs.length);
  const stateOf = (ci) => counties[ci].id.slice(0, 2);
  const kind = cUsers.map((u) => {
    if (u.length === 0) return 'none';
    if (u.length === 1) return 'coast';
    return new Set(u.map(stateOf)).size > 1 ? 'state' : 'county';
  });
  const refsOf = (k, pred) => kind.map((v, i) => (v === k && (!pred || pred(i)) ? i : -1)).filter((i) => i >= 0);
  const stateLines = refsOf('state');
  const usCoast = refsOf('coast');

  const stateLabels = [];
  const stateShapes = new Map();
  for (const g of states) {
    const s = shapeOf(usArcs, g);
    if (!s) continue;
    stateShapes.set(g.id, s);
    stateLabels.push({ id: g.id, name: labelText(g.properties.name, SHORT_STATE), lat: s.lat, lonEast: s.lon, range: labelRange(s.mainArea) });
  }

  // The Census outline does not tell coast from the land border with Canada
  // and Mexico: a Census line lying along the Natural Earth border is a border.
  const usBorderTest = (() => {
    const usIndex = w50.geoms.findIndex((g) => g.properties.name === 'United States of America');
    const users = arcUsers(w50.geoms, w50.arcs.length);
    const cell = 0.1, grid = new Map();
    users.forEach((u, ref) => {
      if (!u.includes(usIndex) || u.length < 2) return;
      const a = w50.arcs[ref];
      // Each segment goes into every cell its box touches.
      for (let i = 0; i + 1 < a.length; ++i) {
        const [p, q] = [a[i], a[i + 1]];
        for (let cx = Math.floor(Math.min(p[0], q[0]) / cell); cx <= Math.floor(Math.max(p[0], q[0]) / cell); ++cx)
          for (let cy = Math.floor(Math.min(p[1], q[1]) / cell); cy <= Math.floor(Math.max(p[1], q[1]) / cell); ++cy) {
            const k = cx + ',' + cy;
            if (!grid.has(k)) grid.set(k, []);
            grid.get(k).push([p, q]);
          }
      }
    });
    const near = ([x, y]) => {
      const cx = Math.floor(x / cell), cy = Math.floor(y / cell);
      for (let dx = -1; dx <= 1; ++dx)
        for (let dy = -1; dy <= 1; ++dy)
          for (const [p, q] of grid.get(cx + dx + ',' + (cy + dy)) || []) {
            const vx = q[0] - p[0], vy = q[1] - p[1], len2 = vx * vx + vy * vy;
            const t = len2 ? Math.max(0, Math.min(1, ((x - p[0]) * vx + (y - p[1]) * vy) / len2)) : 0;
            if (Math.hypot(x - p[0] - t * vx, y - p[1] - t * vy) < 0.06) return true;
          }
      return false;
    };
    // Tested along the line, not only at its vertices (a straight border has few).
    return (arc) => {
      let hits = 0, n = 0;
      for (let i = 0; i + 1 < arc.length; ++i) {
        const [p, q] = [arc[i], arc[i + 1]];
        const steps = Math.max(1, Math.ceil(Math.hypot(q[0] - p[0], q[1] - p[1]) / 0.05));
        for (let k = 0; k < steps; ++k, ++n) if (near([p[0] + ((q[0] - p[0]) * k) / steps, p[1] + ((q[1] - p[1]) * k) / steps])) ++hits;
      }
      return n > 0 && hits >= n * 0.6;
    };
  })();
  const usLandBorder = usCoast.filter((r) => usBorderTest(usArcs[r]));
  const usShore = usCoast.filter((r) => !usBorderTest(usArcs[r]));

  // The USA: its neighbours from Natural Earth, the states from the Census.
  {
    const usIndex = w110.geoms.findIndex((g) => g.properties.name === 'United States of America');
    const users = arcUsers(w110.geoms, w110.arcs.length);
    const coast = [], border = [];
    users.forEach((u, i) => {
      if (u.includes(usIndex) || u.length === 0) return;
      (u.length > 1 ? border : coast).push(i);
    });
    const shore = outer.filter((r) => !usBorderTest(sArcs[r]));
    const land = outer.filter((r) => usBorderTest(sArcs[r]));
    emit(buildMap({ file: 'USA.MAP', title: 'USA', lat: 38.5, lon: 97, range: 1500 }, [
      { arcs: w110.arcs, refs: coast, colour: COAST, name: 'Coast' },
      { arcs: w110.arcs, refs: border, colour: COUNTRY_LINE, name: 'Border' },
      { arcs: sArcs, refs: shore, colour: COAST, name: 'Coast' },
      { arcs: sArcs, refs: land, colour: COUNTRY_LINE, name: 'Border' },
      { arcs: sArcs, refs: inner, colour: STATE_LINE, name: 'State line' },
    ], [...w110.labels.filter((l) => l.name !== 'USA'), ...stateLabels], log));
  }

  // Every state: its square area with its counties, the state lines and
  // coasts around it, and the names of its counties and of its neighbours.
  const POSTAL = {
    '01': 'AL', '02': 'AK', '04': 'AZ', '05': 'AR', '06': 'CA', '08': 'CO', '09': 'CT', 10: 'DE', 11: 'DC', 12: 'FL',
    13: 'GA', 15: 'HI', 16: 'ID', 17: 'IL', 18: 'IN', 19: 'IA', 20: 'KS', 21: 'KY', 22: 'LA', 23: 'ME', 24: 'MD',
    25: 'MA', 26: 'MI', 27: 'MN', 28: 'MS', 29: 'MO', 30: 'MT', 31: 'NE', 32: 'NV', 33: 'NH', 34: 'NJ', 35: 'NM',
    36: 'NY', 37: 'NC', 38: 'ND', 39: 'OH', 40: 'OK', 41: 'OR', 42: 'PA', 44: 'RI', 45: 'SC', 46: 'SD', 47: 'TN',
    48: 'TX', 49: 'UT', 50: 'VT', 51: 'VA', 53: 'WA', 54: 'WV', 55: 'WI', 56: 'WY', 72: 'PR',
  };
  const countyLabel = (ci) => {
    const s = shapeOf(usArcs, counties[ci]);
    if (!s) return null;
    return { name: labelText(counties[ci].properties.name), lat: s.lat, lonEast: s.lon, range: labelRange(s.mainArea, 256, 0.3) };
  };
  for (const g of states) {
    const postal = POSTAL[g.id];
    if (!postal || postal === 'DC') continue;   // DC is drawn on the Maryland and Virginia maps
    // The state's extent from its own lines.
    let minLat = 90, maxLat = -90, minW = 1e9, maxW = -1e9;
    const sh = stateShapes.get(g.id);
    const centreW = -sh.lon;
    for (const poly of polygonsOf(g))
      for (const ring of poly)
        for (const p of ringPoints(usArcs, ring)) {
          const w = westOf(p[0], centreW);
          minLat = Math.min(minLat, p[1]);
          maxLat = Math.max(maxLat, p[1]);
          minW = Math.min(minW, w);
          maxW = Math.max(maxW, w);
        }
    const lat = (minLat + maxLat) / 2, lon = (minW + maxW) / 2;
    const range = Math.ceil(1.05 * Math.max(((maxLat - minLat) / 2) * 60, ((maxW - minW) / 2) * 60 * Math.cos((lat * Math.PI) / 180)));
    const own = counties.map((c, i) => (c.id.slice(0, 2) === g.id ? i : -1)).filter((i) => i >= 0);
    const ownCountyLines = refsOf('county', (i) => cUsers[i].some((u) => stateOf(u) === g.id));
    // The neighbours' names, not the state's own: it would sit among its county names.
    const neighbours = stateLabels.filter((l) => l.id !== g.id).map((l) => ({ ...l, range: Math.max(l.range, range * 2) }));
    const labels = [...neighbours, ...own.map(countyLabel).filter(Boolean)];
    const area = { file: postal + '.MAP', title: g.properties.name, lat: Number(lat.toFixed(3)), lon: Number(lon.toFixed(3)), range };
    const layers = [
      { arcs: usArcs, refs: ownCountyLines, colour: COUNTY_LINE, name: 'County line' },
      { arcs: usArcs, refs: usShore, colour: COAST, name: 'Coast' },
      { arcs: usArcs, refs: usLandBorder, colour: COUNTRY_LINE, name: 'Border' },
      { arcs: usArcs, refs: stateLines, colour: STATE_LINE, name: 'State line' },
    ];
    emit(buildMap(area, layers, labels, log));
    // Too many counties for one map's labels: county maps of parts of the
    // state, overlapping by half, so every county is named on one of them.
    if (own.length > 150) {
      const n = Math.ceil(Math.sqrt(own.length / 60));
      const tileRange = Math.ceil((range / n) * 1.25);
      const cos = Math.cos((lat * Math.PI) / 180);
      let k = 0;
      for (let row = 0; row < n; ++row)
        for (let col = 0; col < n; ++col) {
          const tLat = lat + ((n - 1) / 2 - row) * ((2 * range) / n / 60);
          const tLon = lon + ((n - 1) / 2 - col) * ((2 * range) / n / (60 * cos));
          // A part with no county of the state in its square is left out.
          const cosT = Math.cos((tLat * Math.PI) / 180);
          const hasCounty = own.some((ci) => {
            const s = shapeOf(usArcs, counties[ci]);
            return s && Math.abs(s.lat - tLat) * 60 < tileRange && Math.abs(westOf(s.lon, tLon) - tLon) * 60 * cosT < tileRange;
          });
          if (!hasCounty) continue;
          const tile = { file: postal + ++k + '.MAP', title: g.properties.name + ' part ' + k,
            lat: Number(tLat.toFixed(3)), lon: Number(tLon.toFixed(3)), range: tileRange };
          emit(buildMap(tile, layers, labels, log));
        }
    }
  }

  writeMapList(outDir, built, log);
}

// The map list: the widest maps first, so that the last map covering the
// display is the most detailed one.
function writeMapList(outDir, maps, log) {
  const sorted = maps.slice().sort((a, b) => b.range - a.range);
  const L = [
    ' 39.5 ,Default LAT of this DEFAULT map list (centre of the USA)',
    ' 98.35 ,Default LON (decimal degrees, west positive)',
    ' 1024 ,Default display range in miles',
    ' 0 ,Maps from the widest to the most detailed; each line: file,LAT,LON,range',
    'Each map covers the square LAT,LON +- range miles. Put "*" before a name',
    'to leave a map out. Rebuild with tools/mapconv/fetch-and-build.sh.',
    ...US_AREAS.map(([b, what], i) => `Area USA ${b.join(' ')}${i ? '' : ' (south north west east, degrees east positive)'}: ${what}`),
    '* BEGIN *',
  ];
  for (const m of sorted) L.push(`${m.file},${num(m.lat)},${num(m.lon)},${num(m.range)},${m.title}`);
  const text = Buffer.from(L.join('\r\n') + '\r\n', 'latin1');
  for (const name of ['MAPLIST.USA', 'MAPLIST.VEM']) fs.writeFileSync(path.join(outDir, name), text);
  log(`${sorted.length} maps listed in MAPLIST.USA and MAPLIST.VEM`);
}

if (require.main === module) main();
module.exports = {
  decodeArcs, unwrap, wrap180, polygonsOf, ringPoints, arcUsers, shapeOf, westOf, buildMap, writeMapFile, labelText, labelRange,
  num, US_AREAS, CONTINENTS, SHORT_COUNTRY, COAST, COUNTRY_LINE, STATE_LINE, COUNTY_LINE,
};
