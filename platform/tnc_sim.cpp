// The TNC stand-in port: capture player in, command interpreter in the middle,
// a log (and optional digipeater echo) out.
#include "platform/tnc_sim.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace pf {

namespace {

// Builds a simulated TNC port from a settings text and runs it. Make() parses the text, loads the
// capture and GPS files and constructs the port. Station writes then go to the command
// interpreter, whose output Read() hands back, and frames it sends can return through the player
// as digipeated echoes. With GPS sentences loaded, either the interpreter receives them merged
// with the capture (spm), or DTR selects whether reads come from the GPS or the TNC. Reads and
// writes do nothing until Open().
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// `name` (backslashes or slashes) under `home`, each part matched against the
// existing entries without regard to case; parts that match nothing keep the
// case given.
std::string ResolveInHome(const std::string& name, const std::string& home) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (!n.empty() && n[0] == '/') return n;
  std::string path = home.empty() ? "." : home;
  std::size_t i = 0;
  while (i <= n.size()) {
    std::size_t j = n.find('/', i);
    if (j == std::string::npos) j = n.size();
    std::string part = n.substr(i, j - i);
    i = j + 1;
    if (part.empty()) continue;
    std::string candidate = path + "/" + part;
    // An exact match wins; the directory is scanned only without one, and the first entry equal
    // but for case is taken.
    if (!PathExists(candidate)) {
      if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* e = ::readdir(dir)) {
          if (::strcasecmp(e->d_name, part.c_str()) == 0) {
            candidate = path + "/" + e->d_name;
            break;
          }
        }
        ::closedir(dir);
      }
    }
    path = candidate;
  }
  return path;
}

}  // namespace

// Splits at the last "@", so "a@b@fast" gives the file "a@b" and the option fast. Keys ignore
// case, empty options between commas are skipped, and a later option overrides an earlier one. On
// failure `options` may already be partly filled.
bool ParseSimSpec(const std::string& text, const std::string& homeDir, SimTncOptions& options,
                  std::string& error) {
  options = SimTncOptions{};
  std::size_t at = text.rfind('@');
  std::string file = text.substr(0, at);
  std::string opts = at == std::string::npos ? "" : text.substr(at + 1);
  if (!file.empty()) options.capture = ResolveInHome(file, homeDir);
  std::size_t i = 0;
  while (i < opts.size()) {
    std::size_t j = opts.find(',', i);
    if (j == std::string::npos) j = opts.size();
    std::string opt = opts.substr(i, j - i);
    i = j + 1;
    std::size_t eq = opt.find('=');
    std::string key = Lower(opt.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : opt.substr(eq + 1);
    if (key.empty()) continue;
    if (key == "fast" && eq == std::string::npos) {
      options.fast = true;
    } else if (key == "paced" && eq == std::string::npos) {
      options.fast = false;
    } else if (key == "loop" && eq == std::string::npos) {
      options.loop = true;
    } else if (key == "echo" && !value.empty()) {
      for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      options.echoCall = value;
    } else if (key == "delay" && !value.empty()) {
      char* end = nullptr;
      double d = std::strtod(value.c_str(), &end);
      // The negated comparison also rejects NaN, which strtod() accepts and which a plain d < 0
      // test would let through; infinity fails the upper limit.
      if (*end != '\0' || !(d >= 0) || d > 86400) {
        error = "bad echo delay \"" + value + "\"";
        return false;
      }
      options.echoDelay = d;
    } else if (key == "gps" && !value.empty()) {
      options.gpsFile = ResolveInHome(value, homeDir);
    } else if (key == "gpsevery" && !value.empty()) {
      char* end = nullptr;
      double d = std::strtod(value.c_str(), &end);
      if (*end != '\0' || !(d >= 0.1) || d > 3600) {
        error = "bad GPS period \"" + value + "\"";
        return false;
      }
      options.gpsEvery = d;
    } else if (key == "spm" && eq == std::string::npos) {
      options.spm = true;
    } else {
      error = "unknown stand-in option \"" + opt + "\"";
      return false;
    }
  }
  return true;
}

// Puts `call` in place of the first path entry, or adds it when there is no path. With call DIGI,
// "A>B,W1,W2:hi" becomes "A>B,DIGI*,W2:hi" and "A>B:hi" becomes "A>B,DIGI*:hi". A frame without a
// ">" ahead of its first ":" comes back unchanged.
std::string EchoOf(const std::string& frame, const std::string& call) {
  std::size_t colon = frame.find(':');
  std::size_t gt = frame.find('>');
  if (colon == std::string::npos || gt == std::string::npos || gt > colon) return frame;
  std::string head = frame.substr(0, colon);
  std::size_t comma = head.find(',');
  std::string echoed;
  if (comma == std::string::npos) {
    echoed = head + "," + call + "*";
  } else {
    std::size_t next = head.find(',', comma + 1);
    echoed = head.substr(0, comma) + "," + call + "*" + (next == std::string::npos ? "" : head.substr(next));
  }
  return echoed + frame.substr(colon);
}

// Without an echo call the frame goes no further; Transmitted() reads sent frames from the
// interpreter's log, not from here.
void SimTncPort::EchoSink::Send(const std::string& frame) {
  if (!call_.empty()) player_.Inject(EchoOf(frame, call_), delay_);
}

SimTncPort::SimTncPort(Clock& clock, std::vector<CaptureLine> lines, const SimTncOptions& options)
    : SimTncPort(CapturePlayer(clock, std::move(lines), options.fast, options.loop), clock, options) {}

SimTncPort::SimTncPort(Clock& clock, CaptureText capture, const SimTncOptions& options, FromText)
    : SimTncPort(CapturePlayer(clock, std::move(capture), options.fast, options.loop), clock, options) {}

// The sink, merged source and interpreter are bound to the members player_ and gps_, not to the
// parameter, which has been moved from. Choosing the interpreter's source reads hasGps_ and spm_,
// so both must be declared ahead of tnc_.
SimTncPort::SimTncPort(CapturePlayer player, Clock& clock, const SimTncOptions& options)
    : player_(std::move(player)),
      sink_(player_, options.echoCall, options.echoDelay),
      gps_(clock, options.gpsSentences, options.gpsEvery),
      merged_(player_, gps_),
      hasGps_(!gps_.Empty()),
      spm_(options.spm),
      tnc_(clock, hasGps_ && spm_ ? static_cast<TncFrameSource*>(&merged_) : &player_, &sink_) {}

// The first step that fails returns null. A text without a file name skips the capture load,
// leaving the port nothing to play.
std::unique_ptr<SimTncPort> SimTncPort::Make(const std::string& text, const std::string& homeDir,
                                             Clock& clock, std::string& error) {
  SimTncOptions options;
  if (!ParseSimSpec(text, homeDir, options, error)) return nullptr;
  CaptureText capture;
  if (!options.capture.empty() && !LoadCaptureText(options.capture, capture, error)) return nullptr;
  if (!options.gpsFile.empty() && !GpsFeed::Load(options.gpsFile, options.gpsSentences, error)) return nullptr;
  return std::make_unique<SimTncPort>(clock, std::move(capture), options, FromText{});
}

bool SimTncPort::Open(int baud) {
  baud_ = baud;
  open_ = true;
  player_.Start();  // only the first opening starts the capture's time
  // Repeat calls are ignored here too, so the fixes keep their schedule across a close and reopen.
  gps_.Start();
  // Behind the shared-port switch the port opens the way a host port does,
  // with DTR and RTS raised: the TNC is connected until the station drops DTR.
  if (hasGps_ && !spm_) dtr_ = rts_ = true;
  return true;
}

void SimTncPort::Close() { open_ = false; }

// Counting also moves data: due GPS lines go into gpsOut_ with their line ends added, or the
// interpreter is pumped so that frames just due are included.
int SimTncPort::Waiting() {
  if (!open_) return 0;
  if (gpsSwitched_) {
    while (gps_.Ready()) gpsOut_ += gps_.Take() + "\r\n";
    return static_cast<int>(gpsOut_.size());
  }
  tnc_.Pump();
  return static_cast<int>(tnc_.OutputSize());
}

std::string SimTncPort::Read(int max) {
  if (!open_ || max <= 0) return {};
  if (gpsSwitched_) {
    // Called for its side effect, filling gpsOut_ before the cut below.
    Waiting();
    std::string out = gpsOut_.substr(0, static_cast<std::size_t>(max));
    // A read shorter than the buffered text leaves the rest for the next read.
    gpsOut_.erase(0, out.size());
    return out;
  }
  tnc_.Pump();
  return tnc_.TakeOutput(static_cast<std::size_t>(max));
}

void SimTncPort::ReadInto(std::string& to, int max) {
  if (!open_ || max <= 0) return;
  if (gpsSwitched_) {
    to += Read(max);
    return;
  }
  tnc_.Pump();
  tnc_.TakeOutputInto(to, static_cast<std::size_t>(max));
}

void SimTncPort::Write(const std::string& data) {
  // While the switch is turned to the GPS the TNC hears nothing.
  if (open_ && !gpsSwitched_) tnc_.Input(data);
}

void SimTncPort::SetDtr(bool on) {
  if (on != dtr_) tnc_.Note(TncLogEntry::kModem, on ? "DTR on" : "DTR off");
  dtr_ = on;
  // gpsSwitched_ is the inverse of the DTR level the switch last acted on, so equality means it
  // has to turn. DTR dropping while it is false turns it to the GPS; a second low finds it true
  // and changes nothing.
  if (hasGps_ && !spm_ && on == gpsSwitched_) {
    // The shared-port switch: DTR low connects the GPS, high the TNC again.
    gpsSwitched_ = !on;
    // Both leftovers go, so a later turn to the GPS does not begin with the tail of a sentence or
    // an old fix.
    gpsOut_.clear();
    gps_.SkipDue();
  }
}

void SimTncPort::SetRts(bool on) {
  if (on != rts_) tnc_.Note(TncLogEntry::kModem, on ? "RTS on" : "RTS off");
  rts_ = on;
}

double SimTncPort::SecondsUntilData() {
  if (!open_) return -1;
  // Lines in gpsOut_ have already left the feed, so its own timing no longer accounts for them.
  if (gpsSwitched_) return gpsOut_.empty() ? gps_.SecondsUntilReady() : 0;
  return tnc_.SecondsUntilOutput();
}

// The player is started by Open(), so a port not yet opened does not count as drained, even with
// an empty capture.
bool SimTncPort::Drained() const { return player_.Started() && tnc_.Finished(); }

// Rebuilt from the log on each call, oldest first. The log drops its oldest entries beyond
// kLogCapacity, so after a long run the earliest frames are absent.
std::vector<std::string> SimTncPort::Transmitted() const {
  std::vector<std::string> frames;
  for (const TncLogEntry& e : tnc_.Log())
    if (e.kind == TncLogEntry::kFrame) frames.push_back(e.text);
  return frames;
}

std::vector<std::string> SimTncPort::Commands() const {
  std::vector<std::string> commands;
  for (const TncLogEntry& e : tnc_.Log())
    if (e.kind == TncLogEntry::kCommand) commands.push_back(e.text);
  return commands;
}

std::string SimTncPort::LogText() const {
  std::string text;
  for (const TncLogEntry& e : tnc_.Log()) text += TncLogLine(e) + "\n";
  return text;
}

}  // namespace pf
