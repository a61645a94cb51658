// A station with one map in memory and a few stations, for the map tests.
#pragma once

#include <string>
#include <vector>

#include "platform/text.h"
#include "station/maps/maps.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

// A record with call, receipt stamp, kind, position, symbol and the rest.
inline std::string MakeRecord(const std::string& call, double lat, double lon, char symbol,
                              const std::string& rest = "000/000", char kind = '@',
                              const std::string& receipt = "201200") {
  LatLonText t;
  FormatLatLon(lat, lon, t.lat, t.lon);
  std::string r = text::Pad(call, 10) + receipt + " " + std::string(1, kind) + receipt + "/" + t.lat +
                  "/" + t.lon + std::string(1, symbol) + rest;
  return text::Pad(r, 80);
}

struct MapFixture {
  TestPlatform tp;
  Station st{tp.pf()};

  // One map-list entry and the map in slot 0: origin (lat0, lon0), ppd.
  explicit MapFixture(double lat0 = 40.5, double lon0 = 77.5, double ppd = 900) {
    MapState& m = st.maps;
    m.mapList.count = 1;
    MapListEntry& e = m.mapList.entries[1];
    e.name = text::Pad("TEST.MAP", 12);
    e.lat = lat0 - 0.5;
    e.lon = lon0 - 0.5;
    e.range = 64;
    MapSlot& slot = m.mapCache.slots[0];
    slot.name = e.name;
    slot.lat0 = lat0;
    slot.lon0 = lon0;
    slot.ppd = ppd;
    slot.entryCount = 1;   // just the end entry
    m.mapCache.everLoaded = true;
    m.centre = LatLon{lat0 - 0.5, lon0 - 0.5};
    m.range = 16;
    st.ui.screenName = "MAP";
    tp.clock.Advance(1);   // the cursor readout shows more than 0.15 s after a key
    st.tables.ReceiptStamp = "201200 ";
  }

  // Appends a feature of `colour` through the map points.
  void Feature(int colour, const std::vector<std::pair<int, int>>& points) {
    MapSlot& slot = st.maps.mapCache.slots[0];
    int n = slot.entryCount - 1;   // overwrite the end entry
    slot.x[n] = 0;
    slot.y[n] = static_cast<int16_t>(colour);
    ++n;
    for (auto [x, y] : points) {
      slot.x[n] = static_cast<int16_t>(x);
      slot.y[n] = static_cast<int16_t>(y);
      ++n;
    }
    slot.x[n] = 0;
    slot.y[n] = 0;
    slot.entryCount = n + 1;
  }

  void Label(const std::string& name, double lat, double lon, double range) {
    MapSlot& slot = st.maps.mapCache.slots[0];
    SlotLabel& l = slot.labels[slot.labelCount++];
    l.name = text::Pad(name, 12);
    l.lat = lat;
    l.lon = lon;
    l.range = range;
  }

  int AddStation(const std::string& record) {
    StationTables& t = st.tables;
    const int slot = t.PosList[0].empty() ? 0 : ++t.StationCount;
    t.PosList[slot] = record;
    return slot;
  }

  int Count(int colour, int x1 = 0, int y1 = 0, int x2 = 639, int y2 = 349) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += tp.screen.Point(x, y) == colour;
    return n;
  }
};
