// Start-up in its fixed order: display probing with its fallbacks, the
// tables, the command line, the configuration (or the new-user setup), the
// map list, the optional backup reload, the first screen, the ports and the
// TNC. Every table is a fixed array inside its subsystem's state, so creating
// them is the construction of the Station; here they are emptied.
#include <exception>
#include <new>

#include "platform/serial.h"
#include "platform/text.h"
#include "station/maps/maplist_station.h"
#include "station/station.h"
#include "station/ui/help.h"

std::string StationCommandLine(int argc, char** argv) {
  // Linux options whose value is the next argument (a path like /tmp/x is
  // that value, never a switch).
  static const char* const kWithValue[] = {"--home",  "--keys",  "--keys-file", "--com1",
                                           "--com2",  "--com3",  "--com4",      "--run-for",
                                           "--snapshot", "--screen-text", "--dump", "--tx-log"};
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool takesValue = false;
    for (const char* o : kWithValue) takesValue = takesValue || a == o;
    if (takesValue) {
      ++i;
      continue;
    }
    if (a.empty() || a[0] != '/') continue;
    if (!out.empty()) out += " ";
    out += a;
  }
  return out;
}

void ParseCommandLine(Station& st, const std::string& commandLine) {
  CoreState& c = st.core;
  c.commandLine = commandLine;
  c.backupSwitch = false;
  c.cfigExtension = "VEM";
  int slash = text::Find(commandLine, "/");
  if (slash > 0) {
    std::string sw = text::RTrim(text::Mid(commandLine, slash + 1, 3));
    // The switch is the characters up to the next blank or slash.
    size_t stop = sw.find_first_of(" /");
    if (stop != std::string::npos) sw = sw.substr(0, stop);
    if (text::Upper(sw) == "B") c.backupSwitch = true;
    else if (!sw.empty()) c.cfigExtension = sw;
  }
  st.config.fileName = "\\CFIG71." + c.cfigExtension;
}

// Start-up step 4: each probe may be refused by the adapter.
void ProbeDisplay(Station& st) {
  CoreState& c = st.core;
  pf::Screen& s = st.pf.screen;
  c.textRows = 25;
  c.maxTextRows = 25;
  c.adapterMaxRows = 25;
  c.displayClass = "VGA";
  c.mapCentreY = 175;
  c.vScale = 1;
  c.cellHeight = 14;
  if (s.SetMode(pf::GraphicsMode::k640x350x16)) {
    s.SetPalette(6, 6);
  } else {
    c.displayClass = "EGA";
  }
  if (c.displayClass == "EGA" && !s.SetMode(pf::GraphicsMode::k640x200x16)) c.displayClass = "CGA";
  if (c.displayClass == "CGA") {
    c.mapCentreY = 100;
    c.vScale = 4.0f / 7.0f;
    c.cellHeight = 8;
    if (!s.SetMode(pf::GraphicsMode::k640x200x16)) s.SetMode(pf::GraphicsMode::k640x200x2);
    c.secondPage = 0;
  } else {
    c.maxTextRows = 43;
    if (!s.SetTextRows(43)) c.maxTextRows = 25;
    c.adapterMaxRows = c.maxTextRows;
    s.SetTextRows(25);
    s.SetPalette(6, 6);
    c.secondPage = 1;
    if (!s.SetPages(1, 1)) c.secondPage = 0;
    s.SetPages(0, 0);
    c.visiblePage = 0;
  }
}

// Start-up step 1: every table empty, every index none.
static void EmptyTables(Station& st) {
  StationTables& t = st.tables;
  t = StationTables{};
  for (auto& r : t.PosList) r.clear();
  CoreState& c = st.core;
  c.viewRing = {};
  c.viewRingSlot = kViewRingUsed - 1;
  c.rxLineCount = 0;
  c.deferred = {};
}

namespace {

void StartUpSteps(Station& st, const std::string& commandLine) {
  CoreState& c = st.core;
  // Run time (for --run-for) counts from here.
  if (c.lastTimerSeen < 0) c.lastTimerSeen = Now(st);
  pf::Screen& s = st.pf.screen;
  c.version = "7.2a";
  EmptyTables(st);
  ClearScreen(st);
  st.ui.screenName = "OTHR";
  ProbeDisplay(st);
  ClearScreen(st);
  MapGeometry(st);
  MakeCursorImage(st);
  // Start-up defaults.
  st.pf.keys.DiscardTypeAhead(20);
  ParseCommandLine(st, commandLine);
  ConfigDefaults(st);
  st.config.mapListName = "MAPLIST.USA";
  st.config.alias = "RELAY";
  st.config.unprotoPath = " VIA RELAY";
  RowLayout(st, 25);
  st.ui.onScreenHelp = OnScreenHelp(st, 1);
  DrawBanner(st);
  InitGlyphs(st.maps);
  // Configuration, or the new-user setup.
  c.lastErrorNumber = 0;
  RefreshStamps(st);
  LoadConfig(st, st.config.fileName);
  c.newUserRun = false;
  if (c.lastErrorNumber != 0) {
    c.lastErrorNumber = 0;
    NewUserSetup(st, c.version);
    c.newUserRun = true;
  }
  c.mapCentreUnset = st.config.mapLat == 0 && st.config.mapLon == 0;
  if (!ReadMapListFile(st, true)) {
    c.ended = true;
    return;
  }
  if (c.backupSwitch) {
    ReloadBackup(st, "BACKUP.BK", 'L');
    st.maps.redrawPending = true;
  }
  const StationConfig& cfg = st.config;
  if (cfg.gpsAuxFlag != 0 || cfg.gpsTncFlag != 0) {
    text::SetMid(st.tables.PosList[0], 26, "0000.00N/00000.00");
    ShowPositions(st);
    st.maps.redrawPending = true;
  } else if (!c.backupSwitch) {
    st.ui.screenName = "MAP";
    RedrawMap(st);
  }
  st.tables.HookedIndex = -1;
  OpenPorts(st);
  if (c.mapDefaultedNotice) {
    const int r = c.textRows;
    BlankRow(st, r - 2);
    BlankRow(st, r - 1);
    s.PrintAt(r - 2, 1,
              "** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.vem file **");
    s.PrintAt(r - 1, 1,
              "** Non-US stations should use text editor to center this map on your country **");
    FrameRows(st, r - 2, r - 1, 12);
    c.mapDefaultedNotice = false;
  }
  SaveHomeView(st);
  DrainTnc(st);
  c.fileScratch = "COMM";
}

}  // namespace

void StartUp(Station& st, const std::string& commandLine) {
  try {
    StartUpSteps(st, commandLine);
  } catch (const RunStopped& stop) {
    if (stop.quit) {
      // Stopped before the station ran: nothing was heard yet, so the last
      // run's backup is kept rather than written over with empty lists.
      st.core.quitting = true;
      st.core.ended = true;
    } else {
      st.core.stopTaken = true;
    }
  } catch (const std::bad_alloc&) {
    FatalFault(st, err::kOutOfMemory);
  } catch (const std::exception&) {
    FatalFault(st, err::kInternal);
  }
}
