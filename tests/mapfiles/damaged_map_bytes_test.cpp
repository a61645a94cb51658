// Map files and map lists with random damage (bytes changed, dropped,
// repeated, cut short) through the readers of the station and the editor:
// nothing read may leave its capacities, and what is read must write back.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "mapfiles/mapfile.h"
#include "mapfiles/maplist.h"

namespace {

std::string Template(const std::string& name) {
  std::ifstream in(std::string(VEMO_SOURCE_DIR) + "/stationdir/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Makes one to eight edits in turn, each on the result of the one before, and stops early once
// nothing is left. The caller's text is untouched because data is a copy.
std::string Damage(std::string data, std::mt19937& rng) {
  auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
  int edits = 1 + static_cast<int>(pick(8));
  static const char* kOdd[] = {"\r\n", ",", "-", "1e9999", "99999999", "\x1a", "\0", "nan", "\xff\xfe"};
  for (int e = 0; e < edits && !data.empty(); ++e) {
    size_t at = pick(data.size());
    switch (pick(5)) {
      case 0: data[at] = static_cast<char>(rng()); break;
      case 1: data.erase(at, 1 + pick(40)); break;
      // The 9 must match the number of strings in kOdd, or the index runs past the table or misses
      // its end.
      case 2: data.insert(at, kOdd[pick(9)]); break;
      case 3: data.insert(at, data.substr(pick(data.size()), 1 + pick(200))); break;
      // The cut position is below the size and may be 0, which empties the data and ends the loop.
      default: data.resize(at); break;
    }
  }
  return data;
}

TEST(DamagedMapBytes, ReadersKeepTheirCapacities) {
  // A fixed seed repeats the same damage in each run of a build, so the round number in a message
  // is enough to find a failure again.
  std::mt19937 rng(71);
  const std::string maps[] = {Template("MAPS/OH.MAP"), Template("MAPS/AZ.MAP"), Template("MAPS/WORLD.MAP")};
  const std::string list = Template("MAPLIST.VEM");
  // One slot serves all rounds, so a read also has to cope with what the map before it left there.
  auto slot = std::make_unique<MapSlot>();
  for (int round = 0; round < 300; ++round) {
    const std::string data = Damage(maps[round % 3], rng);
    // Three maps and two scale values give six combinations, 50 rounds of each.
    MapLoadReport r = ReadMapSlot(data, *slot, round % 2 ? 1.0 : 0.77);
    ASSERT_GE(slot->entryCount, 0);
    ASSERT_LE(slot->entryCount, kSlotEntryCapacity) << "round " << round;
    ASSERT_GE(slot->labelCount, 0);
    ASSERT_LE(slot->labelCount, kSlotLabelCapacity) << "round " << round;
    (void)r;
    MapFile map;
    ReadMapFile(data, map);
    bool compressed = false;
    MapFile again;
    ReadMapFile(WriteMapFile(map, true, &compressed), again);
    EXPECT_EQ(again.x.size(), map.x.size()) << "round " << round;

    MAPLIST ml;
    ParseMapList(Damage(list, rng), ml);
    ASSERT_GE(ml.count, 0);
    ASSERT_LE(ml.count, kMapListCapacity);
    MapCache cache;
    ChooseMapEntry(cache, ml, 40, 83, 64);
    ChooseMapEntry(cache, ml, 1e300, -1e300, 0);
    // 0 is accepted because damage can leave the list without entries.
    ASSERT_GE(cache.chosenIndex, 0);
    ASSERT_LE(cache.chosenIndex, kMapListCapacity);
  }
}

}  // namespace
