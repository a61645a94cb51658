// vemo: the station program. Arguments beginning with "/" are the station's
// own switches ("/B", "/XXX"); the Linux options begin with "--" and set up
// the platform (station directory, window or headless, clock, scripted keys,
// port overrides) and what is written when a run stops.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/command_line.h"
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

// What ParseOptions gathers: common holds the settings that args.Common takes, the other members
// are this program's own.
struct Options {
  pf::CommonOptions common;
  // Stays -1 unless --run-for is given. ParseOptions refuses zero and negative values, so -1
  // always means that no time limit was asked for.
  double runFor = -1;
  bool untilDrained = false;
  // An empty path means the file is not wanted; WriteStopFiles tests each one.
  std::string dump, txLog;
};

// Reads H:MM with optional :SS as seconds since midnight: 13:05:30 gives 46800 + 300 + 30 = 47130.
// The output is written only on success, so a refused time leaves the caller's value as it was.
bool ParseClockTime(const std::string& t, double& seconds) {
  int h = 0, m = 0, s = 0;
  char c1 = 0, c2 = 0;
  std::istringstream in(t);
  if (!(in >> h >> c1 >> m)) return false;
  // The seconds are optional. When the text ends after the minutes this read fails and s keeps its
  // 0.
  if (in >> c2 >> s) {
    if (c2 != ':') return false;
  }
  if (c1 != ':' || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  seconds = h * 3600.0 + m * 60.0 + s;
  return true;
}

// Parses the "--" options; returns 0 to go on, else the exit status.
int ParseOptions(int argc, char** argv, Options& o) {
  pf::CommandLine args("vemo", argc, argv);
  pf::PlatformOptions& platform = o.common.platform;
  while (args.Next()) {
    const std::string& a = args.Arg();
    // Skipped rather than parsed: main passes the same argv to StationCommandLine, whose result
    // goes to StartUp.
    if (!a.empty() && a[0] == '/') continue;  // a station switch
    // The shared options get the first try at each argument. Zero leaves it to the branches below,
    // a negative result ends the run with status 2, and another value means it has been dealt
    // with.
    if (int taken = args.Common(o.common)) {
      if (taken < 0) return 2;
      continue;
    }
    const std::string& name = args.Name();
    std::string v;
    if (name == "--help" || name == "-h") {
      std::fputs(kUsage, stdout);
      // Negative makes main exit with status 0, since asking for help is no error; positive
      // results become the exit status themselves.
      return -1;
    } else if (name == "--virtual-clock") {
      platform.virtualClock = true;
      // The value may be left out, and startSeconds then keeps what it held before.
      if (args.HasValue() && !ParseClockTime(args.InlineValue(), platform.startSeconds)) {
        args.Complain("bad time " + args.InlineValue() + " (HH:MM:SS)");
        return 2;
      }
    } else if (name == "--run-for") {
      if (!args.Value(v)) return 2;
      o.runFor = text::Val(v);
      if (o.runFor <= 0) {
        args.Complain("--run-for needs a number of seconds");
        return 2;
      }
    } else if (name == "--until-drained") {
      o.untilDrained = true;
    } else if (name == "--dump") {
      if (!args.Value(o.dump)) return 2;
    } else if (name == "--tx-log") {
      if (!args.Value(o.txLog)) return 2;
    } else {
      return args.Unknown();
    }
  }
  // Comes after the loop, so it sees the options complete whatever their order. Help and errors
  // return before it.
  pf::FinishCommonOptions(o.common);
  return 0;
}

// Joins the logs of the simulated ports among COM1 to COM4 in port order. The cast gives null for
// another kind of port or none, which adds nothing; with no simulated port the file is still
// created, but empty.
void WriteTxLog(Station& st, const std::string& path) {
  std::string log;
  for (int n = 1; n <= 4; ++n) {
    if (auto* sim = dynamic_cast<pf::SimTncPort*>(st.pf.ports.Com(n))) log += sim->LogText();
  }
  // Binary mode writes the line ends exactly as the log holds them.
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "vemo: cannot write %s\n", path.c_str());
    return;
  }
  out << log;
}

void WriteText(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  // One message covers a failed open and a failed write. The exit status does not change.
  if (!out || !(out << data)) std::fprintf(stderr, "vemo: cannot write %s\n", path.c_str());
}

// Runs once the station has stopped, so the files show its last state. A file that cannot be
// written is reported and the next is still tried.
void WriteStopFiles(Station& st, const Options& o) {
  if (!o.common.snapshot.empty() && !st.pf.screen.WritePng(o.common.snapshot))
    std::fprintf(stderr, "vemo: cannot write %s\n", o.common.snapshot.c_str());
  if (!o.common.screenText.empty()) WriteText(o.common.screenText, ScreenText(st));
  if (!o.dump.empty()) WriteText(o.dump, TablesDump(st));
  if (!o.txLog.empty()) WriteTxLog(st, o.txLog);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int rc = ParseOptions(argc, argv, o);
  if (rc < 0) return 0;
  if (rc > 0) return rc;
  std::string error;
  std::unique_ptr<pf::PlatformHost> host = pf::PlatformHost::Make(o.common.platform, error);
  if (!host) {
    std::fprintf(stderr, "vemo: %s\n", error.c_str());
    return 1;
  }
  // A stop signal quits the normal way (TNC restored, BAKS\BACKUP.BK written).
  host->pf().stopSignal = pf::CatchStopSignals();
  // The station works on the host's platform, so host is declared first and is therefore destroyed
  // after it.
  auto st = std::make_unique<Station>(host->pf());
  // Both stop conditions are set before StartUp, because a run can already end during start-up.
  st->core.stopAtElapsed = o.runFor;
  st->core.stopWhenDrained = o.untilDrained;
  StartUp(*st, StationCommandLine(argc, argv));
  // A stop during start-up (a setup question open, say) is written as it is.
  if (!st->core.stopRequested && !st->core.ended) MainLoop(*st);
  WriteStopFiles(*st, o);
  if (!st->core.exitNote.empty()) std::fprintf(stderr, "%s\n", st->core.exitNote.c_str());
  return st->core.exitStatus;
}
