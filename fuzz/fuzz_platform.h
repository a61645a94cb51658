// The platform the station's fuzz targets run on, and the own station they start from: the virtual clock, no
// keys, a recording speaker, no ports, and files in a temporary directory
// made once per process.
#pragma once

#include <stdlib.h>

#include <string>

#include "platform/platform.h"
#include "platform/text.h"
#include "station/station.h"

struct FuzzPlatform {
  explicit FuzzPlatform(const std::string& dir)
      : clock(12 * 3600.0), keys(clock, {}), files(dir), view{clock, screen, keys, speaker, ports, files} {}
  pf::VirtualClock clock;
  pf::Screen screen;
  pf::ScriptKeyboard keys;
  pf::RecordingSpeaker speaker;
  pf::PortBank ports;
  pf::Files files;
  pf::Platform view;
};

// A directory of its own under /tmp, named after `prefix` (made on the first
// call; /tmp itself when it cannot be made).
inline const std::string& FuzzDirectory(const char* prefix) {
  static const std::string dir = [prefix] {
    std::string tmpl = std::string("/tmp/") + prefix + "-XXXXXX";
    const char* d = ::mkdtemp(tmpl.data());
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

// The own station N0VEM near Columbus, Ohio, as the fuzz targets start it.
inline void SetOwnStation(Station& st) {
  st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3957.00N/08300.00W-Own station", kRecordWidth);
  st.tables.LatestList[0] = text::Pad("N0VEM     201200 NEW", kLatestWidth);
  RefreshStamps(st);
}
