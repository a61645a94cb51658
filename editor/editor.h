// The map editor tessel: one `Editor` holds the map in memory, the view on
// it and the editing state; the free functions below (one file per job) act
// on it. The editor runs on the same platform layer as the station: a
// 640x350 picture with 43 text rows, PC keys, the speaker and DOS file names
// inside the map directory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mapfiles/mapfile.h"
#include "platform/platform.h"

// Screen geometry (pixels) and the text rows the editor uses.
constexpr int kScreenCx = 320, kScreenCy = 175;
constexpr int kPromptRow = 41;    // every prompt clears it and asks there
constexpr int kPointerRow = 42;   // pointer and cursor read-outs
constexpr int kBottomRow = 43;    // feature name, menus
constexpr int kHintRow = 40;      // the redraw's reminder of the pointer keys
constexpr double kHorizontalFactor = 1.3714286;  // EGA pixel aspect
constexpr double kEditorMaxRange = 8192;          // miles
// What the station can draw from one map (the save warns above these).
constexpr int kStationPointLimit = 3000;
constexpr int kStationLabelLimit = 199;
// Largest file the editor reads: a full map in the ASCII form is well under
// 1 MB; anything far beyond it is not a map file.
constexpr size_t kMaxMapFileBytes = 16u << 20;

struct EditorView {
  double centreLat = 0, centreLon = 0;  // display centre, degrees (west positive)
  double range = 64;                    // display range R, miles
  double cursorLat = 0, cursorLon = 0;  // degrees
  int pointer = 2;                      // current entry (1-based)
  int feature = 1;                      // feature whose name is shown
  int lastMove = 1;                     // +1 / -1: direction of the last pointer move
  int colour = 0;                       // colour new points take
  bool labelsShown = true;
  bool autoRedraw = true;
  bool autoCentre = false;
  bool slowGps = false;
  bool clickMoves = false;   // F1: the next digitizer click only moves the cursor
  bool suppressDrawing = false;  // set by the USGS commands until Space or F2
  std::string screenName = "HELP";  // "HELP", "MAP" or "SHOW"
  bool helpSecondPage = false;
  // What is on the screen now, so it can be taken off again.
  bool spriteShown = false;
  int spriteX = 0, spriteY = 0;
  bool circleShown = false;
  int circleX = 0, circleY = 0;
};

// Bulk sources and reference overlays: the PPD box, USGS line files, the
// track-history overlay and the map list in memory.
constexpr int kTrackCapacity = 1000;        // points of one track overlay
constexpr int kEditorMapListCapacity = 300; // map-list entries
constexpr int kUsgsNameLimit = 1899;        // feature names a USGS read stops at
constexpr size_t kMaxBulkFileBytes = 64u << 20;  // larger USGS or track files are refused

struct EditorMapListEntry {
  std::string name;
  double lat = 0, lon = 0, range = 0;  // centre (degrees, west positive), miles
  std::string comment;
};

struct EditorBulk {
  double boxPpd = 0;               // scale of the purple box and of a USGS load
  bool usgsOriginSet = false;      // the USGS origin has been chosen for this box PPD
  double latExtent = 1, lonExtent = 1;   // of the USGS extent box, 1 = 100 %
  std::string category;            // "RD.GRF" ...
  std::string pathPrefix = "C:\\MAPS\\S01_";
  std::string lastNote;            // what the last bulk read had to say
  // Track overlay: latitude and longitude in degrees (west positive).
  std::vector<std::pair<float, float>> track;
  bool trackShown = false;
  // The map list in memory.
  std::vector<EditorMapListEntry> mapList;
  int activeMaps = 0;
  bool mapListLoaded = false;
};

// The digitizer tablet and the serial mouse (one port serves either).
struct EditorDevices {
  std::map<int, std::string> playFiles;  // COM n -> stand-in "play:FILE[@SECONDS]"
  int comPort = 0;                       // the open device's COM number, 0 none
  bool digitizerSetUp = false;
  bool sevenBit = false;                 // 7E1 tablet: parity bit dropped
  bool mouseOpen = false;
  // Digitizer references: chart position and tablet reading of two points.
  double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double kx = 0, ky = 0;                 // degrees per tablet unit
  // Mouse scales, degrees per count.
  double lonScale = 0, latScale = 0;
  int calibrationStep = 0;               // poor man's digitizer: 4..1, 0 calibrated
  double rememberedLat = 0, rememberedLon = 0;
  std::string line;                      // digitizer characters up to the line end
  std::string problemShown;              // the port's trouble last reported
};

struct Editor {
  explicit Editor(pf::Platform& p) : pf(p) {}
  pf::Platform& pf;

  // The map in memory (the whole file), and how it is saved.
  MapFile map;
  bool saveCompressed = false;
  std::string mapName;                 // DOS name last loaded or saved
  std::string dirPattern = "\\vemo\\MAPS\\*.map";
  std::string lastImport = "    ";     // last imported or overlaid file
  int modifications = 0;               // changes since the last save
  double loadSeconds = 0;              // how long the last load took

  EditorView view;
  EditorBulk bulk;
  EditorDevices dev;
  std::string lastKey;                 // key text of the command before this one
  double allMapsMinRange = 256;        // miles (the all-maps borders), 1..1000

  // The run: `ended` once the user quit or no key can come any more.
  bool ended = false;
  bool quitChosen = false;
  int lastError = 0;                   // number of the last trapped error
  int fatalError = 0;                  // the error beyond repair that ended the run, 0 none
  std::string note;                    // what the last load had to say
};

// ---- entries (1-based, as the file numbers them) ----
inline int Entries(const Editor& ed) { return static_cast<int>(ed.map.x.size()); }
inline int16_t& EX(Editor& ed, int i) { return ed.map.x[static_cast<size_t>(i - 1)]; }
inline int16_t& EY(Editor& ed, int i) { return ed.map.y[static_cast<size_t>(i - 1)]; }
inline int EXc(const Editor& ed, int i) { return ed.map.x[static_cast<size_t>(i - 1)]; }
inline int EYc(const Editor& ed, int i) { return ed.map.y[static_cast<size_t>(i - 1)]; }
// Number of the feature holding entry i (markers counted from entry 1 up to i).
int FeatureOf(const Editor& ed, int i);
// True when the pointer rests on a point (the map has at least one).
bool PointerValid(const Editor& ed);
// Makes the model whole after a read: end entry last, one name per marker
// and the title last.
void NormaliseMap(MapFile& map);

// ---- view: conversions and drawing (view.cpp) ----
double Ppd(const Editor& ed);
double MapScale(const Editor& ed);        // screen pixels per map unit
double HFactor(const Editor& ed);         // horizontal factor of the display centre
void DisplayCentreMap(const Editor& ed, double& xc, double& yc);
void MapToScreen(const Editor& ed, double X, double Y, double& x, double& y);
void LatLonToScreen(const Editor& ed, double lat, double lon, double& x, double& y);
void ScreenToLatLon(const Editor& ed, double x, double y, double& lat, double& lon);
void CursorScreen(const Editor& ed, double& x, double& y);
// The cursor's map position, rounded to the nearest unit (16-bit clamped).
void CursorToMap(const Editor& ed, int& X, int& Y);
void LimitRange(Editor& ed);
void Redraw(Editor& ed);
// The redraw an edit makes: in the all-maps view ("SHOW") the map-list
// borders and every label come back and the view stays.
void EditRedraw(Editor& ed);
void ShowPointer(Editor& ed);
void MovePointer(Editor& ed, int step);
void ShowCursor(Editor& ed);
void MoveCursorPixels(Editor& ed, int dx, int dy);
void MoveCursorToEntry(Editor& ed, int i);
void ShowStatus(Editor& ed);
void DrawLabels(Editor& ed, bool all);
void DrawMapBorder(Editor& ed);
// Draws the feature holding entry i in `colour` with `pattern`.
void DrawFeature(Editor& ed, int i, int colour, uint16_t pattern);
// A line between two screen points, clipped to the picture first.
void ClippedLine(pf::Screen& s, double x1, double y1, double x2, double y2, int colour,
                 uint16_t pattern = 0xFFFF);

// A rectangle between two screen points, clipped to the picture.
void ScreenBox(pf::Screen& s, double x1, double y1, double x2, double y2, int colour);

// ---- prompts, messages and sounds (ui.cpp) ----
// Clears the picture for a full-screen page (help, dialogues, listings).
void ClearScreen(Editor& ed);
// Lists file names in five columns from row 9 (paged past row 39); false
// when the run ended while waiting for a key.
bool ListNames(Editor& ed, const std::vector<std::string>& names);
std::string WaitKey(Editor& ed);
// Clears the prompt row and asks there; `escaped` tells of Esc or the end of the run.
std::string Ask(Editor& ed, const std::string& prompt, bool* escaped = nullptr);
void PromptLine(Editor& ed, const std::string& text);
void Beep(Editor& ed);
void ThreeTone(Editor& ed);
// The colour menu on the bottom row; 0 when the answer is not 1..15.
int ColourMenu(Editor& ed);
void ErrorMessage(Editor& ed, int number, const std::string& name = "");
// The error nothing can repair: the map in memory goes to NAME.SAV first,
// then the message, a key, and the run ends.
void FatalError(Editor& ed, int number);
// Runs `job`; an error escaping from it ends the run through FatalError.
// False when it did.
bool Guarded(Editor& ed, const std::function<void()>& job);

// ---- files: load, directory, save, new map, quit (mapio.cpp) ----
// The DOS name a typed map name stands for (".MAP" added when it has no "."
// from its third character on).
std::string MapFileName(const std::string& typed);
// "\VEMO\" (or "C:\VEMO\") at the front of a typed path is the map
// directory itself, as the station directory stands for the PC's VEMO folder.
std::string HomePath(const std::string& typed);
// Finds a typed name as given or in MAPS\; empty when neither exists.
std::string FindMapFile(Editor& ed, const std::string& dosName);
bool LoadMap(Editor& ed, const std::string& dosName);
// The same for a file's content already read; false (and the map in memory
// kept) when it is not a map file.
bool LoadMapData(Editor& ed, std::string_view data, const std::string& dosName);
void SetViewFromMap(Editor& ed);
void LoadDialogue(Editor& ed);
void DirectoryDialogue(Editor& ed);
// Ctrl-S. True when the map was written.
bool SaveDialogue(Editor& ed);
void SaveFormCompressed(Editor& ed);
void SaveFormAscii(Editor& ed);
void NewMapDialogue(Editor& ed);
// "DD, mm.xx": degrees and minutes; the minutes take the degrees' sign (a
// leading "-" counts for a zero degree value too).
bool ParseDegMin(const std::string& answer, double& value);
void QuitCommand(Editor& ed);
// With unsaved changes: asks whether to save first. False when the user
// cancelled (Esc) or the save was refused, so the map must stay.
bool AskSaveFirst(Editor& ed);
void ResetEditor(Editor& ed);
// Writes NAME.SAV beside the map when the run is stopped from outside (or
// by an error beyond repair) with unsaved changes. The name written, empty
// when there was nothing to keep or the write failed.
std::string SaveRecovery(Editor& ed);

// ---- editing commands (points.cpp, features.cpp, labels.cpp, convert.cpp) ----
// True when `entries` more entries and `names` more names fit; otherwise
// says the map is full.
bool RoomForEntries(Editor& ed, int entries, int names);
void InsertPoint(Editor& ed);                       // Alt-A
void DeletePoint(Editor& ed, bool fromKey);         // Alt-D (and the trim)
void MovePoint(Editor& ed);                         // Alt-M
bool BeginFeature(Editor& ed, const std::string& name, int colour);
// Ends a feature that a bulk read began at entry `marker` (the old end
// entry): with points it gets its end entry, without it goes again.
void CloseBulkFeature(Editor& ed, int marker, bool keep);
void StoreCursor(Editor& ed);
void NewFeature(Editor& ed);                        // Alt-N
void KillFeature(Editor& ed);                       // Alt-K
void RecolourFeature(Editor& ed);                   // Ctrl-C
void NextFeature(Editor& ed);                       // N
void PreviousFeature(Editor& ed);                   // P
void ClearSinglePoints(Editor& ed);                 // C
void JoinLines(Editor& ed);                         // Alt-J
void FindPoint(Editor& ed, bool another);           // F, Ctrl-F
void AddLabel(Editor& ed);                          // Alt-L
void KillLabel(Editor& ed);                         // K
void CentreToCursor(Editor& ed);                    // Alt-C
void EnterRange(Editor& ed);                        // Alt-R
void TrimMap(Editor& ed);                           // Alt-T
void ConvertMap(Editor& ed);                        // F2
// Converts all points to a new origin and scale; false (nothing changed)
// when a converted point would not fit 16 bits.
bool ConvertPoints(Editor& ed, double newPpd, double newLat, double newLon, int* zeroFixes);
void ImportMap(Editor& ed, bool overlayOnly);       // Alt-I, Ctrl-O
void ReferenceMarker(Editor& ed);                   // Shift-F8

// ---- bulk sources and overlays (ppdbox.cpp, usgs.cpp, scruncher.cpp, track.cpp, maplist.cpp) ----
void PpdBoxCommand(Editor& ed);                     // B
void DrawPpdBox(Editor& ed);
struct UsgsCategory {
  int upper = 99, lower = 0;       // range of attributes used
  int exclLo = -1, exclHi = -1;    // an excluded open interval (none: -1)
  bool lowAlwaysUsed = false;      // ST: an attribute of 2 or less always passes
  std::string code;                // "RD" ...
};
UsgsCategory UsgsCategoryFor(const std::string& categoryPart);
bool UsgsAttributeUsed(const UsgsCategory& c, int attribute);
int UsgsColour(const UsgsCategory& c, int attribute);
double UsgsMinimumStep(double ppd);
// Reads USGS line data; `load` builds the map from it (Alt-U), otherwise
// it is only drawn (U). `data` is the whole file.
void ReadUsgsData(Editor& ed, std::string_view data, bool load);
void UsgsCommand(Editor& ed, bool load);            // U, Alt-U
void Scruncher(Editor& ed, bool remove);            // T, Alt-S
// Reads a track-history file's lines as track points; false when none.
bool ParseTrack(const std::vector<std::string>& lines, std::vector<std::pair<float, float>>& out,
                int* skipped);
void TrackCommand(Editor& ed);                      // Alt-G
void DrawTrack(Editor& ed);
bool ReadEditorMapList(Editor& ed);
bool ParseEditorMapList(const std::vector<std::string>& lines, EditorBulk& bulk, std::string& why);
void MapListCommand(Editor& ed);                    // M
void AllMapsCommand(Editor& ed);                    // O
void AllMapsSmaller(Editor& ed);                    // F3 with the map list in memory
void DrawAllMapBorders(Editor& ed);

// ---- digitizer and mouse (devices.cpp) ----
// A digitizer report "XXXXX,YYYYY,APn": X (5000 minus the first value), Y,
// the button (the last character). False for a line without a comma.
bool ParseDigitizerLine(const std::string& line, double& x, double& y, int& button);
// One Microsoft serial mouse packet; false when the first byte is not a
// packet start.
bool DecodeMousePacket(unsigned char b1, unsigned char b2, unsigned char b3, int& buttons, int& dx,
                       int& dy);
// Kx, ky from the two references; false (nothing changed) when they coincide.
bool DigitizerScale(EditorDevices& d);
void DigitizerToCursor(Editor& ed, double x, double y);
// The serial port for COM n: a stand-in from --comN play:FILE, else the platform's.
pf::SerialPort* DevicePort(Editor& ed, int n);
// A stand-in device port playing a file: text lines (sent with CR) or
// "bytes: N N N" lines, one after another once the last was read, `gap`
// seconds apart.
std::unique_ptr<pf::SerialPort> MakePlayPort(const std::string& data, pf::Clock& clock, double gap);
void DeviceSetUp(Editor& ed);       // Alt-O
void MouseCommand(Editor& ed);      // F9
void AltAddKey(Editor& ed);         // Alt-A (the calibration steps first)
void DigitizerFeature(Editor& ed, bool prompted, const std::string& name, int colour);  // Alt-B, hot keys
// Polls the open device; returns the key its report stands for ("" none).
std::string PollDevices(Editor& ed);
// True while a device port will still deliver data (a headless run waits for it).
bool DeviceDataComing(Editor& ed);
// A pointing position in the window (picture pixels) and its buttons.
void WindowPointer(Editor& ed, int x, int y, bool left, bool right);

// ---- help, dispatch, the command loop (commands.cpp) ----
void ShowHelp(Editor& ed, bool secondPage);
void Dispatch(Editor& ed, const std::string& key);
void CommandLoop(Editor& ed);
void StartEditor(Editor& ed);
// Start-up, load dialogue and command loop until quit or the keys run out.
void RunEditor(Editor& ed);
// After the command loop: a run stopped from outside (window closed, a stop
// signal) with unsaved changes leaves them in NAME.SAV.
void FinishEditor(Editor& ed);
// The text grid, one line per text row (for --screen-text).
std::string EditorScreenText(const Editor& ed);
