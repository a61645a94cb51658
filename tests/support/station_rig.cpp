// The station test rig.
#include "tests/support/station_rig.h"

#include <gtest/gtest.h>

// Joins a Station to the test platform and steps it through main-loop passes. Ports are handed
// over to the platform's port bank, and tests keep plain references to them for feeding and
// inspection. The platform is declared before the station in the class, so it is built first and
// destroyed last.
Rig::Rig(const TestPlatformOptions& options) : tp(options), st(tp.pf()) {}

pf::SimTncPort& Rig::Sim(int n, const std::string& capture, const std::string& options) {
  pf::SimTncOptions o;
  std::string error;
  if (!options.empty()) {
    if (!pf::ParseSimSpec("@" + options, tp.dir, o, error)) ADD_FAILURE() << error;
  }
  auto port = std::make_unique<pf::SimTncPort>(tp.clock, pf::ParseCapture(capture), o);
  pf::SimTncPort* raw = port.get();
  tp.ports.Set(n, std::move(port));
  if (n == 1) sim = raw;
  return *raw;
}

void Rig::Write(const std::string& dosName, const std::vector<std::string>& lines) {
  if (!tp.files.WriteLines(dosName, lines)) ADD_FAILURE() << "cannot write " << dosName;
}

// The leading :: picks the free function; without it the name would find this member.
void Rig::StartUp(const std::string& commandLine) { ::StartUp(st, commandLine); }

bool Rig::RunUntil(const std::function<bool()>& done, double seconds) {
  double end = tp.clock.Elapsed() + seconds;
  while (!done()) {
    if (tp.clock.Elapsed() >= end) return false;
    // A false result ends the run early, but that last pass may itself have met the condition, so
    // it is tested once more.
    if (!MainLoopPass(st)) return done();
  }
  return true;
}

void Rig::RunFor(double seconds) {
  RunUntil([] { return false; }, seconds);
}

bool Rig::ScreenHas(const std::string& text) const {
  for (int r = 1; r <= 43; ++r)
    if (tp.screen.RowText(r).find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> Rig::Commands() const {
  return sim ? sim->Commands() : std::vector<std::string>{};
}

FakePort& Rig::Fake(int n) {
  auto port = std::make_unique<FakePort>();
  FakePort* raw = port.get();
  tp.ports.Set(n, std::move(port));
  return *raw;
}
