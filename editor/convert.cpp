// Changing a map's origin and scale (F2), and taking the features of another
// map file into this one (Alt-I) or only onto the screen (Ctrl-O), converted
// to this map's origin and scale. Conversions that would not fit the map's
// 16-bit units are refused whole rather than wrapped.
#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/editor.h"
#include "platform/text.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180;

// Both ends of int16_t count as fitting. The isfinite test comes first because a division or an
// odd header value can yield an infinity or a NaN.
bool Fits16(double v) { return std::isfinite(v) && v >= -32768 && v <= 32767; }

// Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut toward
// zero and pull points on both sides of the origin inward.
int Nearest(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

// A stored x is (origin longitude - longitude) * ppd, and y is the same with latitude, so a new
// origin shifts the points and a new scale stretches them. With x = 50, ppd 100 to 200 and origin
// longitude 80 to 81, dLon is -1 and the result is (50 + 100) * 2 = 300, which is 1.5 degrees at
// 200 per degree.
bool ConvertPoints(Editor& ed, double newPpd, double newLat, double newLon, int* zeroFixes) {
  auto& hv = ed.map.header.value;
  const double oldPpd = Ppd(ed);
  const double k = newPpd / oldPpd;
  const double dLon = hv[kHdrOriginLon] - newLon;
  const double dLat = hv[kHdrOriginLat] - newLat;
  const int n = Entries(ed);
  // The work goes into copies, so a point that does not fit at the end of a long map can still
  // refuse the whole conversion without a trace.
  std::vector<int16_t> nx(ed.map.x), ny(ed.map.y);
  int zeros = 0;
  for (int i = 1; i < n; ++i) {
    // A marker's y is its colour, not a position; scaling it would recolour the feature.
    if (EXc(ed, i) == 0) continue;  // markers and the end entry stay
    double x = Nearest((EXc(ed, i) - oldPpd * dLon) * k);
    double y = Nearest((EYc(ed, i) - oldPpd * dLat) * k);
    if (!Fits16(x) || !Fits16(y)) return false;
    // x = 0 is what makes an entry a marker, so a point that lands there is pushed one unit aside;
    // otherwise it would split its feature.
    if (x == 0) {
      x = 1;
      ++zeros;
    }
    nx[static_cast<size_t>(i - 1)] = static_cast<int16_t>(x);
    ny[static_cast<size_t>(i - 1)] = static_cast<int16_t>(y);
  }
  // Points and header change together, once nothing can refuse any more. Points kept under a
  // header of another scale would all be in the wrong place.
  ed.map.x.swap(nx);
  ed.map.y.swap(ny);
  hv[kHdrPixelsPerDegree] = newPpd;
  hv[kHdrOriginLat] = newLat;
  hv[kHdrOriginLon] = newLon;
  if (zeroFixes) *zeroFixes = zeros;
  return true;
}

void ConvertMap(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  ClearScreen(ed);
  bool esc = false;
  std::string a = text::Trim(Ask(ed, "Enter desired SCALE in pixels-per-deg (ENTER to abort)", &esc));
  double ppd = text::Val(a);
  // Written as !(ppd > 0) so that a NaN is turned away as well as zero and negative numbers.
  if (esc || a.empty() || !(ppd > 0) || !std::isfinite(ppd)) {
    Redraw(ed);
    return;
  }
  ++ed.modifications;
  auto& hv = ed.map.header.value;
  double lat = hv[kHdrOriginLat], lon = hv[kHdrOriginLon];
  std::string b = text::Trim(Ask(ed, "Enter New Latitude of origin", &esc));
  if (esc) {
    Redraw(ed);
    return;
  }
  // An empty answer keeps the present origin, while an empty scale above aborts.
  if (!b.empty()) lat = text::Val(b);
  std::string c = text::Trim(Ask(ed, "Enter New Longitude of origin", &esc));
  if (esc) {
    Redraw(ed);
    return;
  }
  if (!c.empty()) lon = text::Val(c);
  s.PrintAt(3, 1, "");
  s.PrintAt(4, 1, "Now processing map points.");
  int zeros = 0;
  // The limits are tested first, so an origin out of range never reaches ConvertPoints and the map
  // stays as it was.
  if (std::fabs(lat) > 90 || std::fabs(lon) > 360 || !ConvertPoints(ed, ppd, lat, lon, &zeros)) {
    s.SetTextColour(12);
    s.PrintAt(6, 1, "CONVERSION REFUSED: points would not fit the map's units; nothing changed.");
    s.SetTextColour(15);
    Ask(ed, "Hit ENTER to continue..");
  } else {
    int row = 5;
    // Rows 5 to 35 hold at most 31 of these lines; further points are converted but not listed.
    for (int z = 0; z < zeros && row < 36; ++z) s.PrintAt(row++, 1, "ZERO value of X!  Converted to 1,");
    s.PrintAt(row + 2, 1, "CONVERSION SUCCESSFUL.");
    Ask(ed, "Hit ENTER to continue..");
  }
  ed.view.screenName = "MAP";
  ed.view.autoRedraw = true;
  ed.view.suppressDrawing = false;
  Redraw(ed);
}

void ImportMap(Editor& ed, bool overlayOnly) {
  pf::Screen& s = ed.pf.screen;
  const auto& hv = ed.map.header.value;
  if (overlayOnly) {
    // With autoRedraw off, MovePoint and DeletePoint skip their EditRedraw, which would wipe the
    // overlay: it exists only on the screen.
    ed.view.autoRedraw = false;
    ShowStatus(ed);
  } else if (ed.view.centreLat != hv[kHdrCentreLat] || ed.view.centreLon != hv[kHdrCentreLon]) {
    ed.view.centreLat = hv[kHdrCentreLat];
    ed.view.centreLon = hv[kHdrCentreLon];
    Redraw(ed);
  }
  s.SetTextColour(15);
  s.PrintAt(42, 1, text::Pad("IMPORT ALL FEATURES (of one color) FROM ANOTHER MAP THAT FIT INSIDE THIS MAP'S", 80));
  s.PrintAt(43, 1, text::Pad("BORDER.  POINTS ARE AUTOMATICALLY CONVERTED TO THE CURRENT SCALE AND ORIGIN.  ", 80));
  bool esc = false;
  std::string a = text::Trim(Ask(ed, "Enter map filename (" + ed.lastImport + ")", &esc));
  if (esc) return;
  if (!a.empty()) {
    ed.lastImport = a;
    if (a.find('.') == std::string::npos) ed.lastImport += ".MAP";
  }
  std::string found = FindMapFile(ed, ed.lastImport);
  std::string data;
  if (found.empty() || !ed.pf.files.ReadAll(found, data)) {
    ErrorMessage(ed, 53, ed.lastImport);
    return;
  }
  MapFile other;
  ReadMapFile(data.size() > kMaxMapFileBytes ? std::string_view() : std::string_view(data), other);
  NormaliseMap(other);
  const auto& ov = other.header.value;
  if (other.loadedCompressed) {
    PromptLine(ed, "OOPS, Cannot use a map in COMPRESSED format!");
    Beep(ed);
    return;
  }
  if (!(ov[kHdrPixelsPerDegree] > 0) || !std::isfinite(ov[kHdrPixelsPerDegree]) ||
      !std::isfinite(ov[kHdrOriginLat]) || !std::isfinite(ov[kHdrOriginLon])) {
    PromptLine(ed, "NOT A MAP FILE: " + ed.lastImport);
    Beep(ed);
    return;
  }
  std::string c = text::Upper(text::Trim(Ask(ed, "Color of feature to import (1 to 15) or ALL", &esc)));
  if (esc) return;
  const bool all = c.empty() || c == "ALL";
  const int wanted = text::ValInt(c);

  const double ppd = Ppd(ed);
  // The same conversion as in ConvertPoints, with the other file's origin and scale in the role of
  // the old ones.
  const double k = ppd / ov[kHdrPixelsPerDegree];
  const double dLon = ov[kHdrOriginLon] - hv[kHdrOriginLon];
  const double dLat = ov[kHdrOriginLat] - hv[kHdrOriginLat];
  const double fppd = ov[kHdrPixelsPerDegree];
  double xc, yc;
  DisplayCentreMap(ed, xc, yc);
  // The border box in map units: range / 60 is its half height in degrees. With ppd 100, range 30
  // and centre latitude 60, hy is 50 and hx is 50 / 0.5 = 100. The floor of 0.01 keeps hx finite
  // at the poles.
  const double hy = ppd * hv[kHdrRange] / 60;
  const double hx = hy / std::max(0.01, std::cos(hv[kHdrCentreLat] * kDegToRad));

  int zeroRow = 5;
  bool stopped = false;
  const int on = static_cast<int>(other.x.size());
  int feature = 0;
  for (int i = 0; i < on - 1 && !stopped; ++i) {
    if (other.x[static_cast<size_t>(i)] != 0) continue;
    // Counted before the colour filter, since names go by marker; skipping it for unwanted colours
    // would shift the names after them.
    ++feature;
    const int colour = other.y[static_cast<size_t>(i)];
    int j = i + 1;
    if (!all && colour != wanted) continue;
    const std::string name = other.featureNames[static_cast<size_t>(feature - 1)];
    int marker = 0;
    if (!overlayOnly) {
      if (!RoomForEntries(ed, 3, 1)) break;
      marker = Entries(ed);
      // The old end entry becomes the marker. From here until CloseBulkFeature the map has no end
      // entry.
      EY(ed, marker) = static_cast<int16_t>(colour);
      ed.map.featureNames.insert(ed.map.featureNames.end() - 1, name);
    }
    int kept = 0;
    bool lastOutside = false;
    double px = 0, py = 0;
    for (; j < on - 1 && other.x[static_cast<size_t>(j)] != 0; ++j) {
      double x = Nearest((other.x[static_cast<size_t>(j)] - fppd * dLon) * k);
      double y = Nearest((other.y[static_cast<size_t>(j)] - fppd * dLat) * k);
      bool outside = !Fits16(x) || !Fits16(y) || x > xc + hx || x < xc - hx || y > yc + hy || y < yc - hy;
      lastOutside = outside;
      if (!Fits16(x) || !Fits16(y)) continue;  // cannot be stored at all
      // The first two points are stored even when outside the border; after them only points
      // inside are.
      if (kept >= 2 && outside) continue;
      if (x == 0) {
        x = 1;
        if (!overlayOnly && zeroRow < 39)
          s.PrintAt(zeroRow++, 1, "ZERO value of X!  Converted to 1," + text::Str(other.y[static_cast<size_t>(j)]));
      }
      if (!overlayOnly) {
        // Two entries, for this point and for the end entry that CloseBulkFeature still has to
        // add.
        if (!RoomForEntries(ed, 2, 0)) {
          stopped = true;
          break;
        }
        ed.map.x.push_back(static_cast<int16_t>(x));
        ed.map.y.push_back(static_cast<int16_t>(y));
        ++ed.modifications;
      }
      double sx, sy;
      MapToScreen(ed, x, y, sx, sy);
      if (kept == 0) {
        if (std::fabs(sx) < 5000 && std::fabs(sy) < 5000)
          s.Circle(static_cast<int>(sx), static_cast<int>(sy), 2, 9);
      } else {
        ClippedLine(s, px, py, sx, sy, colour);
      }
      px = sx, py = sy;
      ++kept;
    }
    if (!overlayOnly) {
      // Nothing of it lies inside: the feature goes again.
      const bool keep = !(kept == 0 || (kept == 2 && lastOutside));
      // A feature of three points that all lie outside stores two, skips the third and ends with
      // kept = 2 and lastOutside set, so it is taken out again.
      CloseBulkFeature(ed, marker, keep);
      if (keep) ++ed.modifications;
    } else if (kept > 0 && std::fabs(px) < 5000 && std::fabs(py) < 5000) {
      s.Circle(static_cast<int>(px), static_cast<int>(py), 3, 10);
    }
    // j stands on the next marker or the end entry, and the loop's ++i lands there.
    i = j - 1;
  }
  for (int r = 40; r <= 43; ++r) s.PrintAt(r, 1, std::string(80, ' '));
  PromptLine(ed, stopped ? "MAP IS FULL: the import stopped; what fitted was added"
                         : "All map points converted...");
  ThreeTone(ed);
  if (!overlayOnly) ShowPointer(ed);
}
