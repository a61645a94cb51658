// The serial ports and every command exchange with the TNC: opening the TNC
// and auxiliary ports, the initialisation into monitoring converse mode, line
// gathering, the paced waits between commands (longer on slow links), sending
// in converse mode, path changes, the beacon's command-mode exchange, the
// terminal modes and the restore at quit. Packet contents are not read here.
#include <algorithm>
#include <cmath>

#include "platform/serial.h"
#include "platform/text.h"
#include "station/station.h"

namespace {

// Takes the TNC out of converse mode into command mode. Each command exchange below starts with it
// and goes back with "conv"; without it the commands would be sent on the air as text.
constexpr char kCtrlC = 3;
constexpr char kCr = 13;

// COM number of "COM1:".."COM4:", 0 for anything else ("NONE").
int ComNumber(const std::string& name) {
  // Port names are accepted in either case and with blanks around them. "COM5:" gives 0, which
  // OpenPorts treats as no port at all.
  std::string u = text::Upper(text::Trim(name));
  if (u.size() >= 4 && text::StartsWith(u, "COM") && u[3] >= '1' && u[3] <= '4') return u[3] - '0';
  return 0;
}

bool IsKam(Station& st) { return st.config.kamFlag != 0; }
bool IsAea(Station& st) { return st.config.aeaFlag != 0; }

// Opens COM `n` for the station; COM3/COM4 are reached through the COM1/COM2
// entries of the PC's serial table, which is patched and remembered.
bool OpenCom(Station& st, int n, const std::string& baudText) {
  // The change is recorded before the port is looked up, so it stands even if opening fails;
  // RestoreTnc sets both entries back at quit.
  if (n == 3) st.core.biosTableLow[0] = 0xE8;
  if (n == 4) st.core.biosTableLow[1] = 0xE8;
  pf::SerialPort* p = st.pf.ports.Com(n);
  if (!p) return false;
  int baud = text::ValInt(baudText);
  // An empty or zero rate in the configuration falls back to 9600 instead of stopping the open.
  if (baud <= 0) baud = 9600;
  return p->Open(baud);
}

// A port that failed to open but keeps trying; its trouble goes on the status row.
bool KeptTrying(Station& st, int n) {
  // Asked after OpenCom has failed. True lets OpenPorts mark the port as open although the device
  // is not there yet.
  pf::SerialPort* p = st.pf.ports.Com(n);
  if (!p || !p->Retrying()) return false;
  st.core.portProblem = p->Problem();
  StatusBox(st, st.core.portProblem, 12);
  return true;
}

}  // namespace

// Null until OpenPorts has marked the port open. Callers must test for it, since a station without
// a TNC runs through the same code.
pf::SerialPort* TncPort(Station& st) {
  if (!st.core.tncOpen || st.core.tncCom == 0) return nullptr;
  return st.pf.ports.Com(st.core.tncCom);
}

pf::SerialPort* AuxPort(Station& st) {
  if (!st.core.auxOpen || st.core.auxCom == 0) return nullptr;
  return st.pf.ports.Com(st.core.auxCom);
}

void SendTnc(Station& st, const std::string& data) {
  // Without a port the data is silently dropped, so the exchanges below run through all their
  // steps, waits included, on a station with no TNC.
  if (pf::SerialPort* p = TncPort(st)) p->Write(data);
}

void SendTncCommand(Station& st, const std::string& command) {
  SendTnc(st, command + std::string(1, kCr));
}

int PaceFactor(const std::string& baudText) {
  if (baudText == "4800") return 2;
  if (baudText == "2400") return 4;
  if (baudText <= "1200") return 8;  // compared as text: "110", "1200", "" all sort before
  return 1;
}

// Waits until the clock passes start + seconds; a clock that falls below
// the start (midnight) restarts the reference. Sleeps, never spins.
static void WaitSeconds(Station& st, double seconds) {
  // The timer counts seconds since midnight. When it drops below the start the whole wait begins
  // again, so a wait that meets midnight can last up to nearly twice its length but never hangs
  // for a day.
  float start = st.pf.clock.Timer();
  while (true) {
    float now = st.pf.clock.Timer();
    if (now < start) start = now;
    double left = start + seconds - now;
    // The second test needs the clock to have moved, so even a wait of 0 seconds lasts until the
    // timer's next step.
    if (left < 0 || (left == 0 && now > start)) break;
    st.pf.Refresh();
    st.pf.clock.Sleep(left > 0 ? left : 0.001);
    // On the real clock a stop cuts the wait short, while on the virtual clock the wait runs its
    // full length. StopDue can also throw RunStopped, which leaves through the callers in the
    // middle of a command exchange.
    if (StopDue(st) && !st.pf.clock.IsVirtual()) break;
  }
}

void PacedWait(Station& st, float seconds) {
  double d = seconds;
  // Only waits below 0.1 s are stretched: 0.02 becomes 0.08 at 2400 baud, while 0.1 stays 0.1 at
  // each speed.
  if (seconds < 0.1f) d = seconds * PaceFactor(st.config.tncBaud);
  WaitSeconds(st, d);
}

void PlainWait(Station& st, float seconds) { WaitSeconds(st, seconds); }

void DrainTnc(Station& st) {
  // The wait lets late replies arrive first; otherwise they would come in after the read and be
  // taken for received lines. The half-gathered line is thrown away too.
  PacedWait(st, 0.02f);
  if (pf::SerialPort* p = TncPort(st)) p->Read();
  st.core.rxAssembly.clear();
}

std::string UnprotoHead(Station& st) {
  const TransmitState& tx = st.tx;
  // Later tests overwrite earlier ones, so the order is the priority: with the alternate net and
  // the grid square mode both on the result is "UN QTH", and the game wins over everything.
  std::string head = "UN APRS";
  if (st.tx.ignoreFlag != 0) head = "UN SPCL";
  if (tx.altNetFlag != 0) head = "UN ALTNET";
  if (st.config.gridSquareFlag != 0) head = "UN QTH";
  if (st.config.spaceFlag != 0 || tx.meteorFlag != 0) head = "UN " + OwnGridSquare(st);
  if (tx.gameFlag != 0) head = "UN GAME";
  return head;
}

std::string OwnGridSquare(Station& st) {
  PosFix p = ParsePosition(st.tables.PosList[0]);
  return text::Left(Maidenhead(p.lat, p.lon), 6);
}

// Opens the TNC port first and the auxiliary port second. A port that cannot be opened is reported
// through RecoverableError and the start-up goes on without it.
void OpenPorts(Station& st) {
  StationConfig& c = st.config;
  CoreState& core = st.core;
  core.tncCom = c.tncPresent != 0 ? ComNumber(c.tncPortName) : 0;
  if (core.tncCom != 0) {
    // Indexed by COM number; entry 0 is a filler, as this block is skipped when there is no port.
    static const int kModemControl[5] = {0, 0x3FC, 0x2FC, 0x3EC, 0x2EC};
    core.modemControlAddress = kModemControl[core.tncCom];
    core.fileScratch = text::Left(c.tncPortName, 4);
    core.tncOpen = OpenCom(st, core.tncCom, c.tncBaud);
    core.tncAwaitingInit = false;
    if (!core.tncOpen && KeptTrying(st, core.tncCom)) {
      // A device not plugged in yet (a USB TNC) is kept: the port retries
      // every 2 s and the TNC is initialised once it appears.
      core.tncOpen = true;
      core.tncAwaitingInit = true;
    }
    if (!core.tncOpen) RecoverableError(st, err::kBadFileName);
    // A port still waiting for its device is not initialised here, since the commands would reach
    // no TNC.
    if (core.tncOpen && !core.tncAwaitingInit) InitTnc(st);
  }
  // The auxiliary port is opened only for a device that is switched on; a port name alone is not
  // enough.
  bool auxWanted = c.gpsAuxFlag != 0 || c.wxFlag != 0 || c.dfFlag != 0 || c.mouseFlag != 0 ||
                   c.delormeFlag != 0 || c.aux600Flag != 0;
  core.auxCom = auxWanted ? ComNumber(c.auxPortName) : 0;
  if (core.auxCom != 0) {
    std::string baud = c.aux600Flag != 0 ? "600" : c.auxBaud;
    core.fileScratch = text::Left(c.auxPortName, 4);
    // KeptTrying is reached only when the open failed, so its status message does not appear for a
    // working port.
    core.auxOpen = OpenCom(st, core.auxCom, baud) || KeptTrying(st, core.auxCom);
    if (!core.auxOpen) RecoverableError(st, err::kBadFileName);
  }
  // The first position and status both fall due two seconds from now, replacing any time set by
  // the period questions during start-up.
  core.firstTxDue = Now(st) + 2;
  st.tx.NextPositionTime = core.firstTxDue;
  st.tx.NextStatusTime = core.firstTxDue;
  ModeLine(st);
}

// Used at start-up and again after each mode change that alters the UN destination or the alias.
// It takes the TNC to command mode, sends the command file and then the station's own settings,
// and ends in converse mode.
void InitTnc(Station& st) {
  StationConfig& c = st.config;
  CoreState& core = st.core;
  StatusBox(st, " * Initializing TNC *", 14);
  // The head is stored, not rebuilt for each send: ChangeUnprotoPath and SendStatusExchange reuse
  // it, so a changed mode flag reaches the TNC only after this line has run again.
  core.unprotoHead = UnprotoHead(st);
  SendTnc(st, std::string(3, kCtrlC));
  PacedWait(st, 1.2f);
  std::string initFile = IsAea(st) ? "SYSTEM\\initAEA.tnc" : "SYSTEM\\initTAPR.tnc";
  std::vector<std::string> lines;
  if (ReadTextFile(st, initFile, lines)) {
    // The file comes before the built-in commands, so the UN, MYCALL and MYA sent below win over
    // the same settings in the file. If it cannot be read, the built-in commands are still sent.
    for (const std::string& line : lines) {
      if (text::StartsWith(line, "*")) continue;
      SendTncCommand(st, line);
      PacedWait(st, 0.02f);
    }
  }
  SendTncCommand(st, core.unprotoHead + c.unprotoPath);
  // Lets ChangeUnprotoPath see that this path is already set and skip a needless exchange.
  core.pathInForce = c.unprotoPath;
  PacedWait(st, 0.02f);
  SendTncCommand(st, "MYCALL " + OwnCall(st));
  PacedWait(st, 0.02f);
  if (c.hfFlag != 0) {
    if (IsKam(st)) {
      SendTncCommand(st, "~a");  // a KAM port selector is a command like any other here
    } else if (IsAea(st)) {
      SendTncCommand(st, "HBAUD 300");
      PacedWait(st, 0.02f);
      SendTncCommand(st, "VHF off");
      PacedWait(st, 0.02f);
    }
    for (const char* cmd : {"MAX 1", "AX25 off", "TXD 50"}) {
      SendTncCommand(st, cmd);
      PacedWait(st, 0.02f);
    }
    // On HF any alias but "ECHO/WIDE" is replaced, so "WIDE" becomes "ECHO", or "ECHO/RELAY" on a
    // KAM. It must happen before MYA is sent below.
    if (c.alias != "ECHO/WIDE") c.alias = IsKam(st) ? "ECHO/RELAY" : "ECHO";
  } else {
    if (IsKam(st)) {
      SendTncCommand(st, "|a");
    } else if (IsAea(st)) {
      SendTncCommand(st, "HBAUD 1200");
      PacedWait(st, 0.02f);
      SendTncCommand(st, "VHF on");
      PacedWait(st, 0.02f);
    }
  }
  SendTncCommand(st, "MYA " + c.alias);
  PacedWait(st, 0.02f);
  // Must be the last command: from here on the TNC transmits what it is sent as packet text.
  SendTncCommand(st, "conv");
  PacedWait(st, 0.02f);
  StatusBox(st, "", 14);
  // A station that is no longer a WIDE must not say so in its own record. The mark is looked for
  // at columns 45 and 53 in either case and overwritten with four dots, which keeps the record's
  // length.
  if (c.alias == "RELAY" || c.alias == "ECHO" || c.alias == "ECHO/RELAY") {
    std::string& own = st.tables.PosList[0];
    for (int col : {45, 53}) {
      if (text::Upper(text::Mid(own, col, 4)) == "WIDE") text::SetMid(own, col, "....", 4);
    }
  }
}

// Leaves one line in core.workLine. On a time-out the unfinished text is handed over as it is, so
// an empty workLine can mean that nothing came. Text after the carriage return stays in
// rxAssembly: "abc\rde" gives "abc" and keeps "de" for the next call.
void ReadTncLine(Station& st, float timeout) {
  CoreState& core = st.core;
  std::string& buf = core.rxAssembly;
  float start = st.pf.clock.Timer();
  size_t end = 0, used = 0;  // the line is buf[0, end); `used` characters leave buf
  while (true) {
    float now = st.pf.clock.Timer();
    // When the timer falls back at midnight the absolute difference becomes huge and the wait ends
    // at once, instead of lasting until the clock catches up.
    if (std::fabs(now - start) >= timeout) {
      end = used = buf.size();
      break;
    }
    size_t cr = buf.find(kCr);
    if (cr != std::string::npos) {
      end = cr;
      used = cr + 1;
      break;
    }
    pf::SerialPort* p = TncPort(st);
    if (p && p->Waiting() > 0) {
      size_t had = buf.size();
      p->ReadInto(buf);
      CapReceivedLines(buf, had);
      continue;
    }
    // Nothing yet: sleep until more arrives or the time-out is near.
    double left = timeout - std::fabs(now - start);
    st.pf.Idle(std::min(left, 0.05));
    if (StopDue(st) && !st.pf.clock.IsVirtual()) {
      end = used = buf.size();
      break;
    }
  }
  // Control bytes at the start, such as the line feed left behind by the previous line's CR LF,
  // are dropped, but a byte 2 is kept as the start of the line.
  size_t k = 0;
  while (k < end && static_cast<unsigned char>(buf[k]) < 32 && buf[k] != 2) ++k;
  core.workLine.assign(buf, k, end - k);
  // Erase after the copy above, as k and end are positions in this buffer.
  buf.erase(0, used);
}

// Expects the TNC in converse mode, where the text goes out as a packet.
void TransmitLine(Station& st, const std::string& text) {
  const bool hf = st.config.hfFlag != 0;
  SendTncCommand(st, text);
  PacedWait(st, 0.02f);
  if (st.core.twoPortMode) {
    // The port selector goes out without a carriage return, so it leads the text on the same line.
    // HF stations work on ~a and send the second copy on |a, others the reverse; the last selector
    // then stands in front of whatever is sent next.
    SendTnc(st, hf ? "|a" : "~a");
    SendTncCommand(st, text);
    PacedWait(st, 0.02f);
    SendTnc(st, hf ? "~a" : "|a");
  }
  // ChangeUnprotoPath counts its five quiet seconds from this time.
  st.core.lastTransmitTime = Now(st);
}

void ChangeUnprotoPath(Station& st, const std::string& path) {
  CoreState& core = st.core;
  if (path == core.pathInForce) return;
  bool shown = false;
  // Waits until five seconds have passed since the last transmission: a line sent at 100 holds a
  // change asked for at 102 until 105. Crossing midnight makes the difference large and ends the
  // wait early.
  while (std::fabs(Now(st) - core.lastTransmitTime) < 5) {
    if (!shown) StatusBox(st, "Waiting to change DIGI... ", 9);
    shown = true;
    PlainWait(st, 0.1f);
    if (StopDue(st)) break;
  }
  StatusBox(st, "", 12);
  SendTnc(st, std::string(1, kCtrlC));
  PacedWait(st, 0.1f);
  SendTncCommand(st, core.unprotoHead + path);
  PacedWait(st, 0.1f);
  // Gives the TNC more time for a longer path. The ten characters of " VIA RELAY" add 0.05 s at
  // 9600 baud, and 0.2 s at 2400 because PacedWait stretches short waits.
  PacedWait(st, 0.005f * static_cast<float>(path.size()));
  SendTncCommand(st, "conv");
  PacedWait(st, 0.1f);
  core.pathInForce = path;
  PacedWait(st, 0.1f);
  DrainTnc(st);
  TransmitFlagsLine(st);
}

// Breaks into command mode, checks for the prompt, renews the call and path, then returns to
// converse mode and transmits the text. The replies read on the way are used up here and do not
// reach the packet handling.
void SendStatusExchange(Station& st, const std::string& text) {
  CoreState& core = st.core;
  SendTnc(st, std::string(1, kCtrlC));
  PacedWait(st, 0.02f);
  PathCheck(st);
  ReadTncLine(st, 1);
  // No answer to the Ctrl-C may just mean that the prompt was missed, so a bare carriage return
  // asks for it once more.
  if (core.workLine.empty()) {
    SendTnc(st, std::string(1, kCr));
    PacedWait(st, 0.02f);
    ReadTncLine(st, 1);
  }
  if (text::RTrim(core.workLine).size() < 4 ||
      text::Right(text::RTrim(core.workLine), 4) != "cmd:") {
    // This is a notice only: the exchange goes on and the text is still sent.
    StatusBox(st, " TNC not responding ", 12);
  }
  SendTncCommand(st, "MYCALL " + OwnCall(st));
  ReadTncLine(st, 1);
  SendTncCommand(st, "D");
  PacedWait(st, 0.02f);
  ReadTncLine(st, 1);
  if (!core.pendingBeaconCommand.empty()) {
    // Sent once, then cleared, so a waiting beacon command goes out with the next status and is
    // not repeated.
    SendTncCommand(st, core.pendingBeaconCommand);
    core.pendingBeaconCommand.clear();
    ReadTncLine(st, 1);
  }
  // Puts the configured path back, replacing a different one that ChangeUnprotoPath may have left
  // in force; pathInForce is updated below to match.
  SendTncCommand(st, core.unprotoHead + st.config.unprotoPath);
  PacedWait(st, 0.05f);
  core.pathInForce = st.config.unprotoPath;
  SendTncCommand(st, "conv");
  PacedWait(st, 0.1f);
  DrainTnc(st);  // the prompts the TNC printed are no received lines
  TransmitLine(st, text);
  // The last command reply is still in workLine and would otherwise look like a received line.
  core.workLine.clear();
}

// Prints received text at the cursor of the terminal screen, wrapping at
// column 80 and scrolling back to row 3 at the bottom.
static void TerminalPrint(Station& st, const std::string& data) {
  pf::Screen& s = st.pf.screen;
  for (char ch : data) {
    int row = s.CursorRow(), col = s.CursorCol();
    if (ch == '\r' || ch == '\n') {
      // With 25 rows, row 24 is followed by row 3, which spares the notice at the top and the
      // ESCAPE line on row 25.
      row = row >= st.core.textRows - 1 ? 3 : row + 1;
      if (ch == '\r') BlankRow(st, row);
      s.Locate(row, 1);
      continue;
    }
    if (ch == 29) {  // cursor left
      s.Locate(row, std::max(1, col - 1));
      continue;
    }
    if (col > 80) {
      row = row >= st.core.textRows - 1 ? 3 : row + 1;
      BlankRow(st, row);
      col = 1;
    }
    // The cast keeps bytes of 128 and above printable; as signed characters they would be negative
    // and turn into blanks.
    s.PrintAt(row, col, std::string(1, static_cast<unsigned char>(ch) < 32 ? ' ' : ch));
    s.Locate(row, col + 1);
  }
}

void TncTerminal(Station& st, const std::string& mode, const std::string& notice) {
  CoreState& core = st.core;
  core.traceLabel = "TNCcomms";
  pf::SerialPort* p = TncPort(st);
  // Nothing has been changed yet except the trace label, so leaving here needs no other restoring.
  if (!p) {
    core.traceLabel.clear();
    return;
  }
  const bool gpsChoice = mode == "G" && st.config.hspFlag != 0;
  if (gpsChoice) {
    p->SetDtr(false);
  } else {
    p->SetDtr(true);
    p->SetRts(true);
  }
  const bool connect = text::StartsWith(notice, "*** CONN");
  if (connect) {
    for (int i = 0; i < 3; ++i) {
      Beep(st, 200, 3);
      Beep(st, 700, 3);
      Beep(st, 1500, 3);
    }
  }
  if (connect || text::StartsWith(notice, "Entering")) {
    SendTnc(st, std::string(1, kCtrlC));
    PacedWait(st, 0.1f);
    ClearScreen(st);
    st.pf.screen.PrintAt(1, 1, notice);
    st.pf.screen.Locate(3, 1);
    for (const char* cmd : {"FLOW on", "BK off", "Echo ON"}) {
      SendTncCommand(st, cmd);
      PacedWait(st, 0.02f);
    }
    if (connect) {
      PacedWait(st, 0.2f);
      SendTncCommand(st, "K");
    }
    st.pf.screen.PrintAt(
        core.textRows, 1,
        "****** VEMO monitoring is disabled.      To return to VEMO, hit ESCAPE  ******");
  }
  PacedWait(st, 0.01f);
  p->Read();
  st.pf.screen.Locate(1, 1);
  // An hfFactor of 0 allows 120 seconds without a key, and 1 allows 240.
  const double idleLimit = 120.0 + 120.0 * core.hfFactor;
  double idleStart = Now(st);
  bool altX = false;
  bool afterBackspace = false;
  while (true) {
    if (StopDue(st)) break;
    if (p->Waiting() > 0) {
      std::string got = p->Read();
      // A lone backslash right after a typed backspace is the TNC's echo of the deletion. It is
      // dropped, as the character has already been removed from the screen.
      if (!(afterBackspace && got == "\\")) TerminalPrint(st, got);
      afterBackspace = false;
      continue;
    }
    if (!st.pf.keys.KeyWaiting()) {
      double idle = std::fabs(Now(st) - idleStart);
      if (idle >= idleLimit) break;
      st.pf.Refresh();
      st.pf.Idle(std::min(0.05, idleLimit - idle));
      continue;
    }
    std::string key = st.pf.keys.ReadKey();
    // Only a typed key restarts the idle time; received text does not, so an abandoned terminal
    // gives the TNC back to monitoring.
    idleStart = Now(st);
    if (key == "\x1b") break;
    if (key == pf::ExtendedKey(45)) {  // Alt-X: leave the TNC as it is
      altX = true;
      break;
    }
    p->Write(key);
    if (key == "\b") {
      // Code 29 moves left, 22 prints as a blank like other control codes, and 29 moves left
      // again, which rubs out the last character.
      TerminalPrint(st, std::string{char(29), char(22), char(29)});
      afterBackspace = true;
    }
  }
  // Undoes the echo and flow settings and returns to converse mode, without which monitoring would
  // not resume. Alt-X skips this on purpose.
  if (!altX) {
    SendTnc(st, std::string(1, kCtrlC));
    for (const char* cmd : {"Echo OFF", "FLOW off", "MCON off"}) {
      PacedWait(st, 0.02f);
      SendTncCommand(st, cmd);
    }
    SendTncCommand(st, "D");
    SendTncCommand(st, "CONV");
  }
  ClearScreen(st);
  ResumedProcessing(st);
  if (gpsChoice) {
    p->SetDtr(true);
    p->SetRts(true);
  }
  if (core.traceLabel == "TNCcomms") core.traceLabel.clear();
}

void ResumedProcessing(Station& st) {
  BlankRow(st, st.core.textRows);
  PromptBox(st);
  st.pf.screen.Print("VEMO HAS RESUMED PROCESSING... Enter next VEMO command...");
}

void AuxTerminal(Station& st) {
  pf::SerialPort* p = AuxPort(st);
  const StationConfig& c = st.config;
  bool device = c.gpsAuxFlag != 0 || c.wxFlag != 0 || c.dfFlag != 0;
  pf::Screen& s = st.pf.screen;
  const int last = st.core.textRows;
  if (!p || !device) {
    PromptBox(st);
    s.Print("COMM port not activated for that device...");
    return;
  }
  ClearScreen(st);
  s.PrintAt(last, 41, "[ ***  Hit ESC to return to VEMO *** ]");
  s.Locate(1, 1);
  int typed = 0;  // characters typed on the current line
  while (!StopDue(st)) {
    // Received text waits while a line is being typed, so the two do not mix; it is shown again
    // after Enter.
    if (typed == 0 && p->Waiting() > 0) {
      std::string got = p->Read();
      int row = s.CursorRow(), col = s.CursorCol();
      for (char ch : got) {
        if (ch == '\n') continue;
        if (ch == '\r' || col > 80) {
          // The bottom row is kept for typing, so received text goes from the row above it back to
          // row 1. On a wrap, unlike a carriage return, the character itself is still printed.
          row = row >= last - 1 ? 1 : row + 1;
          col = 1;
          if (ch == '\r') continue;
        }
        s.PrintAt(row, col++, std::string(1, static_cast<unsigned char>(ch) < 32 ? ' ' : ch));
      }
      s.Locate(row, col);
      continue;
    }
    if (!st.pf.keys.KeyWaiting()) {
      // A scripted run whose keys are used up can never type Esc.
      if (st.pf.window == nullptr && st.pf.keys.SecondsUntilKey() < 0) break;
      st.pf.Refresh();
      st.pf.Idle(0.05);
      continue;
    }
    std::string key = st.pf.keys.ReadKey();
    if (key == "\x1b") break;
    if (key.size() != 1) continue;
    int row = s.CursorRow(), col = s.CursorCol();
    if (typed == 0) {
      // Clears only the left 40 columns, leaving the ESC notice that starts at column 41.
      s.PrintAt(last, 1, text::Spaces(40));
    }
    if (key == "\r") {
      // The typed characters have already gone out one by one, so Enter adds just the line end.
      p->Write("\r\n");
      typed = 0;
      s.Locate(last - 1, 1);
      continue;
    }
    s.PrintAt(last, typed + 1, key);
    ++typed;
    p->Write(key);
    // Puts the cursor back where the received text will continue, as printing the typed key used
    // the bottom row.
    s.Locate(row, col);
  }
  ClearScreen(st);
  s.PrintAt(1, 1, "Enter next VEMO command...");
}

void RestoreTnc(Station& st) {
  CoreState& core = st.core;
  pf::Screen& s = st.pf.screen;
  const int R = core.textRows;
  // Gives row 12 of 25 or row 21 of 43, with the question on 13 or 22, so the two-row frame fits
  // both layouts. The check below keeps the rows apart for other row counts.
  int row = static_cast<int>(std::lround(0.48 * R));
  s.Locate(row, 3);
  SendTnc(st, std::string(1, kCtrlC));
  st.pf.speaker.Bell();
  FrameRows(st, row, row + 1, 14);
  s.PrintAt(row, 3,
            "VEMO has enabled your TNC BEACON (with your position) every 20 mins (B E 120)");
  int askRow = static_cast<int>(std::lround(0.52 * R));
  if (askRow <= row) askRow = row + 1;
  s.PrintAt(askRow, 1,
            "To SILENCE your BEACON, enter 0.  Or enter a new value (if not 120)          ");
  s.Locate(askRow, 74);
  std::string answer = text::Trim(ReadAnswer(st, 5));
  if (answer.empty()) answer = "120";
  // The screen text equates 120 with 20 minutes, and a KAM is given 20 for the same default. Any
  // other typed value goes out unchanged.
  if (IsKam(st) && answer == "120") answer = "20";
  SendTncCommand(st, "B E " + answer);
  PacedWait(st, 0.02f);
  // The beacon keeps running after the program ends, so a path through a GATE is replaced by plain
  // RELAY before leaving.
  if (text::Find(st.config.unprotoPath, "GATE") > 0) SendTncCommand(st, "UN APRS VIA RELAY");
  int r8 = std::max(1, R - 8);
  s.PrintAt(r8, 1, " VEMO  has modified these TNC parameters:  ECHO, MCOM, BK, MSTAMP, FLOW, AUTOLF ");
  s.PrintAt(r8 + 1, 1, " HEADERLINE, LFADD, SCRN plus any other ones you add to the SYSTEM\\InitTAPR.TNC ");
  s.PrintAt(r8 + 2, 1, " file.   It will restore the ones that YOU set in the  SYSTEM\\RESTORE.TNC file. ");
  s.PrintAt(r8 + 3, 1, " For AEA TNC's,  use InitAEA.TNC  and be sure to read the  README\\AEA.txt file. ");
  std::vector<std::string> lines;
  core.fileScratch = "SYSTEM\\RESTORE.TNC";
  if (st.pf.files.ReadLines("SYSTEM\\RESTORE.TNC", lines)) {
    // Starts at the second line: the first line of the file is not sent. If the file cannot be
    // read, nothing is restored from it and the quit goes on.
    for (size_t i = 1; i < lines.size(); ++i) {
      SendTncCommand(st, lines[i]);
      PacedWait(st, 0.02f);
    }
  }
  SendTnc(st, std::string(IsAea(st) ? "ALFD ON" : "AUTOLF ON") + "\r\n");
  // Takes back the COM3 and COM4 changes that OpenCom made to the table.
  core.biosTableLow = {0xF8, 0xF8};
}
