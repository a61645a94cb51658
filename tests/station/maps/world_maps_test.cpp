// The regional map lists: a station anywhere with towns gets a map that is
// drawn at 16, 64, 256 and 1024 miles and names its country, and every
// shipped label lies on its own map near its place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "mapfiles/mapfile.h"
#include "mapfiles/maplist.h"
#include "platform/text.h"
#include "station/maps/maplist_station.h"
#include "station/maps/maps.h"
#include "station/station.h"
#include "tests/support/station_rig.h"

namespace {

struct Place {
  const char* name;
  double lat, lon;        // north and west positive
  const char* list;       // the map list a station there uses
  const char* names[3];   // labels that name its country or region (any one)
};

const Place kPlaces[] = {
    {"Frankfurt", 50.11, -8.68, "EUR", {"Germany", "HESSE", ""}},
    {"London", 51.51, 0.13, "EUR", {"U.K.", "ENGLAND", ""}},
    {"Madrid", 40.42, 3.70, "EUR", {"Spain", "MADRID", ""}},
    {"Moscow", 55.76, -37.62, "EUR", {"Russia", "MOSKVA", ""}},
    {"Cairo", 30.04, -31.24, "MEA", {"Egypt", "AL QAHIRAH", ""}},
    {"Tehran", 35.69, -51.39, "MEA", {"Iran", "TEHRAN", ""}},
    {"Lagos", 6.52, -3.38, "AFN", {"Nigeria", "LAGOS", ""}},
    {"Nairobi", -1.29, -36.82, "AFS", {"Kenya", "NAIROBI CITY", ""}},
    {"Johannesburg", -26.20, -28.04, "AFS", {"South Africa", "GAUTENG", ""}},
    {"Mumbai", 19.08, -72.88, "SAS", {"India", "MAHARASHTRA", ""}},
    {"Beijing", 39.90, -116.41, "EAS", {"China", "BEIJING", ""}},
    {"Tokyo", 35.68, -139.69, "EAS", {"Japan", "TOKYO", ""}},
    {"Jakarta", -6.20, -106.85, "SEA", {"Indonesia", "JAKARTA", ""}},
    {"Manila", 14.60, -120.98, "SEA", {"Philippines", "MANILA", ""}},
    {"Novosibirsk", 55.03, -82.92, "RUS", {"Russia", "NOVOSIBIRSKA", ""}},
    {"Sydney", -33.87, -151.21, "OCE", {"Australia", "NEW S. WALES", ""}},
    {"Auckland", -36.85, -174.76, "OCE", {"New Zealand", "AUCKLAND", ""}},
    {"Sao Paulo", -23.55, 46.63, "SAU", {"Brazil", "SAO PAULO", ""}},
    {"Lima", -12.05, 77.04, "SAN", {"Peru", "LIMA", ""}},
    {"Mexico City", 19.43, 99.13, "NAM", {"Mexico", "CIUDAD DE ME", ""}},
    {"Toronto", 43.65, 79.38, "NAM", {"Canada", "ONTARIO", ""}},
    {"Houston", 29.76, 95.37, "USA", {"USA", "Texas", "Harris"}},
};

bool Names(const MapSlot& slot, const Place& p) {
  for (int i = 0; i < slot.labelCount; ++i)
    for (const char* n : p.names)
      if (*n && text::Trim(slot.labels[i].name) == n) return true;
  return false;
}

// Lit pixels of the picture as shown, between the read-outs at the top and
// the status rows: the lines, and the names (the test screen keeps text in
// its grid; a letter lights about 30 pixels).
int LitPixels(const TestPlatform& tp) {
  int letters = 0;
  for (int row = 4; row <= tp.screen.TextRows() - 3; ++row)
    for (char c : tp.screen.RowText(row)) letters += c != ' ';
  const std::vector<uint8_t> rgb = tp.screen.VisibleRgb();
  int lit = 0;
  for (int y = 45; y < 300; ++y)
    for (int x = 0; x < 640; ++x) {
      const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
      lit += i + 2 < rgb.size() && (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
    }
  return lit + 30 * letters;
}

}  // namespace

TEST(WorldMaps, EveryContinentIsDrawnAtEveryRange) {
  TestPlatformOptions o = TemplateDir();
  o.allMaps = true;
  Rig rig(o);
  rig.StartUp();
  TestPlatform& tp = rig.tp;
  Station& st = rig.st;
  for (const Place& p : kPlaces) {
    st.maps.mapList.fileName = std::string("MAPLIST.") + p.list;
    ASSERT_TRUE(ReadMapListFile(st, false)) << p.name;
    ASSERT_GT(st.maps.mapList.count, 5) << p.list;
    for (double range : {16.0, 64.0, 256.0, 1024.0}) {
      SCOPED_TRACE(std::string(p.name) + " at " + text::Num(range) + " mi");
      st.maps.centre = LatLon{p.lat, p.lon};
      st.maps.range = static_cast<float>(range);
      RedrawMap(st);
      EXPECT_FLOAT_EQ(st.maps.range, static_cast<float>(range)) << "the map allows the range";
      const MapCache& cache = st.maps.mapCache;
      const std::string chosen = text::Trim(st.maps.mapList.entries[static_cast<size_t>(cache.chosenIndex)].name);
      EXPECT_NE(chosen, "WORLD.MAP");
      const MapSlot& slot = CurrentMapSlot(cache);
      EXPECT_LE(320 / slot.ppd, range) << chosen << " is drawn";
      EXPECT_TRUE(Names(slot, p)) << chosen << " names the country or region";
      EXPECT_GT(LitPixels(tp), 500) << chosen;
      if (std::getenv("VEMO_SNAPSHOTS")) tp.screen.WritePng(std::string(std::getenv("VEMO_SNAPSHOTS")) + "/" + p.name + "-" + text::Num(range).substr(1) + ".png");
    }
  }
}

TEST(WorldMaps, ShippedLabelsLieOnTheirMapsAndCountriesOnTheirSide) {
  namespace fsys = std::filesystem;
  const fsys::path dir = fsys::path(VEMO_SOURCE_DIR) / "stationdir" / "MAPS";
  // Countries whose shapes cross the 180th meridian, or lie far from it.
  struct Country {
    const char* name;
    double lat, lon;   // about where the label belongs (north, west positive)
    double within;     // degrees
  } countries[] = {{"Russia", 62, -95, 35}, {"Fiji", -17.8, -178, 4}, {"USA", 40, 100, 20},
                   {"Brazil", -10, 52, 15}, {"Australia", -25, -134, 15}, {"New Zealand", -41, -173, 8}};
  int maps = 0;
  for (const auto& e : fsys::directory_iterator(dir)) {
    if (text::Upper(e.path().extension().string()) != ".MAP") continue;
    // Country names are checked on the maps that name countries, not towns
    // (Cuba has a town called Australia): the world and the continents.
    const std::string file = e.path().filename().string();
    const bool countryMap = file.find_first_of("0123456789") == std::string::npos;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    MapFile m;
    ReadMapFile(ss.str(), m);
    ++maps;
    const double lat = m.header.value[kHdrCentreLat], lon = m.header.value[kHdrCentreLon];
    const double range = m.header.value[kHdrRange];
    const double cosc = std::max(std::cos(lat * M_PI / 180), 0.05);
    for (const MapLabel& l : m.labels) {
      SCOPED_TRACE(e.path().filename().string() + " " + l.name);
      // Inside the area the map's lines fill, with room for the name's shift.
      EXPECT_LE(std::fabs(l.lat - lat) * 60, 1.2 * range + 1);
      double dlon = std::fabs(l.lon - lon);
      if (dlon > 180) dlon = 360 - dlon;
      EXPECT_LE(dlon * 60 * cosc, 1.6 * range + 60 + 8 * l.range);
      for (const Country& c : countries) {
        if (!countryMap || l.name != c.name) continue;
        double d = std::fabs(l.lon - c.lon);
        if (d > 180) d = 360 - d;
        EXPECT_LE(std::fabs(l.lat - c.lat), c.within);
        EXPECT_LE(d * std::cos(c.lat * M_PI / 180), c.within);
      }
    }
  }
  EXPECT_GT(maps, 1000);
}
