// The digitizer tablet, the serial mouse (as a cursor mover and as a
// calibrated poor man's digitizer) and a pointing device in the window: the
// set-up dialogues, decoding their reports and the polling at the top of
// every command-loop pass. Reports are outside input: a line without a
// comma, stray bytes and damaged packets are dropped, and a report only ever
// moves the cursor and runs the point commands, which keep the capacities.
#include <algorithm>
#include <cmath>
#include <deque>

#include "editor/editor.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

// The length is given because the first byte is zero; built from the bare literal the string would
// be empty.
const std::string kAltA = std::string("\0\x1e", 2);

// A device stand-in: plays the chunks of a file one after another, each
// `gap` seconds after the previous one was read.
class PlayPort : public pf::SerialPort {
 public:
  // The clock is held by reference and has to outlive the port.
  PlayPort(std::deque<std::string> chunks, pf::Clock& clock, double gap)
      : chunks_(std::move(chunks)), clock_(clock), gap_(gap) {}
  bool Open(int) override {
    open_ = true;
    // The first chunk also waits one gap, counted from the opening.
    readyAt_ = Now() + gap_;
    return true;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  // Nothing runs in the background: Waiting, Read and SecondsUntilData each call Release first,
  // and that is the moment when a due chunk becomes readable.
  int Waiting() override {
    Release();
    return static_cast<int>(current_.size());
  }
  std::string Read(int max) override {
    Release();
    std::string out = current_.substr(0, static_cast<size_t>(std::max(0, max)));
    current_.erase(0, out.size());
    // The gap starts when the last byte of a chunk is read, not when the chunk became readable, so
    // a slow reader never finds two chunks run together.
    if (current_.empty() && !out.empty()) readyAt_ = Now() + gap_;
    return out;
  }
  void Write(const std::string&) override {}
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  // Negative means that nothing more will come (closed or played out), zero that bytes are ready,
  // and otherwise it is the time left. With a gap of 0.2 and the last byte read at 10.0, asking at
  // 10.05 gives 0.15.
  double SecondsUntilData() override {
    if (!open_) return -1;
    Release();
    if (!current_.empty()) return 0;
    if (chunks_.empty()) return -1;
    return std::max(0.0, readyAt_ - Now());
  }

 private:
  double Now() const { return clock_.Timer(); }
  void Release() {
    // One chunk at a time, and only into an empty buffer; the order of the file is kept.
    if (open_ && current_.empty() && !chunks_.empty() && Now() >= readyAt_) {
      current_ = std::move(chunks_.front());
      chunks_.pop_front();
    }
  }
  std::deque<std::string> chunks_;
  std::string current_;
  pf::Clock& clock_;
  double gap_;
  double readyAt_ = 0;
  bool open_ = false;
};

// Never blocks. A line that has only partly arrived stays in ed.dev.line between calls: "12," in
// one pass and "34" with a carriage return in the next come out as "12,34".
bool TakeLine(Editor& ed, pf::SerialPort* port, std::string& out) {
  if (!port) return false;
  std::string& line = ed.dev.line;
  while (port->Waiting() > 0) {
    std::string c = port->Read(1);
    if (c.empty()) break;
    char ch = c[0];
    // With seven data bits the eighth is not part of the character; left on, a '5' (0x35) could
    // arrive as 0xB5 and no longer read as a digit.
    if (ed.dev.sevenBit) ch = static_cast<char>(ch & 0x7F);
    if (ch == '\r' || ch == '\n') {
      // Empty lines are passed over, so a carriage return followed by a line feed ends one line,
      // not two.
      if (!line.empty()) {
        out = line;
        line.clear();
        return true;
      }
      continue;
    }
    // Past 200 characters the rest of the line is dropped, so a device that never sends a line end
    // cannot grow the buffer without limit.
    if (line.size() < 200) line += ch;
  }
  return false;
}

// Waits for the device's next line; false on Esc, at the end of the run or
// when a stand-in has nothing more to send and no key can come.
bool WaitDeviceLine(Editor& ed, std::string& out) {
  pf::SerialPort* port = DevicePort(ed, ed.dev.comPort);
  while (!ed.ended) {
    if (TakeLine(ed, port, out)) return true;
    if (ed.pf.keys.KeyWaiting()) {
      // A key ends the wait: Esc is taken, any other stays for the command loop.
      if (ed.pf.keys.PeekKey() == "\x1b") ed.pf.keys.ReadKey();
      return false;
    }
    if (ed.pf.quitRequested) return false;
    const bool noData = !port || port->SecondsUntilData() < 0;
    // Without a window, a coming key or coming data nothing could ever end this loop.
    if (ed.pf.window == nullptr && ed.pf.keys.SecondsUntilKey() < 0 && noData) return false;
    ed.pf.Idle(0.05);
  }
  return false;
}

// Screen pixels per degree at the current view range: a range of 50 gives 200. MouseCommand turns
// it over to get degrees per mouse count, here 0.005.
double ScreenPpdLat(const Editor& ed) { return 10000.0 / ed.view.range; }
double ScreenPpdLon(const Editor& ed) { return 10000.0 / ed.view.range * HFactor(ed); }

bool OpenDevicePort(Editor& ed, int n, int baud) {
  pf::SerialPort* port = DevicePort(ed, n);
  if (!port || !port->Open(baud)) {
    PromptLine(ed, "COM" + std::to_string(n) +
                       " CANNOT BE OPENED: set it in PORTS.CFG or with --com" + std::to_string(n));
    return false;
  }
  // The port number is kept only after a successful open, so a failure leaves the device in use as
  // it was. The buffer is emptied because the tablet and the mouse share it, and a leftover would
  // be joined to the first new report.
  ed.dev.comPort = n;
  ed.dev.line.clear();
  return true;
}

void Lines(pf::Screen& s, int row, std::initializer_list<const char*> lines) {
  for (const char* l : lines) s.PrintAt(row++, 1, l);
}

}  // namespace

// Each line of the file becomes one chunk; blank lines and lines starting with # are skipped. A
// text line gets the carriage return that TakeLine waits for. A "bytes:" line is sent raw: "bytes:
// 224 133 128" is one mouse packet with the left button down and a dx of 5.
std::unique_ptr<pf::SerialPort> MakePlayPort(const std::string& data, pf::Clock& clock, double gap) {
  std::deque<std::string> chunks;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (text::StartsWith(text::Lower(line), "bytes:")) {
      std::string bytes;
      std::string rest = line.substr(6);
      size_t i = 0;
      while (i < rest.size()) {
        while (i < rest.size() && rest[i] == ' ') ++i;
        size_t j = i;
        while (j < rest.size() && rest[j] != ' ') ++j;
        if (j > i) bytes += static_cast<char>(text::ValInt(rest.substr(i, j - i)) & 0xFF);
        i = j;
      }
      chunks.push_back(bytes);
    } else {
      chunks.push_back(line + "\r");
    }
  }
  return std::make_unique<PlayPort>(std::move(chunks), clock, gap);
}

// Returns null for a number outside 1 to 4. A play file is read at the first request for its port
// and its entry is then erased, so later calls get the same running port instead of starting the
// playback again.
pf::SerialPort* DevicePort(Editor& ed, int n) {
  if (n < 1 || n > 4) return nullptr;
  auto it = ed.dev.playFiles.find(n);
  if (it != ed.dev.playFiles.end()) {
    // "play:FILE" or "play:FILE@SECONDS" (seconds between reports, 0.2 by default).
    std::string file = text::Mid(it->second, 6);
    double gap = 0.2;
    // The last @ counts, so a file name may contain others before it.
    size_t at = file.find_last_of('@');
    if (at != std::string::npos) {
      gap = std::max(0.0, text::Val(text::Mid(file, static_cast<int>(at) + 2)));
      file.erase(at);
    }
    std::string data;
    // A file that cannot be read, or is too large, plays as an empty one: the port opens but
    // reports at once that nothing will come.
    if (!ed.pf.files.ReadAll(file, data)) data.clear();
    if (data.size() > kMaxBulkFileBytes) data.clear();
    ed.pf.ports.Set(n, MakePlayPort(data, ed.pf.clock, gap));
    ed.dev.playFiles.erase(it);
  }
  return ed.pf.ports.Com(n);
}

// Reads X,Y and a last part ending in the button digit. "1200,3400,A12" gives x = 5000 - 1200 =
// 3800, y = 3400 and button 2. Find counts from 1 and returns 0 when there is no comma.
bool ParseDigitizerLine(const std::string& line, double& x, double& y, int& button) {
  int c1 = text::Find(line, ",");
  if (c1 == 0) return false;
  int c2 = text::Find(line, ",", c1 + 1);
  // The mirroring about 5000 does not disturb the result, because the reference points pass
  // through here too and DigitizerScale takes only differences.
  x = 5000 - text::Val(text::Left(line, c1 - 1));
  y = text::Val(c2 ? text::Mid(line, c1 + 1, c2 - c1 - 1) : text::Mid(line, c1 + 1));
  button = text::ValInt(text::Right(line, 1));
  return std::isfinite(x) && std::isfinite(y);
}

// The first byte is 192 plus the buttons, the other two are 128 plus a movement in six-bit two's
// complement. 133 gives 5; 190 gives 62, which becomes -2.
bool DecodeMousePacket(unsigned char b1, unsigned char b2, unsigned char b3, int& buttons, int& dx,
                       int& dy) {
  if (b1 < 192) return false;
  buttons = b1 - 192;
  dx = b2 >= 128 ? b2 - 128 : 0;
  dy = b3 >= 128 ? b3 - 128 : 0;
  if (dx > 31) dx -= 64;
  if (dy > 31) dy -= 64;
  return true;
}

// Degrees per tablet unit from the two reference points; equal x or equal y would divide by zero.
// With x1 = 3000 at longitude 80 and x2 = 1000 at 70, kx is 10 / 2000 = 0.005.
bool DigitizerScale(EditorDevices& d) {
  if (d.x1 == d.x2 || d.y1 == d.y2) return false;
  d.kx = (d.lon1 - d.lon2) / (d.x1 - d.x2);
  d.ky = (d.lat1 - d.lat2) / (d.y1 - d.y2);
  return std::isfinite(d.kx) && std::isfinite(d.ky);
}

// Measures from the second reference point. With the kx of 0.005, x2 = 1000 and lon2 = 70, a
// reading of 2000 gives longitude 75. A result that is not finite leaves the cursor where it was.
void DigitizerToCursor(Editor& ed, double x, double y) {
  const EditorDevices& d = ed.dev;
  double lat = (y - d.y2) * d.ky + d.lat2;
  double lon = (x - d.x2) * d.kx + d.lon2;
  if (!std::isfinite(lat) || !std::isfinite(lon)) return;
  ed.view.cursorLat = std::clamp(lat, -90.0, 90.0);
  ed.view.cursorLon = std::clamp(lon, -360.0, 360.0);
}

void MouseCommand(Editor& ed) {
  bool esc = false;
  std::string a = text::Upper(text::Trim(Ask(ed, "Mouse on COM 1, 2 or None", &esc)));
  if (esc || (a != "1" && a != "2")) return;
  if (ed.dev.digitizerSetUp && ed.dev.comPort != 0) return;  // the port is the tablet's
  if (!OpenDevicePort(ed, a == "2" ? 2 : 1, 1200)) return;
  ed.dev.mouseOpen = true;
  // One count moves the cursor one screen pixel at the range in view now. The poor man's
  // calibration in AltAddKey replaces both scales.
  ed.dev.lonScale = 1 / ScreenPpdLon(ed);
  ed.dev.latScale = 1 / ScreenPpdLat(ed);
  PromptLine(ed, "Left button is alt-ADD.  Right button is FIND.");
}

namespace {

void DigitizerSetUp(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  EditorDevices& d = ed.dev;
  if (d.mouseOpen) return;  // one port for either device: the mouse holds it
  ClearScreen(ed);
  // PollDevices and DigitizerFeature take this flag as a sign that the tablet is usable, so each
  // early way out below has to lower it again.
  d.digitizerSetUp = true;
  ed.bulk.mapListLoaded = false;  // F3 and F4 become hot keys again
  Lines(s, 2, {"DIGITIZER INITIALIZATION:", "",
               "This routine will replace many CURSOR functions with the Digitizer's MOUSE.",
               "Assuming your digitizer can output an X,Y,C format.", "",
               "Only MERCATOR charts (lines of latitude and longitude straight and square)",
               "give exact results.  Set the digitizer to 9600,N,8,1 in POINT mode, 200 lines",
               "per inch, output X,Y,C separated by commas.", "",
               "Switch settings for the common tablet: POINT on, parity 7/8 and 1 on, baud",
               "rate 3 on, FORMAT on on off on, resolution off off on."});
  bool esc = false;
  std::string a = text::Trim(Ask(ed, "Is DIGITIZER connected to COM1 or COM2 (1)", &esc));
  if (esc) {
    d.digitizerSetUp = false;
    Redraw(ed);
    return;
  }
  const int n = a == "2" ? 2 : 1;
  std::string bits = text::Trim(Ask(ed, "9600 baud.  Is digitizer set for 7 or 8 bits (8)", &esc));
  d.sevenBit = bits == "7";
  if (esc || !OpenDevicePort(ed, n, 9600)) {
    d.digitizerSetUp = false;
    if (!ed.ended) Ask(ed, "Hit ENTER to continue");
    Redraw(ed);
    return;
  }
  // The test screen: every line the tablet sends, until a key.
  s.Clear();
  Lines(s, 2, {"FIRST LETS TEST THE DIGITIZER, AND GET THE MAP ON STRAIGHT.", "",
               "Move the puck along one line of latitude: the Y values should be the same",
               "on both edges of the chart.  Turn the chart until they are.", "",
               "OUTPUT FORMAT:", "   XXXXX,YYYYY,APn   (X, Y, and the button number n)"});
  s.PrintAt(kBottomRow, 1, "Hit ENTER and press 0 button on mouse to continue...");
  int row = 13;
  pf::SerialPort* port = DevicePort(ed, n);
  while (!ed.ended) {
    if (ed.pf.keys.KeyWaiting()) {
      // The key is taken here, or it would answer the first question of the scale set-up.
      ed.pf.keys.ReadKey();
      break;
    }
    std::string line;
    if (TakeLine(ed, port, line)) {
      s.PrintAt(row, 1, text::Pad(line, 80));
      // The list wraps from row 39 back to row 13, below the instructions.
      row = row >= 39 ? 13 : row + 1;
      continue;
    }
    if (ed.pf.window == nullptr && ed.pf.keys.SecondsUntilKey() < 0 && port->SecondsUntilData() < 0) break;
    ed.pf.Idle(0.05);
  }
  // The scale from two reference points.
  bool ok = !ed.ended;
  // First the upper left point, then the lower right one. An Esc, an answer that does not parse or
  // a bad report ends the set-up; the point is not asked for again.
  for (int k = 1; k <= 2 && ok; ++k) {
    s.Clear();
    s.SetTextColour(15);
    if (k == 1) {
      Lines(s, 2, {"NEXT YOU MUST ESTABLISH THE SCALE OF YOUR DIGITIZER.", "",
                   "Take the two points near the centres of the upper-left and lower-right",
                   "quarters of your working area.", "", "To establish the upper left reference point:"});
    } else {
      s.PrintAt(2, 1, "NOW Establish the lower right reference point:");
    }
    double lat = 0, lon = 0;
    std::string pad = k == 1 ? "     " : "      ";
    std::string la = Ask(ed, pad + "Enter lat  (deg,min)", &esc);
    if (esc || !ParseDegMin(la, lat)) {
      ok = false;
      break;
    }
    std::string lo = Ask(ed, pad + "Enter long (deg,min)", &esc);
    if (esc || !ParseDegMin(lo, lon)) {
      ok = false;
      break;
    }
    s.PrintAt(10, 1, k == 1 ? "Place the mouse on the upper left point and press the 0 button."
                            : "Place digitizer pen on lower right point.");
    std::string line;
    double x = 0, y = 0;
    int button = 0;
    // The position is typed before the report is read, so each reading is stored with the latitude
    // and longitude just entered.
    if (!WaitDeviceLine(ed, line) || !ParseDigitizerLine(line, x, y, button)) {
      ok = false;
      break;
    }
    ed.pf.speaker.Tone(150, 3);
    s.PrintAt(12, 1, "Digitizer reads " + text::Str(x) + text::Str(y) + " for this point.");
    if (k == 1) {
      d.lat1 = lat, d.lon1 = lon, d.x1 = x, d.y1 = y;
    } else {
      d.lat2 = lat, d.lon2 = lon, d.x2 = x, d.y2 = y;
    }
  }
  if (ok && !DigitizerScale(d)) {
    s.SetTextColour(12);
    s.PrintAt(14, 1, "THE TWO REFERENCE POINTS MUST DIFFER IN X AND IN Y.");
    s.SetTextColour(15);
    ok = false;
  }
  if (!ok) {
    d.digitizerSetUp = false;
    if (!ed.ended) {
      PromptLine(ed, "");
      Ask(ed, "DIGITIZER NOT SET UP.  Hit ENTER to continue");
      Redraw(ed);
    }
    return;
  }
  s.Clear();
  Lines(s, 2, {"YOU ARE NOW READY TO USE THE DIGITIZER TO ENTER POINTS INTO TESSEL...", "",
               "Every digitizer point is added like ALT-A, after the pointer's point.",
               "Begin each new feature with ALT-B (not ALT-N).",
               "The fourth button (3) or F1 only moves the cursor."});
  Ask(ed, "Hit ENTER to continue with TESSEL...");
  Redraw(ed);
}

void PoorMansSetUp(Editor& ed) {
  if (!ed.dev.mouseOpen) MouseCommand(ed);
  // Asked again because MouseCommand may have been cancelled or failed to open the port.
  if (!ed.dev.mouseOpen) return;
  pf::Screen& s = ed.pf.screen;
  ClearScreen(ed);
  Lines(s, 2, {"POOR-MANS-MOUSE-MODE  (Digitizer)", "",
               "We must first calibrate the mouse movement with actual LAT/LONG movements.",
               "Perform the following steps in sequence.  If you mess up, START PROGRAM OVER!",
               "During this process, ignore the cursor on the screen.", "",
               "Lift and move mouse to a low LATTITUDE mark.  Hit left button.",
               "     move mouse carefully up to an UPPER LATTITUDE mark.  Hit left button.",
               "Lift and move mouse to a right LONGITUDE mark.  Hit left button.",
               "     move mouse carefully to a LEFT LONGITUDE mark.  Hit left button."});
  // AltAddKey counts this down to 0, and at 0 the left button adds points again.
  ed.dev.calibrationStep = 4;
}

}  // namespace

void DeviceSetUp(Editor& ed) {
  bool esc = false;
  std::string a = text::Upper(text::Trim(Ask(ed, "Select (D)igitizer or (P)oor-Man's-Mouse-Mode", &esc)));
  if (esc) return;
  if (a == "D") DigitizerSetUp(ed);
  else if (a == "P") PoorMansSetUp(ed);
}

// Steps 4 and 2 remember where the cursor is before a movement; steps 3 and 1 ask how far the
// mouse really went and set the latitude and the longitude scale. At step 0 this is plain
// InsertPoint.
void AltAddKey(Editor& ed) {
  EditorDevices& d = ed.dev;
  if (d.calibrationStep <= 0) {
    InsertPoint(ed);
    return;
  }
  bool esc = false;
  switch (d.calibrationStep) {
    case 4:
      d.rememberedLat = ed.view.cursorLat;
      break;
    case 2:
      d.rememberedLon = ed.view.cursorLon;
      break;
    case 3:
    case 1: {
      Beep(ed);
      const bool lat = d.calibrationStep == 3;
      std::string a = Ask(ed, lat ? "Enter total LAT moved in Degrees" : "Enter total LONG moved in Degrees", &esc);
      const double moved = lat ? ed.view.cursorLat - d.rememberedLat : ed.view.cursorLon - d.rememberedLon;
      // Turns the cursor's movement back into mouse counts, which holds while the scales are those
      // MouseCommand set at this same range. At range 50 a cursor movement of 0.5 degrees is 100
      // counts; an answer of 2 degrees then gives 0.02 degrees per count.
      const double counts = moved * (lat ? ScreenPpdLat(ed) : ScreenPpdLon(ed));
      const double degrees = text::Val(a);
      // No counts would divide by zero, and an answer of zero would give a scale that freezes the
      // cursor.
      if (esc || counts == 0 || !std::isfinite(degrees) || degrees == 0) {
        PromptLine(ed, "THE MOUSE DID NOT MOVE (or no answer): repeat this step");
        // From 3 back to 4 and from 1 back to 2, since the start of the movement has to be marked
        // anew. The return skips the countdown below.
        d.calibrationStep += 1;  // back to the remembering step
        return;
      }
      (lat ? d.latScale : d.lonScale) = degrees / counts;
      break;
    }
    default:
      break;
  }
  --d.calibrationStep;
  PromptLine(ed, d.calibrationStep == 0 ? "MOUSE CALIBRATED: the left button adds points"
                                        : "Calibration step done; " + std::to_string(d.calibrationStep) +
                                              " to go");
}

void DigitizerFeature(Editor& ed, bool prompted, const std::string& fixedName, int fixedColour) {
  if (!ed.dev.digitizerSetUp) return;
  std::string name = fixedName;
  int colour = fixedColour;
  if (prompted) {
    bool esc = false;
    name = Ask(ed, "Enter reference name for new feature", &esc);
    if (esc || name.empty()) return;
    colour = ColourMenu(ed);
    if (colour == 0) return;
  }
  // BeginFeature leaves a placeholder as the first point with the pointer on it; StoreCursor at
  // the end overwrites it, with or without a tablet reading.
  if (!BeginFeature(ed, name, colour)) return;
  PromptLine(ed, "");
  ed.pf.screen.PrintAt(kBottomRow, 1, text::Pad("NOW USE DIGITIZER TO ADD NEW POINTS TO THIS FEATURE...", 80));
  // The first point comes from the tablet's next reading; without one (Esc,
  // or the device fell silent) the cursor stands for it, so no feature is
  // left without its first point.
  std::string line;
  double x = 0, y = 0;
  int button = 0;
  if (WaitDeviceLine(ed, line) && ParseDigitizerLine(line, x, y, button)) {
    ed.pf.speaker.Tone(150, 3);
    DigitizerToCursor(ed, x, y);
  }
  ShowCursor(ed);
  StoreCursor(ed);
}

// Moves the cursor from whatever the device has sent and returns a key for the command loop to act
// on as if it had been typed: ALT-A to add a point, F to find one, or an empty string for nothing.
std::string PollDevices(Editor& ed) {
  EditorDevices& d = ed.dev;
  if (d.comPort == 0) return {};
  pf::SerialPort* port = DevicePort(ed, d.comPort);
  if (!port) return {};
  // A port in trouble (a lost device, an overflow) says so once, and the loop goes on.
  const std::string problem = port->Problem();
  // Compared with the last text shown, so a lasting problem is printed once. When it clears, the
  // remembered text clears too, and the same problem can be announced again later.
  if (problem != d.problemShown) {
    d.problemShown = problem;
    if (!problem.empty()) {
      ed.pf.screen.SetTextColour(12);
      ed.pf.screen.PrintAt(kPointerRow, 1, text::Pad("  " + problem, 40));
      ed.pf.screen.SetTextColour(15);
    }
  }
  if (d.digitizerSetUp) {
    std::string line;
    if (!TakeLine(ed, port, line)) return {};
    ed.pf.speaker.Tone(150, 3);
    double x = 0, y = 0;
    int button = 0;
    if (!ParseDigitizerLine(line, x, y, button)) return {};
    DigitizerToCursor(ed, x, y);
    // Reports that piled up while the last one was handled would otherwise add points one after
    // another, long after the puck was moved.
    if (port->Waiting() > 0) port->Read();  // what else waits is dropped
    d.line.clear();
    // Button 3, or the view's clickMoves setting, moves the cursor without handing on a key.
    const bool moveOnly = button == 3 || ed.view.clickMoves;
    ShowCursor(ed);
    if (moveOnly) {
      ShowPointer(ed);
      return {};
    }
    return kAltA;
  }
  if (d.mouseOpen) {
    // Bytes gather into a packet: a byte of 192 or more starts one, and
    // bytes before a start (a stream out of step) are dropped.
    std::string key;
    std::string& packet = d.line;
    // Packets that only move are used up in one pass. One that yields a key ends the loop, so the
    // key acts at the cursor position it was pressed at, before later movement is read.
    while (key.empty() && port->Waiting() > 0) {
      std::string c = port->Read(1);
      if (c.empty()) break;
      const unsigned char b = static_cast<unsigned char>(c[0]);
      if (b >= 192) packet.assign(1, static_cast<char>(b));
      else if (!packet.empty()) packet += static_cast<char>(b);
      // An unfinished packet stays in d.line and is completed at a later poll.
      if (packet.size() < 3) continue;
      int buttons = 0, dx = 0, dy = 0;
      // The result needs no test: a packet can only begin with a byte of 192 or more. The other
      // two are below 192, so dx and dy lie between -32 and 31.
      DecodeMousePacket(static_cast<unsigned char>(packet[0]), static_cast<unsigned char>(packet[1]),
                        static_cast<unsigned char>(packet[2]), buttons, dx, dy);
      packet.clear();
      // Subtracted because map x and y grow as longitude and latitude fall.
      ed.view.cursorLon -= dx * d.lonScale;
      ed.view.cursorLat -= dy * d.latScale;
      ed.view.cursorLat = std::clamp(ed.view.cursorLat, -90.0, 90.0);
      ShowCursor(ed);
      // 32 is the left button and 16 the right. With both down, 48 becomes 16 after the first
      // test, and F replaces ALT-A.
      if (buttons > 31) {
        buttons -= 32;
        key = kAltA;
      }
      if (buttons > 15) key = "F";
    }
    return key;
  }
  return {};
}

bool DeviceDataComing(Editor& ed) {
  if (ed.dev.comPort == 0) return false;
  pf::SerialPort* port = DevicePort(ed, ed.dev.comPort);
  // Data waiting now is taken at the next poll; a stand-in that has played
  // everything says so with a negative time.
  return port && (port->Waiting() > 0 || port->SecondsUntilData() > 0);
}

void WindowPointer(Editor& ed, int x, int y, bool left, bool right) {
  if (ed.view.screenName != "MAP" && ed.view.screenName != "SHOW") return;
  // The limits are in pixels with 8 to a text row: the top four rows and those from the prompt row
  // down are left out.
  if (x < 0 || x > 639 || y < 8 * 4 || y >= 8 * (kPromptRow - 1)) return;  // the map area only
  ScreenToLatLon(ed, x, y, ed.view.cursorLat, ed.view.cursorLon);
  ShowCursor(ed);
  // The cursor has already been moved, because both commands work at the cursor. With both buttons
  // down the left one counts.
  if (left) Dispatch(ed, kAltA);
  else if (right) Dispatch(ed, "F");
}
