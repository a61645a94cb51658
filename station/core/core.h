// Station core: start-up, the main loop and its timers, the error policy, the
// screen helpers every subsystem draws with, the configuration file and the
// SETUP menus, the serial ports and every command exchange with the TNC.
// Times are seconds since midnight from the station clock unless noted.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct Station;
namespace pf {
class SerialPort;
}

constexpr int kViewRingSlots = 15;      // ViewRing elements 0..14
constexpr int kViewRingUsed = 13;       // slots 0..12 are written cyclically
constexpr float kHousekeepingGap = 4.5f;  // seconds between Housekeeping runs (plus a fraction)
constexpr int kRxThreshold = 9;         // reception starts when MORE than this many characters wait
constexpr float kTncLineTimeout = 1.0f; // seconds ReadTncLine waits for a carriage return

// Error numbers the policy knows.
namespace err {
constexpr int kSyntax = 2;
constexpr int kOutOfMemory = 7;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kCommOverflow = 69;
constexpr int kPathNotFound = 76;
constexpr int kInternal = 51;  // an unexpected fault inside the program
}  // namespace err

// Thrown by StopDue to end whatever the station is doing at once, without
// answering the open prompt or menu: a scripted run's stop (`quit` false:
// the screen and tables stay as they are for the stop files) or a stop
// signal / closed window (`quit` true: the caller at the top quits). Caught
// by StartUp and MainLoopPass; nothing else catches it.
struct RunStopped {
  bool quit = false;
};

// What the caller of RecoverableError does next.
enum class ErrorAction {
  kRetry,     // run the failing operation again
  kContinue,  // skip it; LastErrorNumber stays set for the caller to test
  kEnded,     // the fatal dump ran: the program is ending
};

// A station update recorded by GPS input, applied a little later by the main loop.
struct DeferredUpdate {
  float stamp = 0;       // seconds since midnight it was recorded; 0 = none
  int target = -1;       // position-list index it applies to
  std::string record;    // the 80-character record
};

struct CoreState {
  // --- Start-up and display ---
  std::string version = "7.2a";
  std::string displayClass = "VGA";  // "VGA", "EGA" or "CGA"
  int textRows = 25;                 // rows in use, 25 or 43
  int maxTextRows = 25;              // largest row count in use (CFIG line 25)
  int adapterMaxRows = 25;           // largest row count the adapter accepted when probed
  int secondPage = 0;                // 1 = the adapter has a second display page
  int visiblePage = 0;               // page being shown
  int mapCentreY = 175;              // pixel row of the map centre (100 on CGA)
  float vScale = 1;                  // vertical scale: 1, or 4/7 on CGA
  int cellHeight = 14;               // pixels per text row (8 on CGA)
  // Pixel rows of the text-row boundaries used by frames (RowLayout):
  // top[k] = k x cell height for k = 1..5; bottom rows, R.
  std::array<int, 6> topFrame{};
  std::array<int, 7> bottomFrame{};

  // --- Command line ---
  std::string commandLine;           // the arguments beginning with "/", joined by blanks
  bool backupSwitch = false;         // "/B": reload BACKUP.BK at start-up
  std::string cfigExtension = "VEM"; // "/XXX"
  bool newUserRun = false;           // the new-user setup ran at start-up
  bool mapDefaultedNotice = false;   // print the map-defaulted note after the ports open
  bool mapCentreUnset = false;       // configured centre was 0,0: take it from the map list

  // --- Main loop ---
  std::string workLine;              // the key just read or the line just received
  int lastErrorNumber = 0;           // last recoverable error; 0 = none
  std::string traceLabel;            // routine in progress, printed by the fatal dump
  float lastCommandTime = 0;         // when the last key command was handled
  float nextHousekeeping = 0;        // when Housekeeping is next due
  float lastRandom = 0;              // the most recently drawn random number, 0 <= r < 1
  unsigned randomSeed = 1;
  float lastChannelLoad = 0;         // last channel-load meter run (every 15 s)
  std::array<std::string, kViewRingSlots> viewRing;  // newest raw received lines
  int viewRingSlot = kViewRingUsed - 1;  // slot last written; the next line goes after it
  long rxLineCount = 0;              // lines received (read by the channel-load meter)
  float lastReceiveTime = 0;         // last line read from the TNC
  DeferredUpdate deferred;
  std::string fileScratch;           // file of the last open attempt, shown in file errors
  bool screenSaved = false;          // "ScrnSaved..." is up

  // --- Program end (Linux runs) ---
  bool ended = false;                // quit done or fatal dump: MainLoopPass returns false
  bool stopRequested = false;        // --run-for / --until-drained: stop without the quit dialogue
  bool stopTaken = false;            // the stop has unwound to the top: StopDue no longer throws
  bool quitting = false;             // the quit sequence runs: a signal or close no longer throws
  int exitStatus = 0;                // the program's exit status (1 after a fatal fault or lost lists)
  bool errorTrapOff = false;         // diagnostic: a program fault ends the run where it happened (lists kept)
  std::string exitNote;              // printed on stderr as the program ends
  double stopAtElapsed = -1;         // clock seconds (run time) to stop at, < 0 = never
  bool stopWhenDrained = false;      // stop once the TNC stand-in has played its capture
  double runStartTimer = 0;          // clock reading at start, for the run-time count
  double runElapsed = 0;             // run time so far, seconds (survives midnight)
  float lastTimerSeen = -1;          // last clock reading, to count run time across midnight

  // --- Ports and TNC ---
  int tncCom = 0;                    // COM number of the TNC port, 0 = none
  int auxCom = 0;                    // COM number of the auxiliary port, 0 = none
  bool tncOpen = false;
  bool auxOpen = false;
  int modemControlAddress = 0;       // 3FCh, 2FCh, 3ECh or 2ECh (shown, never touched)
  // BIOS serial-port table low bytes of COM1 and COM2 (F8h normally, E8h when
  // COM3/COM4 is reached through them).
  std::array<int, 2> biosTableLow = {0xF8, 0xF8};
  std::string unprotoHead = "UN APRS";  // "UN APRS", "UN SPCL", "UN ALTNET", "UN QTH", ...
  std::string pathInForce;           // the path text last sent to the TNC
  float lastTransmitTime = 0;        // last line sent for transmission
  std::string rxAssembly;            // characters read from the TNC, not yet a line
  std::string auxAssembly;           // characters read from the auxiliary port, not yet a line
  int hfFactor = 1;                  // 2 on HF (Housekeeping), used by the transmit timing
  bool twoPortMode = false;          // BANDS 2PORT: every line goes out on both KAM ports
  std::string pendingBeaconCommand;  // "BT /..." queued by the transmit timing, sent by SendStatusExchange
  float firstTxDue = 0;              // when the first automatic position/status go out (2 s after opening)
  bool receiving = false;            // receive indication (cleared by the watchdog)
  std::string portProblem;           // a port's trouble last shown in the status box
  float statusHeldUntil = 0;         // a timed status box stands until then (s since midnight)
  float statusHeldFor = 0;           // and for how long it was put up (s), 0 none
  int tncReconnects = 0;             // the TNC port's reconnections already answered by InitTnc
  bool tncAwaitingInit = false;      // the TNC's device was missing at start-up: InitTnc once it opens

  // --- Modes set from the SETUP menus ---
  int newUserGuide = 0;              // map guidance for a new user (-1 on)
};

// ---------------------------------------------------------------------------
// Screen helpers (rows and columns 1-based, colours 0..15).

// First 21 characters of `text` at row 1, columns 60 to 80, framed in `colour`.
void StatusBox(Station& st, const std::string& text, int colour);
// StatusBox that the top indicators leave standing for `seconds` (or until
// the next StatusBox).
void TimedStatusBox(Station& st, const std::string& text, int colour, float seconds);
// True while a timed status box still stands (a clock past midnight ends it).
bool StatusBoxHeld(const Station& st);
// Row TextRows-1 blanked, `text` (80 characters at most) printed and framed.
void NoticeLine(Station& st, std::string_view text, int colour);
// Row TextRows-2 blanked and framed yellow; text cursor left at column 2.
void PromptBox(Station& st);
// Clears the screen onto page 0 (showing page 0 first when there are two).
void ClearScreen(Station& st);
// Lays the screen out for `rows` text rows (25 or 43) and prints the
// "Hit any VEMO command" note.
void RowLayout(Station& st, int rows);
// Draws a rectangle around text rows first..last in `colour`.
void FrameRows(Station& st, int firstRow, int lastRow, int colour);
// The permanent banner on the last row in its red frame.
void DrawBanner(Station& st);
// Blanks one text row (80 blanks).
void BlankRow(Station& st, int row);

// Typed input. ReadAnswer reads one line at the text cursor: printable keys
// go into the answer and are echoed, Backspace removes the last one, Enter
// ends it. Esc ends it with an empty answer and sets *escaped (so does a
// run that stops, or a used-up key script without a window). Keys typed
// while it waits are always part of the answer, never commands.
std::string ReadAnswer(Station& st, int maxLen = 60, bool* escaped = nullptr);
// PromptBox, then `prompt` + "? " and ReadAnswer. An empty answer means
// "keep the default named in the prompt".
std::string PromptInput(Station& st, const std::string& prompt, bool* escaped = nullptr,
                        int maxLen = 60);
// Waits for one key and returns it; "" when the run is stopping or, without
// a window, when the key script is used up (no key can ever come).
std::string WaitKey(Station& st);

// ---------------------------------------------------------------------------
// Error policy.

// Applies the error policy to error `number` (see err::). Sets LastErrorNumber,
// prints the note at row 1, column 52, beeps; returns what the caller does next.
ErrorAction RecoverableError(Station& st, int number);
// Prints the diagnostic dump, waits for Enter and ends the program. `kept`
// (when not empty) is printed after "***": where the lists were saved.
void FatalErrorDump(Station& st, int number, const std::string& kept = "");
// A fault the station cannot recover from (an exception, a failed
// allocation): saves the lists to a backup of their own ("BAKS\CRddhhmm.BK",
// never over BACKUP.BK), then the fatal dump; exit status 1.
void FatalFault(Station& st, int number);
// Writes the lists (the backup file's lines) to `dosName`; when that fails,
// to `spareName` in the station directory, then as "vemo-" + `spareName` in
// each of the platform's spare folders. Returns the host path written, or ""
// when none could be written. An empty `dosName` starts at the spare places.
std::string KeepLists(Station& st, const std::string& dosName, const std::string& spareName);
// Reads a whole text file; when missing, runs the file-not-found policy
// (name + "-NotFound", LastErrorNumber 53) and returns false.
bool ReadTextFile(Station& st, const std::string& dosName, std::vector<std::string>& lines);
// Sounds a tone unless beeps are off.
void Beep(Station& st, double hz, double ticks);

// ---------------------------------------------------------------------------
// Start-up, main loop, housekeeping, quit.

// Splits program arguments: those beginning with "/" make the station's own
// command line; everything else is left to the caller.
std::string StationCommandLine(int argc, char** argv);
// Applies the command-line text: "/B" reload switch or "/XXX" extension.
void ParseCommandLine(Station& st, const std::string& commandLine);
// Start-up step: tries the graphics modes, 43 rows and the second page, and
// sets DisplayClass and the layout values from what the adapter accepts.
void ProbeDisplay(Station& st);
// Start-up sequence; returns when the main loop may begin (not when a stop
// ended it: core.stopRequested or core.ended is set then).
void StartUp(Station& st, const std::string& commandLine);
// Runs passes until the program ends (quit, fatal dump, stop request).
void MainLoop(Station& st);
// One pass; false once the program has ended or a stop was requested.
bool MainLoopPass(Station& st);
// The periodic duty list (time stamps, watchdogs, hour change, alarms,
// screen saver, transmit tick, channel load).
void Housekeeping(Station& st);
// Housekeeping's hour change: heard-table column, beam heading, MAIL tick.
void AdvanceHourIfChanged(Station& st);
// Applies a GPS update recorded in CoreState::deferred.
void ApplyDeferredUpdate(Station& st);
// Stores a received line in the ViewRing and counts it.
void StoreViewRing(Station& st, const std::string& line);
// The quit command: RESTORE.TNC check, quit screen, and on "Q" the TNC
// restore and the backup save. Returns true when the program ended.
// `confirmed` skips the quit screen (the window was closed).
bool QuitStation(Station& st, bool confirmed = false);
// The station tables as plain text: "[PosList]", "[LatestList]",
// "[HeaderList]", "[HeardTable]", "[BeaconTextList]", "[TrackMemory]",
// "[ViewRing]", each followed by one "slot<TAB>record" line per used slot.
std::string TablesDump(Station& st);
// The visible page's text rows, one line each, trailing blanks removed.
std::string ScreenText(Station& st);
// Seconds since midnight now.
float Now(Station& st);
// True when the program has ended. A due stop (--run-for, --until-drained,
// window closed, stop signal) throws RunStopped instead, once; afterwards
// (the stop taken, the quit running) it returns true.
bool StopDue(Station& st);

// ---------------------------------------------------------------------------
// Configuration file and setup.

// Start-up defaults of every setting (also the values a short file leaves).
void ConfigDefaults(Station& st);
// Reads the CFIG file `dosName`; LastErrorNumber != 0 afterwards when no
// usable configuration was read (53 missing, 62 ended early).
void LoadConfig(Station& st, const std::string& dosName);
// The 43 lines of the CFIG file as the station writes them.
std::vector<std::string> ConfigLines(Station& st);
// Takes the 43 lines (fewer: the rest keep their values, LastErrorNumber 62).
void ApplyConfigLines(Station& st, const std::vector<std::string>& lines);
// The save command: asks for the extension and writes the file.
void SaveConfig(Station& st);
// The questions asked when no usable CFIG file exists.
void NewUserSetup(Station& st, const std::string& version);
// The SETUP menu family; returns "SAVE", "DoPos" or "".
std::string SetupMenu(Station& st);
// The two device period questions.
void PosRatePrompt(Station& st);
// The own callsign: first 9 characters of position-list record 0, trailing blanks removed.
std::string OwnCall(Station& st);

// ---------------------------------------------------------------------------
// Serial ports and TNC control.

// Opens the TNC port (then InitTnc) and the auxiliary port; draws the ModeLine.
void OpenPorts(Station& st);
// Puts the TNC into monitoring converse mode with callsign, alias and path.
void InitTnc(Station& st);
// The unproto command head for the current modes ("UN APRS", "UN SPCL" ...).
std::string UnprotoHead(Station& st);
// Next received line into WorkLine, waiting at most `timeout` seconds for its CR.
void ReadTncLine(Station& st, float timeout = kTncLineTimeout);
// Waits `seconds`; below 0.1 s the wait is scaled for slow TNC links.
void PacedWait(Station& st, float seconds);
// The factor PacedWait applies to short waits for the TNC baud text.
int PaceFactor(const std::string& baudText);
// A plain wait (beep spacing): no scaling.
void PlainWait(Station& st, float seconds);
// PacedWait 0.02 s, then discard everything waiting on the TNC port.
void DrainTnc(Station& st);
// Sends one line for transmission in converse mode.
void TransmitLine(Station& st, const std::string& text);
// Changes the TNC's unproto path when `path` differs from the path in force.
void ChangeUnprotoPath(Station& st, const std::string& path);
// The command-mode exchange before the beacon text `text` goes out.
void SendStatusExchange(Station& st, const std::string& text);
// Interactive terminal to the TNC. `mode` "G" = the GPS choice (HSP cable).
void TncTerminal(Station& st, const std::string& mode, const std::string& notice);
// Interactive terminal to the auxiliary device.
void AuxTerminal(Station& st);
// The quit sequence: beacon answer, RESTORE.TNC lines, auto-linefeed on.
void RestoreTnc(Station& st);
// Raw sends to the TNC port (nothing when no TNC port is open).
void SendTnc(Station& st, const std::string& data);
void SendTncCommand(Station& st, const std::string& command);  // + carriage return
// The own grid square (6 characters) from position-list record 0.
std::string OwnGridSquare(Station& st);
// "VEMO HAS RESUMED PROCESSING..." on the prompt row after blanking the last row.
void ResumedProcessing(Station& st);
// The TNC / auxiliary port, nullptr when none is open.
pf::SerialPort* TncPort(Station& st);
pf::SerialPort* AuxPort(Station& st);
