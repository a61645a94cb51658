#!/usr/bin/env python3
"""Writes the demo capture SYSTEM/DEMO.CAP: about 75 minutes of monitored
traffic around Columbus, Ohio, in the TNC stand-in's capture format (a time
offset in seconds, a blank, then the monitor line "SRC>DEST,PATH:info").

Every layout the station decodes appears: plain and time-stamped positions,
killed reports, four- and six-character grid squares, compressed reports
(current and old fix), old-form objects alive and killed, an AMTOR beacon,
status and beacon texts, ID packets, queries and pings, messages with
acknowledgements, bulletins, weather reports, raw weather data, telemetry,
NMEA sentences, DX-cluster spots, and a few lines the header parse rejects.
Mobiles drive along the interstates; fixed stations repeat unchanged.

The output is deterministic (fixed random seed), so regenerating it gives
the same file. Usage: tools/gen_demo_capture.py [output path]
"""

import math
import random
import sys

SEED = 4417
DURATION = 75 * 60            # seconds of traffic
DAY, START_HOUR_UTC = 20, 17  # time stamps: day of month, hour (UTC) at offset 0

rng = random.Random(SEED)
events = []                   # (offset seconds, line)


def emit(t, line):
    events.append((round(t, 1), line))


def stamp(t, zone="z"):
    minutes = START_HOUR_UTC * 60 + int(t // 60)
    day = DAY + minutes // (24 * 60)
    minutes %= 24 * 60
    return "%02d%02d%02d%s" % (day, minutes // 60, minutes % 60, zone)


def lat_text(lat):
    h = "N" if lat >= 0 else "S"
    lat = abs(lat)
    d = int(lat)
    m = (lat - d) * 60
    return "%02d%05.2f%s" % (d, math.floor(m * 100) / 100, h)


def lon_text(lon):
    # longitude positive west, as the station keeps it
    h = "W" if lon >= 0 else "E"
    lon = abs(lon)
    d = int(lon)
    m = (lon - d) * 60
    return "%03d%05.2f%s" % (d, math.floor(m * 100) / 100, h)


def pos(lat, lon, table, symbol):
    return lat_text(lat) + table + lon_text(lon) + symbol


DIGIS = ["W8CMH", "K8DEL", "N8LAN", "W8MAR"]


def path(direct):
    """A path as heard: direct (no digipeater has marked it) or digipeated."""
    if direct:
        return rng.choice(["WIDE1-1,WIDE2-1", "WIDE2-2", "RELAY,WIDE"])
    return rng.choice(DIGIS) + "*," + rng.choice(["WIDE2-1", "WIDE1*,WIDE2-1", "WIDE"])


def heard(t, src, dest, info, dup=0.3):
    """One packet, heard direct or via a digipeater, sometimes both."""
    direct = rng.random() < 0.4
    emit(t, "%s>%s,%s:%s" % (src, dest, path(direct), info))
    if direct and rng.random() < dup:
        emit(t + rng.uniform(0.6, 2.5), "%s>%s,%s:%s" % (src, dest, path(False), info))


# --- Fixed stations: homes, digipeaters, clubs; they repeat unchanged ---------
PREFIXES = ["W8", "K8", "N8", "KB8", "KC8", "KD8", "WB8", "AB8", "KE8", "WD8"]
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"


def make_call(i):
    p = PREFIXES[i % len(PREFIXES)]
    s = "".join(LETTERS[(i * 7 + k * 11) % 26] for k in range(3 if len(p) == 2 else 2))
    s = ("X" if len(p) == 2 else "") + s if len(p + s) < 5 else s
    return p + s


HOME_SYMBOLS = ["-", "-", "-", "#", "&", "y", "k", "r", "-", "`"]
fixed = []
used = set(DIGIS)
for i in range(40):
    call = make_call(i)
    while call in used:
        call = call[:-1] + LETTERS[(LETTERS.index(call[-1]) + 1) % 26]
    used.add(call)
    lat = 40.0 + rng.uniform(-0.45, 0.45)
    lon = 83.0 + rng.uniform(-0.55, 0.55)
    fixed.append((call, lat, lon, HOME_SYMBOLS[i % len(HOME_SYMBOLS)]))

STATUS = ["Monitoring 146.52", "QRV 147.015 and 444.875", "Net Tuesdays 2100 on 146.76",
          "Home station, IC-2730", "APRS igate soon", "Skywarn spotter", "ARES Franklin Co.",
          "Digital modes 20m", "Kenwood TM-D710", "Listening WIDE1-1"]

for k, (call, lat, lon, sym) in enumerate(fixed):
    every = rng.choice([300, 450, 600, 600, 900])
    first = rng.uniform(0, every)
    comment = rng.choice(["", " Home", " PHG2360", " PHG5130/Columbus", " " + STATUS[k % 10]])
    report = "!" + pos(lat, lon, "/", sym) + comment
    t = first
    while t < DURATION:
        heard(t, call, "APRS", report)
        t += every + rng.uniform(-20, 20)
    if k % 3 == 0:   # a status text every 20 minutes
        t = first + 30
        while t < DURATION:
            heard(t, call, "APRS", ">" + STATUS[(k + 3) % 10])
            t += 1200
    if k % 7 == 0:   # a beacon text to BEACON
        heard(first + 45, call, "BEACON", STATUS[k % 10] + " de " + call)

# Digipeaters: position with PHG, and ID packets
DIGI_POS = {"W8CMH": (39.9612, 82.9988), "K8DEL": (40.2987, 83.0680),
            "N8LAN": (39.7137, 82.5993), "W8MAR": (40.5887, 83.1285)}
for n, (call, (lat, lon)) in enumerate(DIGI_POS.items()):
    t = 10 + n * 40
    while t < DURATION:
        emit(t, "%s>APRS,WIDE2-1:!%s PHG5560/W8 digipeater" % (call, pos(lat, lon, "/", "#")))
        emit(t + 5, "%s>ID:%s/R RELAY/D WIDE/N" % (call, call))
        t += 600

# --- Mobiles along the interstates, time-stamped with course and speed -------
ROUTES = {
    "I-70 east": [(39.95, 83.45), (39.96, 83.10), (39.955, 82.85), (39.95, 82.45)],
    "I-71 north": [(39.80, 83.05), (39.96, 82.99), (40.10, 82.97), (40.35, 82.85)],
    "I-270 ring": [(40.10, 83.10), (40.12, 82.95), (40.05, 82.85), (39.88, 82.88),
                   (39.87, 83.05), (39.95, 83.15), (40.10, 83.10)],
    "US-33 west": [(39.85, 82.70), (39.93, 82.92), (40.05, 83.10), (40.23, 83.36)],
    "US-23 south": [(40.30, 83.07), (40.10, 83.02), (39.95, 83.00), (39.60, 82.95)],
    "SR-315": [(40.15, 83.03), (40.05, 83.03), (39.98, 83.02)],
}


def track(points, speed_mph, seconds):
    """Positions every `seconds` along a polyline at a steady speed: (lat, lon, course)."""
    out = []
    seg, frac = 0, 0.0
    step = speed_mph * seconds / 3600 / 69.0   # degrees of latitude per step (approx.)
    while seg < len(points) - 1:
        (a_lat, a_lon), (b_lat, b_lon) = points[seg], points[seg + 1]
        d_lat = b_lat - a_lat
        d_lon = (b_lon - a_lon) * math.cos(math.radians(a_lat))
        dist = math.hypot(d_lat, d_lon)
        lat = a_lat + (b_lat - a_lat) * frac
        lon = a_lon + (b_lon - a_lon) * frac
        course = (math.degrees(math.atan2(-d_lon, d_lat)) + 360) % 360   # lon is west-positive
        out.append((lat, lon, int(course)))
        frac += step / dist if dist else 1
        while frac >= 1 and seg < len(points) - 1:
            frac -= 1
            seg += 1
    return out


def there_and_back(points, speed_mph, seconds):
    """The route driven to its end and back again, over and over."""
    out = []
    leg = points
    while len(out) * seconds < DURATION:
        part = track(leg, speed_mph, seconds)
        if not part:
            break
        out += part
        leg = leg[::-1]
    return out


MOBILES = [("W8ABQ-9", "I-70 east", 62, ">", "/", "Commuting home"),
           ("KD8TRK-9", "I-71 north", 67, "k", "/", "Pickup truck"),
           ("N8BUS-11", "I-270 ring", 55, "U", "/", "COTA charter"),
           ("KB8RV-7", "US-33 west", 50, "R", "/", "RV heading to Marysville"),
           ("WB8HT-9", "US-23 south", 58, ">", "/", "Mobile 146.52"),
           ("K8MC-3", "SR-315", 40, "<", "/", "Motorcycle"),
           ("KC8JOG-7", "SR-315", 6, "[", "/", "Jogging the river trail"),
           ("AB8FD-14", "I-70 east", 48, "f", "/", "Engine 12")]

for i, (call, route, mph, sym, table, comment) in enumerate(MOBILES):
    period = 15 if i % 2 == 0 else 25
    start = 60 + i * 200
    for n, (lat, lon, course) in enumerate(there_and_back(ROUTES[route], mph, period)):
        t = start + n * period + rng.uniform(-2, 2)
        if t >= DURATION:
            break
        zone = "z" if i != 3 else "/"
        kind = "@" if i % 3 else "/"
        spd = max(0, int(mph + rng.uniform(-4, 4)))
        info = "%s%s%s%03d/%03d/%s" % (kind, stamp(t, zone), pos(lat, lon, table, sym), course,
                                       spd, comment)
        heard(t, call, "APRS", info, dup=0.15)
    # the driver parks and the station reports killed near the end
    if i == 5:
        heard(DURATION - 300, call, "APRS",
              "-%s%s000/000/Parked, QRT" % (stamp(DURATION - 300), pos(lat, lon, table, sym)))

# A kill for a station nobody has heard
heard(1900, "N8GONE", "APRS", "-%s%s000/000/QRT" % (stamp(1900), pos(40.1, 83.1, "/", ">")))

# A plain position with the "!" later in the text ("=" and text before it)
heard(700, "KE8TXT", "APRS", "Mobile pos !4003.25N/08305.10W>on the way")


# --- Compressed reports: latitude in the destination ---------------------------
def enc_dest(v):
    return chr(48 + v) if v <= 8 else chr(56 + v)


def compressed(lat, lon, course, speed, current=True):
    """Destination (6 characters) and information field of a compressed report (north, west)."""
    lat_d = int(lat)
    lat_m_all = (lat - lat_d) * 60
    lat_m = int(lat_m_all)
    lat_h = int((lat_m_all - lat_m) * 100)
    lon_d = int(lon)
    lon_m_all = (lon - lon_d) * 60
    lon_m = int(lon_m_all)
    lon_h = int((lon_m_all - lon_m) * 100)
    lat_h = min(lat_h, 62) if lat_h < 64 else lat_h   # keep every character printable
    lon_h = min(lon_h, 62) if lon_h < 64 else lon_h
    lon_hundreds = lon_d // 100
    v1 = 16 + 8 + 4 * lon_hundreds            # north, west, r = 0
    v2 = (lat_d // 10) * 10 + (lon_d // 10) % 10
    a = lat_m // 32
    v3 = 16 * a + lat_d % 10
    v4 = lat_m - 32 * a
    b = lon_m // 32
    v5 = 16 * b + lon_d % 10
    v6 = lon_m - 32 * b
    dest = "".join(enc_dest(v) for v in (v1, v2, v3, v4, v5, v6))
    lat_high, lon_high = lat_h >= 64, lon_h >= 64
    w8 = (32 if current else 0) + (2 if lat_high else 0) + (1 if lon_high else 0)
    w9 = lat_h - (64 if lat_high else 0)
    w10 = lon_h - (64 if lon_high else 0)
    c100, rem = divmod(course, 100)
    c64 = 1 if rem >= 64 else 0
    w12 = min(rem - 64 * c64, 62)
    s64 = 1 if speed >= 64 else 0
    w13 = min(speed - 64 * s64, 62)
    w11 = 8 * c100 + 4 * c64 + s64
    info = "\x1c" + "".join(chr(64 + w) for w in (w8, w9, w10, w11, w12, w13))
    return dest, info


COMPRESSED = [("N8CMP-9", "I-71 north", 60, "*Compressed mobile"),
              ("KB8ZIP-9", "I-270 ring", 52, ""),
              ("W8PKT-5", "US-33 west", 45, "*Old fix GPS")]
for i, (call, route, mph, comment) in enumerate(COMPRESSED):
    period = 40
    start = 120 + i * 300
    for n, (lat, lon, course) in enumerate(there_and_back(ROUTES[route], mph, period)):
        t = start + n * period + rng.uniform(-3, 3)
        if t >= DURATION:
            break
        current = not (i == 2 and n % 4 == 3)
        dest, info = compressed(lat, lon, course, int(mph), current)
        emit(t, "%s>%s,%s:%s%s" % (call, dest, path(rng.random() < 0.5), info, comment))

# --- Grid squares ---------------------------------------------------------------
for n in range(8):
    t = 200 + n * 540
    heard(t, "KD8GRD", "APRS", "[EN80] Grid only, QRP rig")
    heard(t + 60, "N8SIX", "APRS", "[EN80ka] Six-character square")
    heard(t + 90, "W8SIX", "APRS", "[EN80ka] Same square, other callsign")
    heard(t + 120, "KC8MS", "APRS", "[EM89rx] Southern Ohio")

# --- Old-form objects, alive and killed -----------------------------------------
for n in range(6):
    t = 400 + n * 600
    emit(t, "W8EOC>APRS,W8CMH*,WIDE2-1:HAMFEST  *%s%s/%s Hamfest Saturday 8am" %
         (stamp(t), lat_text(39.9972), lon_text(83.0175) + "E"))
    emit(t + 20, "W8EOC>APRS,W8CMH*,WIDE2-1:SKYWARN  *%s%s/%s_Spotter net 147.24" %
         (stamp(t), lat_text(40.0820), lon_text(82.8300)))
t = 400 + 6 * 600
emit(t, "W8EOC>APRS,W8CMH*,WIDE2-1:SKYWARN  _%s%s/%s_Net secured" %
     (stamp(t), lat_text(40.0820), lon_text(82.8300)))
emit(2500, "K8DEL>APRS:UNKNOWN  _%s%s/%s/Kill of an object never sent" %
     (stamp(2500), lat_text(40.2), lon_text(83.1)))

# --- AMTOR beacon ------------------------------------------------------------------
for n in range(3):
    t = 900 + n * 1200
    la, lo = lat_text(40.0250)[:7], lon_text(82.9291)[:8]
    emit(t, "APRS DE KD8AMT2/%s/%s'%s(-AMTOR station on 14.075" % (stamp(t, "")[:6], la, lo))

# --- Weather: complete reports, positionless, raw data ----------------------------
WX = [("KC8WX", 40.0667, 82.9833), ("W8WXR", 39.9000, 83.2000), ("KB8STM", 40.2300, 82.7000)]
for i, (call, lat, lon) in enumerate(WX):
    t = 30 + i * 70
    temp = 41 + i * 2
    while t < DURATION:
        wind = rng.randint(180, 270)
        info = "@%s%s%03d/%03dg%03dt%03dr000p000P000h%02db%05d" % (
            stamp(t), pos(lat, lon, "/", "_"), wind, rng.randint(2, 12), rng.randint(8, 22),
            temp + rng.randint(-1, 1), rng.randint(70, 90), 10120 + rng.randint(-20, 20))
        heard(t, call, "APRS", info, dup=0.1)
        t += 300
for n in range(5):
    t = 500 + n * 800
    heard(t, "N8PWX", "APRS", "_12%s%03d/%03dg%03dt%03dr000p000P000h80b10150" % (
        stamp(t, "")[:6], rng.randint(200, 240), 5, 11, 44))
    heard(t + 30, "KB8STM", "APRS", "#W1,012,045,0204,1018")     # raw weather-station data
    heard(t + 60, "KB8STM", "APRS", "*0220045101630")             # 14-character raw data

# --- Telemetry ------------------------------------------------------------------
for n in range(12):
    t = 240 + n * 360
    heard(t, "W8TLM-11", "APRS", "T#%03d,%03d,%03d,%03d,%03d,%03d,%s" % (
        n + 1, 130 + n, 45, 67 - n, 89, 12, format(n * 37 % 256, "08b")))
heard(250, "W8TLM-11", "APRS", "W8TLM-11 :PARM.Batt,Temp,Solar,Wind,Door")
heard(255, "W8TLM-11", "APRS", "W8TLM-11 :UNIT.Volts,degF,Watts,mph,open")

# --- NMEA sentences from other stations -------------------------------------------
for n in range(15):
    t = 330 + n * 290
    lat, lon = 40.05 + n * 0.004, 82.90 + n * 0.003
    la = "%02d%07.4f" % (int(lat), (lat - int(lat)) * 60)
    lo = "%03d%07.4f" % (int(lon), (lon - int(lon)) * 60)
    hhmmss = stamp(t, "")[2:6] + "00"
    heard(t, "KE8GPS-12", "GPSLJ", "$GPRMC,%s,A,%s,N,%s,W,023.5,045.0,201226,,*1A" % (hhmmss, la, lo))
    if n % 3 == 0:
        heard(t + 40, "KE8GPS-12", "GPSLJ",
              "$GPGGA,%s,%s,N,%s,W,1,07,1.2,250.0,M,-33.9,M,,*4B" % (hhmmss, la, lo))

# --- Messages, acknowledgements and bulletins ----------------------------------------
PAIRS = [("W8ABQ-9", "N8LAN"), ("K8DEL", "KC8WX"), ("KB8RV-7", "W8MAR"),
         (fixed[3][0], fixed[10][0]), (fixed[5][0], fixed[20][0])]
TEXTS = ["Are you on the net tonight?", "Meet at the hamfest gate 8am", "QSY 147.015",
         "Thanks for the relay", "See you Saturday", "Roger, 73"]
num = 10
for n in range(30):
    a, b = PAIRS[n % len(PAIRS)]
    t = 150 + n * 145
    num += 1
    heard(t, a, "APRS", "%-9s:%s{%d" % (b, TEXTS[n % len(TEXTS)], num), dup=0.2)
    if n % 5 != 4:  # most messages are acknowledged
        heard(t + rng.uniform(4, 20), b, "APRS", "%-9s:ack%d" % (a, num))
    else:           # an unacknowledged one is retried
        heard(t + 60, a, "APRS", "%-9s:%s{%d" % (b, TEXTS[n % len(TEXTS)], num))
for n, text in enumerate(["Columbus hamfest Saturday 8am-2pm, fairgrounds",
                          "Skywarn net tonight 1900 on 147.24",
                          "Field day planning meeting Thursday"]):
    for rep in range(3):
        heard(600 + n * 400 + rep * 1300, "W8EOC", "APRS", "BLN%d     :%s" % (n + 1, text))

# --- Queries, pings and special packets -----------------------------------------------
for n, t in enumerate([95, 1500, 3300]):
    heard(t, fixed[n * 9][0], "APRS", "?APRS?")
heard(2000, "K8DEL", "APRS", "?APRS?40.000,-83.000,0050")          # area around the station
heard(2600, "W8MAR", "APRS", "?APRS?41.500,-81.700,0020")          # Cleveland: not us
heard(2200, "KC8WX", "APRS", "?WX?")
for t in (800, 810, 2800):
    heard(t, "KD8TRK-9", "APRS", "Ping! anyone copy?")
heard(50, "W8CMH", "APRS", "!APRS1<aBfbYX's>SOjRkv//")             # the SSID symbol table
heard(1234, "W8DGP", "DGPS", "DGPS correction data follows.RTCM")
heard(1300, "KC8AL", "ALTNET", ">Alternate net test")
heard(1310, "KC8GA", "GAME", ">Move 0012 of the chess game")
heard(1320, "W8SPC", "SPCL", ">Special event station W8SPC")
heard(1330, "W8HFG", "APRS,GATE", "!4010.00N/08250.00W&HF gateway")
heard(1340, "KD8NEW", "CQ", "CQ CQ de KD8NEW")
heard(1350, "K8OTH", "XYZZY", "Unknown destination, ignored unless Other is on")
heard(1400, "KB8SYM", "APRS", "{k}Beacon choosing its own symbol")

# --- DX-cluster spots (decoded in DX-cluster mode) ------------------------------------
CLUSTER = "W8DXC"
for n, (freq, dx, note) in enumerate([("14025.0", "JA1XYZ", "cq"), ("7005.5", "ZL2ABC", "599"),
                                      ("21074.0", "PY2XX", "FT8 EN80"), ("50125.0", "K5ZZZ", "EM12 es"),
                                      ("144200.0", "VE3ABC", "FN03"), ("3525.0", "DL1AAA", "")]):
    t = 1000 + n * 420
    info = "DX de %-8s%9s  %-12s %-28s%04dZ" % ("K8DXR:", freq, dx, note, (START_HOUR_UTC * 100 + n * 7) % 2400)
    emit(t, "%s>N8USR:%s" % (CLUSTER, info))
    emit(t + 1, "%s>KD8USR:%s" % (CLUSTER, info))

# --- Lines the header parse rejects, and TNC prompts glued to lines -----------------------
emit(60.5, "cmd:" + "W8CMH>APRS,WIDE2-1:>Prompt glued to the front")
emit(61.0, "pms:" + "K8DEL>APRS:>Mailbox prompt in front")
emit(62.0, "NO_SEPARATOR_LINE")
emit(63.0, "W8ABC>APRS,WIDE:x")
emit(64.0, "W8LONG>APRS,WIDE2-1:>" + "This status text is much too long to be processed " * 3)
emit(65.0, "K8TOOLONGCALL>APRS:>callsign of ten or more characters")

events.sort(key=lambda e: e[0])
out = sys.argv[1] if len(sys.argv) > 1 else "stationdir/SYSTEM/DEMO.CAP"
with open(out, "w", encoding="latin-1", newline="\n") as f:
    f.write("# Demo traffic around Columbus, Ohio: about 75 minutes, regenerate with\n")
    f.write("# tools/gen_demo_capture.py. Offsets are seconds from the start.\n")
    for t, line in events:
        f.write("%.1f %s\n" % (max(t, 0.0), line))
print("%d lines written to %s" % (len(events), out))
