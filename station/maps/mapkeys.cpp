// The map screen's keys: cursor moves, zoom and recentre, the home view and
// saved views, stepping through the stations, the perspective view, fitting
// every station in view, the border overview's F3/F4, and the serial mouse
// with its zoom bar.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "station/core/core.h"
#include "station/maps/draw_util.h"
#include "station/maps/maps.h"
#include "station/station.h"
#include "station/ui/ui.h"

namespace {

// These handlers share one view held in s.maps: centre, range and cursor. Arrow keys and mouse
// motion move only the cursor, through MoveCursorPixels, while zooming, recentring, presets and
// fitting change the centre or range and then call RedrawMap to show it. Zooming also recentres on
// the cursor, so the cursor's place decides what comes into view. The mouse decoder turns raw
// serial bytes into cursor motion, zoom bar state or a key string handed back to its caller.
constexpr double kArrowStep = 5;   // pixels per arrow key

// A factor above 1 widens the area shown, since the range is in miles: 2 turns 64 into 128. The
// clamp comes before the redraw so that the picture is drawn with a range the current map allows.
void Zoom(Station& s, double factor) {
  MapState& m = s.maps;
  m.range = static_cast<float>(m.range * factor);
  ClampRange(s);
  m.centre = m.cursor;
  RedrawMap(s);
}

// Reads a record's position in degrees, north and west positive, as the
// plotting reads it (south and east from the hemisphere letters).
bool RecordDegrees(const std::string& r, double& lat, double& lon) {
  // Degrees and minutes sit in separate columns: "3859.50" from column 26 gives 38 + 59.50 / 60 =
  // 38.9917.
  lat = text::Val(text::Cols(r, 26, 27)) + text::Val(text::Cols(r, 28, 32)) / 60;
  lon = text::Val(text::Cols(r, 35, 37)) + text::Val(text::Cols(r, 38, 42)) / 60;
  // A zero in either coordinate counts as no position. The outputs are already written by then, so
  // callers must check the result before using them.
  if (lat == 0 || lon == 0) return false;
  if (std::toupper(static_cast<unsigned char>(text::At(r, 33))) == 'S') lat = -lat;
  if (std::toupper(static_cast<unsigned char>(text::At(r, 43))) == 'E') lon = -lon;
  return true;
}

}  // namespace

void MoveCursorPixels(Station& s, double dx, double dy) {
  MapState& m = s.maps;
  // The geometry is refreshed first because the vertical factor v depends on the display mode and
  // enters the scale below.
  MapGeometry(s);
  const double perPixel = 1 / (MapScale(m) * m.v);   // degrees per pixel
  // Screen y grows downwards and longitude is positive to the west, so moving down or right
  // subtracts. At range 64 with v = 1 the scale is 156.25 pixels per degree, and a 5-pixel step is
  // 0.032 degrees.
  m.cursor.lat -= dy * perPixel;
  m.cursor.lon -= dx * perPixel;
  PlotCur(s);
}

void MapKeyUp(Station& s) { MoveCursorPixels(s, 0, -kArrowStep); }
void MapKeyDown(Station& s) { MoveCursorPixels(s, 0, kArrowStep); }
void MapKeyLeft(Station& s) { MoveCursorPixels(s, -kArrowStep, 0); }
void MapKeyRight(Station& s) { MoveCursorPixels(s, kArrowStep, 0); }

void MapKeyHome(Station& s) {
  s.maps.centre = s.maps.cursor;
  RedrawMap(s);
}

void MapKeyPgUp(Station& s) { Zoom(s, 2); }
void MapKeyPgDn(Station& s) { Zoom(s, 0.5); }
void MapKeyCtrlPgUp(Station& s) { Zoom(s, 8); }
void MapKeyCtrlPgDn(Station& s) { Zoom(s, 0.125); }

void SaveHomeView(Station& s) {
  MapState& m = s.maps;
  m.homeView = MapView{m.centre.lat, m.centre.lon, m.range};
}

void MapKeyEnd(Station& s) {
  MapState& m = s.maps;
  MapView v = m.homeView;
  // A range of 0 marks a home view that was not set; the configured map view stands in for it, and
  // if that has no range either the key does nothing.
  if (v.range <= 0) v = MapView{s.config.mapLat, s.config.mapLon, s.config.mapRange};
  if (v.range <= 0) return;
  m.centre = LatLon{v.lat, v.lon};
  m.range = v.range;
  RedrawMap(s);
}

void MapKeyPreset(Station& s, int digit) {
  MapState& m = s.maps;
  MapView v;
  if (digit == 1) {
    v = MapView{m.mapList.defaultLat, m.mapList.defaultLon, static_cast<float>(m.mapList.defaultRange)};
  } else if (digit == 3 || digit == 5 || digit == 7 || digit == 9) {
    // Digits 3, 5, 7 and 9 map to slots 0, 1, 2 and 3, the same sum SaveViewPreset uses.
    const SavedView& saved = s.config.savedViews[(digit - 3) / 2];
    v = MapView{saved.lat, saved.lon, saved.range};
  } else {
    return;
  }
  // Latitude 0 marks an empty preset, which leaves the display alone. A preset with a position but
  // no range keeps the current zoom.
  if (v.lat == 0) return;
  m.centre = LatLon{v.lat, v.lon};
  if (v.range > 0) m.range = v.range;
  RedrawMap(s);
}

namespace {

void StepStation(Station& s, int step) {
  StationTables& t = s.tables;
  MapState& m = s.maps;
  int slot = t.HookedIndex + step;
  // Stepping wraps round through slot 0 as well as the numbered stations: with 10 stations,
  // forward from 10 goes to 0 and back from 0 goes to 10.
  if (slot > t.StationCount) slot = 0;
  if (slot < 0) slot = t.StationCount;
  t.HookedIndex = slot;
  ShowStation(s, slot);
  const std::string& r = t.PosList[slot];
  double lat = text::Val(text::Cols(r, 26, 27)) + text::Val(text::Cols(r, 28, 32)) / 60;
  double lon = text::Val(text::Cols(r, 35, 37)) + text::Val(text::Cols(r, 38, 42)) / 60;
  if (text::At(r, 33) == 'S') lat = -lat;
  if (text::At(r, 43) == 'E') lon = -lon;
  // The limits are in degrees and grow with the range: at range 64 a station more than 1.68
  // degrees of longitude or 1.16 of latitude from the centre gets the note. The view itself is not
  // moved.
  if (std::fabs(lon - m.centre.lon) > m.range / 38.0 || std::fabs(lat - m.centre.lat) > m.range / 55.0) {
    const int rows = TextRows(s);
    PrintRow(s, rows, 1,
             " NOTE:  STATION IS OFF SCREEN.   HIT HOME KEY TO RE-CENTER and RE-DRAW MAP     ");
    FramePixels(s, rows, rows, 0, 639, 14);
  }
}

}  // namespace

void MapKeyNextStation(Station& s) { StepStation(s, 1); }
void MapKeyPrevStation(Station& s) { StepStation(s, -1); }

void MapKeyPerspective(Station& s) {
  s.maps.perspective = !s.maps.perspective;
  RedrawMap(s);
}

void FitAllStations(Station& s) {
  MapState& m = s.maps;
  StationTables& t = s.tables;
  // The limits start inside out so that the first located station replaces all four.
  double latMin = 90, latMax = -90, lonMin = 180, lonMax = -180;
  bool any = false;
  for (int i = 1; i <= t.StationCount && i < kPosSlots; ++i) {
    double lat, lon;
    if (!RecordDegrees(t.PosList[i], lat, lon)) continue;
    any = true;
    latMin = std::min(latMin, lat);
    latMax = std::max(latMax, lat);
    lonMin = std::min(lonMin, lon);
    lonMax = std::max(lonMax, lon);
  }
  if (!any) return;   // nothing located: keep the view as it is
  const double h = std::fabs(latMax - latMin) / 2;
  const double w = std::fabs(lonMax - lonMin) / 2;
  // The larger half-span, with height weighted by 1.3, sets the range in miles. The added 1 keeps
  // the logarithm defined when all stations share one point.
  const double b = h * 1.3 >= w ? 1 + 60 * h : 1 + 36 * w;
  // Rounds up to the next power of two: half-spans of 1 degree high and 2 wide give 1 + 36 * 2 =
  // 73, so 128. A single station gives b = 1 and a range of 2.
  m.range = static_cast<float>(std::pow(2.0, std::floor(std::log(b) / std::log(2.0)) + 1));
  m.centre = LatLon{latMin + h, lonMin + w};
  RedrawMap(s);
}

void MapKeyF3(Station& s) {
  // Outside the border overview the key is ignored, so the minimum range changes only while its
  // effect is on screen.
  if (!s.maps.borderView) return;
  s.maps.minBorderRange /= 2;
  MapBrdrs(s);
}

void MapKeyF4(Station& s) {
  if (!s.maps.borderView) return;
  s.maps.minBorderRange *= 2;
  MapBrdrs(s);
}

void MapClearOverlays(Station& s) {
  MapState& m = s.maps;
  m.borderView = false;
  m.showJust.clear();
  // -1 means no filter is in force, so it is reset together with the filter text.
  m.filterActive = -1;
  s.wx.dfDisplay = false;
}

// ---- Serial mouse ----

namespace {

// Each band doubles the factor of the one to its left: x below 224 gives 1/32, 321 to 344 gives 1,
// and 441 onwards gives 32.
double ZoomFactorAt(int x) {
  static const int kEdges[] = {224, 249, 273, 297, 321, 345, 369, 393, 417, 441};
  double f = 1.0 / 32;
  for (int edge : kEdges) {
    if (x < edge) return f;
    f *= 2;
  }
  return 32;
}

}  // namespace

std::string MouseBytes(Station& s, const std::string& bytes) {
  MapState& m = s.maps;
  std::string produced;
  // An incomplete report stays in the buffer between calls, so new bytes are joined to it before
  // decoding.
  m.mouseBytes += bytes;
  for (;;) {
    // Find the start of a report.
    size_t start = 0;
    while (start < m.mouseBytes.size() && static_cast<unsigned char>(m.mouseBytes[start]) < 192) ++start;
    // A report starts with a byte of 192 or more; whatever precedes it is dropped, which brings
    // the decoder back in step after lost bytes.
    m.mouseBytes.erase(0, start);
    if (m.mouseBytes.size() < 3) break;
    // The low six bits of the first byte are peeled off from the top: 32 left button, 16 right
    // button, 8 and 4 the high bits of y, 2 and 1 those of x.
    int e = static_cast<unsigned char>(m.mouseBytes[0]) - 192;
    const int b2 = static_cast<unsigned char>(m.mouseBytes[1]);
    const int b3 = static_cast<unsigned char>(m.mouseBytes[2]);
    m.mouseBytes.erase(0, 3);
    std::string key;
    bool button = false;
    MapGeometry(s);
    if (e > 31) {   // left button
      e -= 32;
      button = true;
      key = std::string(1, '\r');
      if (m.zoomBar) {
        m.zoomBar = false;
        // While the bar is open the cursor's x picks the factor. The cursor then returns to where
        // it stood when the bar opened, so the Home key returned here recentres on that place and
        // not on the bar.
        m.range = static_cast<float>(m.range * ZoomFactorAt(m.cursorX));
        ClampRange(s);
        key = pf::ExtendedKey(pf::scan::Home);
        m.cursor = m.zoomCursor;
      } else if (OnMapScreen(s) && (m.cursorX != 0 || m.cursorY != 0) && m.cursorX < 104 &&
                 m.cursorY < 42 * m.v) {
        key = std::string(1, 'P');
      }
    }
    if (e > 15) {   // right button
      e -= 16;
      button = true;
      if (!OnMapScreen(s)) {
        // Off the map screen the right button acts as Home, even if the left button has already
        // set a key.
        key = pf::ExtendedKey(pf::scan::Home);
      } else if (key.empty()) {
        m.zoomBar = true;
        m.zoomCursor = m.cursor;
        const int row = TextRows(s) / 2;
        PrintRow(s, row, 27, "ZOOM .1 .2 .5  1  2  4  8  16");
        s.pf.screen.Box(194, static_cast<int>(154 * m.v), 448, static_cast<int>(168 * m.v), 14);
      }
    }
    int yHigh = 0;
    if (e > 7) {
      yHigh += 128;
      e -= 8;
    }
    if (e > 3) {
      yHigh += 64;
      e -= 4;
    }
    const int xHigh = 64 * e;
    int dx = b2 - 128 + xHigh, dy = b3 - 128 + yHigh;
    // The joined value is an eight-bit signed number: bytes 195, 191, 128 give dx = 63 + 192 =
    // 255, which becomes -1.
    if (dx > 127) dx -= 256;
    if (dy > 127) dy -= 256;
    if (!key.empty()) {
      produced = key;
    } else if (!button && (dx != 0 || dy != 0)) {
      // On a list with a selection marker the vertical motion steps the
      // marker, as Up and Down do there; the map cursor keeps the rest.
      const bool markerList = IsLsScreen(s) || s.ui.screenName == "POSITS";
      if (markerList && dy != 0) {
        if (dx != 0) MoveCursorPixels(s, dx, 0);
        // Only the sign of dy counts, so one report moves the marker one row however fast the
        // mouse went.
        MoveMarker(s, dy < 0 ? -1 : 1);
      } else {
        MoveCursorPixels(s, dx, dy);
      }
    }
    if (button) {
      m.mouseBytes.clear();   // the rest of the port buffer goes, once
      break;
    }
  }
  return produced;
}

std::string PollMouse(Station& s) {
  pf::SerialPort* port = AuxPort(s);
  // With fewer than 3 bytes waiting nothing is read, and they stay in the port for a later poll.
  if (port == nullptr || !port->IsOpen() || port->Waiting() < 3) return "";
  return MouseBytes(s, port->Read());
}
