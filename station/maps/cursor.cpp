// The map cursor: a small yellow ring moved by exclusive-or drawing, and the
// readout box in the top left corner (range, latitude, longitude and, in
// Britain, the national grid reference).
#include <cmath>

#include "platform/screen.h"
#include "platform/text.h"
#include "station/maps/draw_util.h"
#include "station/maps/maps.h"
#include "station/station.h"

namespace {

bool CursorOnScreen(const MapState& m, double x, double y) {
  return 4 < x && x < 635 && 3 < y && y < 343 * m.v;
}

constexpr int kReadoutRight = 123;   // pixel column of the readout frame's right side

}  // namespace

void MakeCursorImage(Station& s) {
  // Drawn on a scratch picture so making it never marks the map.
  pf::Screen scratch;
  scratch.Circle(4, 3, 4, 14);
  s.maps.cursorImage = scratch.Get(0, 0, 8, 6);
}

void ClampRange(Station& s) {
  MapState& m = s.maps;
  m.range = static_cast<float>(LimitDisplayRange(m.range, CurrentMapSlot(m.mapCache).ppd));
}

std::string PlotCur(Station& s) {
  MapState& m = s.maps;
  pf::Screen& sc = s.pf.screen;
  MapGeometry(s);
  std::string latText, lonText;
  FormatLatLon(m.cursor.lat, m.cursor.lon, latText, lonText);
  MapPageScope page(s);
  if (!page.drawable) return latText + "/" + lonText;   // the map is not up
  if (m.cursorImage.width == 0) MakeCursorImage(s);
  if (CursorOnScreen(m, m.cursorX, m.cursorY)) sc.PutXor(m.cursorX - 4, m.cursorY - 3, m.cursorImage);
  m.cursorX = m.cursorY = 0;
  double x = 320 + (m.centre.lon - m.cursor.lon) * MapScale(m) * LonFactor(m);
  double y = m.y0 + (m.centre.lat - m.cursor.lat) * MapScale(m) * m.v;
  if (CursorOnScreen(m, x, y)) {
    PerspectiveMap(m, x, y);
    const int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    if (CursorOnScreen(m, ix, iy)) {
      sc.PutXor(ix - 4, iy - 3, m.cursorImage);
      m.cursorX = ix;
      m.cursorY = iy;
    }
  }
  const float now = s.pf.clock.Timer();
  if (std::fabs(now - s.core.lastCommandTime) > 0.15f) {
    CursorReadout(s);
  } else {
    m.readoutPending = true;   // the dispatcher runs PlotCur again once keys pause
  }
  return latText + "/" + lonText;
}

void CursorReadout(Station& s) {
  MapState& m = s.maps;
  m.readoutPending = false;
  std::string latText, lonText;
  FormatLatLon(m.cursor.lat, m.cursor.lon, latText, lonText);
  std::string unit = " Nmiles ";
  double shown = m.range;
  if (s.wx.metricDisplay) {
    unit = " Kmetrs ";
    shown = m.range > 4 ? std::floor(m.range * 1.875048) : m.range * 2;
  }
  PrintRow(s, 1, 1, " Rng" + text::PadLeft(text::Num(shown), 4) + unit);
  PrintRow(s, 2, 1, " Lat  " + text::Left(latText, 2) + " " + text::Right(latText, 6));
  PrintRow(s, 3, 1, " Lon " + text::Left(lonText, 3) + " " + text::Right(lonText, 6));
  FramePixels(s, 1, 3, 0, kReadoutRight, 12);
  NgrReadout(s);
}

void NgrReadout(Station& s) {
  MapState& m = s.maps;
  s.core.traceLabel = "in NGR";
  s.pf.screen.Locate(4, 1);
  int e = 0, n = 0;
  std::string letters;
  if (!NationalGrid(m.cursor.lat, m.cursor.lon, e, n, letters)) {
    PrintRow(s, 4, 1, std::string(15, ' '));
    // The right side of a cyan four-row frame may still stand beside row 4.
    const int ch = s.pf.screen.CellHeight();
    s.pf.screen.Line(kReadoutRight, 3 * ch, kReadoutRight, 4 * ch, 0);
    FramePixels(s, 1, 3, 0, kReadoutRight, 12);
    return;
  }
  PrintRow(s, 4, 1, " NGR " + letters + " " + text::Right(text::Str(e), 3) + " " +
                        text::Right(text::Str(n), 3));
  FramePixels(s, 1, 4, 0, kReadoutRight, 11);
}
