// tncsim: the TNC stand-in on a pseudo-terminal, for running the station (or
// a terminal program) against a capture through a real serial device path.
//
//   tncsim [--log FILE] [--link PATH] [--once] CAPTURE[@OPTIONS]
//
// Prints the device path to open (e.g. /dev/pts/5) on the first line of
// standard output, then plays CAPTURE (options as after "sim:" in PORTS.CFG:
// fast, paced, loop, echo=CALL, delay=SECONDS) from the moment the station
// first sends something, answering the TNC commands. What the station sends
// (commands and transmitted frames) is logged, one line each, to FILE or to
// standard output. --link makes PATH a symbolic link to the device, so
// PORTS.CFG can name a fixed path; --once ends the program when the capture
// has been played and taken. Ends on interrupt or termination.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/clock.h"
#include "platform/tnc_pty.h"

namespace {

volatile sig_atomic_t gStop = 0;

void OnSignal(int) { gStop = 1; }

int Usage() {
  std::cerr << "usage: tncsim [--log FILE] [--link PATH] [--once] CAPTURE[@fast,loop,echo=CALL,delay=S]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string logFile, link, settings;
  bool once = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--log" && i + 1 < argc) {
      logFile = argv[++i];
    } else if (a == "--link" && i + 1 < argc) {
      link = argv[++i];
    } else if (a == "--once") {
      once = true;
    } else if (a == "-h" || a == "--help") {
      Usage();
      return 0;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return Usage();
    } else if (settings.empty()) {
      settings = a;
    } else {
      return Usage();
    }
  }
  if (settings.empty()) return Usage();

  pf::RealClock clock;
  std::string error;
  auto sim = pf::SimTncPort::Make(settings, ".", clock, error);
  if (!sim) {
    std::cerr << "tncsim: " << error << "\n";
    return 1;
  }
  std::ofstream logOut;
  if (!logFile.empty()) {
    logOut.open(logFile, std::ios::app);
    if (!logOut) {
      std::cerr << "tncsim: cannot write " << logFile << "\n";
      return 1;
    }
  }
  std::ostream& log = logFile.empty() ? std::cout : logOut;
  sim->SetLogListener([&log](const pf::TncLogEntry& e) { log << pf::TncLogLine(e) << std::endl; });

  pf::PtyTnc tnc(std::move(sim));
  if (!tnc.Create(error)) {
    std::cerr << "tncsim: " << error << "\n";
    return 1;
  }
  if (!link.empty()) {
    ::unlink(link.c_str());  // only a previous link of ours should be there
    if (::symlink(tnc.SlavePath().c_str(), link.c_str()) != 0) {
      std::cerr << "tncsim: cannot make link " << link << ": " << std::strerror(errno) << "\n";
      return 1;
    }
  }
  std::cout << tnc.SlavePath() << std::endl;

  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);

  int status = 0;
  while (!gStop) {
    if (!tnc.Pump()) {
      std::cerr << "tncsim: the pseudo-terminal failed\n";
      status = 1;
      break;
    }
    if (once && tnc.Sim().Drained() && !tnc.WantsWrite()) break;
    // Sleep until the station writes, the pty has room again, or the next
    // capture line is due; look round at least once a second.
    double wait = tnc.SecondsUntilData();
    if (wait < 0 || wait > 1) wait = 1;
    pollfd p{tnc.Fd(), static_cast<short>(POLLIN | (tnc.WantsWrite() ? POLLOUT : 0)), 0};
    ::poll(&p, 1, std::max(1, static_cast<int>(std::ceil(wait * 1000))));
  }
  if (!link.empty()) ::unlink(link.c_str());
  return status;
}
