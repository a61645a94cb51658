// Command keys, menus, status lines, help screens and the text viewer; also
// the state of the list screens (page window, selection marker)
// whose drawing lives in station/stations/lists_*.cpp.
#pragma once

#include <string>
#include <string_view>

struct Station;

// Beacon texts the ALL BEACONS list keeps (StationTables::BeaconTextList):
// reaching this count drops the oldest.
constexpr int kBeaconTextCapacity = 80;

// Entries a list page shows (rows 6..22) and how far a page step moves.
constexpr int kPageEntries = 17;
constexpr int kPageStep = 16;

// Screen codes FindCommand returns.
enum FindCode {
  kFindNone = 0,     // not found
  kFindLatest = 1,   // LATEST list
  kFindHeard = 2,    // HEARD log
  kFindDigis = 3,    // digipeater list
  kFindPosits = 4,   // position list
  kFindMap = 5,      // station with a position: home the cursor on it
  kFindGrid = 6,     // grid square: centre the map there
  kFindLatestOnly = 7,  // on the map, a LATEST entry without a position
};

// The yellow selection marker of the LATEST, HEARD, digipeater and POSITS lists.
struct ListMarker {
  double y = 0;          // pixels; 4.5 cell heights = nothing selected
  int x = 131;           // pixel column: 131 LATEST/POSITS, 76 HEARD/digipeaters
  int drawnX = 0, drawnY = 0;  // where the circle was last drawn
  bool drawn = false;
};

struct UiState {
  // Dispatcher
  std::string screenName = "OTHR";  // what the screen shows ("MAP", "LSL", "POSITS", ...)
  std::string lastCommand;     // key text of the command being handled, capitals
  std::string queuedCommand;   // key pressed during a map drawing, run next pass
  std::string echoRow;         // the notice row a list update builds (kept: no allocation per line)
  float lastBulletinReminder = 0;  // seconds since midnight of the NEW BULLETIN reminder
  int onScreenHelp = 0;        // first on-screen help entry shown, 0 = none
  bool readoutPending = false; // the map cursor readout was skipped (keys came fast)

  // Menu prompt
  double menuSeconds = 20;     // a menu gives up after this long without a key
  bool menuTimedOut = false;   // the last menu got no key in time

  // List screens: first entry shown of each list
  int latestTop = 0;   // LATEST, HEARD log and digipeater list
  int positsTop = 0;   // POSITS
  int beaconTop = 0;   // ALL BEACONS / DX spots
  int dxMailTop = 0;   // DX mail list
  int dxMailCount = 0;
  ListMarker marker;
  int findCode = 0;    // screen code of the last FindCommand, consumed by the marker
  int findRow = 0;     // text row of the found entry

  // Station details block: the circle drawn round the station shown
  int detailsX = 0, detailsY = 0;
  bool detailsDrawn = false;

  // F7: whether the larger row count is in use
  bool tallRows = false;
};

// ---- Dispatcher, menus and status lines ----

// Reads at most one key (or takes the queued command) and runs it.
void DispatchKey(Station& s);
// Runs one key text as the dispatcher would (already read).
void RunKey(Station& s, const std::string& key);
// Shows a one-key menu on the last row and returns the chosen key in
// capitals; "" for Enter, or after 20 s without a key. The choice also
// becomes the last command.
std::string MenuPrompt(Station& s, const std::string& menuText);
// The configuration status line on row TextRows-2.
void ModeLine(Station& s);
// Row 1 and row 2 indicators, run by housekeeping.
void TopIndicators(Station& s);
// The two characters TopIndicators shows for `seconds` left ("45", "3m", ">9").
std::string TimeToGoText(double seconds);
// F7: toggles 25 and the largest row count the adapter takes.
void ToggleTextRows(Station& s);
// FILE D: the command shell.
void DosShell(Station& s);
// True when `screenName` is one of the list screens whose name begins "LS".
bool IsLsScreen(const Station& s);

// Menus reached from the keys.
void FileMenu(Station& s);
void InputsMenu(Station& s);
void OperationsMenu(Station& s);
void WxMenu(Station& s);
void ControlsMenu(Station& s);
void XmtMenu(Station& s);

// ---- List screens ----

// Clamps `top` to the count and returns the last entry of the page; prints
// the page note and leaves the cursor at row 6.
int PageWindow(Station& s, int& top, int count);
void ShowLatest(Station& s);
void ShowHeard(Station& s);
void ShowDigipeaters(Station& s);
void ShowPositions(Station& s);
void AllList(Station& s, bool header);
void ShowSelected(Station& s, const std::string& filter);
void ShowOnlyFrom(Station& s, const std::string& record);
void ShowView(Station& s, bool first);
// Moves the first shown entry of the list on screen by `step` and redraws
// it; false when no list is shown.
bool PageList(Station& s, int step);
// Redraws the list a paging key or a deletion changed, by its letter
// ("L", "H", "D", "P", "A").
void RedrawList(Station& s, const std::string& letter);
// Puts the marker on no entry (or on FindCommand's row) after a list is drawn.
void PlaceMarker(Station& s);
// Moves the marker by `step` rows (-1, 0, +1), paging at the ends.
void MoveMarker(Station& s, int step);
// The entry under the marker on a list whose first entry is `top`; -2 none.
int MarkedEntry(const Station& s, int top);
// Enter on "LSL", "LSH" or "LSD".
void ListCommands(Station& s);
// Shows a changed LATEST (" Bcn") or position (" Pos") record where it can be seen.
void EchoListRow(Station& s, const std::string& text, std::string_view tag, int top);
// The station details block at the bottom and the map cursor on the station.
void ShowStation(Station& s, int slot);
// The LATEST part of the details block, outlined in `colour`.
void StationInfo(Station& s, int colour);
// OPERATIONS F: asks for a callsign or "[" grid square; returns the screen
// code (FindCode) and sets findCode/findRow.
int FindCommand(Station& s);
// Shows what FindCommand found (code 1..7) and blanks the last row.
void ShowFound(Station& s, int code);
void AppendBeaconText(Station& s, const std::string& text);
// Removes LATEST entry LatestIndex (not slot 0), moving the later ones up.
void DeleteLatest(Station& s);
