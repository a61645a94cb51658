// Map files as the editor keeps them: reading the whole file (header lines
// verbatim, feature names, labels of any length) and writing it back in the
// ASCII or the compressed form.
#include "mapfiles/mapfile.h"

#include <cmath>

#include "mapfiles/mapreader.h"
#include "platform/text.h"

namespace {

// Turns map-file text into an editable MapFile and back again. ReadMapFile lets the shared parser
// push what it finds through a sink that appends to the map's vectors, and WriteMapFile walks
// those vectors in the same order. Both rest on one layout: an entry with x of 0 is a marker, the
// last entry ends the map, and the names follow marker order with the title last. The compressed
// form is used only when every point fits it.
struct EditorSink {
  MapFile& map;
  int featureCapacity;
  int labelCapacity;

  void Header(int i, double v, std::string_view comment) {
    map.header.value[static_cast<size_t>(i)] = v;
    map.header.comment[static_cast<size_t>(i)] = std::string(comment);
  }
  void TypeLine(std::string_view line) { map.header.typeLine = std::string(line); }
  int Entries() const { return static_cast<int>(map.x.size()); }
  void Entry(int16_t x, int16_t y) {
    map.x.push_back(x);
    map.y.push_back(y);
  }
  // Needs at least one entry, as does LastIsMarker: neither tests for an empty vector.
  void DropLastEntry() {
    map.x.pop_back();
    map.y.pop_back();
  }
  bool LastIsMarker() const { return map.x.back() == 0; }
  // One name is kept back for the title.
  bool Name(std::string_view name) {
    // With a capacity of 10, nine names are taken and the tenth is refused with false.
    if (static_cast<int>(map.featureNames.size()) >= featureCapacity - 1) return false;
    map.featureNames.emplace_back(name);
    return true;
  }
  void DropLastName() {
    if (!map.featureNames.empty()) map.featureNames.pop_back();
  }
  // Appends without a capacity test, relying on the place Name leaves free.
  void Title(std::string_view title) { map.featureNames.emplace_back(title); }
  bool Label(std::string_view name, double lat, double lon, double range) {
    if (static_cast<int>(map.labels.size()) >= labelCapacity) return false;
    map.labels.push_back(MapLabel{std::string(name), lat, lon, range});
    return true;
  }
};

const char* const kCrLf = "\r\n";

// A label coordinate: the shortest decimal text, never in exponent form (a
// cut exponent would read back as another number), cut to `n` characters
// not counting a minus sign (else a south or east coordinate would lose a
// digit on every save).
std::string LabelCoordinate(double v, int n) {
  std::string t = text::Num(v);
  if (t.find('E') != std::string::npos) {
    char buf[48];
    // For example, 0.00001 prints as "0.00001000" and is trimmed to ".00001".
    std::snprintf(buf, sizeof buf, "%.8f", v);
    t = buf;
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    if (text::StartsWith(t, "0.")) t.erase(0, 1);
    else if (text::StartsWith(t, "-0.")) t.erase(1, 1);
    if (t.empty() || t == "-") t = "0";
  }
  // With n of 6, "83.123456" becomes "83.123" and "-83.123456" becomes "-83.123"; the point counts
  // as a character.
  return text::Left(t, n + (text::StartsWith(t, "-") ? 1 : 0));
}

}  // namespace

MapReadReport ReadMapFile(std::string_view data, MapFile& map, int entryCapacity,
                          int featureCapacity, int labelCapacity) {
  // Whatever the map held is discarded first, even when the data turns out to be empty.
  map = MapFile{};
  if (entryCapacity < 1) entryCapacity = 1;
  if (featureCapacity < 1) featureCapacity = 1;
  EditorSink sink{map, featureCapacity, labelCapacity};
  mapread::ParseReport p = mapread::Parse(data, sink, entryCapacity, 1.0);
  // An empty trailing line reads as a label at 0; the editor drops it.
  if (!map.labels.empty() && (map.labels.back().lat == 0 || map.labels.back().lon == 0))
    map.labels.pop_back();
  // Remembered for WriteMapFile, which must not repeat a compressed type line above ASCII points.
  map.loadedCompressed = p.compressed;
  MapReadReport r;
  r.compressed = p.compressed;
  r.entriesCut = p.entriesCut;
  r.featuresCut = p.featuresCut;
  r.labelsCut = p.labelsCut;
  r.endMissing = p.endMissing;
  r.headerShort = p.headerShort;
  return r;
}

bool CanCompress(const MapFile& map) {
  for (size_t i = 0; i < map.x.size(); ++i) {
    // Markers are written as text in both forms, so their y need not fit the packed range.
    if (map.x[i] == 0) continue;
    if (map.x[i] < 0 || map.x[i] > kCompressedMaxX || map.y[i] < 0 || map.y[i] > kCompressedMaxY)
      return false;
  }
  return true;
}

std::string HeaderLineText(double value, std::string_view comment) {
  return text::Str(value) + " ," + std::string(comment);
}

// `compressed` is a request: a single point out of range makes the whole file ASCII. Callers learn
// the form really used through `wroteCompressed`, which may be null.
std::string WriteMapFile(const MapFile& map, bool compressed, bool* wroteCompressed) {
  if (compressed && !CanCompress(map)) compressed = false;
  if (wroteCompressed) *wroteCompressed = compressed;
  std::string out;
  // Only an estimate to save reallocations; longer text still fits.
  out.reserve(map.x.size() * 8 + map.labels.size() * 40 + 512);
  for (int i = 0; i < kHeaderNumbers; ++i) {
    out += HeaderLineText(map.header.value[static_cast<size_t>(i)],
                          map.header.comment[static_cast<size_t>(i)]);
    out += kCrLf;
  }
  if (compressed) out += kCompressedTypeLine;
  else if (map.loadedCompressed) out += kAsciiTypeLine;
  else out += map.header.typeLine;
  out += kCrLf;

  // The last name is the title; markers use the ones before it in order.
  const size_t featureNames = map.featureNames.empty() ? 0 : map.featureNames.size() - 1;
  size_t nextName = 0;
  const size_t n = map.x.size();
  for (size_t i = 0; i < n; ++i) {
    if (map.x[i] != 0) {
      if (compressed) {
        std::array<char, 3> c = EncodeCompressedPoint(map.x[i], map.y[i]);
        out.append(c.data(), 3);
      } else {
        out += std::to_string(map.x[i]);
        out += ',';
        out += std::to_string(map.y[i]);
      }
      out += kCrLf;
    }
    if (i + 1 == n) {
      out += " 0,-1";
      out += kCrLf;
    } else if (map.x[i] == 0) {
      // The leading blank makes a marker four characters long, where a packed point has three.
      out += compressed ? " 0,0" : "0,0";
      out += kCrLf;
      out += text::Str(map.y[i]);
      out += " ,";
      // A marker beyond the last feature name gets an empty one, so the title is never used up
      // here.
      if (nextName < featureNames) out += map.featureNames[nextName];
      ++nextName;
      out += kCrLf;
    }
  }
  out += "0,";
  if (!map.featureNames.empty()) out += map.featureNames.back();
  out += kCrLf;

  // Longitude gets one character more than latitude, as its degrees can need three digits.
  const int digits = LabelDigits(map.header.value[kHdrPixelsPerDegree]);
  for (const MapLabel& l : map.labels) {
    out += l.name;
    out += ',';
    out += LabelCoordinate(l.lat, digits);
    out += ',';
    out += LabelCoordinate(l.lon, digits + 1);
    out += ',';
    out += text::Num(l.range);
    out += kCrLf;
  }
  return out;
}

// With origin 40, 80 and 600 pixels per degree, the centre comes to about 39.17, 78.74 and the
// range to 50.
MapFile NewMapFile(double lat0, double lon0, double ppd) {
  MapFile m;
  auto& v = m.header.value;
  auto& c = m.header.comment;
  // Single precision, as the editor computes them.
  const float p = static_cast<float>(ppd);
  v[kHdrOriginLat] = lat0;
  v[kHdrOriginLon] = lon0;
  v[kHdrPixelsPerDegree] = ppd;
  v[kHdrCentreLat] = static_cast<float>(lat0) - 500.0f / p;
  v[kHdrCentreLon] = static_cast<float>(lon0) - 756.0f / p;
  v[kHdrRange] = 30000.0f / p;
  v[kHdrReserved] = 1;
  c[kHdrPixelsPerDegree] = "Pixels per degree";
  c[kHdrCentreLat] = "LAT of CENTER";
  c[kHdrCentreLon] = "LON of CENTER";
  c[kHdrRange] = "Map range from center";
  c[kHdrReserved] = "Reserved";
  m.header.typeLine = std::string(kNewMapTypeLine);
  // Even a map without points needs its end entry and, below, its title.
  m.x.push_back(0);
  m.y.push_back(0);
  m.featureNames.emplace_back(kDefaultTitle);
  return m;
}

// Packs 7 bits of position per three characters' shared remainder: x 100, y 50 gives offsets 6, 6
// and 8 * 4 + 2 = 34 from the base. Call it only for points CanCompress accepts, since nothing is
// checked here.
std::array<char, 3> EncodeCompressedPoint(int x, int y) {
  return {static_cast<char>(kCompressedBase + x / 16), static_cast<char>(kCompressedBase + y / 8),
          static_cast<char>(kCompressedBase + 8 * (x % 16) + y % 8)};
}

// Reverses the packing: offsets 6, 6 and 34 give hi 4 and remainder 2, so x is 96 + 4 = 100 and y
// is 48 + 2 = 50.
void DecodeCompressedPoint(unsigned char c1, unsigned char c2, unsigned char c3, int& x, int& y) {
  const int low = static_cast<int>(c3) - kCompressedBase;
  // Floor division, so that a damaged character below the base stays harmless.
  const int hi = low >= 0 ? low / 8 : -((-low + 7) / 8);
  x = 16 * (static_cast<int>(c1) - kCompressedBase) + hi;
  y = 8 * (static_cast<int>(c2) - kCompressedBase) + (low - 8 * hi);
}

// Longitude is west positive, so x grows eastward and y southward from the origin. With origin 40,
// 80 and 600 pixels per degree, the point 39.5, 79 lands on x 600, y 300.
void LatLonToMap(double lat, double lon, double lat0, double lon0, double ppd, int& x, int& y) {
  x = mapread::Clamp16((lon0 - lon) * ppd);
  y = mapread::Clamp16((lat0 - lat) * ppd);
  // An x of 0 would be taken for a marker, so a point on the origin's meridian moves one unit
  // east.
  if (x == 0) x = 1;
}

// Finer maps keep more characters per label coordinate. Each limit belongs to the lower step: 60
// gives 4, 61 gives 5, and anything above 2400 gives 8.
int LabelDigits(double ppd) {
  if (ppd <= 60) return 4;
  if (ppd <= 240) return 5;
  if (ppd <= 900) return 6;
  if (ppd <= 2400) return 7;
  return 8;
}
