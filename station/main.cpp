// vemo: the station program. Arguments beginning with "/" are the station's
// own switches ("/B", "/XXX"); the Linux options begin with "--" and set up
// the platform (station directory, window or headless, clock, scripted keys,
// port overrides) and what is written when a run stops.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/platform.h"
#include "platform/text.h"
#include "station/station.h"
#include "platform/tnc_sim.h"

namespace {

const char* kUsage =
    "usage: vemo [/B] [/XXX] [options]\n"
    "\n"
    "Station switches:\n"
    "  /B                    reload BAKS\\BACKUP.BK at start-up\n"
    "  /XXX                  use the configuration file CFIG71.XXX (default CFIG71.VEM)\n"
    "\n"
    "Options:\n"
    "  --home DIR            station directory (default: the current directory)\n"
    "  --headless            no window, no audio\n"
    "  --virtual-clock[=HH:MM:SS]\n"
    "                        run on the virtual clock from that time of day (12:00:00)\n"
    "  --keys TEXT           scripted keys ({Enter} {Esc} {F1} {Alt-S} {Wait N} ...)\n"
    "  --keys-file FILE      scripted keys from a file\n"
    "  --com1 SETTING .. --com4 SETTING\n"
    "                        override PORTS.CFG: sim:FILE, sim:FILE@fast, a device path,\n"
    "                        tcp:HOST:PORT\n"
    "  --run-for SECONDS     stop after that much (virtual or real) time\n"
    "  --until-drained       stop once the TNC stand-in has played its whole capture\n"
    "                        and the station has processed it\n"
    "  --snapshot FILE.png   at stop or quit: the visible page as a picture\n"
    "  --screen-text FILE    at stop or quit: the text grid, one line per text row\n"
    "  --dump FILE           at stop or quit: the station tables as plain text\n"
    "  --tx-log FILE         at stop or quit: what the TNC stand-in received\n"
    "  --help                this text\n";

struct Options {
  pf::PlatformOptions platform;
  double runFor = -1;
  bool untilDrained = false;
  std::string snapshot, screenText, dump, txLog;
  std::string keysFile;
  bool haveKeys = false;
};

bool ParseClockTime(const std::string& t, double& seconds) {
  int h = 0, m = 0, s = 0;
  char c1 = 0, c2 = 0;
  std::istringstream in(t);
  if (!(in >> h >> c1 >> m)) return false;
  if (in >> c2 >> s) {
    if (c2 != ':') return false;
  }
  if (c1 != ':' || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  seconds = h * 3600.0 + m * 60.0 + s;
  return true;
}

// Parses the "--" options; returns 0 to go on, else the exit status.
int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (!a.empty() && a[0] == '/') continue;  // a station switch
    std::string value;
    bool hasValue = false;
    size_t eq = a.find('=');
    std::string name = a;
    if (text::StartsWith(a, "--") && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    auto need = [&](std::string& out) -> bool {
      if (hasValue) {
        out = value;
        return true;
      }
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vemo: %s needs a value\n", name.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (name == "--help" || name == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    } else if (name == "--home") {
      if (!need(o.platform.home)) return 2;
    } else if (name == "--headless") {
      o.platform.headless = true;
      o.platform.mute = true;
    } else if (name == "--virtual-clock") {
      o.platform.virtualClock = true;
      if (hasValue && !ParseClockTime(value, o.platform.startSeconds)) {
        std::fprintf(stderr, "vemo: bad time %s (HH:MM:SS)\n", value.c_str());
        return 2;
      }
    } else if (name == "--keys") {
      if (!need(v)) return 2;
      o.platform.keyScript += v;
      o.haveKeys = true;
    } else if (name == "--keys-file") {
      if (!need(o.keysFile)) return 2;
      std::ifstream in(o.keysFile, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "vemo: cannot read %s\n", o.keysFile.c_str());
        return 2;
      }
      std::stringstream ss;
      ss << in.rdbuf();
      std::string script = ss.str();
      // Line ends in a key file only separate lines; keys are written in notation.
      std::string clean;
      for (char c : script)
        if (c != '\n' && c != '\r') clean += c;
      o.platform.keyScript += clean;
      o.haveKeys = true;
    } else if (name.size() == 6 && text::StartsWith(name, "--com") && name[5] >= '1' &&
               name[5] <= '4') {
      if (!need(v)) return 2;
      o.platform.comOverrides[name[5] - '0'] = v;
    } else if (name == "--run-for") {
      if (!need(v)) return 2;
      o.runFor = text::Val(v);
      if (o.runFor <= 0) {
        std::fprintf(stderr, "vemo: --run-for needs a number of seconds\n");
        return 2;
      }
    } else if (name == "--until-drained") {
      o.untilDrained = true;
    } else if (name == "--snapshot") {
      if (!need(o.snapshot)) return 2;
    } else if (name == "--screen-text") {
      if (!need(o.screenText)) return 2;
    } else if (name == "--dump") {
      if (!need(o.dump)) return 2;
    } else if (name == "--tx-log") {
      if (!need(o.txLog)) return 2;
    } else {
      std::fprintf(stderr, "vemo: unknown option %s (try --help)\n", a.c_str());
      return 2;
    }
  }
  o.platform.keysFromScript = o.haveKeys || o.platform.headless;
  return 0;
}

void WriteTxLog(Station& st, const std::string& path) {
  std::string log;
  for (int n = 1; n <= 4; ++n) {
    if (auto* sim = dynamic_cast<pf::SimTncPort*>(st.pf.ports.Com(n))) log += sim->LogText();
  }
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "vemo: cannot write %s\n", path.c_str());
    return;
  }
  out << log;
}

void WriteText(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  if (!out || !(out << data)) std::fprintf(stderr, "vemo: cannot write %s\n", path.c_str());
}

void WriteStopFiles(Station& st, const Options& o) {
  if (!o.snapshot.empty() && !st.pf.screen.WritePng(o.snapshot))
    std::fprintf(stderr, "vemo: cannot write %s\n", o.snapshot.c_str());
  if (!o.screenText.empty()) WriteText(o.screenText, ScreenText(st));
  if (!o.dump.empty()) WriteText(o.dump, TablesDump(st));
  if (!o.txLog.empty()) WriteTxLog(st, o.txLog);
}

// Set by SIGTERM, SIGHUP or SIGINT: the station quits the normal way (TNC
// restored, BAKS\BACKUP.BK written) at its next look at the platform. The
// handler is reset after one signal, so a second one ends the program at once.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int) { gStopSignal = 1; }

void CatchStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int rc = ParseOptions(argc, argv, o);
  if (rc < 0) return 0;
  if (rc > 0) return rc;
  std::string error;
  std::unique_ptr<pf::PlatformHost> host = pf::PlatformHost::Make(o.platform, error);
  if (!host) {
    std::fprintf(stderr, "vemo: %s\n", error.c_str());
    return 1;
  }
  host->pf().stopSignal = &gStopSignal;
  CatchStopSignals();
  auto st = std::make_unique<Station>(host->pf());
  st->core.stopAtElapsed = o.runFor;
  st->core.stopWhenDrained = o.untilDrained;
  StartUp(*st, StationCommandLine(argc, argv));
  // A stop during start-up (a setup question open, say) is written as it is.
  if (!st->core.stopRequested && !st->core.ended) MainLoop(*st);
  WriteStopFiles(*st, o);
  if (!st->core.exitNote.empty()) std::fprintf(stderr, "%s\n", st->core.exitNote.c_str());
  return st->core.exitStatus;
}
