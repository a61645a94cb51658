// The key dispatcher: one key per main-loop pass (or the key a map drawing
// left queued), one- and two-character keys, list paging, and the tail run
// after every key (command time, net-control caution, dropping the hooked
// station off the map, the VIEW refresh, the new-bulletin reminder).
#include <cmath>

#include "station/files/files.h"
#include "station/stations/lists_draw.h"
#include "station/ui/help.h"

namespace {


// G: hook the tracked station (or the own station) and centre the map on it.
void GoToTracked(Station& s) {
  auto& t = s.tables;
  const int slot = t.TrackedIndex >= 0 ? t.TrackedIndex : 0;
  if (s.ui.screenName != "MAP" && s.maps.range > 32) s.maps.range = 32;
  const PosFix fix = ParsePosition(t.PosList[slot]);
  if (fix.lat != 0 && fix.lon != 0) s.maps.centre = {fix.lat, fix.lon};
  // Hooked after the redraw: a redraw re-hooks at the centre, which would
  // toggle a station already hooked there off again.
  t.HookedIndex = -1;
  RedrawMap(s);
  t.HookedIndex = slot;
  ShowStation(s, slot);
}

// Space: the map with every station.
void ShowMapAgain(Station& s) {
  MapClearOverlays(s);
  s.maps.showJust.clear();
  s.maps.filterActive = -1;
  if (s.core.secondPage == 1 && s.maps.mapShown && !s.maps.redrawPending) {
    s.pf.screen.SetPages(1, 1);
    s.core.visiblePage = 1;
    s.ui.screenName = "MAP";
    return;
  }
  RedrawMap(s);
}

// The cursor position text "DDMM.mmN/DDDMM.mmW" (record columns 26-43).
std::string CursorText(Station& s) {
  std::string lat, lon;
  FormatLatLon(s.maps.cursor.lat, s.maps.cursor.lon, lat, lon);
  return lat + "/" + lon;
}

void OneCharKey(Station& s, const std::string& key) {
  auto& t = s.tables;
  const char c = key[0];
  if (c == '1' || c == '3' || c == '5' || c == '7' || c == '9') {
    MapKeyPreset(s, c - '0');
    return;
  }
  switch (c) {
    case '\r':
      if (s.ui.screenName == "POSITS") PosCommands(s);
      else if (IsLsScreen(s)) ListCommands(s);
      else if (s.ui.screenName == "MAP") HookAtCursor(s);
      break;
    case 'A': AllList(s, true); break;
    case 'B': ShowBulletins(s); break;
    case 'C': ControlsMenu(s); break;
    case 'D':
      if (t.HookedIndex >= 0) {
        const int before = t.StationCount;
        const int slot = t.HookedIndex;
        DeleteStation(s, slot);
        if (t.StationCount != before) {
          // The slot being processed follows the records that moved up.
          if (t.CurrentIndex == slot) t.CurrentIndex = -1;
          else if (t.CurrentIndex > slot) t.CurrentIndex -= 1;
          RedrawMap(s);
        }
      } else {
        ShowDigipeaters(s);
      }
      break;
    case 'E': EraseMessages(s); break;
    case 'F': FileMenu(s); break;
    case 'G': GoToTracked(s); break;
    case 'H': ShowHeard(s); break;
    case '?': HelpsMenu(s); break;
    case 'I': InputsMenu(s); break;
    case 'J': ShowJustMenu(s); break;
    case 'K':
      if (t.HookedIndex >= 0) {
        KillObject(s, t.HookedIndex);
        RedrawMap(s);
      } else {
        KillMessages(s);
      }
      break;
    case 'L':
    case '>': ShowLatest(s); break;
    case 'M': MapMenu(s); break;
    case 'N': NextWxStation(s); break;
    case 'O': OperationsMenu(s); break;
    case 'P': ShowPositions(s); break;
    case 'Q': QuitStation(s); break;
    case 'R': ShowMessages(s); break;
    case 'S': EnterMessage(s); break;
    case 'T': ShowMail(s); break;
    case 'U':
      s.ui.screenName = "VIA";
      ShowTextFile(s, "UNPROTO.sys", TextDir::kSystem);
      UnprotoViaPrompt(s);
      break;
    case 'V': ShowView(s, true); break;
    case 'W': WxMenu(s); break;
    case 'X': XmtMenu(s); break;
    case 'Y': MapKeyPerspective(s); break;
    case '+': MapKeyNextStation(s); break;
    case '-': MapKeyPrevStation(s); break;
    case '8': MoveCursorPixels(s, 0, -20); break;
    case '2': MoveCursorPixels(s, 0, 20); break;
    case '4': MoveCursorPixels(s, -20, 0); break;
    case '6': MoveCursorPixels(s, 20, 0); break;
    case ' ': ShowMapAgain(s); break;
    case '#':
    case '*':
      s.ui.lastCommand = "*";  // the drawing shows only marked records
      RedrawMap(s);
      break;
    case 14: ToggleNetControl(s); break;  // Ctrl-N
    case '\t': ModeLine(s); break;
    case 27:  // Esc: the cursor back on the map centre
      s.maps.cursor = s.maps.centre;
      PlotCur(s);
      break;
    default: break;  // other keys do nothing
  }
}

void TwoCharKey(Station& s, int scan) {
  auto& t = s.tables;
  using namespace pf::scan;
  switch (scan) {
    case Up:
    case Down:
      if (s.ui.screenName == "MAP" && s.ui.onScreenHelp != 0) {
        s.ui.onScreenHelp = OnScreenHelp(s, s.ui.onScreenHelp + (scan == Up ? -3 : 3));
      } else {
        MoveMarker(s, scan == Up ? -1 : 1);
      }
      break;
    case Left:
    case Right:
      if (scan == Left) MapKeyLeft(s);
      else MapKeyRight(s);
      break;
    case End: MapKeyEnd(s); break;
    case Ins:
      if (t.HookedIndex >= 0) MoveHooked(s);
      break;
    case 30: ShowPrefixes(s); break;               // Alt-A: DX spots
    case 48: EnterBeaconText(s); break;            // Alt-B
    case 18:                                       // Alt-E
      if (s.ui.screenName == "BLTNS") EraseBulletins(s);
      break;
    case 33:                                       // Alt-F
      DxSpotFilter(s);
      AllList(s, true);
      break;
    case 20: ShowTelemetry(s, true); break;        // Alt-T
    case 31: {                                     // Alt-S
      const std::string answer = SetupMenu(s);
      if (answer == "SAVE") {
        SaveConfig(s);
      } else if (answer == "DoPos") {
        ShowPositions(s);
        TransmitFlagsLine(s);
      }
      break;
    }
    case F1: HelpsMenu(s); break;
    case F3: MapKeyF3(s); break;
    case F4: MapKeyF4(s); break;
    case F5: MakeFadePoint(s, CursorText(s)); break;
    case F6:
      s.tx.qrtFlag = s.tx.qrtFlag != 0 ? 0 : -1;
      TransmitFlagsLine(s);
      break;
    case F7: ToggleTextRows(s); break;
    case F8: {  // the next GPS read and street-map output are due at once
      const float due = Now(s) - s.config.devicePeriod - 1;
      s.gps.lastGpsRead = due;
      s.gps.lastStreetsOutput = due;
      MakeDevicesDue(s);  // and the HSP switch
      break;
    }
    case F9: FitAllStations(s); break;
    default: break;
  }
}

// New-bulletin reminder on row 1, at most every 10 s.
void BulletinReminder(Station& s) {
  if (!s.msg.newBulletin) return;
  const float now = Now(s);
  if (std::fabs(now - s.ui.lastBulletinReminder) <= 10) return;
  Put(s, 1, 18, " NEW BULLETIN! CK B-PAGE ", 15);
  s.pf.screen.Box(132, 0, 346, CellH(s) - 1, 13);
  Beep(s, 200, 3);
  Beep(s, 700, 3);
  Beep(s, 1500, 3);
  s.ui.lastBulletinReminder = now;
}

}  // namespace

bool IsLsScreen(const Station& s) { return s.ui.screenName.rfind("LS", 0) == 0; }

bool PageList(Station& s, int step) {
  const std::string& name = s.ui.screenName;
  if (IsLsScreen(s)) {
    s.ui.latestTop += step;
    RedrawList(s, name.substr(name.size() - 1));
  } else if (name == "DXmsgs") {
    s.ui.dxMailTop += step;
    ShowDigipeaters(s);
  } else if (name == "POSITS") {
    s.ui.positsTop += step;
    ShowPositions(s);
  } else if (name == "ALL") {
    s.ui.beaconTop += step;
    AllList(s, true);
  } else {
    return false;
  }
  return true;
}

// The list-paging step of the two-character keys; false when the key is not one.
static bool ListPaging(Station& s, int scan) {
  using namespace pf::scan;
  int step = 0;
  switch (scan) {
    case PgUp: step = -kPageStep; break;
    case PgDn: step = kPageStep; break;
    case CtrlPgUp:
    case 'V':  // Ctrl-PgDn (118) after capitals
    case Home: step = 0; break;
    default: return false;
  }
  if (PageList(s, step)) return true;
  switch (scan) {
    case PgUp: MapKeyPgUp(s); break;
    case PgDn: MapKeyPgDn(s); break;
    case CtrlPgUp: MapKeyCtrlPgUp(s); break;
    case 'V': MapKeyCtrlPgDn(s); break;
    default: MapKeyHome(s); break;
  }
  return true;
}

void RunKey(Station& s, const std::string& rawKey) {
  if (rawKey.empty()) return;
  const std::string key = text::Upper(rawKey);
  s.ui.lastCommand = key;
  const bool twoChar = key.size() >= 2 && key[0] == '\0';
  const int scan = twoChar ? static_cast<unsigned char>(key[1]) : 0;
  // Up and Down scroll the on-screen help while it shows: the cursor did not
  // move, so no readout is owed, and a readout would wipe the help.
  const bool scrollsHelp = twoChar && (scan == pf::scan::Up || scan == pf::scan::Down) &&
                           s.ui.screenName == "MAP" && s.ui.onScreenHelp != 0;
  if (!twoChar) {
    OneCharKey(s, key);
    s.core.workLine.clear();
    s.ui.lastCommand.clear();
  } else if (!ListPaging(s, scan)) {
    TwoCharKey(s, scan);
  }
  // The tail, after every key. A map key that came within 0.15 s of the
  // one before found the cursor readout skipped; it is caught up once the
  // keys stop (DispatchKey).
  if (scrollsHelp) {
    s.ui.readoutPending = false;
  } else if (s.ui.screenName == "MAP" && std::fabs(Now(s) - s.core.lastCommandTime) <= 0.15f) {
    s.ui.readoutPending = true;
  }
  s.core.lastCommandTime = Now(s);
  if (s.tx.netControl != 0)
    NoticeLine(s, " ***  CAUTION!  NETCON is enabled!  You control ALL POSITS!  (^N to cancel)  ***",
               12);
  if (s.ui.screenName != "MAP") {
    s.tables.HookedIndex = -1;
    s.maps.showJust.clear();
    s.maps.filterActive = -1;
  }
  if (s.ui.screenName == "VIEW") ShowView(s, false);
  const bool keepsHelp = twoChar && (scan == pf::scan::Up || scan == pf::scan::Down ||
                                     scan == pf::scan::F1);
  if (!keepsHelp) s.ui.onScreenHelp = 0;
  s.core.workLine.clear();
  BulletinReminder(s);
}

void DispatchKey(Station& s) {
  std::string key = s.core.workLine;
  if (key.empty()) key = s.pf.keys.ReadKey();
  if (!s.ui.queuedCommand.empty()) {
    key = s.ui.queuedCommand;
    s.ui.queuedCommand.clear();
  }
  if (s.ui.readoutPending && std::fabs(Now(s) - s.core.lastCommandTime) > 0.1f) {
    if (std::fabs(Now(s) - s.core.lastCommandTime) > 0.15f) s.ui.readoutPending = false;
    if (s.ui.screenName == "MAP") PlotCur(s);
  }
  if (key.empty()) return;
  RunKey(s, key);
}

void ToggleTextRows(Station& s) {
  auto& c = s.core;
  const int rows = c.textRows == 25 ? c.maxTextRows : 25;
  c.cellHeight = static_cast<int>(std::lround((rows == 25 ? 14 : 8) * c.vScale));
  if (c.maxTextRows == 43) {
    RowLayout(s, rows);
    s.maps.redrawPending = true;
    // The new layout blanked both pages and shows only the row-mode notice:
    // no map is up until the next command draws one, so stations heard
    // meanwhile are kept for it instead of being drawn over the notice.
    s.maps.mapShown = false;
    s.ui.screenName = "OTHR";
  }
  c.textRows = rows;
  s.ui.tallRows = rows != 25;
}

void DosShell(Station& s) {
  auto& c = s.core;
  c.textRows = 25;
  s.pf.screen.Clear();
  s.pf.screen.SetTextRows(25);
  Put(s, 25, 1, "To return to VEMO, be sure you are in VEMO directory and type EXIT...");
  s.pf.Refresh();
  s.pf.files.RunShell();
  if (c.displayClass == "VGA") {
    s.pf.screen.SetMode(pf::GraphicsMode::k640x350x16);
    s.pf.screen.SetPalette(6, 6);
  } else if (!s.pf.screen.SetMode(pf::GraphicsMode::k640x200x16)) {
    s.pf.screen.SetMode(pf::GraphicsMode::k640x200x2);
  }
  c.cellHeight = static_cast<int>(std::lround(14 * c.vScale));
  RowLayout(s, 25);
  TopIndicators(s);
  s.maps.redrawPending = true;
}
