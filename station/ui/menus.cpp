// The one-key menu prompt on the last row and the menus reached from the
// keys: FILE, INPUTS, OPERATIONS, WX, CONTROLS (with BANDS, FILTERS and CW)
// and XMT. A menu answered with Enter, an unlisted letter or nothing within
// 20 s does nothing.
#include <cmath>

#include "station/files/files.h"
#include "station/maps/maplist_station.h"
#include "station/stations/lists_draw.h"
#include "station/ui/help.h"

namespace {

// Flags are numbers: -1 on, 0 off.
void Toggle(int& flag) { flag = flag != 0 ? 0 : -1; }

// H and V set the band flag and adjust the digipeater path to suit it, while 2 flips two-port mode
// and leaves before the path or the TNC is touched.
void BandsMenu(Station& s) {
  const std::string c = MenuPrompt(s, "BANDS:  2PORT,  HF,  VHF");
  auto& cfg = s.config;
  if (c == "2") {
    s.core.twoPortMode = !s.core.twoPortMode;
    return;
  }
  if (c != "H" && c != "V") return;
  const std::string before = cfg.unprotoPath;
  if (c == "H") {
    cfg.hfFlag = -1;
    // Mid counts from 1, so in " VIA RELAY" columns 6 to 10 hold RELAY. The whole path goes, so "
    // VIA RELAY,WIDE" is emptied too.
    if (text::Mid(cfg.unprotoPath, 6, 5) == "RELAY") cfg.unprotoPath.clear();  // no RELAY on HF
  } else {
    cfg.hfFlag = 0;
    // A path already entered is kept; the default fills an empty one.
    if (cfg.unprotoPath.empty()) cfg.unprotoPath = " VIA RELAY";
  }
  // An unchanged path needs no new TNC setup, except with aeaFlag or kamFlag set, where the band
  // choice alone calls for it.
  if (cfg.unprotoPath != before || cfg.aeaFlag != 0 || cfg.kamFlag != 0) InitTnc(s);
}

// Returns true when the choice changed what the stations or the list show.
void FiltersMenu(Station& s) {
  // Extended keys arrive as a zero character plus a scan code, so c[0] then matches none of the
  // letters and the choice is ignored.
  const std::string c =
      MenuPrompt(s, "FILTERS:  Junk, Fade-to-gray, GdSq, HFgate, PosFltr, Other/BCNS");
  if (c.empty()) return;
  switch (c[0]) {
    case 'J': Toggle(s.rx.junkFilter); break;
    case 'F':
      Toggle(s.maps.fadeToGray);
      if (s.ui.screenName == "MAP") RedrawStations(s);
      break;
    case 'G': Toggle(s.tx.gridFilter); break;
    case 'H': Toggle(s.rx.hfGateFilter); break;
    case 'P':
      Toggle(s.rx.posFilter);
      ShowPositions(s);  // the POSITS band tells which filter is in force
      break;
    case 'O': Toggle(s.rx.otherBcnsFilter); break;
    default: break;
  }
}

// E and D set the flag outright instead of toggling it, so repeating either one changes nothing.
void CwMenu(Station& s) {
  const std::string c = MenuPrompt(s, "CW COMMANDS:  Enable,  Disable,  FREQ(dx), Setspeed, Test");
  if (c.empty()) return;
  switch (c[0]) {
    case 'E': s.tx.cwEnabled = -1; break;
    case 'D': s.tx.cwEnabled = 0; break;
    case 'F':
      // Ignored unless DX-cluster mode is on.
      if (s.config.dxClusterFlag != 0) Toggle(s.config.dxFreqCwFlag);
      break;
    // Slot 0 is the own record; its first nine columns, without leading blanks, sign the test.
    case 'T': SendCw(s, "test de " + text::LTrim(text::Left(s.tables.PosList[0], 9))); break;
    case 'S': {
      const std::string answer = PromptInput(s, "Speed in WPM");
      // An empty answer keeps the current speed.
      if (!answer.empty()) s.config.cwSpeed = static_cast<float>(text::Val(answer));
      BlankRow(s, Rows(s) - 2);
      break;
    }
    default: break;
  }
}

}  // namespace

// Returns one key in capitals, or an empty string for Enter, a timeout or a stop request. A caller
// that must tell a timeout from Enter reads menuTimedOut, and has to do so before prompting again,
// because each call resets it.
std::string MenuPrompt(Station& s, const std::string& menuText) {
  const int R = Rows(s);
  Put(s, R, 1, text::Pad(" " + menuText + " ? _", 80), 15);
  OutlineRow(s, R, 14);
  s.ui.menuTimedOut = false;
  const float start = Now(s);
  std::string key;
  for (;;) {
    if (s.pf.keys.KeyWaiting()) {
      key = s.pf.keys.ReadKey();
      break;
    }
    if (s.config.mouseFlag != 0) {
      pf::SerialPort* aux = AuxPort(s);
      // At least three bytes must be waiting before the mouse is polled; an empty result keeps the
      // menu open.
      if (aux && aux->Waiting() > 2) {
        key = PollMouse(s);
        if (!key.empty()) break;
      }
    }
    float waited = Now(s) - start;
    // Started at 86390 and now at 5, the difference is -86385, which becomes 15 seconds.
    if (waited < 0) waited += 86400;  // the clock passed midnight while waiting
    if (waited > s.ui.menuSeconds) {
      s.ui.menuTimedOut = true;
      break;
    }
    // A stop request ends the wait with an empty key but leaves menuTimedOut false.
    if (StopDue(s)) break;
    s.pf.Refresh();
    // Sleeps a quarter second at most, less near the deadline: with a 20 s limit and 19.9 s waited
    // it is 0.11 s. The extra 0.01 carries the clock past the limit, since the test above is
    // strictly greater.
    s.pf.Idle(std::min(0.25, s.ui.menuSeconds - waited + 0.01));
  }
  key = text::Upper(key);
  if (key == "\r") key.clear();
  s.ui.lastCommand = key;
  Put(s, R, 1, text::Spaces(80));
  return key;
}

void FileMenu(Station& s) {
  const std::string c =
      MenuPrompt(s, "FILE CMDs: Append, ChgMpLst, DOS, Load, OrderLsts, Replay, Save, ZeroMem");
  if (c.empty()) return;
  switch (c[0]) {
    case 'A': BackupListScreen(s, 'A'); break;
    case 'L': BackupListScreen(s, 'L'); break;
    case 'C':
      ChangeMapList(s);
      // The mode line shows part of the map list name, so it is redrawn after a change.
      ModeLine(s);
      break;
    case 'D': DosShell(s); break;
    case 'O':
      OrderLists(s);
      ShowLatest(s);
      break;
    case 'R': ReplayFile(s); break;
    case 'S': SaveBackup(s, DefaultBackupName(s)); break;
    case 'Z':
      ClearLists(s);
      // Emptied lists: no slot is being processed any more.
      s.tables.CurrentIndex = -1;
      s.tables.LatestIndex = -1;
      if (s.core.deferred.target > 0) s.core.deferred = DeferredUpdate{};  // its station is gone
      // Without this mark, Space could flip back to the map page drawn earlier, with the erased
      // stations still on it (ShowMapAgain).
      s.maps.redrawPending = true;
      ShowLatest(s);
      break;
    default: break;
  }
}

void InputsMenu(Station& s) {
  const std::string c =
      MenuPrompt(s, "INPUTS:  AddOBJ, DF, Heading, My-pos, PwrHtGain, Save-my, Up-my");
  if (c.empty()) return;
  switch (c[0]) {
    case 'A':
      // Ignored while another screen is up.
      if (s.ui.screenName == "MAP") AddObject(s);
      break;
    case 'D': EnterDfBearing(s); break;
    case 'H': EnterHeading(s); break;
    case 'M': OwnPositionEntry(s); break;
    case 'P': EnterPhg(s); break;
    case 'S': OwnPositionObject(s, '*'); break;
    case 'U': OwnPositionObject(s, '+'); break;
    default: break;
  }
}

void OperationsMenu(Station& s) {
  const std::string c =
      MenuPrompt(s, "OPERATIONS:  COMM, Digipath, Find, Ping, Query, ReplayTrks, UnprotoVIA");
  if (!c.empty()) {
    switch (c[0]) {
      case 'C': {
        const std::string d = MenuPrompt(s, "COMMunicate with GPS, WX, DF or TNC port");
        // An unanswered prompt returns the same empty string as Enter, and Enter opens the TNC
        // terminal. Without this test a timeout would open it too.
        if (s.ui.menuTimedOut) break;
        // G goes through the TNC when the GPS is attached there; otherwise it falls to the
        // auxiliary terminal, as do the remaining keys.
        const bool gpsOnTnc = s.config.gpsTncFlag != 0 || s.config.hspFlag != 0;
        if (d == "T" || d.empty()) TncTerminal(s, "T", "Entering CMD: mode...");
        else if (d == "G" && gpsOnTnc) TncTerminal(s, "G", "Entering HSP: mode...");
        else AuxTerminal(s);
        break;
      }
      case 'D': DigipathSelect(s); break;
      case 'F': ShowFound(s, FindCommand(s)); break;
      case 'P':  // a test packet on the normal path
        // Asked without the manual argument, so the ping is also refused while automatic
        // transmitting is off.
        if (TransmitAllowed(s)) {
          // The path is loaded into the TNC before the packet goes out, so that the packet travels
          // the path its text names: with " VIA RELAY" it reads "Ping! (test pkt VIA RELAY)".
          SetTncPath(s, s.config.unprotoPath);
          PathCheck(s);
          TransmitLine(s, "Ping! (test pkt" + s.config.unprotoPath + ")");
        }
        break;
      case 'Q': QueryCommand(s); break;
      case 'R': AutoTrackReplay(s); break;
      case 'U': UnprotoViaPrompt(s); break;
      default: break;
    }
  }
  // MenuPrompt has already cleared this row; this wipes what the chosen action left on it.
  BlankRow(s, Rows(s));
}

void WxMenu(Station& s) {
  const std::string c =
      MenuPrompt(s, "WX cmds:  Alarms, EnterWX, GetNWSsites, LoadWXfile, Query, ShowNWSsites");
  if (c.empty()) return;
  switch (c[0]) {
    case 'A': WxAlarmScreen(s); break;
    case 'E': EnterWx(s); break;
    case 'G':
      LoadNwsPositions(s);
      RedrawStations(s);
      break;
    case 'L':
      ReadNwsData(s);
      RedrawMap(s);
      break;
    case 'Q':
      // The same gate and order as the ping: permission, path, path check, then the packet.
      if (!TransmitAllowed(s)) break;
      SetTncPath(s, s.config.unprotoPath);
      PathCheck(s);
      TransmitLine(s, "?WX?");
      break;
    case 'S':
      PromptBox(s);
      s.pf.screen.Print("Not yet implemented..");
      break;
    default: break;
  }
}

void ControlsMenu(Station& s) {
  const std::string c =
      MenuPrompt(s, "CONTROLS:  Bands>,  DR,  Filters>,  K/m,  Log,  Xmt,  Uplnks,  cW");
  if (!c.empty()) {
    switch (c[0]) {
      case 'B': BandsMenu(s); break;
      case 'D':
        Toggle(s.maps.deadReckoning);
        if (s.ui.screenName == "MAP") RedrawStations(s);
        break;
      case 'F': FiltersMenu(s); break;
      // A plain bool, unlike the -1/0 flags that Toggle handles.
      case 'K': s.wx.metricDisplay = !s.wx.metricDisplay; break;
      case 'L': Toggle(s.tx.loggingFlag); break;
      case 'X':
        Toggle(s.tx.txEnabled);
        // With neither an open TNC port nor a configured TNC, the switch is forced back to off.
        if (TncPort(s) == nullptr && s.config.tncPresent == 0) s.tx.txEnabled = 0;
        break;
      case 'U': Toggle(s.tx.uplinkFlag); break;
      case 'W': CwMenu(s); break;
      default: break;
    }
  }
  // Runs even when nothing was chosen, and covers the flags changed in the submenus.
  TransmitFlagsLine(s);
}

void XmtMenu(Station& s) {
  const std::string c =
      MenuPrompt(s, "XMT WHICH PACKET:  All,  Beacon, bUlletin,  Messages,  Posit,  Objects");
  // Must follow MenuPrompt, which has just stored the chosen letter here.
  s.ui.lastCommand = "X";  // the transmit code reads it as the manual request
  // The size test comes first, so c[0] is not read from an empty answer and two-character keys are
  // turned away.
  if (c.size() == 1 && std::string("ABUMPO").find(c[0]) != std::string::npos)
    ManualTransmit(s, c[0]);
}
