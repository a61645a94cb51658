// USGS 1:2,000,000 line data read as an overlay (U) or into a new map
// (Alt-U), thinned by slope and minimum step as it is read, and the
// scruncher (T marks, Alt-S removes) that thins the map in memory. The line
// files are outside input: records past the data, counts beyond it and
// binary bytes end the reading with a note, and no read goes past the map's
// capacities.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "platform/text.h"

namespace {

constexpr int kRecord = 20;  // characters per record, line ends included

// The bound keeps the casts to int in range: a double too large for an int has no defined result.
// A NaN fails the comparison too, so it draws nothing. Ring does the same.
void Dot(pf::Screen& s, double x, double y, int colour) {
  if (std::fabs(x) < 5000 && std::fabs(y) < 5000) s.PSet(static_cast<int>(x), static_cast<int>(y), colour);
}

void Ring(pf::Screen& s, double x, double y, int r, int colour) {
  if (std::fabs(x) < 5000 && std::fabs(y) < 5000) s.Circle(static_cast<int>(x), static_cast<int>(y), r, colour);
}

// Degrees from "DDMMSS" style fields of a point record.
double Dms(std::string_view rec, int dCol, int dLen) {
  // Minutes and seconds are the two-column fields straight after the degrees. With dCol 1 and dLen
  // 2, "453030" gives 45 + 30/60 + 30/3600, about 45.5083.
  return text::Val(text::Mid(rec, dCol, dLen)) + text::Val(text::Mid(rec, dCol + dLen, 2)) / 60 +
         text::Val(text::Mid(rec, dCol + dLen + 2, 2)) / 3600;
}

}  // namespace

// Only the first two letters count, in either case, so "rd.GRF" gives RD. Codes other than WB and
// ST keep the limits that UsgsCategory starts with.
UsgsCategory UsgsCategoryFor(const std::string& categoryPart) {
  UsgsCategory c;
  c.code = text::Upper(text::Left(categoryPart, 2));
  if (c.code == "WB") {
    // The exclusion bounds are themselves not excluded, so 0 and 5 drop attributes 1 to 4.
    c.upper = 20;
    c.exclLo = 0;
    c.exclHi = 5;
  } else if (c.code == "ST") {
    // Together these accept 5 to 16 and 43 to 50, and lowAlwaysUsed adds everything up to 2.
    // Attributes 3 and 4 stay out.
    c.upper = 50;
    c.lower = 5;
    c.exclLo = 16;
    c.exclHi = 43;
    c.lowAlwaysUsed = true;
  }
  return c;
}

// A negative exclLo switches the exclusion off. For ST, 16 passes, 20 is in range but excluded,
// and 43 passes again because both exclusion bounds are open.
bool UsgsAttributeUsed(const UsgsCategory& c, int a) {
  bool inRange = (a <= c.upper && a >= c.lower) || (c.lowAlwaysUsed && a <= 2);
  bool excluded = c.exclLo >= 0 && a > c.exclLo && a < c.exclHi;
  return inRange && !excluded;
}

// The attribute matters only when none of the listed codes match; a known category has one colour
// for all its lines.
int UsgsColour(const UsgsCategory& c, int a) {
  if (c.code == "PB") return 6;
  if (c.code == "AB" || c.code == "CF") return 14;
  if (c.code == "RR") return 8;
  if (c.code == "WB") return 11;
  if (c.code == "ST") return 3;
  // RD, and any other code: by the road's attribute.
  if (a < 14) return 10;
  // The tests run upwards, so each needs only its top value: 14 to 19 give 12, 20 to 23 give 4,
  // and anything above gives 7.
  if (a <= 19) return 12;
  if (a <= 23) return 4;
  return 7;
}

// The result is in degrees and equals 2.4 map units from 610 pixels per degree up, so 1200 gives
// 0.002. At 610 the formula gives about 0.0039, close to the fixed 0.004 used below it.
double UsgsMinimumStep(double ppd) { return ppd >= 610 ? 2.4 / ppd : 0.004; }

// Each line is a header record followed by its point records. With load set, the kept points are
// appended to the map; without it they are only drawn. The map header must already hold the origin
// and pixels per degree, and ed.bulk the category and extents.
void ReadUsgsData(Editor& ed, std::string_view data, bool load) {
  pf::Screen& s = ed.pf.screen;
  const auto& hv = ed.map.header.value;
  const double ppd = Ppd(ed);
  const double f = 1.2;
  const double minStep = UsgsMinimumStep(ppd);
  const UsgsCategory cat = UsgsCategoryFor(ed.bulk.category);
  const double lonExt = ed.bulk.lonExtent, latExt = ed.bulk.latExtent;
  // The box is centred near map unit 756, 500 and shrinks with the extents. An extent of 1 gives X
  // 1 to 1512; 0.5 gives 379 to 1134. The lower edges never go below 1, which keeps loaded X
  // values off 0.
  const double boxX1 = std::max(1.0, 757 - 756 * lonExt), boxX2 = 756 + 756 * lonExt;
  const double boxY1 = std::max(1.0, 501 - 500 * latExt), boxY2 = 500 + 500 * latExt;
  const double R = ed.view.range, h = HFactor(ed);

  s.SetTextColour(15);
  s.PrintAt(5, 72, "RNG" + std::to_string(static_cast<int>(30000 / ppd)));
  s.PrintAt(kPointerRow, 1,
            text::Pad(load ? "Blue circles start lines, Green Box ends.  Red points discarded, Yellow Kept!"
                           : "While USGS OVERLAYED, do not redraw map or you will have to do it again...",
                      80));
  const char* labels[] = {"PTS     ", "USED    ", "LINE    ", "USED    "};
  for (int r = 0; r < 4; ++r) s.PrintAt(r + 1, 71, labels[r]);
  s.PrintAt(6, 72, "RNK");

  size_t pos = 0;
  int tested = 0, stored = 0, lines = 0;
  // full means the map has no room left, cut means the data ended early or held a bad count. They
  // choose the closing note, and full wins when both are set.
  bool full = false, cut = false;
  ed.bulk.lastNote.clear();
  // A tail shorter than one record returns false and leaves pos alone, so a caller never sees a
  // partial record.
  auto record = [&](std::string_view& rec) {
    if (pos + kRecord > data.size()) return false;
    rec = data.substr(pos, kRecord);
    pos += kRecord;
    return true;
  };
  while (static_cast<int>(ed.map.featureNames.size()) < kUsgsNameLimit && pos < data.size()) {
    if (ed.pf.keys.KeyWaiting()) break;  // a key stops the reading after a line
    std::string_view head;
    if (!record(head)) {
      cut = true;
      break;
    }
    ++lines;
    s.PrintAt(1, 75, text::Pad(std::to_string(tested), 6));
    s.PrintAt(2, 75, text::Pad(std::to_string(stored), 6));
    s.PrintAt(3, 75, text::Pad(std::to_string(lines), 6));
    s.PrintAt(4, 75, text::Pad(std::to_string(ed.map.featureNames.size()), 6));
    const std::string name = text::LTrim(text::Cols(head, 1, 7));
    const std::string attrText = text::Cols(head, 8, 9);
    const int attr = text::ValInt(attrText);
    // The count stays a double until it has been compared with the records left, so a huge value
    // is never cast to long.
    const double countField = text::Val(text::Cols(head, 10, 15));
    // Line ends inside a record are characters of it, not of the name.
    std::string id = text::Cols(head, 16, 20);
    id.erase(std::remove_if(id.begin(), id.end(), [](char c) { return c == '\r' || c == '\n'; }), id.end());
    s.PrintAt(6, 75, text::Pad(attrText, 3));
    if (!(countField >= 0)) {  // negative or not a number
      cut = true;
      break;
    }
    // Limiting count to the whole records left means record() cannot fail in the point loop, which
    // is why its result is ignored there. With 45 characters left, a count of 10 becomes 2.
    const long left = static_cast<long>((data.size() - pos) / kRecord);
    long count = countField > static_cast<double>(left) ? left : static_cast<long>(countField);
    if (countField > static_cast<double>(left)) cut = true;
    const bool used = UsgsAttributeUsed(cat, attr);
    const int colour = UsgsColour(cat, attr);
    int marker = 0;
    if (load && used) {
      if (!RoomForEntries(ed, 3, 1)) {
        full = true;
        break;
      }
      // The map ends in a marker entry with X 0. That closing entry becomes the start of the new
      // line, and its Y takes the colour.
      marker = Entries(ed);
      EY(ed, marker) = static_cast<int16_t>(colour);
      // The last name is the map title, so a new feature name goes just before it. This keeps the
      // names in the order of their markers.
      ed.map.featureNames.insert(ed.map.featureNames.end() - 1,
                                 name + "-" + attrText + "-" + text::RTrim(id));
    }
    int kept = 0;
    double prevSlope = 0, prevLat = 0, prevLon = 0, px = 0, py = 0;
    bool anyUsed = false;
    for (long n = 1; n <= count; ++n) {
      std::string_view rec;
      record(rec);
      // Records of an unused line are still consumed, because pos must end up on the next header.
      if (!used) continue;
      const double lat = Dms(rec, 1, 2);
      const double lon = Dms(rec, 8, 3);
      // An overlay skips points outside a window around the view centre. The window grows with the
      // range, and its longitude width allows for the horizontal factor.
      if (!load && (lat > ed.view.centreLat + R / 60 || lat < ed.view.centreLat - R / 50 ||
                    std::fabs(lon - ed.view.centreLon) > R / (35 * h)))
        continue;
      // X grows as longitude falls, so longitudes count positive westwards. With 100 pixels per
      // degree and the origin at 80, longitude 75.5 gives X 450.
      double X = std::floor(ppd * (hv[kHdrOriginLon] - lon) + 0.5);
      double Y = std::floor((hv[kHdrOriginLat] - lat) * ppd + 0.5);
      // X 0 marks the start of a feature, so a point may not have it. When loading, the moved
      // point then falls outside the box.
      if (X == 0) X = -1;
      if (load && (X < boxX1 || X > boxX2 || Y < boxY1 || Y > boxY2)) continue;
      // Entries are 16-bit, so a value that would not fit has to go before the casts below.
      if (X < -32768 || X > 32767 || Y < -32768 || Y > 32767) continue;
      double x, y;
      MapToScreen(ed, X, Y, x, y);
      bool keep = true;
      // The first two records have no earlier slope to compare with, so both are kept.
      if (n <= 2) {
        prevSlope = 0;
        Ring(s, x, y, 2, 9);
      } else {
        double dLon = lon - prevLon;
        // A tiny step instead of 0 avoids a division by zero and gives a north-south segment a
        // very steep slope.
        if (dLon == 0) dLon = 0.0000001;
        const double dLat = lat - prevLat;
        const double u = dLat / dLon, v = prevSlope;
        double c = 1;
        // Two nearly level or two very steep segments count as one direction. Their ratio would
        // mislead: slopes 0.01 and 0.05 differ fivefold yet look almost alike.
        if ((std::fabs(u) < 0.1 && std::fabs(v) < 0.1) || (std::fabs(u) > 10 && std::fabs(v) > 10)) {
          c = 1;
        } else if (std::fabs(dLon) >= minStep || std::fabs(dLat) >= minStep) {
          // When both steps are below minStep, c stays 1 and the point can be dropped. A level
          // segment gets 0, which always keeps it.
          c = u == 0 ? 0 : v / u;
        }
        // A ratio from 1/1.2 to 1.2 means hardly any turn. Slopes 1 then 1.1 give 0.91 and drop
        // the point; 1 then 1.5 give 0.67 and keep it. The line's last record is kept whatever its
        // slope.
        keep = !(c >= 1 / f && c <= f && n != count);
        Dot(s, px, py, keep ? 14 : 4);
        prevSlope = u;
        ++tested;
      }
      if (keep && load) {
        if (!RoomForEntries(ed, 2, 0)) {
          full = true;
          break;
        }
        ed.map.x.push_back(static_cast<int16_t>(X));
        ed.map.y.push_back(static_cast<int16_t>(Y));
        ++kept;
        ++stored;
      }
      anyUsed = true;
      prevLat = lat, prevLon = lon, px = x, py = y;
    }
    // This also runs after the map filled up in mid-line, so the feature begun at marker is closed
    // before the outer loop ends.
    if (load && used) CloseBulkFeature(ed, marker, kept > 0);
    if (anyUsed) s.Box(static_cast<int>(std::clamp(px, -10.0, 650.0)) - 1,
                       static_cast<int>(std::clamp(py, -10.0, 360.0)) - 1,
                       static_cast<int>(std::clamp(px, -10.0, 650.0)) + 1,
                       static_cast<int>(std::clamp(py, -10.0, 360.0)) + 1, 10);
    if (full) break;
  }
  if (static_cast<int>(ed.map.featureNames.size()) >= kUsgsNameLimit)
    s.PrintAt(12, 20, "PROCESSING STOPPED... TOO MANY LLINES!...");
  // Reading can stop at several places; this restores the closing marker and the match between
  // names and markers.
  NormaliseMap(ed.map);
  if (load && stored > 0) ++ed.modifications;  // so that quitting asks before it is lost
  if (full) ed.bulk.lastNote = "MAP IS FULL: the USGS read stopped; what fitted was kept";
  else if (cut) ed.bulk.lastNote = "USGS FILE CUT SHORT or not in 20-character records; read what it holds";
  if (!ed.bulk.lastNote.empty()) PromptLine(ed, ed.bulk.lastNote);
  s.PrintAt(1, 75, text::Pad(std::to_string(tested), 6));
  s.PrintAt(2, 75, text::Pad(std::to_string(stored), 6));
  ThreeTone(ed);
}

void UsgsCommand(Editor& ed, bool load) {
  pf::Screen& s = ed.pf.screen;
  EditorBulk& b = ed.bulk;
  bool esc = false;
  if (load) {
    // The map in memory is replaced: offer to save it first.
    if (!AskSaveFirst(ed)) return;
    // With no pixels per degree set, the box command gets a chance to supply them; a value still
    // at 1 or below ends the load.
    if (b.boxPpd <= 0) PpdBoxCommand(ed);
    if (b.boxPpd <= 1) {
      PromptLine(ed, "A USGS LOAD NEEDS THE MAP'S PIXELS PER DEGREE: enter it with B");
      return;
    }
    const double ppd = b.boxPpd;
    // The default origin puts the view centre at map unit 756, 500. At 1000 pixels per degree, a
    // centre of 40, 75 gives an origin of 40.5, 75.756.
    double lat0 = ed.view.centreLat + 500 / ppd, lon0 = ed.view.centreLon + 756 / ppd;
    if (b.usgsOriginSet && !ed.map.x.empty() && ed.map.header.value[kHdrPixelsPerDegree] == ppd) {
      lat0 = ed.map.header.value[kHdrOriginLat];
      lon0 = ed.map.header.value[kHdrOriginLon];
    } else {
      b.latExtent = b.lonExtent = 1;
      b.usgsOriginSet = true;
    }
    std::string a = text::Trim(Ask(ed, "Round-off LAT ORIGIN of " + text::Str(lat0), &esc));
    if (esc) return;
    if (!a.empty() && std::isfinite(text::Val(a)) && std::fabs(text::Val(a)) <= 90) lat0 = text::Val(a);
    a = text::Trim(Ask(ed, "Round-off LON ORIGIN of " + text::Str(lon0), &esc));
    if (esc) return;
    if (!a.empty() && std::isfinite(text::Val(a)) && std::fabs(text::Val(a)) <= 360) lon0 = text::Val(a);
    a = text::Trim(Ask(ed, "LATitude extent (100%)", &esc));
    if (esc) return;
    // The answer is a percentage, so 50 is stored as 0.5. An empty or non-positive answer leaves
    // the extent as it was.
    if (!a.empty() && text::Val(a) > 0) b.latExtent = text::Val(a) / 100;
    a = text::Trim(Ask(ed, "LONgitude extent (100%)", &esc));
    if (esc) return;
    if (!a.empty() && text::Val(a) > 0) b.lonExtent = text::Val(a) / 100;
    // The new map is built aside and moved in after the last of these questions, so Esc at any of
    // them leaves the map in memory as it was.
    MapFile m = NewMapFile(lat0, lon0, ppd);
    auto& v = m.header.value;
    v[kHdrCentreLat] = ed.view.centreLat;
    v[kHdrCentreLon] = ed.view.centreLon;
    m.header.typeLine = "Map generated by TESSEL from USGS 2,000,000:1 CD ROM (data valid mid-1980's)";
    m.header.comment[kHdrOriginLat] = "Decimal LAT  of map ORIGIN";
    m.header.comment[kHdrOriginLon] = "Decimal LONG of map ORIGIN";
    ed.map = std::move(m);
    ed.mapName.clear();
    ed.saveCompressed = false;
    ed.modifications = 0;
    ed.view.cursorLat = ed.view.centreLat;
    ed.view.cursorLon = ed.view.centreLon;
    ed.view.pointer = 2;
  }
  std::string a = text::Trim(Ask(ed, "Which category (AB,CF,PB,RD,RR,ST,WB) (" + b.category + ")", &esc));
  if (esc) return;
  if (!a.empty()) {
    b.category = a;
    // The extension is added only when no dot was typed: RD becomes RD.GRF.
    if (a.find('.') == std::string::npos) b.category += ".GRF";
  }
  s.PrintAt(kPointerRow, 1, text::Pad("TESSEL will add the CATEGORY (RD,ST,WB,etc).GRF to the PATH\\FILENAME above.    ", 80));
  a = text::Trim(Ask(ed, "Enter DRIVE:PATH\\filename up to CATEGORY (" + b.pathPrefix + ")", &esc));
  if (esc) return;
  if (!a.empty()) b.pathPrefix = a;
  // The parts are joined as they are, so the prefix must include any separator: D:\MAPS\A and
  // RD.GRF give D:\MAPS\ARD.GRF.
  const std::string name = b.pathPrefix + b.category;
  std::string data;
  if (!ed.pf.files.Exists(name) || ed.pf.files.IsDir(name) || !ed.pf.files.ReadAll(name, data)) {
    ErrorMessage(ed, 53, name);
    return;
  }
  if (data.size() > kMaxBulkFileBytes) {
    PromptLine(ed, "NOT A USGS FILE: " + name + " is far larger than any line file");
    return;
  }
  ed.view.autoRedraw = false;
  if (load) Redraw(ed);  // the empty new map, before drawing is held
  // Redraw returns at once while this is set, so it cannot clear the screen. Overlaid lines exist
  // only there, not in the map.
  ed.view.suppressDrawing = true;
  ReadUsgsData(ed, data, load);
}

// Each step judges the point before entry i by comparing the slopes of the segments on its two
// sides. Without remove the points are only marked on the screen; with it, dropped points are
// erased from the map.
void Scruncher(Editor& ed, bool remove) {
  pf::Screen& s = ed.pf.screen;
  bool esc = false;
  std::string a = text::Trim(Ask(ed, "Enter slope filter ratio 1.1 to 1.5 (typically 1.2)", &esc));
  if (esc) return;
  double f = a.empty() ? 1.2 : text::Val(a);
  if (!(f > 0) || !std::isfinite(f)) f = 1.2;
  const double sc = MapScale(ed);
  int points = 0, saved = 0, drops = 0, inFeature = 0;
  double prevSlope = 0, px = 0, py = 0;
  // Entries is read again on every turn because erasing shortens the map. Stopping before the
  // closing marker keeps entry i + 1 readable.
  for (int i = 1; i <= Entries(ed) - 1; ++i) {
    double x, y;
    MapToScreen(ed, EXc(ed, i), EYc(ed, i), x, y);
    if (EXc(ed, i) == 0) {
      inFeature = 0;
      ++points;
      ++saved;
      s.PrintAt(1, 71, text::Pad("PTS " + std::to_string(points), 10));
      s.PrintAt(2, 71, text::Pad("SAVD" + std::to_string(saved), 10));
    } else if (++inFeature <= 2) {
      prevSlope = 0;
      ++points;
      ++saved;
      Ring(s, x, y, 4, 9);
    } else {
      double dx = px - x, dy = py - y;
      double ratio, m = prevSlope;
      bool repeated = dx == 0 && dy == 0;
      if (repeated) {
        // With a filter of 1 or more, a ratio of exactly f is neither above f nor below 1/f, so
        // the repeated point can be dropped.
        ratio = f;
        Ring(s, px, py, 9, 13);
      } else {
        if (dx == 0) dx = 0.01;
        m = dy / dx;
        // Slopes are held between 0.2 and 5 in size with their sign kept, so the division below
        // never meets 0. A level segment becomes 0.2, a slope of -12 becomes -5.
        if (m == 0) m = 0.05;
        if (std::fabs(m) < 0.2) m = std::copysign(0.2, m);
        if (std::fabs(m) > 5) m = std::copysign(5.0, m);
        if ((std::fabs(m) <= 0.2 && std::fabs(prevSlope) <= 0.2) ||
            (std::fabs(m) >= 5 && std::fabs(prevSlope) >= 5))
          ratio = 1;
        else
          ratio = prevSlope / m;
        // A ratio of 0 always keeps the point, so long segments survive. The limits grow with the
        // map scale, which makes the vertical one 30 map units at every zoom.
        if (std::fabs(dx) > 50 * sc || std::fabs(dy) > 30 * sc) ratio = 0;
      }
      // The point before a feature's last one is kept, and after five drops in a row the next is
      // kept too, so a smooth curve does not lose all its points.
      const bool keep = ratio > f || ratio < 1 / f || EXc(ed, i + 1) == 0 || drops > 4;
      if (keep) {
        ++saved;
        Ring(s, px, py, 1, 15);
        drops = 0;
      } else {
        Dot(s, px, py, 4);
        ++drops;
        ++ed.modifications;
        if (remove) {
          // Entries count from 1, so the point before entry i has index i - 2. Stepping i back
          // makes up for the shift, and no entry is passed over.
          ed.map.x.erase(ed.map.x.begin() + (i - 2));
          ed.map.y.erase(ed.map.y.begin() + (i - 2));
          --i;
        }
      }
      // A repeated point has no direction, so the slope before it stays for the next comparison.
      if (!repeated) prevSlope = m;
      ++points;
    }
    px = x, py = y;
  }
  s.PrintAt(1, 71, text::Pad("PTS " + std::to_string(points), 10));
  s.PrintAt(2, 71, text::Pad("SAVD" + std::to_string(saved), 10));
  // Erasing can leave the pointer on a marker or past the end.
  if (remove && !PointerValid(ed)) ed.view.pointer = 2;
  ThreeTone(ed);
}
