// The station with the TNC stand-in for the object tests: typed keys run
// through the main loop with the object send step after every pass, and the
// information fields the stand-in transmitted.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/support/station_rig.h"


// A started station on the map with the TNC stand-in; the own station N0VEM
// stands at the map centre (and the cursor), 3957.00N 08300.00W.
struct ObjRig {
  Rig rig{TemplateDir()};
  pf::SimTncPort* tnc = nullptr;
  // Clock time (elapsed seconds) and information field of every frame sent.
  std::vector<std::pair<double, std::string>> frames;
  ObjRig() {
    tnc = &rig.Sim(1);
    tnc->SetLogListener([this](const pf::TncLogEntry& e) {
      if (e.kind == pf::TncLogEntry::kFrame)
        frames.push_back({rig.tp.clock.Elapsed(), e.text.substr(e.text.find(':') + 1)});
    });
    rig.StartUp();
  }
  // Only the object step, every `dt` seconds, for `seconds` (no keys, no reception).
  void Step(double seconds, double dt = 0.05) {
    for (double t = 0; t < seconds; t += dt) {
      rig.tp.clock.Advance(dt);
      SendObjects(rig.st);
    }
  }
  // Gaps in seconds between the frames whose information field is `info`.
  std::vector<double> Gaps(const std::string& info) {
    std::vector<double> at, gaps;
    for (auto& [t, i] : frames)
      if (i == info) at.push_back(t);
    for (size_t k = 1; k < at.size(); ++k) gaps.push_back(at[k] - at[k - 1]);
    return gaps;
  }
  Station& st() { return rig.st; }
  TestPlatform& tp() { return rig.tp; }
  // Main-loop passes with the object step after each, for `seconds`.
  void Run(double seconds) {
    const double end = rig.tp.clock.Elapsed() + seconds;
    while (rig.tp.clock.Elapsed() < end && MainLoopPass(rig.st)) SendObjects(rig.st);
  }
  // Types `keys` and runs until the script is used up (and `settle` seconds more).
  void Type(const std::string& keys, double settle = 1) {
    rig.tp.Keys(keys);
    for (int i = 0; i < 2000 && rig.tp.keys.SecondsUntilKey() >= 0; ++i) {
      if (!MainLoopPass(rig.st)) break;
      SendObjects(rig.st);
    }
    Run(settle);
  }
  int Slot(const std::string& name) { return FindStation(rig.st, text::Pad(name, 10)); }
  std::string Rec(const std::string& name) {
    int slot = Slot(name);
    return slot < 0 ? "" : rig.st.tables.PosList[slot];
  }
  // Information fields of the frames the stand-in transmitted, oldest first.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const std::string& f : tnc->Transmitted()) out.push_back(f.substr(f.find(':') + 1));
    return out;
  }
  int Count(const std::string& info) {
    auto s = Sent();
    return static_cast<int>(std::count(s.begin(), s.end(), info));
  }
};

// Keys of the editor accepting every default: symbol, course, speed, comment, time, yes.
inline const char* kDefaults = "{Enter}{Enter}{Enter}{Enter}{Enter}y{Enter}";
