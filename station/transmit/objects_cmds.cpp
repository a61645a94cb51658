// The commands offered for the station selected on the POSITS screen (the
// CMDS menu) and net control, in which this station re-sends the records it
// keeps for every other station.
#include <algorithm>

#include "platform/text.h"
#include "station/station.h"
#include "station/stations/lists_draw.h"

namespace {

constexpr int kFirstListRow = 6;  // text row of the first POSITS entry shown

// The HOME range window of a symbol, miles: lowest and highest.
void HomeWindow(char symbol, float& low, float& high) {
  switch (symbol) {
    case 'c': low = 1024; high = 1024; break;
    case 'i': low = 512; high = 1024; break;
    case 'q': low = 128; high = 512; break;
    default: low = 8; high = 64; break;
  }
}

// The POSITS row of `slot` from column 10: its mark and the record from column 11.
void ReprintRow(Station& s, int slot, char mark) {
  const int row = slot - s.ui.positsTop + kFirstListRow;
  if (s.ui.screenName != "POSITS" || row < kFirstListRow || row > kFirstListRow + kPageStep) return;
  const std::string& rec = s.tables.PosList[slot];
  Put(s, row, 10, std::string(1, mark) + text::Pad(text::Mid(rec, 11, 70), 70), PositsRowColour(rec));
}

}  // namespace

void PosCommands(Station& s) {
  auto& t = s.tables;
  const int slot = MarkedEntry(s, s.ui.positsTop);
  if (slot < 0 || slot > t.StationCount) return;
  t.CurrentIndex = slot;
  ShowStation(s, slot);
  const std::string c = MenuPrompt(s, "CMDS: Alarm, Change, Delete, HOME, Kill, Move, Track, UPlink, #Mark");
  char mark = ' ';
  std::string& rec = t.PosList[slot];
  if (c == "C" || c == "M") {
    t.HookedIndex = -1;   // a redraw hooks at the centre; hooked afterwards
    RedrawMap(s);
    t.HookedIndex = slot;
    ShowStation(s, slot);
    return;
  }
  if (c == "H" || c == pf::ExtendedKey(pf::scan::Home)) {
    float low = 0, high = 0;
    HomeWindow(text::At(rec, kColSymbol), low, high);
    s.maps.range = std::clamp(s.maps.range, low, high);
    HomeOnStation(s, slot);
    return;
  }
  if (c == "K") {
    KillObject(s, slot);
  } else if (c == "#") {
    ToggleMark(s, slot);
    if (t.MarkFlag[slot] != 0) mark = '#';
  } else if (c == "U") {
    // Slot 0 is the own position report, never an object.
    if (slot == 0) {
      ObjectNotice(s, " Your own station is sent as your position report, not as an object... ");
    } else if (text::At(rec, kColKind) != '+') {
      text::SetAt(rec, kColKind, '+');
      if (s.tx.uplinkFlag != 0) {
        t.ObjectInterval[slot] = 8;
        t.ObjectNextTime[slot] = Now(s);
      }
    } else {
      text::SetAt(rec, kColKind, '*');
    }
  } else if (c == "T") {
    ToggleTrack(s, slot);
    if (t.TrackedIndex == slot) mark = 'T';
  } else if (c == "A") {
    ToggleAlarm(s, slot);
    if (t.AlarmIndex == slot) mark = 'A';
  } else if (c == "D") {
    if (slot == 0) return;
    const int before = t.StationCount;
    DeleteStation(s, slot);
    if (t.StationCount == before) {  // refused: the notice stays on the prompt row
      ReprintRow(s, slot, mark);
      return;
    }
    // The rows from the deleted one down move up; the marker stays on the row.
    const int last = std::min(t.StationCount, s.ui.positsTop + kPageStep);
    for (int r = slot; r <= last; ++r) ReprintRow(s, r, ' ');
    const int emptyRow = last + 1 - s.ui.positsTop + kFirstListRow;
    if (s.ui.screenName == "POSITS" && emptyRow <= kFirstListRow + kPageStep) Put(s, emptyRow, 1, text::Spaces(80));
    BlankRow(s, Rows(s));
    return;
  } else {
    return;   // Enter, Esc or no key in time: nothing changes
  }
  BlankRow(s, Rows(s));
  ReprintRow(s, slot, mark);
  MoveMarker(s, 1);
}

void ToggleNetControl(Station& s) {
  auto& tx = s.tx;
  if (tx.netControl != 0) {
    tx.netControl = 0;
    BlankRow(s, s.core.textRows - 1);
    TransmitFlagsLine(s);
    return;
  }
  bool esc = false;
  const std::string a = text::Trim(PromptInput(s, "Enter cycle period", &esc, 6));
  BlankRow(s, s.core.textRows - 2);
  if (esc || a.empty()) return;
  const double period = text::Val(a);
  bool number = a.find_first_not_of("0123456789.") == std::string::npos;
  if (!number || period < 1) {
    ObjectNotice(s, " Net control stays off: the cycle period is a number of seconds, 1 or more. ");
    BlankRow(s, s.core.textRows - 2);
    return;
  }
  tx.cyclePeriod = static_cast<float>(period);
  tx.netControl = -1;
}
