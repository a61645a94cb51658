// The questions asked of a new user when no usable CFIG file exists, the two
// device-period questions, and the SETUP menu family through which settings
// change while the station runs (kept in memory until SETUP SAVE).
#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "station/station.h"
#include "station/ui/help.h"

namespace {

// Interrupt-line conflicts between the auxiliary port and the TNC port.
bool PortsConflict(int aux, int tnc) {
  // Two names without a usable digit both arrive as 0 and so count as equal; the caller therefore
  // asks about a conflict only when a TNC is present.
  if (aux == tnc) return true;
  // COM1 pairs with COM3 and COM2 with COM4, tested both ways round. An auxiliary port on 3
  // conflicts with a TNC on 1, while 3 with 2 passes.
  return (aux == 3 && tnc == 1) || (aux == 1 && tnc == 3) || (aux == 4 && tnc == 2) ||
         (aux == 2 && tnc == 4);
}

// Reads the one digit straight after COM, so "COM3:" gives 3 and "NONE" gives 0. It accepts 1 to
// 9, a wider range than the 1 to 4 that ComNumber in tnc.cpp takes when the ports are opened.
int ComDigit(const std::string& name) {
  std::string u = text::Upper(name);
  if (text::StartsWith(u, "COM") && u.size() >= 4 && u[3] >= '1' && u[3] <= '9') return u[3] - '0';
  return 0;
}

// The two waits hold the run for at least four seconds, so that a warning on the notice row can be
// read before setup goes on.
void BeepPause(Station& st) {
  Beep(st, 800, 3);
  PlainWait(st, 1);
  Beep(st, 800, 3);
  PlainWait(st, 3);
}

// "1" .. : the number of an answer, or `keep` when the answer is empty.
float NumberAnswer(const std::string& answer, float keep) {
  // ReadAnswer returns an empty string for Esc as well as for a bare Enter, so both keep the old
  // value. A typed 0 is a real answer and replaces it.
  if (text::Trim(answer).empty()) return keep;
  return static_cast<float>(text::Val(answer));
}

void AfterChoice(Station& st) {
  BlankRow(st, st.core.textRows);
  ModeLine(st);
}

}  // namespace

// Called by StartUpSteps when loading the configuration left an error number. The answers go into
// st.config in memory, and it must run before OpenPorts, which picks the ports and devices to open
// from the names and flags set here.
void NewUserSetup(Station& st, const std::string& version) {
  StationConfig& c = st.config;
  StatusBox(st, "", 14);
  PromptBox(st);
  st.pf.screen.Print("Enter your radio CALLSIGN ?  ");
  std::string call = text::Upper(text::Trim(ReadAnswer(st, 20)));
  if (call.size() < 3) call = "NOCALL";
  // The station records have fixed columns. A call of nine places and a blank put the stamps at
  // column 11; start-up rewrites the position at column 26, and its 19 characters, slash included,
  // bring the free text to column 45, where the WIDE marks are looked for.
  call = text::Pad(call, 9);
  // These defaults are stored before the questions, so a skipped question or an empty answer
  // leaves them in force.
  c.tncBaud = "9600";
  c.tncKind = "TNC";
  c.unprotoPath = " VIA RELAY";
  std::string port = text::Upper(text::Trim(PromptInput(st, "Enter TNC COM port (1,2,3,4 or None) [1]")));
  if (port.empty()) port = "1";
  // Without a TNC the baud, band and type questions are skipped and transmitting is switched off.
  // An empty answer or Esc has already become "1" and does not come this way.
  if (text::StartsWith(port, "N")) {
    c.tncPortName = "NONE";
    c.tncPresent = 0;
    st.tx.txEnabled = 0;
  } else {
    c.tncPortName = "COM" + port + ":";
    // Flags here are 0 for off and -1 for on. Test them against 0, not against -1, because some
    // carry other nonzero values, such as 99 in dfFlag.
    c.tncPresent = -1;
    std::string baud = text::Trim(PromptInput(st, "TNC baud rate (9600)"));
    if (!baud.empty()) c.tncBaud = baud;
    std::string band = text::Upper(PromptInput(st, "Band HF or VHF (VHF)"));
    if (text::StartsWith(band, "H")) {
      c.hfFlag = -1;
      // HF drops the " VIA RELAY" default set above, so the UN command that InitTnc builds carries
      // no digipeater path.
      c.unprotoPath = "";
    }
    std::string kind = text::Upper(PromptInput(st, "Type of TNC (AEA, KAM or TAPR)"));
    // TAPR, an empty answer or another letter sets neither flag, and InitTnc then takes the TAPR
    // command file.
    if (text::StartsWith(kind, "A")) c.aeaFlag = -1;
    if (text::StartsWith(kind, "K")) c.kamFlag = -1;
  }
  c.timeZone = -5;
  c.pcClockUtcFlag = 0;
  std::string zulu = text::Upper(text::Trim(PromptInput(st, "PC clock in (Z)ulu or (L)ocal? (L)")));
  if (zulu == "Z") c.pcClockUtcFlag = -1;
  std::string zone = PromptInput(st, "Enter Time Zone (-5 if EST, -8 if PST etc)");
  float z = static_cast<float>(text::Val(zone));
  // Both limits are exclusive: -11.5 is stored, while -12 or 12 leaves the -5 set above.
  if (z > -12 && z < 12) c.timeZone = z;
  std::string aux = text::Upper(text::Trim(
      PromptInput(st, "Will your other COMM port be used?  Which one? (1,2,3,4 or None) [N]")));
  if (aux.empty()) aux = "N";
  if (text::StartsWith(aux, "N")) {
    c.auxPortName = "NONE";
  } else {
    c.auxPortName = "COM" + aux + ":";
    int auxN = ComDigit(c.auxPortName), tncN = ComDigit(c.tncPortName);
    bool mouse = false;
    bool warned = false;
    bool conflict = false;
    // A conflict sets no device flag. That is what makes the device ignored, since auxPortName
    // keeps its COM name but OpenPorts opens the port only when one of the device flags is on.
    if (c.tncPresent != 0 && PortsConflict(auxN, tncN)) {
      NoticeLine(st, "*** COMM PORT CONFLICT.  GPS/LORAN/WX/DF IGNORED!", 12);
      warned = true;
      conflict = true;  // no device: its read periods are not asked either
    } else {
      std::string type = text::Upper(text::Trim(
          PromptInput(st, "Type of device on " + c.auxPortName + " (Wx, Df, Gps, Loran, Mouse)")));
      // An empty answer becomes a blank, which matches no case and falls to the default that sets
      // the port name back to NONE.
      char t = type.empty() ? ' ' : type[0];
      bool askBaud = false;
      switch (t) {
        case 'W': {
          c.wxFlag = -1;
          c.auxBaud = "2400";
          // PosRatePrompt below shows this period as the current value and keeps it when the user
          // just presses Enter.
          c.devicePeriod = 20;
          std::string rain = text::Trim(
              PromptInput(st, "RainGuage in 100ths, 10ths or none (100,10, or 0)"));
          // The whole answer must match: "100" gives 100, "10" gives 10, and anything else, an
          // empty answer included, gives 0.
          c.rainGaugeUnit = rain == "100" ? 100 : rain == "10" ? 10 : 0;
          break;
        }
        case 'M':
          c.mouseFlag = -1;
          c.auxBaud = "1200";
          mouse = true;
          break;
        case 'D': {
          c.dfFlag = -1;
          c.auxBaud = "2400";
          c.devicePeriod = 10;
          c.deviceTxPeriod = 20;
          std::string design = text::Upper(PromptInput(st, "(D)oppler Systems or QX7QX design"));
          // 99 marks the Doppler design and is still nonzero, so the plain "is there a DF device"
          // tests hold for it too. Any other answer keeps -1.
          if (text::StartsWith(design, "D")) c.dfFlag = 99;
          askBaud = true;
          break;
        }
        // GPS and Loran share one flag, so nothing later can tell which of the two was chosen.
        case 'G':
        case 'L':
          c.gpsAuxFlag = -1;
          c.deviceTxPeriod = 180;
          askBaud = true;
          break;
        case 'O':
          c.delormeFlag = -1;
          c.deviceTxPeriod = 20;
          askBaud = true;
          break;
        default:
          c.auxPortName = "NONE";
          break;
      }
      if (askBaud) {
        std::string baud = text::Trim(PromptInput(st, " Enter device baudrate (4800)"));
        c.auxBaud = baud.empty() ? "4800" : baud;
      }
    }
    // Must come after the device flags are set, because PosRatePrompt takes its lowest allowed
    // refresh period from them. A mouse has no periods to ask for.
    if (!mouse && !conflict) PosRatePrompt(st);
    if (auxN >= 3 || tncN >= 3) {
      NoticeLine(st, "WARNING!  COM3/4 MUST use the same interrupts as 1/2 for this to work!!!!!!",
                 12);
      warned = true;
    }
    if (warned) BeepPause(st);
  }
  st.ui.screenName = "MAP";
  RefreshStamps(st);
  CursorReadout(st);
  const std::string stamps = st.tables.ReceiptStamp + st.tables.ReportStamp;
  // Slot 0 is the station's own record; OwnGridSquare and InitTnc read it there, so it must be
  // filled before the TNC is initialised.
  st.tables.PosList[0] = text::Pad(call + " " + stamps + "0000.00N/00000.00W/NewUser", kRecordWidth);
  st.tables.LatestList[0] =
      text::Pad(call + " " + stamps + "VEMO " + version + " on line.", kLatestWidth);
  // StartUpSteps takes a latitude and longitude of exactly 0 as a map centre that is not set yet.
  c.mapLat = c.mapLon = 0;
  c.mapRange = 8192;
  st.maps.centre = {};
  st.maps.range = 8192;
  // Makes StartUpSteps print its two rows about the default map once the ports have been opened,
  // and it clears the flag afterwards.
  st.core.mapDefaultedNotice = true;
  st.tx.loggingFlag = 0;
  st.tx.QueryCount = 2;
  st.core.newUserGuide = -1;
  st.pf.screen.Locate(st.core.textRows, 1);
}

// Serves both the new-user questions and SETUP P. Each period is raised to its minimum even when
// the old value is kept, so a too small value already in the configuration is corrected here as
// well.
void PosRatePrompt(Station& st) {
  StationConfig& c = st.config;
  pf::Screen& s = st.pf.screen;
  const int row = st.core.textRows - 2;
  // With GPS on the TNC port and no HSP the refresh question is left out and only the transmit
  // period is asked.
  const bool gpsOnTncNoHsp = c.gpsTncFlag != 0 && c.hspFlag == 0;
  if (!gpsOnTncNoHsp) {
    PromptBox(st);
    s.Print("Enter desired GPS/LORAN/WX/DF screen refresh period in secs (" +
            text::Num(c.devicePeriod) + ") ");
    // A fixed input column leaves room for the current value, which is printed from column 63.
    // Eight typed characters end at column 75, inside the 79 blanked ones.
    s.Locate(row, 68);
    std::string a = ReadAnswer(st, 8);
    if (!text::Trim(a).empty()) c.devicePeriod = static_cast<float>(text::Val(a));
    float low = 0;
    if (c.dfFlag != 0) low = 1;
    // This limit replaces the DF one when both apply: a typed 0 becomes 1 with DF alone, but 5
    // with a weather device, GPS or street map.
    if (c.wxFlag != 0 || c.gpsAuxFlag != 0 || c.streetMapFlag != 0) low = 5;
    if (c.devicePeriod < low) c.devicePeriod = low;
  }
  PromptBox(st);
  s.Print("Enter transmit period for your GPS/WX/DF packet in secs (" +
          text::Num(c.deviceTxPeriod) + ") ");
  s.Locate(row, 65);
  std::string a = ReadAnswer(st, 8);
  if (!text::Trim(a).empty()) {
    // A typed 5 becomes 10, and posInterval below becomes floor(10 / 2) = 5; a typed 25 gives 12.
    // During new-user setup OpenPorts later overwrites NextPositionTime, so the time set here
    // matters for changes made while running.
    c.deviceTxPeriod = std::max(10.0f, static_cast<float>(text::Val(a)));
    st.tx.NextPositionTime = Now(st);
    st.tx.posInterval = std::floor(c.deviceTxPeriod / 2);
  }
  if (c.deviceTxPeriod < 10) c.deviceTxPeriod = 10;
  PromptBox(st);
}

// OTHER SETUP.
static void OtherMenu(Station& st) {
  StationConfig& c = st.config;
  CoreState& core = st.core;
  std::string k =
      MenuPrompt(st, "OTHER SETUP:  Avg-gnd-lvl, Beeps, DFSP, EGA, Game, MagVar, ScrnSavr,  Zone");
  if (k == "S") {
    c.screenSaverFlag = c.screenSaverFlag != 0 ? 0 : -1;
  } else if (k == "A") {
    c.groundLevel = NumberAnswer(
        PromptInput(st, "Enter your average ground level above sea level in Feet"), c.groundLevel);
  } else if (k == "B") {
    c.beepsOffFlag = c.beepsOffFlag != 0 ? 0 : -1;
  } else if (k == "D") {
    c.dfspFlag = c.dfspFlag != 0 ? 0 : -1;
  } else if (k == "E") {
    std::string a = text::Trim(PromptInput(
        st, "SCREEN mode to try (2=640x200 2-colour, 8=640x200, 9=640x350, Enter aborts)"));
    if (!a.empty()) {
      int mode = text::ValInt(a);
      pf::Screen& s = st.pf.screen;
      // Stays false for an unlisted number or a mode the adapter refuses, and the whole layout is
      // then left as it was.
      bool ok = false;
      if (mode == 2) ok = s.SetMode(pf::GraphicsMode::k640x200x2);
      if (mode == 8) ok = s.SetMode(pf::GraphicsMode::k640x200x16);
      if (mode == 9) ok = s.SetMode(pf::GraphicsMode::k640x350x16);
      if (ok) {
        // Sizes are relative to the 350-line mode: 200 / 350 = 4/7, so a cell becomes 14 * 4/7 = 8
        // pixels and 25 rows fill 200 lines. These values must be set before RowLayout and
        // DrawBanner, which compute their frames from cellHeight.
        core.vScale = mode == 9 ? 1.0f : 4.0f / 7.0f;
        core.mapCentreY = mode == 9 ? 175 : 100;
        core.cellHeight = static_cast<int>(std::lround(14 * core.vScale));
        ClearScreen(st);
        MapGeometry(st);
        RowLayout(st, 25);
        DrawBanner(st);
        // Both pages were cleared: the map must be drawn again before it is
        // shown, as after the row toggle.
        st.maps.redrawPending = true;
        st.maps.mapShown = false;
        st.ui.screenName = "OTHR";
      }
    }
  } else if (k == "G") {
    st.tx.gameFlag = st.tx.gameFlag != 0 ? 0 : -1;
    if (st.tx.gameFlag != 0) ClearGameCounters(st);
  } else if (k == "M") {
    // The fraction is cut off toward zero: -7.8 is stored as -7.
    c.magVar = std::trunc(NumberAnswer(
        PromptInput(st, "Enter your magnetic variation in degrees (W is -)"), c.magVar));
    NoticeLine(st, "MagVar only corrects Magnetic DF BEAM HEADINGS to TRUE.  All APRS is TRUE!", 14);
  } else if (k == "Z") {
    c.timeZone = NumberAnswer(PromptInput(st, "Enter new time zone (-5 = EST)"), c.timeZone);
  }
}

// MODES.
static std::string ModesMenu(Station& st) {
  StationConfig& c = st.config;
  TransmitState& tx = st.tx;
  std::string result;
  std::string k = MenuPrompt(
      st, "MODES:  Amtor, altNet, DX, Grid-sq, Ignore, Master, slaVe, Space, mscaT");
  // Any nonzero value turns to 0, so a flag holding something other than -1 is also switched off
  // by one keypress.
  auto toggle = [](int& f) { f = f != 0 ? 0 : -1; };
  if (k == "A") {
    toggle(c.amtorFlag);
  } else if (k == "N") {
    toggle(tx.altNetFlag);
    // InitTnc rebuilds the UN command from the mode flags, so it has to follow the toggle; until
    // then the TNC keeps the old destination.
    InitTnc(st);
  } else if (k == "D") {
    SwitchDxMode(st, c.dxClusterFlag == 0);
  } else if (k == "G") {
    toggle(c.gridSquareFlag);
    // The grid, space and meteor modes all write gridFilter, so it follows whichever of them was
    // switched last.
    tx.gridFilter = c.gridSquareFlag;
    if (c.gridSquareFlag != 0) {
      OwnGridSquare(st);
      c.ownBeaconsOnlyFlag = 0;
    } else {
      c.ownBeaconsOnlyFlag = -1;
    }
    InitTnc(st);
    st.maps.redrawPending = true;
    result = "DoPos";
  } else if (k == "I") {
    toggle(st.tx.ignoreFlag);
    if (st.tx.ignoreFlag != 0) {
      if (c.dxClusterFlag != 0) SwitchDxMode(st, false);
      c.ownBeaconsOnlyFlag = -1;
    }
    InitTnc(st);
    TransmitFlagsLine(st);
  } else if (k == "V") {
    // One field holds three states: -1 slave, 0 neither, 1 master. V turns any nonzero state to 0,
    // while M leaves a slave as it is, so going from slave to master takes V and then M.
    tx.masterSlave = tx.masterSlave == 0 ? -1 : 0;
  } else if (k == "M") {
    if (tx.masterSlave == 0) tx.masterSlave = 1;
    else if (tx.masterSlave == 1) tx.masterSlave = 0;
  } else if (k == "S") {
    toggle(c.spaceFlag);
    tx.gridFilter = c.spaceFlag;
    c.ownBeaconsOnlyFlag = c.spaceFlag != 0 ? 0 : -1;
    if (c.spaceFlag != 0) tx.spaceDigiTimer = 0;
    InitTnc(st);
  } else if (k == "T") {
    // Switching on asks its settings first; Esc leaves the mode off.
    if (tx.meteorFlag != 0 || MeteorScatterSetup(st)) {
      toggle(tx.meteorFlag);
      tx.gridFilter = tx.meteorFlag;
      c.ownBeaconsOnlyFlag = tx.meteorFlag != 0 ? 0 : -1;
      if (tx.meteorFlag != 0) {
        c.unprotoPath = "";
        // This still sends the old UN destination, because unprotoHead changes only in InitTnc;
        // the InitTnc call below then sends the meteor one.
        ChangeUnprotoPath(st, c.unprotoPath);
      }
      InitTnc(st);
    }
  } else if (k == "O") {
    c.delormeFlag = -1;
  } else if (k == "P") {
    st.gps.receiverOption = -1;
  }
  st.pf.screen.PrintAt(2, 54, text::Spaces(27));
  return result;
}

// GPS OPTNS.
static void GpsMenu(Station& st) {
  StationConfig& c = st.config;
  GpsState& g = st.gps;
  std::string k = MenuPrompt(
      st, "GPS OPTNS:  ARNAV, DGPS, GGA, HSP, Klynas, NMEAlog, Off-GPS, SPM, Timesync");
  auto toggle = [](int& f) { f = f != 0 ? 0 : -1; };
  if (k == "A") c.arnavFlag = -1;
  else if (k == "D") toggle(c.dgpsFlag);
  else if (k == "G") toggle(g.ggaFlag);
  else if (k == "K") c.streetMapFlag = -1;
  else if (k == "T") g.timeSyncFlag = -1;
  else if (k == "H") {
    c.hspFlag = -1;
    // HSP also counts as GPS on the TNC port, but with hspFlag set PosRatePrompt still asks for
    // the refresh period, which it does not after S alone.
    c.gpsTncFlag = -1;
    c.deviceTxPeriod = 180;
  } else if (k == "O") toggle(g.offGps);
  else if (k == "S") {
    c.gpsTncFlag = -1;
    c.deviceTxPeriod = 180;
  } else if (k == "N") {
    g.nmeaLogOn = !g.nmeaLogOn;
    NmeaLogSwitched(st);
  }
}

// Returns "SAVE", "DoPos" or an empty string for the caller to act on; nothing is written to disk
// here.
std::string SetupMenu(Station& st) {
  StationConfig& c = st.config;
  std::string result;
  std::string k = MenuPrompt(st, "SETUP:  GPS..., Modes..., Other..., POSrate, SAVE, TNC, Wide");
  if (k == "T") {
    InitTnc(st);
  } else if (k == "P") {
    PosRatePrompt(st);
  } else if (k == "S") {
    result = "SAVE";
  } else if (k == "O") {
    OtherMenu(st);
  } else if (k == "M") {
    result = ModesMenu(st);
  } else if (k == "G") {
    GpsMenu(st);
  } else if (k == "W") {
    ShowTextFile(st, "WIDE.sys", TextDir::kSystem);
    PromptBox(st);
    st.pf.screen.Print(" Hit  W  to set wide,  R  to set RELAY,  hit ENTER to abort...");
    // One key is taken without Enter. When the run is stopping WaitKey gives an empty string, and
    // neither alias is chosen.
    std::string a = text::Upper(WaitKey(st));
    if (a == "W") c.alias = "WIDE";
    if (a == "R") c.alias = "RELAY";
    // HF overrides the key just pressed, so WIDE cannot be set there, and InitTnc may refine the
    // alias further for a KAM.
    if (c.hfFlag != 0) c.alias = "ECHO";
    InitTnc(st);
    // Column 45 is where the free text of the own record starts. Choosing RELAY instead makes
    // InitTnc replace a WIDE found there with dots.
    if (c.alias == "WIDE") text::SetMid(st.tables.PosList[0], 45, "WIDE (manual) ");
  }
  AfterChoice(st);
  return result;
}
