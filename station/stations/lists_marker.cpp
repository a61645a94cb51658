// The selection marker of the LATEST, HEARD, digipeater and POSITS lists,
// the commands offered for the entry it selects, the live echo of a changed
// entry, and the list upkeep that goes with it: deleting a LATEST entry and
// appending a new beacon text.
#include "station/stations/lists_draw.h"

namespace {

bool MarkerScreen(const Station& s) {
  return IsLsScreen(s) || s.ui.screenName == "POSITS";
}

}  // namespace

// Sets the marker up for a freshly drawn page: one row above the first entry, or on the row a find
// left in findRow, in which case the commands for that entry are offered at once.
void PlaceMarker(Station& s) {
  auto& m = s.ui.marker;
  const int h = CellH(s);
  m.y = 4.5 * h;
  m.drawn = false;  // the list was just drawn on a cleared screen
  int step = 0;
  const int code = s.ui.findCode;
  if (code >= kFindLatest && code <= kFindPosits) {
    const int q = s.ui.findRow;
    // findRow counts text rows from 0: q = 5 is row 6, and a step of 1 takes y from 4.5 to 5.5
    // cells, the middle of the box drawn here.
    step = q - 4;
    s.pf.screen.Box(0, q * h, 639, (q + 1) * h, 14);
  }
  // Cleared before MoveMarker, which may page the list, so that a PlaceMarker reached from there
  // cannot take up the same find again.
  s.ui.findCode = 0;
  MoveMarker(s, step);
  if (code >= kFindLatest && code <= kFindDigis) ListCommands(s);
  else if (code == kFindPosits) PosCommands(s);
}

// Off the list screens only the sign of step counts, and it works as a map key. Home leaves y
// alone and pages forward.
void MoveMarker(Station& s, int step) {
  if (!MarkerScreen(s)) {
    if (step < 0) MapKeyUp(s);
    else if (step > 0) MapKeyDown(s);
    return;
  }
  auto& m = s.ui.marker;
  const int h = CellH(s);
  const bool home = s.ui.lastCommand == pf::ExtendedKey(pf::scan::Home);
  if (!home) m.y += step * h;
  auto& scr = s.pf.screen;
  if (m.drawn) scr.Circle(m.drawnX, m.drawnY, 4, 0);
  m.drawnX = m.x;
  m.drawnY = static_cast<int>(m.y);
  scr.Circle(m.drawnX, m.drawnY, 4, 14);
  m.drawn = true;
  if (home) {
    // Home is replaced before paging; a further call here would otherwise still see it and page
    // again instead of moving by its step.
    s.ui.lastCommand = pf::ExtendedKey(pf::scan::PgDn);
    PageList(s, kPageStep);
  } else if (m.y > 22.0 * h) {
    // Row 22 has its middle at 21.5 cells, so one step further gives 22.5 and turns the page.
    // Going up, 4.5 still stays and 3.5 pages back.
    PageList(s, kPageStep);
  } else if (m.y < 4.5 * h) {
    PageList(s, -kPageStep);
  }
}

// Turns the marker's height into a list index, or -2 when it stands outside text rows 6 to 22,
// where the entries are.
int MarkedEntry(const Station& s, int top) {
  const int h = CellH(s);
  // With 14-pixel rows, top 1 and y = 77 this is 0 + (77 - 63 + 2) / 14, cut to 1: the first
  // entry, on row 6. The 2 pixels keep a slightly low y from falling to the entry before.
  const int index = top - 1 + static_cast<int>((s.ui.marker.y - 4.5 * h + 2) / h);
  const int row = index - top + 6;
  if (row < 6 || row > 22) return -2;
  return index;
}

// Slot 0 can be selected here but not deleted.
void ListCommands(Station& s) {
  auto& t = s.tables;
  const int R = Rows(s);
  const int marked = MarkedEntry(s, s.ui.latestTop);
  if (marked < 0 || marked > t.LatestCount) {  // marker on no entry: hold no LATEST slot
    t.LatestIndex = -1;
    return;
  }
  t.LatestIndex = marked;
  std::string key = text::Pad(text::Left(t.LatestList[t.LatestIndex], 10), 10);
  FindStation(s, key);
  if (t.CurrentIndex >= 0) ShowStation(s, t.CurrentIndex);
  const std::string choice =
      MenuPrompt(s, "L-LIST HOOKED COMMANDS:   All beacons,  Create posit,  Delete,  HOMEmap");
  if (choice == "D" && t.LatestIndex > 0) {
    const int deleted = t.LatestIndex;
    DeleteLatest(s);
    if (s.ui.screenName == "LSL") {
      // Only the rows from the deleted entry down have changed. Where the page reaches the end of
      // the list, the row after the last entry still shows old text and is blanked.
      const int bottom = std::min(s.ui.latestTop + kPageStep, t.LatestCount);
      int row = deleted - s.ui.latestTop + 6;
      for (int i = deleted; i <= bottom; ++i, ++row)
        Put(s, row, 1, text::Pad(text::Left(t.LatestList[i], 80), 80));
      if (bottom == t.LatestCount) Put(s, row, 1, text::Spaces(80));
      auto& m = s.ui.marker;  // redraw the marker where it was
      s.pf.screen.Circle(m.drawnX, m.drawnY, 4, 14);
    } else if (s.ui.screenName == "LSH") {
      ShowHeard(s);
    } else if (s.ui.screenName == "LSD") {
      const double y = s.ui.marker.y;
      ShowDigipeaters(s);
      auto& m = s.ui.marker;
      s.pf.screen.Circle(m.drawnX, m.drawnY, 4, 0);
      m.y = y;
      m.drawnY = static_cast<int>(y);
      s.pf.screen.Circle(m.drawnX, m.drawnY, 4, 14);
    }
    // DeleteLatest leaves LatestIndex as it was. The slot now holds the following entry, or lies
    // past the end if the last one was deleted, hence the limit.
    t.LatestIndex = std::min(deleted, t.LatestCount);
  }
  key = text::Pad(text::Left(t.LatestList[t.LatestIndex], 10), 10);
  FindStation(s, key);
  const bool hasPos = t.CurrentIndex >= 0;
  if ((choice == "H" || choice == pf::ExtendedKey(pf::scan::Home)) && hasPos) {
    HomeOnStation(s, t.CurrentIndex);
    return;
  }
  if (choice == "A") {
    AllListHeader(s);
    ShowOnlyFrom(s, t.LatestList[t.LatestIndex]);
  } else if (choice == "C") {
    if (hasPos) {
      HomeOnStation(s, t.CurrentIndex);
    } else {
      const int slot = AddStation(s, key);
      RedrawMap(s);
      t.HookedIndex = slot;
      ShowStation(s, slot);
    }
  }
  s.core.workLine.clear();
  BlankRow(s, R);
}

// Closes the gap by moving later entries down one slot. The count drops first, so the loop's last
// read, at i + 1, is the former last entry.
void DeleteLatest(Station& s) {
  auto& t = s.tables;
  if (t.LatestIndex <= 0 || t.LatestIndex > t.LatestCount) return;
  t.LatestCount -= 1;
  const bool dx = DxMode(s);
  for (int i = t.LatestIndex; i <= t.LatestCount; ++i) {
    t.LatestList[i] = t.LatestList[i + 1];
    // In DX-cluster mode HeaderList holds cluster mail rather than headers by station, so it must
    // not shift with the entries.
    if (!dx) t.HeaderList[i] = t.HeaderList[i + 1];
    for (int c = 1; c <= t.HourColumn && c < kHeardColumns; ++c)
      if (i + 1 < kHeardRows) t.HeardTable[c][i] = t.HeardTable[c][i + 1];
  }
}

void AppendBeaconText(Station& s, const std::string& textIn) {
  auto& t = s.tables;
  t.BeaconTextCount += 1;
  if (t.BeaconTextCount >= kBeaconTextCapacity) {
    // The oldest is about to go: let the beacon log keep it first.
    s.files.beaconLogRequested = true;
    SaveBeaconLog(s);
    t.BeaconTextCount = kBeaconTextCapacity - 1;
    // Slots 1 to kBeaconTextCapacity - 1 are used: slot 1 is overwritten, the rest move down and
    // the new text takes the last slot.
    for (int i = 1; i < kBeaconTextCapacity - 1; ++i) t.BeaconTextList[i] = t.BeaconTextList[i + 1];
  }
  t.BeaconTextList[t.BeaconTextCount] = textIn;
}

// On the list that matches the tag, the entry's own row is reprinted, and nothing is shown if it
// is off the page. Other screens get a notice line, and VIEW only a frame.
void EchoListRow(Station& s, const std::string& textIn, std::string_view tag, int top) {
  auto& t = s.tables;
  const int R = Rows(s);
  const int h = CellH(s);
  const int colour = tag == " Bcn" ? 10 : 11;
  int index = -1;
  bool have = false;
  if (tag == " Bcn" && s.ui.screenName == "LSL") {
    index = t.LatestIndex;
    have = true;
  } else if (tag == " Pos" && s.ui.screenName == "POSITS") {
    index = t.CurrentIndex;
    have = true;
  }
  if (have) {
    const int row = index - top + 6;
    // Only rows of the page itself: above it stand the title band and headings.
    if (row >= 6 && row < 23 && row < 24 - MessageLineCount(s)) {
      Put(s, row, 1, text::Pad(text::Left(textIn, 80), 80), colour);
      // The printed row covered the selection marker standing on it.
      const auto& m = s.ui.marker;
      if (m.drawn) s.pf.screen.Circle(m.drawnX, m.drawnY, 4, 14);
    }
    return;
  }
  if (s.ui.screenName != "VIEW") {
    s.ui.echoRow.assign(tag).append(1, ':').append(text::MidView(textIn, 1, 74));
    NoticeLine(s, s.ui.echoRow, colour);
    return;
  }
  // The frame surrounds text row R - 2, row 23 of 25. The position frame is the larger, so both
  // kinds can be seen together.
  const int rowTop = (R - 3) * h, rowBottom = (R - 2) * h - 1;
  if (tag == " Pos") s.pf.screen.Box(0, rowTop - 2, 639, rowBottom + 1, colour);
  else s.pf.screen.Box(4, rowTop, 635, rowBottom - 1, colour);
}
