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

TEST(DefaultMaps, MapListsNameShippedMapsWidestFirst) {
  for (const char* listName : {"MAPLIST.USA", "MAPLIST.VEM"}) {
    SCOPED_TRACE(listName);
    MAPLIST list;
    MapListReport r = ParseMapList(Slurp(kStationDir / listName), list);
    EXPECT_FALSE(r.tooMany);
    EXPECT_TRUE(list.isDefaultList);
    EXPECT_GT(list.defaultRange, 0);
    ASSERT_GE(list.count, 60);
    EXPECT_EQ(text::Trim(list.entries[1].name), "WORLD.MAP");
    for (int i = 1; i <= list.count; ++i) {
      const MapListEntry& e = list.entries[i];
      EXPECT_FALSE(FindMap(e.name).empty()) << e.name;
      if (i > 1) {
        EXPECT_LE(e.range, list.entries[i - 1].range) << e.name;
      }
    }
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
  for (double range : {8.0, 16.0, 32.0, 64.0}) {
    ChooseMapEntry(*cache, list, 39.96, 83.00, range);
    EXPECT_EQ(text::Trim(list.entries[cache->chosenIndex].name), "OH.MAP") << range;
  }
  ChooseMapEntry(*cache, list, 39.96, 83.00, 32);
  const MapListEntry& ohio = list.entries[cache->chosenIndex];
  MapLoadReport r = LoadMapIntoCache(*cache, ohio.name, reader);
  ASSERT_EQ(r.fetch, MapFetch::kOk);
  const MapSlot& slot = CurrentMapSlot(*cache);
  int countyLines = 0;
  for (int i = 0; i + 1 < slot.entryCount; ++i)
    if (slot.x[i] == 0 && slot.y[i] == 6) ++countyLines;
  EXPECT_GT(countyLines, 20);
  bool franklin = false;
  for (int i = 0; i < slot.labelCount; ++i)
    franklin |= text::RTrim(slot.labels[i].name) == "Franklin" && slot.labels[i].range >= 32;
  EXPECT_TRUE(franklin);
  // The map is fine enough to be drawn at these ranges.
  EXPECT_LE(320 / slot.ppd, 8);

  // Far from any detailed map the world map is used.
  ChooseMapEntry(*cache, list, -50, 120, 512);
  EXPECT_EQ(text::Trim(list.entries[cache->chosenIndex].name), "WORLD.MAP");
  ChooseMapEntry(*cache, list, 48, -10, 256);
  EXPECT_EQ(text::Trim(list.entries[cache->chosenIndex].name), "EUROPE.MAP");
}

}  // namespace
