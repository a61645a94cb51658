// Map view, the loaded maps, symbols and station plotting: projection of
// latitude/longitude onto the 640-pixel-wide map, the full redraw, the map
// cursor and its readout, the border overview, the perspective view, the
// turtle-drawn symbol set, and one station's drawing with its overlays.
// The map files, map list and four-slot cache themselves are in mapfiles/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "mapfiles/maplist.h"
#include "platform/screen.h"

struct Station;
namespace pf {
class Screen;
}

// Capacities.
constexpr int kGlyphCount = 22;        // map digit glyphs 0..21
constexpr int kCapCharts = 37;         // CAP grid charts (SYSTEM\CAPGRID.dat lines)

// A latitude/longitude pair, decimal degrees, north and WEST positive.
struct LatLon {
  double lat = 0;
  double lon = 0;
};

// A saved view: centre and range (miles).
struct MapView {
  double lat = 0, lon = 0;
  float range = 0;
};

// The turtle pen: position (pixels), colour, turn angle (degrees, counter-
// clockwise).
struct TurtlePen {
  double x = 0, y = 0;
  int colour = 15;
  int angle = 0;
};

// Feature switches: -1 shown, 0 hidden (Dim and Tint: -1 on, 0 off).
struct FeatureSwitches {
  int all = -1, roads = -1, water = -1, borders = -1, labels = -1, calls = -1, headings = -1;
  int dim = 0, tint = 0;
};

// One chart of the CAP search grid.
struct CapChart {
  std::string name;       // chart name, 6 characters
  double lat = 0, lon = 0;  // north-west corner, degrees (west positive)
  int cols = 0, rows = 0;   // 15-minute columns and rows
};

struct MapState {
  // --- Map list and the maps in memory (mapfiles/) ---
  MAPLIST mapList;
  MapCache mapCache;

  // --- View ---
  LatLon centre;                 // DisplayCentre
  float range = 64;              // DisplayRange, miles (1/32 .. 8192)
  double cosLat = 1;             // cos(centre latitude), recomputed each redraw
  LatLon cursor;                 // MapCursor
  int cursorX = 0, cursorY = 0;  // last drawn screen position of the cursor image (0,0: none)
  pf::Image cursorImage;         // CursorImage, 9 x 7 pixels (MakeCursorImage)
  bool readoutPending = false;   // PlotCur skipped the CursorReadout (keys came fast)
  bool perspective = false;      // PerspectiveView (key Y)
  FeatureSwitches features;      // FeatureSwitches
  bool borderView = false;       // BorderView: overview on screen, map dimmed
  bool hierarchy = false;        // border overview with filled boxes
  float minBorderRange = 256;    // MinBorderRange, miles
  MapView homeView;              // the End key's view (ports opened / config saved)
  bool redrawPending = false;    // redraw at the next chance
  int suppress = 0;              // 0 normal, 1 no clear + no lines, other: overlay
  bool drawInterrupted = false;  // the last PltLines was stopped by a key
  bool mapShown = false;         // a map picture has been drawn at least once
  bool keepChoice = false;       // next redraw keeps the chosen map (Altmap, Overlay)

  // --- Screen geometry (from the display mode, refreshed by MapGeometry) ---
  double y0 = 175;               // vertical centre, pixels
  double v = 1;                  // vertical factor (4/7 on the 200-line picture)
  int cellH = 14;                // pixels per text row

  // --- Mouse and ZoomBar ---
  bool zoomBar = false;          // ZoomBar shown
  LatLon zoomCursor;             // cursor when the bar opened
  std::string mouseBytes;        // bytes of a report being assembled

  // --- Symbols ---
  TurtlePen pen;
  std::array<std::string, kGlyphCount> glyphs{};   // GlyphTable (InitGlyphs)
  std::string pendingNote;   // a notice to show once the map picture is drawn
  std::string ssidSymbols = "aBfbYX's>SOjRkv";     // SsidSymbolTable, SSID 1..15
  // Symbols as drawn before, by their exact drawing call: a station heard
  // again at the same place is put down from its stamp.
  struct SymbolStamps {
    using Call = std::array<uint64_t, 8>;   // the call's arguments, bit for bit
    struct Entry {
      Call call;
      pf::Stamp stamp;
      TurtlePen pen;   // where the drawing left the pen
    };
    static constexpr size_t kMost = 4096;   // then all go: a few megabytes at most
    std::vector<Entry> entries;
    std::vector<uint64_t> hashes;           // open addressing: 0 free, else hash | 1
    std::vector<uint32_t> at;               // entry of each used place
    static uint64_t Hash(const Call& c) {
      uint64_t h = 0x9E3779B97F4A7C15ULL;
      for (uint64_t w : c) h = (h ^ w) * 0x100000001B3ULL + (h >> 29);
      return h | 1;
    }
    Entry* Find(const Call& c) {
      if (hashes.empty()) return nullptr;
      const uint64_t h = Hash(c);
      for (size_t i = h & (hashes.size() - 1);; i = (i + 1) & (hashes.size() - 1)) {
        if (hashes[i] == 0) return nullptr;
        if (hashes[i] == h && entries[at[i]].call == c) return &entries[at[i]];
      }
    }
    void Add(Entry e) {
      if (entries.size() >= kMost || hashes.empty()) {
        entries.clear();
        hashes.assign(2 * kMost, 0);
        at.assign(2 * kMost, 0);
      }
      const uint64_t h = Hash(e.call);
      size_t i = h & (hashes.size() - 1);
      while (hashes[i] != 0) i = (i + 1) & (hashes.size() - 1);
      hashes[i] = h;
      at[i] = static_cast<uint32_t>(entries.size());
      entries.push_back(std::move(e));
    }
  };
  SymbolStamps symbolStamps;
  // Records' position and course/speed columns as numbers, by their text.
  struct DrawnPosition {
    char text[26];
    bool known = false, placed = false;
    double lat = 0, lon = 0, course = 0, speed = 0;
    double headX = 0, headY = 0;   // the course line's reach before the map's scaling
  };
  std::array<DrawnPosition, 256> drawnPositions{};
  uint64_t symbolStampsPut = 0;   // symbols put down from a stamp

  // --- Station plotting ---
  std::string showJust;          // ShowJustFilter: "", "DoL", "DoM", "DoW" or a symbol code
  int filterActive = -1;         // FilterActive: 0 while a SHOW JUST filter is in force
  int fadeToGray = 0;            // FadeToGray (-1 on)
  int deadReckoning = 0;         // DeadReckoning (-1 on; the CONTROLS menu's DR)
  int plotMode = 0;              // PlotMode: 0, -1 PHG circles, 2 coverage, 3 after coverage
  int lastX = 0, lastY = 0;      // screen point of the last station drawn
  int vecX = 0, vecY = 0;        // end of its course vector (replay erases it)
  bool haveVec = false;

  // --- Overlays ---
  std::array<CapChart, kCapCharts + 1> capCharts{};  // CAP grid charts 1..37
  int capCount = 0;              // charts loaded (0: not read yet)
};

// ---- Geometry and projection ----
void MapGeometry(Station& s);                 // y0, v, cell height from the display mode
double MapScale(const MapState& m);           // 10000 / DisplayRange, pixels per degree latitude
double LonFactor(const MapState& m);          // 1.3714286 x cos-latitude
void RecomputeCosLat(MapState& m);
double ProjectX(const MapState& m, double lon);
double ProjectY(const MapState& m, double lat);
// Tilts (x, y) when PerspectiveView is on; otherwise leaves them.
void PerspectiveMap(const MapState& m, double& x, double& y);
void PerspectiveTransform(const MapState& m, double& x, double& y);  // always tilts

// ---- Redraw ----
void RedrawMap(Station& s);            // full redraw (honours `suppress`)
void PltLines(Station& s);             // lines, labels, scale bar, notes, borders
void DrawMapLabels(Station& s);
void DrawLabelText(Station& s, double x, double y, const std::string& text, int rowOffset);
void RedrawStations(Station& s);
void MapBrdrs(Station& s);             // border crosses, and the overview when BorderView
// Cursor: moves the CursorImage to MapCursor, refreshes the readout, returns
// "DDMM.mmN/DDDMM.mmW".
std::string PlotCur(Station& s);
void CursorReadout(Station& s);
void NgrReadout(Station& s);
// British national grid of a position: easting and northing in hectometres,
// and the two grid letters; false outside 49..60 N, 2 E..8 W.
bool NationalGrid(double lat, double lon, int& easting, int& northing, std::string& letters);
// "DDMM.mmH" (8) and "DDDMM.mmH" (9).
void FormatLatLon(double lat, double lon, std::string& latText, std::string& lonText);
void MakeCursorImage(Station& s);      // yellow ring captured at start-up
void ClampRange(Station& s);           // range limits of the current map

// ---- Keys on the map screen (the dispatcher calls these) ----
void MapKeyUp(Station& s);             // Up arrow: cursor 5 pixels north
void MapKeyDown(Station& s);           // Down arrow
void MapKeyLeft(Station& s);           // Left arrow: cursor west
void MapKeyRight(Station& s);          // Right arrow
void MoveCursorPixels(Station& s, double dx, double dy);  // arrows and mouse
void MapKeyHome(Station& s);           // Home: recentre on the cursor and redraw
void MapKeyPgUp(Station& s);           // PgUp: range x 2
void MapKeyPgDn(Station& s);           // PgDn: range x 0.5
void MapKeyCtrlPgUp(Station& s);       // Ctrl-PgUp: range x 8
void MapKeyCtrlPgDn(Station& s);       // Ctrl-PgDn: range x 0.125
void MapKeyEnd(Station& s);            // End: back to the home view
void SaveHomeView(Station& s);         // ports opened / configuration saved: End's view
// 1, 3, 5, 7, 9: recall a ViewPreset (1: the map-list default; 3-9: the
// configuration's saved views, written by MAP Save).
void MapKeyPreset(Station& s, int digit);
void MapKeyNextStation(Station& s);    // "+": hook the next station
void MapKeyPrevStation(Station& s);    // "-": hook the previous station
void MapKeyPerspective(Station& s);    // Y: toggle the perspective view
void FitAllStations(Station& s);       // F9
void MapKeyF3(Station& s);             // F3 in the border overview: smaller maps
void MapKeyF4(Station& s);             // F4: larger maps
void MapClearOverlays(Station& s);     // space bar: BorderView, SHOW JUST, DF display off (no redraw)
// Mouse on the auxiliary port: call while 3 or more bytes wait. Moves the
// cursor, opens and closes the ZoomBar, and returns the key a button
// produced for the caller to dispatch ("" none, "\r" Enter, Home, "P").
std::string PollMouse(Station& s);
std::string MouseBytes(Station& s, const std::string& bytes);  // the decoder

// ---- Menus ----
void MapMenu(Station& s);              // M: "MAPcmds: ..."
void FeaturesMenu(Station& s);         // MAP F
void ApplyFeatureAnswer(Station& s, char answer);
void SaveViewPreset(Station& s);       // MAP S
void PlotsMenu(Station& s);            // MAP P
void ShowJustMenu(Station& s);         // J
void ShowJustNote(Station& s);         // the active filter's note (full redraw)

// ---- Symbols ----
void InitGlyphs(MapState& m);          // fills the GlyphTable
void TurtleDraw(pf::Screen& screen, TurtlePen& pen, const std::string& commands);
void TurtleDraw(Station& s, const std::string& commands);
void DrawSymbol(Station& s, char code, double course, double speed, double x, double y,
                int colour, int size);
// The overlay character (A-Z, 0-9) of a record's table column drawn on its symbol.
void DrawOverlay(Station& s, char overlay, double x, double y);
char PickSymbol(Station& s, char current);
void SymbolChart(Station& s);          // chart of every symbol "!" .. "}"

// ---- Stations and overlays ----
// Draws one PosList station. `phase`: 0 normal, 1 after an update, 2 old position.
void DrwUnit(Station& s, int replayFlag, std::string& record, int& mark, const std::string& filter,
             int level, int phase);
int StationColour(Station& s, const std::string& record, int phase);
double RecordAgeHours(Station& s, const std::string& stamp8);   // stamp DDHHMM framed by 2 chars
bool StationVisible(Station& s, const std::string& record, int mark, const std::string& filter,
                    int colour);
void PhgCircle(Station& s, const std::string& record, double x, double y, int colour, int level);
void RangeRings(Station& s);           // PLOTS R
void GridSquares(Station& s);          // PLOTS G
std::string Maidenhead(double lat, double lon);   // 6-character locator
void CapGrid(Station& s);              // PLOTS C
bool LoadCapGrid(Station& s);
