#!/usr/bin/env python3
"""Makes the station's two foreign-source tables from Debian's data packages.

  SYSTEM/dxcalls.dat   DX-cluster prefix table, from hamradio-files' cty.csv
                       (the country prefix lists, MIT licence)
  SYSTEM/NWSposns.dat  NWS observation station positions, from
                       weather-util-data's stations.gz (ISC licence; built from
                       US public-domain sources)

    apt-get install hamradio-files weather-util-data
    tools/make_foreign_tables.py [STATION_DIR]     (default: stationdir)

dxcalls.dat: "PFX,LAT,LON" lines, prefix blank-padded to 3 characters, whole
degrees, longitude west positive, ascending prefix order, ending "END,0,0".
The station's table holds 450 entries, so the prefixes are chosen in this
order until it is full:
  1. the main prefix of every country in the list (one each), so every
     country can be placed at all;
  2. the call areas of the USA ("#0".."#9") and Canada ("*0".."*9"), which
     the cluster code asks for by call area;
  3. further prefixes of the countries' prefix lists, shortest first (a
     two-character prefix covers many more calls than a three-character one),
     and in the list's order among equals.
Prefixes longer than 3 characters, exact-call entries ("=...") and those
with characters other than letters, digits and "/" are left out.

NWSposns.dat: "IDENT  DDMM DDDMM  NAME" per station (identifier columns 1-5,
latitude 8-11 as degrees and minutes north, longitude 13-17 west, name from
column 20, at most 28 characters: what a record has room for), for every station north of the equator and west of Greenwich
that has a known position, in identifier order.
"""

import gzip
import math
import os
import re
import sys

CTY = "/usr/share/hamradio-files/cty.csv"
STATIONS = "/usr/share/weather-util/stations.gz"
CAPACITY = 450

# Rough centres of the call areas (latitude north, longitude west).
US_AREAS = {"0": (41, 98), "1": (43, 71), "2": (41, 74), "3": (40, 77), "4": (33, 84),
            "5": (32, 97), "6": (37, 120), "7": (44, 114), "8": (41, 83), "9": (41, 88)}
CANADA_AREAS = {"0": (45, 63), "1": (45, 63), "2": (47, 72), "3": (45, 79), "4": (50, 97),
                "5": (52, 106), "6": (53, 114), "7": (50, 123), "8": (62, 114), "9": (46, 66)}


def dx_table(cty_path):
    countries = []   # (main prefix, lat, lon west, [prefixes])
    with open(cty_path, encoding="latin-1") as f:
        for line in f:
            parts = line.rstrip("\r\n;").split(",")
            if len(parts) < 10:
                continue
            main = parts[0].lstrip("*")
            lat, lon = float(parts[6]), float(parts[7])
            prefixes = []
            for p in parts[9].replace(";", "").split():
                if p.startswith("="):
                    continue
                p = re.sub(r"[\(\[<{~].*", "", p)   # zone and offset overrides
                prefixes.append(p)
            countries.append((main, lat, lon, prefixes))

    entries = {}

    def add(prefix, lat, lon):
        if len(entries) >= CAPACITY or prefix in entries:
            return
        if not prefix or len(prefix) > 3 or not re.fullmatch(r"[A-Z0-9/#*]+", prefix):
            return
        # 0 means "no position" to the station: nudge a real 0 off it.
        la, lo = int(round(lat)) or 1, int(round(lon)) or 1
        entries[prefix] = (la, lo)

    for main, lat, lon, _ in countries:
        add(main, lat, lon)
    for d, (lat, lon) in US_AREAS.items():
        add("#" + d, lat, lon)
    for d, (lat, lon) in CANADA_AREAS.items():
        add("*" + d, lat, lon)
    extra = []
    for order, (main, lat, lon, prefixes) in enumerate(countries):
        for p in prefixes:
            extra.append((len(p), order, p, lat, lon))
    for _, _, p, lat, lon in sorted(extra, key=lambda e: (e[0], e[1])):
        add(p, lat, lon)
    lines = ["%-3s,%d,%d" % (p, la, lo) for p, (la, lo) in sorted(entries.items())]
    lines.append("END,0,0")
    return lines


def nws_table(stations_path):
    out = []
    ident = None
    name = ""
    with gzip.open(stations_path, "rt", encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                ident, name = line[1:-1].upper(), ""
            elif line.startswith("description = "):
                name = line[len("description = "):]
            elif line.startswith("location = (") and ident:
                m = re.match(r"location = \(([-0-9.e]+), ([-0-9.e]+)\)", line)
                if not m:
                    continue
                lat = math.degrees(float(m.group(1)))
                lon = -math.degrees(float(m.group(2)))   # west positive
                if not (0 < lat < 90 and 0 < lon < 180) or not re.fullmatch(r"[A-Z0-9]{3,5}", ident):
                    continue
                def ddmm(v):
                    d = int(v)
                    m_ = int(round((v - d) * 60))
                    if m_ == 60:
                        d, m_ = d + 1, 0
                    return d * 100 + m_
                clean = name.encode("ascii", "replace").decode().replace("?", " ")
                out.append("%-5s  %04d %05d  %s" % (ident, ddmm(lat), ddmm(lon), clean.replace(", United States", "")[:28].rstrip(" ,")))
    return sorted(out)


def write(path, lines):
    with open(path, "w", newline="") as f:
        f.write("".join(l + "\r\n" for l in lines))


def main():
    station = sys.argv[1] if len(sys.argv) > 1 else "stationdir"
    system = os.path.join(station, "SYSTEM")
    dx = dx_table(CTY)
    nws = nws_table(STATIONS)
    write(os.path.join(system, "dxcalls.dat"), dx)
    write(os.path.join(system, "NWSposns.dat"), nws)
    print("dxcalls.dat: %d prefixes; NWSposns.dat: %d stations" % (len(dx) - 1, len(nws)))


if __name__ == "__main__":
    main()
