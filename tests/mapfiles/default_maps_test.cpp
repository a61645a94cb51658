// The map set shipped in the station directory template: every map loads
// within a slot's capacity, every map-list entry names a shipped map, and the
// demo station's area gets its state with counties.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "mapfiles/mapfile.h"
#include "mapfiles/maplist.h"
#include "platform/text.h"

namespace {

namespace fsys = std::filesystem;
const fsys::path kStationDir = fsys::path(VEMO_SOURCE_DIR) / "stationdir";

std::string Slurp(const fsys::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The shipped map whose name matches `name` in any case, or empty.
fsys::path FindMap(const std::string& name) {
  for (const auto& e : fsys::directory_iterator(kStationDir / "MAPS"))
    if (text::Upper(e.path().filename().string()) == text::Upper(text::Trim(name))) return e.path();
  return {};
}

TEST(DefaultMaps, EveryShippedMapFitsASlotAndRoundTrips) {
  int maps = 0;
  for (const auto& e : fsys::directory_iterator(kStationDir / "MAPS")) {
    if (text::Upper(e.path().extension().string()) != ".MAP") continue;
    ++maps;
    SCOPED_TRACE(e.path().filename().string());
    const std::string data = Slurp(e.path());
    MapFile m;
    MapReadReport r = ReadMapFile(data, m);
    EXPECT_TRUE(r.compressed);
    EXPECT_FALSE(r.entriesCut || r.featuresCut || r.labelsCut || r.endMissing || r.headerShort);
    EXPECT_LE(static_cast<int>(m.x.size()), kSlotEntryCapacity);
    EXPECT_LE(static_cast<int>(m.labels.size()), kSlotLabelCapacity);
    EXPECT_GT(m.x.size(), 1u);   // some lines
    EXPECT_EQ(WriteMapFile(m, true), data);   // written exactly as the editor would
    auto slot = std::make_unique<MapSlot>();
    MapLoadReport s = ReadMapSlot(data, *slot);
    EXPECT_FALSE(s.entriesCut || s.labelsCut || s.damaged);
    EXPECT_EQ(slot->entryCount, static_cast<int>(m.x.size()));
    EXPECT_GT(slot->ppd, 0);
    for (int i = 0; i < slot->labelCount; ++i) EXPECT_GT(slot->labels[i].range, 0);
  }
  EXPECT_GE(maps, 60);   // the world, the continents, the USA and the states
}

// The US lists end with the 200-mile town maps: where one covers the
// display its towns and county lines are the most detailed picture. Before
// them, and in every regional list, the maps go from the widest down.
bool TownMap(const MapListEntry& e) { return text::StartsWith(e.name, "C") && e.range == 200; }

TEST(DefaultMaps, MapListsNameShippedMapsWidestFirst) {
  const char* lists[] = {"MAPLIST.USA", "MAPLIST.VEM", "MAPLIST.EUR", "MAPLIST.MEA", "MAPLIST.AFN",
                         "MAPLIST.AFS", "MAPLIST.SAS", "MAPLIST.SEA", "MAPLIST.RUS", "MAPLIST.EAS",
                         "MAPLIST.OCE", "MAPLIST.SAN", "MAPLIST.SAU", "MAPLIST.NAM"};
  for (const char* listName : lists) {
    SCOPED_TRACE(listName);
    const bool us = text::StartsWith(listName, "MAPLIST.USA") || text::StartsWith(listName, "MAPLIST.VEM");
    MAPLIST list;
    MapListReport r = ParseMapList(Slurp(kStationDir / listName), list);
    EXPECT_FALSE(r.tooMany);
    EXPECT_EQ(list.isDefaultList, us);
    EXPECT_GT(list.defaultRange, 0);
    ASSERT_GE(list.count, 50);
    EXPECT_EQ(text::Trim(list.entries[1].name), "WORLD.MAP");
    bool towns = false;
    for (int i = 1; i <= list.count; ++i) {
      const MapListEntry& e = list.entries[i];
      EXPECT_FALSE(FindMap(e.name).empty()) << e.name;
      if (us && TownMap(e)) towns = true;
      if (us && towns) {
        EXPECT_TRUE(TownMap(e)) << e.name << ": after the town maps";
      } else if (i > 1) {
        EXPECT_LE(e.range, list.entries[i - 1].range) << e.name;
      }
    }
    EXPECT_EQ(towns, us);
  }
}

TEST(DefaultMaps, ColumbusDrawsOhioWithCountiesAndTheWorldAnywhere) {
  MAPLIST list;
  ParseMapList(Slurp(kStationDir / "MAPLIST.USA"), list);
  auto cache = std::make_unique<MapCache>();
  MapFileReader reader = [](const std::string& dos, std::string& data) {
    fsys::path p = FindMap(text::Mid(dos, 6));   // after "MAPS\"
    if (p.empty()) return MapFetch::kMissing;
    data = Slurp(p);
    return MapFetch::kOk;
  };
  // Up to 64 miles the town map with the county lines; the state map names
  // the counties and its county lines too.
  for (double range : {8.0, 16.0, 32.0, 64.0}) {
    ChooseMapEntry(*cache, list, 39.96, 83.00, range);
    EXPECT_TRUE(TownMap(list.entries[cache->chosenIndex])) << range;
  }
  struct Case {
    std::string map, label;
  } cases[] = {{"", "Columbus"}, {"OH.MAP", "Franklin"}};
  for (const Case& c : cases) {
    ChooseMapEntry(*cache, list, 39.96, 83.00, 32);
    const std::string name = c.map.empty() ? list.entries[cache->chosenIndex].name : c.map;
    SCOPED_TRACE(name);
    ASSERT_EQ(LoadMapIntoCache(*cache, name, reader).fetch, MapFetch::kOk);
    const MapSlot& slot = CurrentMapSlot(*cache);
    int countyLines = 0;
    for (int i = 0; i + 1 < slot.entryCount; ++i)
      if (slot.x[i] == 0 && slot.y[i] == 6) ++countyLines;
    EXPECT_GT(countyLines, 20);
    bool named = false;
    for (int i = 0; i < slot.labelCount; ++i)
      named |= text::RTrim(slot.labels[i].name) == c.label && slot.labels[i].range >= 16;
    EXPECT_TRUE(named) << c.label;
    EXPECT_LE(320 / slot.ppd, 8);   // fine enough to be drawn at these ranges
  }

  // Far from any detailed map the world map is used.
  ChooseMapEntry(*cache, list, -50, 120, 512);
  EXPECT_EQ(text::Trim(list.entries[cache->chosenIndex].name), "WORLD.MAP");
  ChooseMapEntry(*cache, list, 48, -10, 256);
  EXPECT_EQ(text::Trim(list.entries[cache->chosenIndex].name), "EUROPE.MAP");
}

}  // namespace
