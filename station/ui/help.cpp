// Help screens: the HELPs menu, the main help page, the simplified help for
// new users and the three-line on-screen help in the map's top-left corner.
#include "station/ui/help.h"

#include <array>
#include <cmath>

#include "platform/text.h"
#include "station/station.h"

namespace {

// Some entries are shorter than this (" Q Quit   " has 10 characters), so each is padded when
// drawn; otherwise the tail of a longer entry shown before would stay on screen.
constexpr int kOnScreenWidth = 16;
// 31 + 2 = 33, the last table entry. This must move together with kOnScreenHelpEntries, or
// kOnScreen[p + k] would run past the array or leave the last entries out of reach.
constexpr int kOnScreenLast = 31;   // the last first-entry that shows three entries

// Slot 0 is an empty filler, so an entry's number is also its index. "@" marks an Alt key: @B, @S
// and @T are handled as Alt-B, Alt-S and Alt-T in the dispatcher.
const std::array<std::string, kOnScreenHelpEntries + 1> kOnScreen = {
    "",
    " ON SCREEN HELP", "  use up/down  ", " arrows to see ", " A ALL BCNS/DX ", " B BULLETINS ",
    " C CONTROLS   ", " D DIGI's/DXmsg", " E Erase MsgsTO", " F FILES Menu ", " G Goto me/trak",
    " H Heard log  ", " I INPUT MENU", " J Just 1 type", " K Kill MsgsFM", " L LATEST list",
    " M MAP Menu", " N Next WX stn", " O OPS Menu   ", " P POSITIONS  ", " Q Quit   ",
    " R Read Mail  ", " S Send Traffic", " T Traffic list", " U Unproto Via", " V VIEW packets",
    " W WX Menu    ", " X XMT now", " @B Alter BText", " @S Alter SETUP", " @T TELEMETRY  ",
    "TAB shows setup", " F1 Help menu", " F9 map all stn"};

void ReadmeListing(Station& st) {
  ClearScreen(st);
  // A full-screen text: stations heard meanwhile stay off it.
  st.ui.screenName = "OTHR";
  pf::Screen& scr = st.pf.screen;
  int row = 1;
  for (const char* line :
       {"The following TXT files are available in the VEMO\\README directory.  You may",
        "select any of these files to review and use the PageDOWN and the DOWN arrow",
        "keys to scan through the file.  Although you can scan forward at will, you",
        "cannot scan backward but one full page."})
    scr.PrintAt(row++, 1, line);
  // The four lines leave row at 5, so the listing starts on row 6 after one blank row.
  PrintDirectory(st, "README\\*.*", row + 1, st.core.textRows - 4);
  // Upper-casing lets "end" match END. An empty answer also returns, leaving the listing on the
  // screen.
  std::string answer = text::Upper(text::Trim(PromptInput(st, "Enter filename (or END)")));
  if (answer.empty() || answer == "END") return;
  ShowTextFile(st, answer, TextDir::kReadme);
}

}  // namespace

// A number outside 1 to 33 gives the empty entry 0, so callers need no range check. The reference
// points into the static table and stays valid.
const std::string& OnScreenHelpEntry(int n) {
  return kOnScreen[n >= 1 && n <= kOnScreenHelpEntries ? n : 0];
}

// Started at 1 and moved by 3, the position runs 1, 4, ... 31 and never lands on 0 by stepping,
// which leaves 0 free to mean "off".
int OnScreenHelp(Station& st, int p) {
  if (p == 0) {
    st.ui.onScreenHelp = 0;
    CursorReadout(st);
    return 0;
  }
  // Both ends wrap: Up from 1 asks for -2 and gets 31, Down from 31 asks for 34 and gets 1.
  if (p < 0) p = kOnScreenLast;
  if (p > kOnScreenHelpEntries) p = 1;
  st.ui.onScreenHelp = p;
  // 32 and 33 are stored and returned but not drawn, since p + 2 would pass the end of the table.
  if (p <= kOnScreenLast) {
    pf::Screen& scr = st.pf.screen;
    for (int k = 0; k < 3; ++k) scr.PrintAt(1 + k, 1, text::Pad(kOnScreen[p + k], kOnScreenWidth));
    // Drawn after the text, because printing the padded entries would wipe the frame. With
    // 14-pixel cells the bottom edge is at 3 * 14 - 1 = 41.
    scr.Box(0, 0, 123, 3 * st.core.cellHeight - 1, 12);
  }
  return p;
}

// MenuPrompt returns upper case, so capitals are enough here; an empty answer matches no branch
// and does nothing.
void HelpsMenu(Station& st) {
  std::string key = MenuPrompt(st, "HELPs: Digi, Files, Help, NEW, On-screen, Symbols");
  if (key == "D") {
    st.ui.screenName = "VIA";
    ShowTextFile(st, "UNPROTO.sys", TextDir::kSystem);
    TransmitFlagsLine(st);
  } else if (key == "H") {
    HelpPage(st);
  } else if (key == "O") {
    // After F1 the dispatcher keeps this position, so Up and Down on the map can step on from it.
    OnScreenHelp(st, 1);
  } else if (key == "N") {
    NewUserHelp(st);
    ShowTextFile(st, "SUMMARY.sys", TextDir::kSystem);
  } else if (key == "S") {
    SymbolChart(st);
  } else if (key == "F") {
    ReadmeListing(st);
  }
}

void HelpPage(Station& st) {
  ClearScreen(st);
  pf::Screen& scr = st.pf.screen;
  int h = st.core.cellHeight;
  scr.Box(0, 0, 639, static_cast<int>(std::lround(1.3 * h)), 14);
  st.ui.screenName = "HELP";
  scr.PrintAt(1, 3, " HELP vr " + st.core.version + " ");
  bool gps = st.config.gpsAuxFlag != 0 || st.config.gpsTncFlag != 0;
  const std::array<std::string, 21> lines = {
      " DISPLAY SCREENS:    OTHER COMMANDS:       SPECIAL FUNCTIONS:",
      " A - ALL BCNS        G - Goto TRACK        TAB - Shows CONTROLS and SETUP",
      " B - BULLETINS       J - Just one symbol   F1  - HELP menu (or ?)",
      std::string(" D - Digi's used     N - Next WX stn       ") + (gps ? "F6  - Speed=0 for mobile" : ""),
      " H - HEARD log       Q - Quit              F7  - Toggle VGA/EGA mode",
      " L - LATEST Bcns     U - Unproto via digi  F8  - Force instant HSP/GPS fix",
      " P - POSITIONS       X - XMT packets       F9  - Center map on all stations",
      " V - VIEW Packets    Y - Yaxis to 3D       DX cluster mode in alt-SETUP menu",
      " MAJOR MENUS:        MSG TRAFFIC CMDS:     ALTERNATE KEYS:      ",
      " C - CONTROLS        E - Erase TO          alt-A ALL DX call areas",
      " F - FILES           K - Kill FROM         alt-B Alter BEACON text",
      " I - INPUT POS/DF    S - Send              alt-S SETUP and CONFIG save",
      " M - MAP FUNCTIONS   R - READ Messages     alt-T TELEMETRY PAGE",
      " O - OPERATIONS      T - Traffic    ",
      " W - WEATHER CMDS        ",
      " SpaceBar # or * - Display MAP (#/\\* will display only OBJ's marked on P-List) ",
      " White Arrows    - Move cursor (shift moves 5 times faster)    ",
      " Home            - Home screen to cursor.   ESC - Escape cursor to center     ",
      " PgDn/Up  (ctrl) - ZOOM in/out (ctrl zooms by factor of 8)     ",
      " End (or 1,3...9)- Draw Map in Ur configFile or saved in keys 1,3,5,7 and 9 ",
      " ENTER or (+/-)  - Hook/Unhook (select) station. (+/- cycle through all objects)"};
  // The 21 lines fill rows 3 to 23. The rules and the DX texts below use fixed rows, so adding or
  // moving a line means adjusting them too.
  for (size_t i = 0; i < lines.size(); ++i) scr.PrintAt(3 + static_cast<int>(i), 1, lines[i]);
  // The rules fall under rows 10 and 17: above "MAJOR MENUS" and above the "SpaceBar" line.
  scr.Line(0, 10 * h, 639, 10 * h, 15);
  scr.Line(0, 17 * h, 639, 17 * h, 15);
  scr.Line(330, h, 330, 17 * h, 15);
  // Room left in the lists stands for the free memory of the old figures.
  scr.PrintAt(1, 52, " Memory:" + text::Str(kMaxStations - st.tables.StationCount) + " stn" +
                         text::Str(kTrackSlots - 1 - st.tables.TrackCount) + " trk");
  scr.Box(0, 0, 639, 23 * h, 15);
  // Printed last because it overwrites: rows 4 and 6 replace the A and D entries of the table, and
  // row 16 fills the empty third column beside "T - Traffic".
  if (st.config.dxClusterFlag != 0) {
    scr.PrintAt(4, 2, "A - ALL DX spots");
    scr.PrintAt(6, 2, "D - DX Message List");
    scr.PrintAt(16, 44, "alt-F Filter DX spots");
  }
}

void NewUserHelp(Station& st) {
  ShowTextFile(st, "HELPNEW.sys", TextDir::kSystem);
  pf::Screen& scr = st.pf.screen;
  int h = st.core.cellHeight;
  // The banner is painted over the top of the file page, so it has to come after the viewer
  // returns.
  scr.FillBox(0, 0, 639, static_cast<int>(std::lround(2.6 * h)), 14);
  scr.SetTextColour(15, 14);
  scr.PrintAt(2, 3, " SIMPLIFIED HELP FOR NEW USERS ");
  // Back to a black background, or later text would be printed on the banner colour.
  scr.SetTextColour(15, 0);
  st.ui.screenName = "HELPNEW";
  scr.Box(0, 0, 639, 23 * h, 15);
  scr.PrintAt(25, 1, " Hit any key to continue...");
  WaitKeyWithin(st, st.ui.menuSeconds);
}
