// The list screens drawn from the station tables: LATEST, HEARD log,
// digipeaters (or the DX mail list), POSITS (full or restricted to chosen
// symbols), ALL BEACONS (or the DX spots) and the raw-packet VIEW screen,
// with their title bands, headings, page window and page notes.
#include <algorithm>

#include "station/stations/lists_draw.h"

namespace {

// Draws a list's title band and outline after clearing the screen.
void ListFrame(Station& s, const std::string& name, int colour, int titleCol,
               const std::string& title) {
  // KeepMapPage has to come before ClearScreen, or the clear would wipe the page that holds the
  // map.
  KeepMapPage(s);
  ClearScreen(s);
  s.ui.screenName = name;
  auto& scr = s.pf.screen;
  const int h = CellH(s);
  // The band is 2.3 cells deep, so it covers rows 1 and 2 and runs a little into row 3; with
  // 14-pixel cells it ends at y = 32.
  scr.FillBox(0, 0, 639, static_cast<int>(2.3 * h), colour);
  Put(s, 2, titleCol, title, 15, 0);
  if (Rows(s) == 43) scr.Box(0, 0, 639, static_cast<int>(22.5 * h), colour);
}

// The 43-row outline again once the rows are printed: a printed row covers
// its cells' pixels, which took the outline's sides and foot away.
void ListOutline(Station& s, int colour) {
  if (Rows(s) == 43) s.pf.screen.Box(0, 0, 639, static_cast<int>(22.5 * CellH(s)), colour);
}

// Row 4 takes the column names and row 5 the rule, so lists start on row 6. Call this before
// PageWindow, which prints its page note over the right end of row 5.
void Headings(Station& s, const std::string& headings, const std::string& rule) {
  Put(s, 4, 1, headings, 15);
  Put(s, 5, 1, rule, 7);
}

// Builds the 80-column row: name in 1-9, mark in 10, and record columns 11-80 left in place, so
// that they stay under the headings.
std::string PositsRow(const Station& s, int slot) {
  const auto& t = s.tables;
  const std::string& rec = t.PosList[slot];
  char mark = ' ';
  // One column shows one mark, so the order decides: a station both tracked and alarmed shows T,
  // and '#' appears only when neither applies.
  if (slot == t.TrackedIndex) mark = 'T';
  else if (slot == t.AlarmIndex) mark = 'A';
  else if (t.MarkFlag[slot] != 0) mark = '#';
  return text::Pad(text::Left(rec, 9), 9) + std::string(1, mark) + text::Pad(text::Mid(rec, 11, 70), 70);
}

// Shared by the full and the restricted POSITS screens. The colour pair 1 and 3 is chosen again in
// their ListOutline calls, so change all of these together.
void PositsFrame(Station& s, const std::string& name) {
  const bool fine = FinePosFilter(s);
  ListFrame(s, name, fine ? 1 : 3, 3,
            fine ? " P-Filter=30 ft and all WX/DF data will be saved "
                 : " POSITIONS  (80 yard Pos filter is on)  ");
  Put(s, 2, 54, " Hook with cursr & Enter ", 15, 0);
  if (s.config.gridSquareFlag != 0) {
    const double v = s.core.vScale;
    // Painted after ListFrame because it covers the left part of the title; the title's last words
    // stay visible to its right.
    s.pf.screen.FillBox(1, static_cast<int>(8 * v), 190, static_cast<int>(32 * v), 12);
    Put(s, 2, 2, "  POSIT VIA GRIDSQUARE  (", 15, 0);
    s.pf.screen.FillBox(0, static_cast<int>(32 * v), 639, static_cast<int>(38 * v), 12);
  }
  Headings(s, "UNIT      RECVED ENTERED   LAT      LONG    CSE SPD Comments ",
           "--------- ------ ------- ------------------$--- --- ----------------------------");
}

// The track-memory note and the legend below the POSITS rows.
void PositsFooter(Station& s) {
  const int R = Rows(s);
  const int h = CellH(s);
  // The percentage is the count halved, in whole numbers: 75 track points show as 37.
  Put(s, R, 54, "Track Memory is" + text::Str(s.tables.TrackCount / 2) + "% full.", 15);
  s.pf.screen.Box(416, (R - 1) * h, 639, R * h - 1, 4);
  Put(s, R - 2, 1,
      " ! fixed site,   @/z Local/Zulu time,    # Markd for spcl dsply  |  T Tracking ", 11);
  Put(s, R - 1, 1,
      " * objs(violet), +   Your UPLINKs(yel),  / TNC only    - Killed  |  A Alarm set", 11);
  // Rows R-2 and R-1 lie between these two heights, so the box encloses both legend lines.
  s.pf.screen.Box(0, (R - 3) * h, 639, (R - 1) * h, 11);
}

}  // namespace

// The legend in PositsFooter names the violet and yellow used here, so a change of colour has to
// be made in both places.
int PositsRowColour(const std::string& record) {
  switch (text::At(record, kColKind)) {
    case '+': return 14;  // uplinked own object
    case '*': return 13;  // kept, not sent (objects and reloaded entries)
    case '_': return 8;   // killed own object
    default: return 7;
  }
}

void KeepMapPage(Station& s) {
  // The map lives on the second page; a list is drawn on (and clears) the first.
  if (s.core.secondPage == 1) s.pf.screen.SetPages(0, s.pf.screen.VisiblePage());
}

int Rows(const Station& s) { return s.core.textRows; }
// Falls back to 14 pixels while no height is set, as a zero would collapse every box and band to a
// line.
int CellH(const Station& s) { return s.core.cellHeight > 0 ? s.core.cellHeight : 14; }

void Put(Station& s, int row, int col, const std::string& textOut, int fg, int bg) {
  s.pf.screen.SetTextColour(fg, bg);
  s.pf.screen.PrintAt(row, col, textOut);
  // Leaves 7 on 0 behind, so a caller that prints without choosing a colour doesn't inherit this
  // one.
  s.pf.screen.SetTextColour(7, 0);
}

void OutlineRow(Station& s, int row, int colour) {
  const int h = CellH(s);
  s.pf.screen.Box(0, (row - 1) * h, 639, row * h - 1, colour);
}

// Corrects top in place and returns the last slot to draw, inclusive. Callers must therefore read
// top only after this call and loop with <=. An empty list gives 0 to 0, which still draws slot 0,
// the own station in the station lists.
int PageWindow(Station& s, int& top, int count) {
  if (top > count) top = 0;
  if (top < 0) top = 0;
  // Up to kPageStep + 1 slots fit one window, since both ends are drawn; near the end of the list
  // it is cut at count.
  const int bottom = std::min(top + kPageStep, count);
  if (count > kPageStep) {
    const int page = (top + 14) / kPageStep + 1;
    const int pages = count / kPageStep + 1;
    Put(s, 5, 71, "Pg" + text::Str(page) + " of" + text::Str(pages) + " ", 14);
  }
  s.pf.screen.Locate(6, 1);
  return bottom;
}

void ShowLatest(Station& s) {
  auto& t = s.tables;
  ListFrame(s, "LSL", 2, 5,
            DxMode(s) ? " LATEST  packet  from  each  station  "
                                : " LATEST BCNS time of latest receipt ");
  Put(s, 2, 54, " Hook with cursr & Enter ", 15, 0);
  Headings(s, "UNIT      RECVED BEACON  TEXT               (Use > key to see full length lines)",
           "--------  ------ ---------------------------------------------------------------");
  s.ui.marker.x = 131;
  // latestTop is shared with the HEARD and digipeater screens, so a page chosen on one carries
  // over to the others.
  const int bottom = PageWindow(s, s.ui.latestTop, t.LatestCount);
  const bool full = s.ui.lastCommand == ">";
  int row = 6;
  for (int i = s.ui.latestTop; i <= bottom && row <= Rows(s); ++i) {
    const std::string& rec = t.LatestList[i];
    if (full) {
      // Trimmed first so that trailing blanks don't claim a second row: a 95-character text prints
      // 80 characters and then 15, while a short padded one takes a single row.
      const std::string whole = text::RTrim(rec);
      Put(s, row++, 1, text::Pad(text::Left(whole, 80), 80));
      if (static_cast<int>(whole.size()) > 80) Put(s, row++, 1, text::Pad(text::Mid(whole, 81), 80));
    } else {
      Put(s, row++, 1, text::Pad(text::Left(rec, 80), 80));
    }
  }
  if (bottom == t.LatestCount && row <= Rows(s)) Put(s, row, 1, text::Spaces(80));
  ListOutline(s, 2);
  PlaceMarker(s);
}

// One HEARD count as the log shows it: " . " for none, else the last two
// characters of the number and a blank.
std::string HeardCell(int count) {
  if (count == 0) return " . ";
  // Only two characters fit a column, so a count of 112 shows as "12 ".
  return text::Right(text::Str(count), 2) + " ";
}

void ShowHeard(Station& s) {
  auto& t = s.tables;
  ListFrame(s, "LSH", 4, 5, " HEARD LOG (per hour for last 24 hrs) ");
  Put(s, 2, 60, " Use F1 for HELP ", 15, 0);
  const int last = t.HourColumn;
  // At most 23 hours fit: 10 columns of name plus 23 cells of 3 make 79, and a 24th would pass
  // column 80. With last = 30 the columns run from 30 down to 8. After ClearLists last is 0, first
  // is 1, and no hour is drawn.
  const int first = std::max(last - 22, 1);
  std::string hours = "Time(Hrs) ";
  // Row 0 of each HeardTable column holds the hour itself, not a count, which is why slot 0 is
  // skipped below.
  for (int c = last; c >= first; --c) hours += text::Right(text::Str(t.HeardTable[c][0]), 2) + " ";
  Headings(s, hours,
           "--------- ----------------------------------------------------------------------");
  s.ui.marker.x = 76;
  const int bottom = PageWindow(s, s.ui.latestTop, t.LatestCount);
  int row = 6;
  int i = s.ui.latestTop;
  if (i == 0) {  // the own station has no counts: its row stays empty
    Put(s, row++, 1, text::Spaces(80));
    ++i;
  }
  for (; i <= bottom; ++i, ++row) {
    std::string line = text::Pad(text::Left(t.LatestList[i], 10), 10);
    for (int c = last; c >= first; --c) line += HeardCell(t.HeardTable[c][i]);
    Put(s, row, 1, text::Pad(line, 80));
  }
  ListOutline(s, 4);
  PlaceMarker(s);
}

// HeaderList serves two purposes: mail headers in DX mode, paged by dxMailTop and dxMailCount, and
// otherwise one packet header per LatestList slot, paged by latestTop.
void ShowDigipeaters(Station& s) {
  auto& t = s.tables;
  if (DxMode(s)) {
    ListFrame(s, "DXmsgs", 6, 5, " DX Active MAIL MESSAGES accumulated  ");
    Headings(s, "MSG     SIZE      TO        FROM  DATE   TIME  SUBJECT    ", std::string(80, '-'));
    const int bottom = PageWindow(s, s.ui.dxMailTop, s.ui.dxMailCount);
    int row = 6;
    for (int i = s.ui.dxMailTop; i <= bottom; ++i, ++row)
      Put(s, row, 1, text::RTrim(text::Left(t.HeaderList[i], 80)));
    ListOutline(s, 6);
    return;
  }
  ListFrame(s, "LSD", 6, 5, " DIGIPEATERS USED (raw packet headers) ");
  Headings(s, "*FROM     >TO..,DIGI-1,DIGI-2*,DIGI-3....:   (* shows last digi heard by you)",
           std::string(80, '-'));
  s.ui.marker.x = 76;
  const int bottom = PageWindow(s, s.ui.latestTop, t.LatestCount);
  int row = 6;
  for (int i = s.ui.latestTop; i <= bottom; ++i, ++row) {
    const std::string& head = t.HeaderList[i];
    const int p = text::Find(head, ">");
    // Find counts from 1, so 0 means no '>' was found. The blank row is still used up, which keeps
    // row 6 + i - latestTop matched to slot i.
    if (p == 0) {
      Put(s, row, 1, text::Spaces(80));
      continue;
    }
    // "CALL-1>BEACON,DIGI*" has its '>' at 7, so the name is padded to 10 columns and the path
    // starts with '>' in column 11, under the heading's own '>'.
    Put(s, row, 1, text::Pad(text::Pad(text::Left(head, p - 1), 10) + text::RTrim(text::Mid(head, p, 70)), 80));
  }
  TransmitFlagsLine(s);
  // This overwrites the DX mail window, so both values follow the list just shown.
  s.ui.dxMailTop = s.ui.latestTop;
  s.ui.dxMailCount = t.LatestCount;
  ListOutline(s, 6);
  PlaceMarker(s);
}

void ShowPositions(Station& s) {
  auto& t = s.tables;
  PositsFrame(s, "POSITS");
  s.ui.marker.x = 131;
  // PosList has its own order and count, hence its own top; UpdateStation passes the same
  // positsTop when it echoes a changed row.
  const int bottom = PageWindow(s, s.ui.positsTop, t.StationCount);
  int row = 6;
  for (int i = s.ui.positsTop; i <= bottom; ++i, ++row)
    Put(s, row, 1, PositsRow(s, i), PositsRowColour(t.PosList[i]));
  if (bottom == t.StationCount) Put(s, row, 1, text::Spaces(80));
  ListOutline(s, FinePosFilter(s) ? 1 : 3);
  // Goes after the rows and the outline, as its legend and note occupy the bottom three rows.
  PositsFooter(s);
  PlaceMarker(s);
}

void ShowSelected(Station& s, const std::string& filter) {
  auto& t = s.tables;
  if (filter == "DoL") {
    Put(s, Rows(s) - 2, 2, "Feature not yet implemented", 14);
    return;
  }
  // The different screen name keeps this list from matching the "POSITS" test in UpdateStation.
  PositsFrame(s, "POSITS-J");
  int row = 6;
  // There is no paging here: slots are scanned from 0 and matches stop at Rows - 3, leaving the
  // bottom rows free.
  for (int i = 0; i <= t.StationCount && row <= Rows(s) - 3; ++i) {
    std::string rec = t.PosList[i];
    if (!SymbolPassesFilter(text::At(rec, kColSymbol), filter)) continue;
    Put(s, row++, 1, PositsRow(s, i), PositsRowColour(rec));
  }
  ListOutline(s, FinePosFilter(s) ? 1 : 3);
  NoticeLine(s, " Just the selected station or object types are shown...", 14);
}

bool SymbolPassesFilter(char symbol, const std::string& filter) {
  // Positions 1-27 are the mobiles, 28-43 the weather symbols.
  static const std::string kClasses = "'=>abvfjksABCDEFGHIJOPSUXY^$(*:<@QT_egptw{W";
  if (filter.empty()) return true;  // no filter in force: every station
  // The result counts from 0: '^' is at 26, the last of the mobiles, and '$' at 27 starts the
  // second class.
  const auto at = kClasses.find(symbol);
  if (filter == "DoM") return at != std::string::npos && at < 27;
  // The npos test matters here, because npos is larger than 27 and an unlisted symbol would
  // otherwise pass.
  if (filter == "DoW") return at != std::string::npos && at >= 27;
  // Anything else must be one character equal to the symbol; an unknown longer filter selects no
  // station.
  return filter.size() == 1 && filter[0] == symbol;
}

void AllListHeader(Station& s) {
    if (DxMode(s)) {
      ListFrame(s, "ALL", 12, 3, " ALL DX SPOTS, ANNOUNCEMENTS & WEATHER  ");
      if (s.config.dxSpotFilter == 1 || s.config.dxSpotFilter == 2)
        Put(s, 2, 60, std::string(s.config.dxSpotFilter == 1 ? " HF " : " VHF") + " spots only! ",
            15, 0);
      Headings(s, "DX de SPOTTER    FREQ     DX STATION   COMMENTS                       TIME       ",
               "---------------  -------  ------------ ------------------------------ -----      ");
    } else {
      ListFrame(s, "ALL", 12, 4, " ALL BEACONS, SHOWN AT TIME OF FIRST RECEIPT ");
      if (OtherBcnsOn(s)) Put(s, 3, 30, "[*** While OTHERpkts is on, LOG is not updated ***]", 14);
      Headings(s, "STATION   RECVED BEACON TEXT                      ",
               "--------  ------ ---------------------------------------------------------------");
    }
}

// With header false the old frame stays and only the rows are rewritten, so each is padded to 80
// columns to cover what was there.
void AllList(Station& s, bool header) {
  auto& t = s.tables;
  s.core.traceLabel = "Inside AllList";
  if (header) AllListHeader(s);
  const int bottom = PageWindow(s, s.ui.beaconTop, t.BeaconTextCount);
  // -1 means nothing is hooked; 0 is a valid hook, the own station.
  if (t.HookedIndex >= 0) {
    ShowOnlyFrom(s, t.PosList[t.HookedIndex]);
  } else {
    int row = 6;
    for (int i = s.ui.beaconTop; i <= bottom; ++i, ++row)
      Put(s, row, 1, text::Pad(text::Left(t.BeaconTextList[i], 80), 80));
    Put(s, row, 1, text::Spaces(80));
  }
  ListOutline(s, 12);
  s.core.traceLabel = "Finished AllList";
}

// The title takes its name from LatestList, while the rows are matched on record, so LatestIndex
// and the hooked station must agree for the two to name the same one.
void ShowOnlyFrom(Station& s, const std::string& record) {
  auto& t = s.tables;
  const double v = s.core.vScale;
  // The strip spans 31 cells of 8 pixels from column 18: the 22 characters of the title text plus
  // a 9-character name.
  s.pf.screen.FillBox(136, static_cast<int>(28 * v), 384, static_cast<int>(28 * v) + 4, 10);
  const std::string latest = t.LatestIndex >= 0 ? t.LatestList[t.LatestIndex] : std::string();
  Put(s, 2, 18, "ONLY FROM THE STATION " + text::Left(latest, 9), 15, 0);
  // Both sides are padded to nine before comparing, so a name never matches a longer one that
  // merely begins with it.
  const std::string key = text::Pad(text::Left(record, 9), 9);
  int row = 6;
  // Searches the whole list, not the page window. With 25 text rows, matches fill rows 6 to 23 and
  // the closing blank row falls on 24 at the latest.
  for (int i = 1; i <= t.BeaconTextCount && row < Rows(s) - 1; ++i) {
    const std::string& b = t.BeaconTextList[i];
    if (text::Pad(text::Left(b, 9), 9) != key) continue;
    Put(s, row++, 1, text::Pad(text::RTrim(text::Left(b, 80)), 80));
  }
  Put(s, row, 1, text::Spaces(80));
}

void ShowView(Station& s, bool first) {
  const int R = Rows(s);
  const int h = CellH(s);
  // Clears only on arrival from another screen, so later calls keep the packet lines already
  // shown.
  if (s.ui.screenName != "VIEW") {
    s.ui.screenName = "VIEW";
    KeepMapPage(s);
    ClearScreen(s);
  }
  Put(s, R, 1, " VIEW MODE!  Colors show results of APRS parsing.  CANCEL WITH ANY OTHER SCREEN.",
      15);
  s.pf.screen.Box(0, (R - 1) * h, 639, R * h - 1, 12);
  if (!first) return;
  Put(s, R - 1, 1, " *** LAST 12 packets in VIEW BUFFER:", 15);
  s.pf.screen.Box(0, (R - 2) * h, 296, (R - 1) * h - 1, 12);
  // Oldest first: the slot after the one written last, the newest ending on row R-2.
  const int next = (s.core.viewRingSlot + 1) % kViewRingUsed;
  for (int k = 0; k < kViewRingUsed; ++k) {
    // With 12 slots and slot 4 written last, the walk starts at 5, wraps after 11 and ends on 4.
    const int slot = (next + k) % kViewRingUsed;
    const int row = R - 2 - (kViewRingUsed - 1) + k;
    // On a short screen the oldest packets would fall above row 1 and are left out.
    if (row < 1) continue;
    Put(s, row, 1, text::Pad(" " + text::Left(s.core.viewRing[slot], 79), 80));
  }
}

// Each of these screens redraws its frame and rows. "P" brings back the full list, not a
// selection, and an unknown letter leaves the screen alone.
void RedrawList(Station& s, const std::string& letter) {
  if (letter == "L") ShowLatest(s);
  else if (letter == "H") ShowHeard(s);
  else if (letter == "D") ShowDigipeaters(s);
  else if (letter == "P") ShowPositions(s);
  else if (letter == "A") AllList(s, true);
}
