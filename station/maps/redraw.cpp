// The full map redraw: the map for the centre and range, its lines by
// feature colour with the feature switches, dimming and dashed railroads,
// its labels, the scale bar and notes around it, the border marks and the
// border overview, then the cursor and every station.
#include <algorithm>
#include <cmath>

#include "platform/screen.h"
#include "platform/text.h"
#include "station/maps/draw_util.h"
#include "station/maps/maplist_station.h"
#include "station/maps/maps.h"
#include "station/station.h"

namespace {

// Half the bits are set in one run, so railroads draw as eight pixels on, eight off; PltLines uses
// it for lines whose header code is 8.
constexpr uint16_t kRailroadDash = 0x00FF;

// "###,###": right-aligned in 7 characters with a thousands comma.
std::string Thousands(long v) {
  // A comma goes in wherever a multiple of three digits is still to come: 12000 becomes "12,000",
  // then gets one leading space to fill the 7 columns.
  std::string digits = std::to_string(v);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return text::PadLeft(out, 7);
}

// The altitude scale of the perspective view, at the right edge.
void AltitudeScale(Station& s) {
  // Covers the right-hand strip with a filled box first, then prints heights over it, so map lines
  // beneath do not run through the figures.
  pf::Screen& sc = s.pf.screen;
  MapState& m = s.maps;
  sc.FillBox(584, 14, 639, 340, 8);
  PrintRow(s, 21, 74, "   000");
  PrintRow(s, 3, 74, "ALT(ft)");
  for (int i = 0; i <= 4; ++i) {
    // Each step is range * 1000 feet: a range of 250 gives 0, 250,000, 500,000 and 750,000, and
    // the fifth value, 1,000,000, is dropped because it no longer fits the 7-character field.
    const long value = static_cast<long>(i * static_cast<double>(m.range) * 1000);
    if (value >= 999999) continue;
    // The pixel positions are divided by the cell height to get text rows, so the scale keeps its
    // place in other text modes. With 14-pixel cells the rows are 21, 17, 13, 9 and 5.
    const int row = static_cast<int>(std::lround(294.0 / m.cellH - i * 56.0 / m.cellH));
    PrintRow(s, row, 74, Thousands(value));
  }
}

void NewUserNotes(Station& s) {
  const int rows = TextRows(s);
  PrintRow(s, 3, 52, "Move cursor to your QTH with");
  PrintRow(s, 4, 52, "(shft)arrows, NumLok off and");
  PrintRow(s, 5, 52, "(ctrl) PgDn.  Then press I M");
  // Text column c starts at pixel (c - 1) * 8, so the frame runs from just left of column 52 to
  // just right of column 79, the width of these 28-character lines. Changing the texts means
  // changing these numbers.
  FramePixels(s, 3, 5, 51 * 8 - 2, 79 * 8 + 1, 10);
  PrintRow(s, rows - 6, 65, "Use F1 for HELP");
  FrameText(s, rows - 6, 65, 15, 15);
  if (s.maps.mapList.isDefaultList) {
    const std::string name = text::RTrim(s.maps.mapList.fileName);
    PrintRow(s, rows - 5, 3, "Using " + name);
    PrintRow(s, rows - 4, 3, "use F C to change");
    // 17 is the length of the second line and 6 that of "Using ", so the frame fits whichever line
    // is longer.
    const int len = std::max<int>(17, 6 + static_cast<int>(name.size()));
    FramePixels(s, rows - 5, rows - 4, 2 * 8 - 2, (2 + len) * 8 + 1, 14);
  }
}

}  // namespace

// Runs the redraw in layers: choose the map, let PltLines clear and draw it, then put cursor,
// stations and notes on top. The geometry and cosine are refreshed first because the projection
// functions read them from the map state.
void RedrawMap(Station& s) {
  MapState& m = s.maps;
  s.ui.screenName = "MAP";
  m.redrawPending = false;
  MapGeometry(s);
  RecomputeCosLat(m);
  if (m.keepChoice) {
    // The flag holds for one redraw; the next one goes through PrepareMap again.
    m.keepChoice = false;   // Altmap/Overlay put their map in place already
    ClampRange(s);
  } else if (!PrepareMap(s)) {
    s.core.ended = true;    // no map file was ever found: the message is up
    return;
  }
  // Raises the border threshold to at least half the range. In the border view MapBrdrs then caps
  // it at that same half, so a full redraw at range 64 starts again from 32.
  m.minBorderRange = std::max(m.minBorderRange, m.range / 2);
  PltLines(s);
  m.mapShown = true;
  m.cursor = m.centre;
  PlotCur(s);
  if (s.wx.dfDisplay) DrawDfPlots(s);
  // After a key press has cut the line drawing short, the stations are left out too, so the user
  // gets control back sooner.
  if (!m.drawInterrupted) RedrawStations(s);
  if (s.tables.HookedIndex >= 0) HookAtCursor(s);
  if (s.core.newUserGuide != 0) NewUserNotes(s);
  if (m.filterActive == 0) ShowJustNote(s);
  if (m.perspective) AltitudeScale(s);
  // Printed last, since PltLines may clear the screen and the later layers could draw over it.
  if (!m.pendingNote.empty()) {
    NoticeLine(s, m.pendingNote, 12);
    m.pendingNote.clear();
  }
}

void PltLines(Station& s) {
  MapState& m = s.maps;
  pf::Screen& sc = s.pf.screen;
  s.core.traceLabel = "in PltLines";
  MapGeometry(s);
  RecomputeCosLat(m);
  const bool twoPages = s.core.secondPage == 1;
  // Zero means a fresh picture. Other values draw over what is on the screen, and 1 also skips the
  // map lines below.
  if (m.suppress == 0) {
    if (twoPages) sc.SetPages(1, sc.VisiblePage());
    sc.Clear();
    m.cursorX = m.cursorY = 0;
  }
  if (m.features.tint) {
    sc.SetTextColour(8, 15);
  } else {
    sc.SetTextColour(15, 0);
  }
  const MapSlot& slot = CurrentMapSlot(m.mapCache);
  const double scale = MapScale(m);
  const double lonFactor = LonFactor(m);
  // A slot with ppd 0 gets a zero factor instead of a division by zero, and the test before the
  // line loop keeps it from being drawn.
  const double perUnitV = slot.ppd > 0 ? scale / slot.ppd : 0;
  const double perUnitH = perUnitV * lonFactor;
  const double originX = ProjectX(m, slot.lon0);
  const double originY = ProjectY(m, slot.lat0);

  PrintRow(s, 1, 54, "  Drawing  " + slot.name);
  DrawMapLabels(s);
  RefreshStamps(s);

  m.drawInterrupted = false;
  // The lines also wait for a large enough range: at 32 units per degree a map is drawn from range
  // 10 upwards.
  if (m.features.all == -1 && slot.ppd > 0 && 320 / slot.ppd <= m.range && m.suppress != 1) {
    const bool dim = m.features.dim != 0 || m.borderView;
    int colour = 15;
    uint16_t pattern = 0xFFFF;
    bool enabled = false, first = false;
    double px = 0, py = 0;
    for (int i = 0; i < slot.entryCount - 1; ++i) {
      const int X = slot.x[i], Y = slot.y[i];
      // An entry with X of 0 is not a point but the header of a new line, with the feature code in
      // Y. The codes tested here obey the road, water and border switches; others stay enabled.
      // Dimming takes 8 off codes above 8 that no switch claims, so 15 becomes 7 while 12 keeps
      // its colour.
      if (X == 0) {
        int k = Y;
        enabled = true;
        if (k == 4 || k == 7 || k == 12) {
          enabled = m.features.roads != 0;
        } else if (k == 3) {
          enabled = m.features.water != 0;
        } else if (k == 6) {
          enabled = m.features.borders != 0;
        } else if (k > 8 && dim) {
          k -= 8;
        }
        // Tested on Y rather than k, because dimming may have changed k.
        pattern = Y == 8 ? kRailroadDash : 0xFFFF;
        colour = k & 15;
        first = true;
        // Looked at only on headers, so a line already begun is finished before the loop ends.
        if (s.pf.keys.KeyWaiting()) {   // a key stops the drawing at once
          m.drawInterrupted = true;
          break;
        }
        continue;
      }
      double x = originX + X * perUnitH;
      double y = originY + Y * perUnitV;
      PerspectiveMap(m, x, y);
      // The first point after a header has nothing to join to. It is set as a single pixel, with
      // its own bounds test, which also makes a one-point line visible.
      if (first) {
        first = false;
        if (enabled && x >= 0 && x < 640 && y >= 0 && y < sc.Height())
          sc.PSet(static_cast<int>(x), static_cast<int>(y), colour);
      } else if (enabled) {
        MapLine(sc, px, py, x, y, colour, pattern);
      }
      // Kept up to date for disabled and off-screen points as well, so the next segment starts
      // from its true neighbour.
      px = x;
      py = y;
    }
  }
  m.suppress = 0;
  CurrentMapSlot(m.mapCache).useCount += 1;

  // Scale bar: 200 pixels are very nearly DisplayRange statute miles.
  const int rows = TextRows(s);
  PrintRow(s, rows, 16, "|<--" + text::Left(text::Str(m.range), 5) + " Statute Mi -->");
  PrintRow(s, rows, 40, "|");
  sc.FillBox(120, static_cast<int>(348 * m.v), 320, static_cast<int>(349 * m.v), 14);

  const FeatureSwitches& f = m.features;
  std::string off;
  if (f.all == 0) off += "A ";
  if (f.borders == 0) off += "B ";
  if (f.calls == 0) off += "C ";
  if (f.headings == 0) off += "H ";
  if (f.labels == 0) off += "L ";
  if (f.roads == 0) off += "R ";
  if (f.water == 0) off += "W ";
  if (!off.empty()) {
    const std::string note = " Features OFF = " + off;
    PrintRow(s, 1, 18, note);
    FramePixels(s, 1, 1, 136, (17 + static_cast<int>(note.size())) * 8 + 1, 14);
  }

  // The border overview's notes take the bottom rows: the track memory note
  // goes first so that they stay readable.
  if (!m.borderView) MapBrdrs(s);
  PrintRow(s, rows, 54, "Track Memory is" + text::Str(s.tables.TrackCount / 2) + "% full.");
  FramePixels(s, rows, rows, 416, 639, 4);
  if (m.borderView) MapBrdrs(s);

  if (m.mapCache.lock != kAutomaticChoice)
    sc.Box(1, 1, 639, (rows - 1) * m.cellH - 1, 15);

  if (twoPages && m.suppress == 0) {
    sc.SetPages(1, 1);
    s.core.visiblePage = 1;
  }
  s.core.traceLabel.clear();
}

void DrawMapLabels(Station& s) {
  MapState& m = s.maps;
  if (m.features.labels == 0) return;
  const MapSlot& slot = CurrentMapSlot(m.mapCache);
  for (int i = 0; i < slot.labelCount && i < kSlotLabelCapacity; ++i) {
    const SlotLabel& label = slot.labels[i];
    // A label's range is the widest display range at which it still appears; zooming out beyond it
    // thins the names.
    if (label.range < m.range) continue;
    double x = ProjectX(m, label.lon), y = ProjectY(m, label.lat);
    if (m.perspective) {
      PerspectiveTransform(m, x, y);
      // Labels far up the tilted view are dropped, where the map is squeezed together and names
      // would crowd.
      if (y < 238 * m.v) continue;
    }
    DrawLabelText(s, x, y, text::RTrim(label.name), 0);
  }
}

// A label may start with "$", a symbol code and a size character: "$-BHome" draws symbol "-" at
// size 11, then the text "Home". Sizes run 0 to 9, then A for 10 and so on. The symbol is drawn
// before the text's limits are tested, so it can appear without its text.
void DrawLabelText(Station& s, double x, double y, const std::string& label, int rowOffset) {
  std::string t = label;
  if (!t.empty() && t[0] == '$' && t.size() >= 3) {
    const char code = t[1];
    const char sizeChar = t[2];
    int size = 0;
    if (sizeChar >= '0' && sizeChar <= '9') {
      size = sizeChar - '0';
    } else {
      size = static_cast<unsigned char>(text::Upper(std::string(1, sizeChar))[0]) - 55;
    }
    DrawSymbol(s, code, 0, 0, x, y, 15, size);
    t = text::Mid(t, 4);
  }
  const int ch = s.maps.cellH;
  const int len = static_cast<int>(t.size());
  if (len == 0) return;
  if (!(2 * ch < y && y < ch * (TextRows(s) - 1))) return;
  // The text lies to the left of the point, so the room needed grows with its length. Four
  // characters at x = 104 start in column 9 and end at pixel 96. Text that does not fit is left
  // out, not cut.
  if (!(8 * len + 8 < x && x < 632)) return;
  const int row = static_cast<int>(std::lround(y / ch - rowOffset));
  const int col = static_cast<int>(std::lround(x / 8 - len));
  PrintRow(s, row, std::max(1, col), t);
}

void RedrawStations(Station& s) {
  StationTables& t = s.tables;
  for (int i = 0; i <= t.StationCount && i < kPosSlots; ++i) {
    // DrwUnit works on local copies that are stored back afterwards; the mark needs one because
    // the table holds it as a float.
    std::string record = t.PosList[i];
    int mark = static_cast<int>(t.MarkFlag[i]);
    DrwUnit(s, 0, record, mark, s.maps.showJust, 0, 0);
    t.PosList[i] = record;
    t.MarkFlag[i] = static_cast<float>(mark);
  }
}

void MapBrdrs(Station& s) {
  MapState& m = s.maps;
  pf::Screen& sc = s.pf.screen;
  const MAPLIST& list = m.mapList;
  auto at = [&](const MapListEntry& e, double& x, double& y) {
    x = ProjectX(m, e.lon);
    y = ProjectY(m, e.lat);
    PerspectiveMap(m, x, y);
  };
  const double range = m.range;
  // Crosses where maps of comparable scale are.
  for (int i = 1; i <= list.count && i <= kMapListCapacity; ++i) {
    const MapListEntry& e = list.entries[i];
    const double r = e.range;
    // At range 64 this takes maps with ranges strictly between 32 and 128. Smaller maps than the
    // display get colour 15, equal or larger ones 14.
    if (!(2 * r > range && r / 2 < range)) continue;
    double x, y;
    at(e, x, y);
    const int colour = r < range ? 15 : 14;
    MapLine(sc, x - 3, y, x + 3, y, colour);
    MapLine(sc, x, y - 3, x, y + 3, colour);
  }
  if (!m.borderView) return;

  // The inner max keeps the upper bound from falling below 1 at small ranges, as std::clamp
  // requires ordered bounds.
  m.minBorderRange = std::clamp(m.minBorderRange, 1.0f, std::max(1.0f, m.range / 2));
  const double minR = m.minBorderRange;
  // One colour per doubling of range: 64 gives 14, 128 gives 15, and 256 wraps round to 9. The
  // small addend keeps exact powers of two from falling into the colour below.
  auto colourOf = [](double r) {
    int k = r <= 0 ? 8 : 8 + static_cast<int>(std::floor(std::log2(r) + 0.00001));
    if (k < 8) k = 8;
    if (k > 15) k -= 7;
    return k;
  };
  auto box = [&](const MapListEntry& e, double& x, double& y, double& w, double& h) {
    at(e, x, y);
    // h and w are half sizes, measured from the centre. The range counts as minutes of latitude:
    // an entry of 60 reaches one degree north and south, which is 100 * v pixels at display range
    // 100.
    h = e.range * MapScale(m) * m.v / 60;
    w = h / (m.v * 400) * 640 * m.cosLat;
  };
  // The fills have a pass of their own before the outlines, so that no fill hides a border or a
  // name.
  if (m.hierarchy) {
    for (int i = 1; i <= list.count && i <= kMapListCapacity; ++i) {
      const MapListEntry& e = list.entries[i];
      if (!(e.range > minR) || e.range >= 4096) continue;
      double x, y, w, h;
      box(e, x, y, w, h);
      if (x + w < 0 || x - w > 639 || y + h < 0 || y - h > sc.Height() - 1) continue;
      // Limited to just outside the screen before the casts, since a large map's box can reach far
      // beyond it when zoomed in.
      sc.FillBox(static_cast<int>(std::max(-1.0, x - w)), static_cast<int>(std::max(-1.0, y - h)),
                 static_cast<int>(std::min(640.0, x + w)), static_cast<int>(std::min(400.0, y + h)),
                 colourOf(e.range));
    }
  }
  for (int i = 1; i <= list.count && i <= kMapListCapacity; ++i) {
    const MapListEntry& e = list.entries[i];
    if (!(e.range > minR)) continue;
    double x, y, w, h;
    box(e, x, y, w, h);
    // Maps above four times the threshold are outlined in colour 0: with a threshold of 32, those
    // over 128.
    const int colour = e.range <= 4 * minR ? colourOf(e.range) : 0;
    MapLine(sc, x - w, y - h, x + w, y - h, colour);
    MapLine(sc, x + w, y - h, x + w, y + h, colour);
    MapLine(sc, x + w, y + h, x - w, y + h, colour);
    MapLine(sc, x - w, y + h, x - w, y - h, colour);
    // The corner is the lower right one; as the text ends left of its point and is raised one row,
    // the name falls inside the box.
    if (e.range > range / 4) DrawLabelText(s, x + w, y + h, text::RTrim(e.name), 1);
  }
  const int rows = TextRows(s);
  const std::string note = " Showing BORDERS of all MAPS in  MAPLIST." + text::Mid(list.fileName, 9) +
                           "  file with ranges of about" +
                           text::Str(std::floor(m.minBorderRange)) + "mi.";
  // Padded to the full 80 columns to wipe out the scale bar text and track note already printed
  // there.
  PrintRow(s, rows - 1, 1, text::Pad(note, 80));
  PrintRow(s, rows, 1,
           text::Pad(" Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.",
                     80));
  FramePixels(s, rows, rows, 0, 639, 14);
}
