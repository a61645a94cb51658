// The four-row station details block at the bottom of the screen (a hooked
// or selected station's record, its latest text, header and heard counts)
// and the Find command, which looks a callsign up in the lists or centres
// the map on a Maidenhead grid square.
#include <algorithm>

#include "station/stations/lists_draw.h"

namespace {

// The middle of a 4- or 6-character Maidenhead locator, degrees, north and
// west positive. False when the locator is not one.
bool GridCentre(const std::string& locator, double& lat, double& lon) {
  const std::string g = text::Upper(locator);
  if (g.size() < 4) return false;
  const auto letter = [](char c) { return c >= 'A' && c <= 'R'; };
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!letter(g[0]) || !letter(g[1]) || !digit(g[2]) || !digit(g[3])) return false;
  // Fields are 20 by 10 degrees and squares 2 by 1, counted from the south-west corner; west is
  // positive, so longitude falls as the letters rise. EM79 starts at 86 west, 39 north, and the
  // half-square step below makes it 85, 39.5.
  lon = 180.0 - 20.0 * (g[0] - 'A') - 2.0 * (g[2] - '0');
  lat = -90.0 + 10.0 * (g[1] - 'A') + (g[3] - '0');
  if (g.size() >= 6 && g[4] >= 'A' && g[4] <= 'X' && g[5] >= 'A' && g[5] <= 'X') {
    // Subsquares are 5 by 2.5 minutes, and the added 2.5 and 1.25 reach the middle of one. A fifth
    // and sixth character that are not both A to X are ignored, so a closing bracket does no harm.
    lon -= (g[4] - 'A') * 5.0 / 60.0 + 2.5 / 60.0;
    lat += (g[5] - 'A') * 2.5 / 60.0 + 1.25 / 60.0;
  } else {
    lon -= 1.0;
    lat += 0.5;
  }
  return std::abs(lat) < 90 && std::abs(lon) < 180;
}

}  // namespace

void ShowStation(Station& s, int slot) {
  auto& t = s.tables;
  if (slot < 0 || slot > t.StationCount) return;
  const int R = Rows(s);
  const std::string& rec = t.PosList[slot];
  const PosFix fix = ParsePosition(rec);
  // Moves the map cursor as a side effect: to the station, or to the map centre when the record
  // gives no fix. PlotCur must follow, because the ring below uses the cursor's screen position.
  if (fix.lat != 0 || fix.lon != 0) s.maps.cursor = {fix.lat, fix.lon};
  else s.maps.cursor = s.maps.centre;
  PlotCur(s);
  int k = 10;
  std::string label = " Cursr@ ";
  if (slot == t.HookedIndex) {
    k = 14;
    label = " Hooked ";
  }
  if (fix.symbol == '_' || fix.symbol == 'W') k = 9;
  // The ring goes round the station on the map: on the map's own page when
  // a list is shown over it, and not at all when the cursor is off the map.
  auto& scr = s.pf.screen;
  const int oldDraw = scr.DrawPage();
  const bool mapPage = s.core.secondPage == 1 && s.ui.screenName != "MAP";
  if (mapPage) scr.SetPages(1, scr.VisiblePage());
  // Only one ring is remembered, so the old one is painted out in colour 0 before its coordinates
  // are overwritten.
  if (s.ui.detailsDrawn) scr.Circle(s.ui.detailsX, s.ui.detailsY, 20, 0);
  s.ui.detailsDrawn = s.maps.cursorX != 0 || s.maps.cursorY != 0;
  s.ui.detailsX = s.maps.cursorX;
  s.ui.detailsY = s.maps.cursorY;
  if (s.ui.detailsDrawn) scr.Circle(s.ui.detailsX, s.ui.detailsY, 20, k);
  if (mapPage) scr.SetPages(oldDraw, scr.VisiblePage());
  Put(s, R - 3, 1, label + text::Pad(text::Left(rec, 9), 9) + text::Spaces(24), 15);
  Put(s, R - 2, 1, " Pos:" + text::Pad(text::Mid(rec, kColKind), 75), 15);
  // Sets LatestIndex for StationInfo, which takes no slot of its own. It becomes -1 when the
  // station has no LATEST entry, and the text, header and counts then come out blank.
  FindLatest(s, text::Pad(text::Left(rec, 10), 10));
  StationInfo(s, k);
  if (slot == t.HookedIndex) {
    Put(s, R, 1,
        text::Pad(" HOOKED CMDS:  All-bcns,  Delete,  Kill,  Move cursr & INS,  ENTER to unhook ", 80),
        14);
    OutlineRow(s, R, 14);
  } else {
    Put(s, R, 1, text::Spaces(80));
  }
}

void StationInfo(Station& s, int colour) {
  auto& t = s.tables;
  const int R = Rows(s);
  const int h = CellH(s);
  const int li = t.LatestIndex;
  if (li >= 0) Put(s, R - 1, 1, " Bcn:" + text::Pad(text::Mid(t.LatestList[li], 18), 74), 15);
  else Put(s, R - 1, 1, text::Spaces(80));
  // Slot 0 gets its text but no header or counts: row 0 of HeardTable holds the hours of the
  // columns, not a station's counts.
  if (li > 0 && !DxMode(s)) {
    const std::string& head = t.HeaderList[li];
    const int p = text::Find(head, ">");
    Put(s, R - 3, 18, p ? text::Pad(text::Mid(head, p, 24), 24) : text::Spaces(24), 15);
    // Column 8 is the blank that ends the eight-character label, so the header's first character
    // lands just before the callsign.
    Put(s, R - 3, 8, std::string(1, text::At(head, 1)), 15);
  } else if (li >= 0) {
    Put(s, R - 3, 18, text::Spaces(24));
  }
  auto& scr = s.pf.screen;
  scr.Box(0, (R - 3) * h, 639, (R - 1) * h - 1, colour);
  if (li > 0) {
    std::string heard = " Heard: ";
    const int last = t.HourColumn;
    // Newest hour first, at most ten cells, never column 0: HourColumn 12 shows 12 down to 3, and
    // 4 shows 4 down to 1.
    for (int c = last; c >= std::max(last - 9, 1); --c) heard += HeardCell(t.HeardTable[c][li]);
    Put(s, R - 3, 42, heard, 15);
  } else {
    Put(s, R - 3, 42, text::Spaces(38));
  }
  scr.Box(0, (R - 4) * h, 639, (R - 3) * h - 1, colour);
  scr.Line(332, (R - 4) * h, 332, (R - 3) * h - 1, colour);
}

int FindCommand(Station& s) {
  auto& t = s.tables;
  const int R = Rows(s);
  const std::string answer = PromptInput(s, "Enter CALLSIGN or [GridSquare");
  int code = kFindNone;
  int row = 0;
  if (answer.empty()) {  // nothing asked for: leave quietly
    BlankRow(s, R - 2);
    s.ui.findCode = 0;
    return kFindNone;
  }
  if (answer[0] != '[') {
    const std::string want = text::Upper(answer);
    const int n = static_cast<int>(want.size());
    t.LatestIndex = -1;
    t.CurrentIndex = -1;
    // Matches on the leading characters typed, and without a break the last match wins in both
    // loops. Slot 0 is not searched.
    for (int i = 1; i <= t.LatestCount; ++i)
      if (text::Upper(text::Left(t.LatestList[i], n)) == want) t.LatestIndex = i;
    for (int i = 1; i <= t.StationCount; ++i)
      if (text::Upper(text::Left(t.PosList[i], n)) == want) t.CurrentIndex = i;
    if (s.ui.screenName != "MAP") {
      // POSITS prefers the position entry; the other list screens prefer the LATEST entry and fall
      // back to the position only without one.
      if ((s.ui.screenName == "POSITS" || t.LatestIndex < 0) && t.CurrentIndex >= 0) {
        // Integer division rounds down to the start of a page. With a step of 16, index 35 gives
        // top 32 and row 8; PlaceMarker turns that into 4 steps, which MarkedEntry reads back as
        // 35.
        s.ui.positsTop = t.CurrentIndex / kPageStep * kPageStep;
        code = kFindPosits;
        row = t.CurrentIndex - s.ui.positsTop + 5;
      } else if (t.LatestIndex >= 0) {
        code = s.ui.screenName == "LSH" ? kFindHeard
               : s.ui.screenName == "LSD" ? kFindDigis
                                          : kFindLatest;
        s.ui.latestTop = t.LatestIndex / kPageStep * kPageStep;
        row = t.LatestIndex - s.ui.latestTop + 5;
      }
    } else if (t.CurrentIndex >= 0) {
      code = kFindMap;
    } else if (t.LatestIndex >= 0) {
      code = kFindLatestOnly;
      // Heard but without a position: there is nothing to home on, so the details block is filled
      // here and ShowFound draws nothing more for this code.
      Put(s, R - 3, 1, " CALL:  " + text::Pad(text::Left(t.LatestList[t.LatestIndex], 9), 9) +
                           text::Spaces(24), 15);
      Put(s, R - 1, 1, text::Spaces(80));
      StationInfo(s, 10);
    }
  } else if (answer.size() > 3) {
    double lat = 0, lon = 0;
    if (GridCentre(text::Mid(answer, 2), lat, lon)) {
      s.maps.centre = {lat, lon};
      // Ranges from 128 to 512 stay as they are: 100 becomes 64, 256 is kept and 2000 becomes 512.
      if (s.maps.range < 128) s.maps.range = 64;
      else if (s.maps.range > 512) s.maps.range = 512;
      code = kFindGrid;
    }
  }
  if (row > 24 || row < 4) row = 4;
  if (code == kFindNone) {
    PromptBox(s);
    Put(s, R - 2, 2, "STATION " + answer + " NOT FOUND!", 15);
    s.pf.speaker.Bell();
    OutlineRow(s, R - 2, 12);
  }
  // Code and row are left for PlaceMarker, which boxes the found row and clears the code.
  s.ui.findCode = code;
  s.ui.findRow = row;
  return code;
}

void ShowFound(Station& s, int code) {
  auto& t = s.tables;
  // Must be set before the switch, since HomeOnStation tests it to decide whether to recentre.
  s.ui.lastCommand = "G";
  switch (code) {
    case kFindLatest: ShowLatest(s); break;
    case kFindHeard: ShowHeard(s); break;
    case kFindDigis: ShowDigipeaters(s); break;
    case kFindPosits: ShowPositions(s); break;
    case kFindMap: HomeOnStation(s, t.CurrentIndex); break;
    case kFindGrid:
      RedrawMap(s);
      GridSquares(s);
      break;
    default: break;
  }
  s.ui.findCode = 0;
  BlankRow(s, Rows(s));
}
