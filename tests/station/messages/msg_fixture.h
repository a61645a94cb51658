// A started station on the TNC stand-in for the message tests: lines fed
// through reception, and what went on the air read back from the stand-in.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/support/station_rig.h"

struct MsgStation {
  explicit MsgStation(const std::string& capture = "", const std::string& keys = "") {
    pf::SimTncPort& tnc = rig.Sim(1, capture, "fast");
    sim = &tnc;
    if (!keys.empty()) rig.tp.Keys(keys);
    rig.StartUp();
    sent = tnc.Transmitted().size();
  }
  Station& St() { return rig.st; }
  // One received line, as the receive loop hands it on.
  void Feed(const std::string& line) { ReceiveLine(rig.st, line); }
  // The information fields transmitted since the last call; a message's
  // leading ":" (its type on the air) is left out.
  std::vector<std::string> Sent() {
    std::vector<std::string> all = sim->Transmitted(), out;
    for (size_t i = sent; i < all.size(); ++i) {
      int colon = text::Find(all[i], ":");
      std::string info = colon ? text::Mid(all[i], colon + 1) : all[i];
      if (text::At(info, 1) == ':' && text::At(info, 11) == ':') info = text::Mid(info, 2);
      out.push_back(info);
    }
    sent = all.size();
    return out;
  }
  float Now() { return rig.st.pf.clock.Timer(); }
  void Advance(double seconds) { rig.tp.clock.Advance(seconds); }

  Rig rig{TemplateDir()};
  pf::SimTncPort* sim = nullptr;
  size_t sent = 0;
};
