/*
 * Tests the map list and the slots that hold loaded maps, in the order a station uses them: a list
 * text is parsed, an entry is chosen for a centre and range, and its file is loaded into one of
 * the cache's slots. List entries count from 1 and slots from 0, and names are padded to 12
 * characters, which lookups rely on. MapCache carries the state between calls, so in the choice
 * and slot tests the order of the calls is part of what is checked. Files come from an in-memory
 * reader, not from the disk.
 */
#include "mapfiles/maplist.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "mapfiles/mapfile.h"
#include "platform/text.h"

namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

std::string ListText(const std::vector<std::string>& entries,
                     const std::string& line1 = " 39.96 ,Default LAT for the DEFAULT list",
                     const std::string& line4 = " 0 ,notes follow") {
  std::vector<std::string> l = {line1, " 83.0 ,Default LON", " 300 ,Default range", line4,
                                "free text", "* BEGIN *"};
  l.insert(l.end(), entries.begin(), entries.end());
  return Join(l);
}

TEST(MapListRead, HeaderDefaultsMarksAndSymbols) {
  MAPLIST list;
  ParseMapList(ListText({"WORLD.MAP,0,0,8000"}), list);
  EXPECT_DOUBLE_EQ(list.defaultLat, 39.96);
  EXPECT_DOUBLE_EQ(list.defaultLon, 83.0);
  EXPECT_DOUBLE_EQ(list.defaultRange, 256);   // rounded down to a power of two
  EXPECT_TRUE(list.isDefaultList);
  EXPECT_TRUE(list.symbolTable.empty());
  EXPECT_EQ(list.count, 1);

  // "DEFAULT" counts only beyond the 14th character of the comment.
  ParseMapList(ListText({"WORLD.MAP,0,0,8000"}, " 40 ,DEFAULT list"), list);
  EXPECT_FALSE(list.isDefaultList);
  ParseMapList(ListText({"WORLD.MAP,0,0,8000"}, " 40 ,12345678901234DEFAULT"), list);
  EXPECT_TRUE(list.isDefaultList);

  // A 24-character "!APRS1<" comment on line 4 carries the symbol codes.
  ParseMapList(ListText({"WORLD.MAP,0,0,8000"}, " 40 ,x", " 0 ,!APRS1<ABCDEFGHIJKLMNOPQ"), list);
  // The seven characters of the prefix and 17 codes make the required 24; the next case has 16
  // codes, 23 in all, and gives an empty table.
  EXPECT_EQ(list.symbolTable, "ABCDEFGHIJKLMNOPQ");
  ParseMapList(ListText({"WORLD.MAP,0,0,8000"}, " 40 ,x", " 0 ,!APRS1<ABCDEFGHIJKLMNOP"), list);
  EXPECT_TRUE(list.symbolTable.empty());
}

TEST(MapListRead, EntriesAfterTheBeginMarkerWithSuppressedLines) {
  MAPLIST list;
  ParseMapList(ListText({"WORLD.MAP,0,0,8000,the world", "*OLD.MAP,40,83,100", "OHIO.MAP,40.2,82.7,180",
                         "", "  columbus.map , 39.96 , 83.0 , 30", "*LAST.MAP,1,1,1"}),
               list);
  // Of the six lines, the two starred ones and the empty one take no place in the table.
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.entries[1].name, "WORLD.MAP   ");
  EXPECT_DOUBLE_EQ(list.entries[1].range, 8000);
  EXPECT_EQ(list.entries[2].name, "OHIO.MAP    ");   // took the suppressed line's place
  EXPECT_DOUBLE_EQ(list.entries[2].lat, 40.2);
  EXPECT_DOUBLE_EQ(list.entries[2].lon, 82.7);
  // Blanks round the name are dropped and its case is kept.
  EXPECT_EQ(list.entries[3].name, "columbus.map");
  EXPECT_DOUBLE_EQ(list.entries[3].range, 30);

  // Line 4's own comment is the first line tested for the marker.
  std::string direct = Join({" 1 ,a", " 2 ,b", " 64 ,c", " 0 ,* BEGIN *", "A.MAP,1,2,3"});
  // The same list object is parsed again, and its count must start over instead of adding to the
  // three entries before.
  ParseMapList(direct, list);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(list.entries[1].name, "A.MAP       ");
  // Without a marker there are no entries.
  ParseMapList(Join({" 1 ,a", " 2 ,b", " 64 ,c", " 0 ,d", "A.MAP,1,2,3"}), list);
  EXPECT_EQ(list.count, 0);
}

TEST(MapListRead, WarnsFrom169EntriesAndNeverReadsPast170) {
  struct Case {
    // The warning starts at 168 entries, while the table is filled up to 170: 168 lines warn and
    // lose nothing, 400 lines warn and keep the first 170.
    int lines, count;
    bool warn;
  } cases[] = {{167, 167, false}, {168, 168, true}, {170, 170, true}, {400, 170, true}};
  for (const auto& c : cases) {
    std::vector<std::string> e;
    for (int i = 0; i < c.lines; ++i) e.push_back("M" + std::to_string(i) + ".MAP,40,80,100");
    MAPLIST list;
    MapListReport r = ParseMapList(ListText(e), list);
    EXPECT_EQ(list.count, c.count) << c.lines;
    EXPECT_EQ(r.tooMany, c.warn) << c.lines;
    // Names start at M0 but entries at 1, so entry 170 holds M169.MAP.
    EXPECT_EQ(list.entries[static_cast<size_t>(c.count)].name,
              text::Pad("M" + std::to_string(c.count - 1) + ".MAP", 12));
  }
}

// A map list is a file the user edits: any cut or garbled list reads without
// fault and never past the table.
TEST(MapListRead, GarbledListsStayWithinTheTable) {
  // 200 entries are more than the table takes, so rounds that are cut late still press against its
  // upper limit.
  std::vector<std::string> e;
  for (int i = 0; i < 200; ++i) e.push_back("M" + std::to_string(i) + ".MAP,40," + std::to_string(i) + ",100,x");
  const std::string src = ListText(e);
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    // The added 1 lets the cut fall anywhere from an empty text to the full one.
    std::string d = src.substr(0, rng() % (src.size() + 1));
    for (int k = 0; k < 30 && !d.empty(); ++k) d[rng() % d.size()] = static_cast<char>(rng() % 256);
    MAPLIST list;
    ParseMapList(d, list);
    ASSERT_GE(list.count, 0);
    ASSERT_LE(list.count, kMapListCapacity);
    for (int i = 1; i <= list.count; ++i) ASSERT_EQ(list.entries[i].name.size(), 12u);
    MapCache cache;
    ChooseMapEntry(cache, list, 40, 50, 16);
    // Asked whatever the count is, so a list that lost all its entries must still give index 1 or
    // more.
    ASSERT_GE(cache.chosenIndex, 1);
    ASSERT_LE(cache.chosenIndex, kMapListCapacity);
  }
}

TEST(MapListNames, ConfiguredNamesAndExtensionChanges) {
  EXPECT_EQ(MapListNameFor("MAPLIST.VEM"), "MAPLIST.VEM");
  // Neither a name of another form nor an empty one is used; both fall back to MAPLIST.USA.
  EXPECT_EQ(MapListNameFor("OHIO.LST"), "MAPLIST.USA");
  EXPECT_EQ(MapListNameFor(""), "MAPLIST.USA");

  struct Case {
    const char* answer;
    const char* want;
    // Answers of one to three letters are put in capitals and padded to three, so "us" gives "US
    // "; an empty or four-letter answer returns false and leaves the name alone.
    bool changed;
  } cases[] = {{"us", "MAPLIST.US ", true}, {"ohi", "MAPLIST.OHI", true}, {"x", "MAPLIST.X  ", true},
               {"", "MAPLIST.VEM", false},  {"abcd", "MAPLIST.VEM", false}};
  for (const auto& c : cases) {
    std::string name = "MAPLIST.VEM";
    EXPECT_EQ(ChangeMapListExtension(name, c.answer), c.changed) << c.answer;
    EXPECT_EQ(name, c.want) << c.answer;
  }
}

TEST(MapRanges, PowerOfTwoAndLimits) {
  struct P {
    double in, out;
  } pow2[] = {{300, 256}, {256, 256}, {255.9, 128}, {255.9999, 256}, {1, 1}, {0.2, 0.125}, {8192, 8192}, {0, 0.125}};
  for (const auto& p : pow2) EXPECT_DOUBLE_EQ(RangePowerOfTwo(p.in), p.out) << p.in;

  struct L {
    // The upper limit is 8192 at the ppd tested. The lower one depends on ppd: 0.0625 is raised to
    // 0.125 at 2399 but allowed at 2400, and at 3000 the range 0.015625 is raised to 0.03125.
    double range, ppd, want;
  } limits[] = {
      {16384, 100, 8192},   {8192, 100, 8192},       {0.0625, 100, 0.125},  {0.0625, 2399, 0.125},
      {0.0625, 2400, 0.0625}, {0.015625, 3000, 0.03125}, {0.125, 0, 0.125}, {4, 100, 4},
  };
  for (const auto& l : limits)
    EXPECT_DOUBLE_EQ(LimitDisplayRange(l.range, l.ppd), l.want) << l.range << " at " << l.ppd;
}

// Fills a list without the parser; entry 0 stays unused because the table counts from 1.
MAPLIST ListOf(const std::vector<MapListEntry>& e) {
  MAPLIST list;
  for (size_t i = 0; i < e.size(); ++i) list.entries[i + 1] = e[i];
  list.count = static_cast<int>(e.size());
  return list;
}

MapListEntry Entry(const char* name, double lat, double lon, double range) {
  return MapListEntry{text::Pad(name, 12), lat, lon, range};
}

TEST(MapChoice, LastCoveringEntryWins) {
  const MapListEntry a = Entry("A.MAP", 40, 83, 128), b = Entry("B.MAP", 40, 83, 32),
                     c = Entry("C.MAP", 40, 83, 8);
  struct Case {
    std::vector<MapListEntry> list;
    double range;
    int chosen;
  } cases[] = {
      {{a, b, c}, 16, 2},   // B covers (16 < 32), C does not (16 is not < 8)
      {{a, b}, 16, 2},
      {{b, a}, 16, 2},      // listed B, A: A comes last and wins
      {{a, b, c}, 4, 3},
      {{a, b, c}, 128, 1},  // none covers: the first entry
      {{a, b, c}, 127, 1},
  };
  // The last two rows both give 1 by different routes: at 127 A covers, since 127 < 128, while at
  // 128 nothing does and the first entry stands in.
  for (const auto& k : cases) {
    MapCache cache;
    ChooseMapEntry(cache, ListOf(k.list), 40, 83, k.range);
    EXPECT_EQ(cache.chosenIndex, k.chosen) << k.range;
  }
}

TEST(MapChoice, SquareTestUsesMilesAndTheCosineOfTheCentre) {
  // At 60 N a degree of longitude counts 30 miles.
  const MapListEntry e = Entry("E.MAP", 60, 10, 100);
  // Longitude is scaled by the cosine of the latitude, 60 * 0.5 = 30 miles a degree here, and
  // latitude by the full 60, so 1.4 degrees north makes 84 miles.
  EXPECT_TRUE(EntryCovers(e, 60, 12.9, 10));    // 2.9 deg * 30 + 10 = 97 < 100
  EXPECT_FALSE(EntryCovers(e, 60, 13.1, 10));   // 103
  EXPECT_TRUE(EntryCovers(e, 61.4, 10, 10));    // 84 + 10 = 94
  EXPECT_FALSE(EntryCovers(e, 61.5, 10, 10));   // exactly 100 is not less
  EXPECT_FALSE(EntryCovers(e, 60, 10, 100));

  // The choice it replaced becomes the previous one; a lock freezes both.
  MAPLIST list = ListOf({Entry("A.MAP", 40, 83, 128), Entry("B.MAP", 40, 83, 32),
                         Entry("C.MAP", 40, 83, 8), Entry("FAR.MAP", 10, 10, 64)});
  MapCache cache;
  ChooseMapEntry(cache, list, 40, 83, 4);
  EXPECT_EQ(cache.chosenIndex, 3);
  // A, B and C all cover range 4. C is last and wins, and B, the covering entry just before it,
  // becomes the previous one.
  EXPECT_EQ(cache.previousIndex, 2);
  SwapAlternateMap(cache);
  EXPECT_EQ(cache.chosenIndex, 2);
  EXPECT_EQ(cache.previousIndex, 3);
  // With any value but kAutomaticChoice the next call changes nothing, although FAR.MAP covers the
  // new centre.
  cache.lock = 2;
  ChooseMapEntry(cache, list, 10, 10, 4);
  EXPECT_EQ(cache.chosenIndex, 2);
  cache.lock = kAutomaticChoice;
  ChooseMapEntry(cache, list, 10, 10, 4);
  EXPECT_EQ(cache.chosenIndex, 4);
  // The previous entry is 1 and not the 2 chosen before the call: it comes from the new search,
  // where the first entry stands until FAR.MAP replaces it.
  EXPECT_EQ(cache.previousIndex, 1);
}

// A map file the reader hands out, with a count of reads.
struct FakeMaps {
  std::map<std::string, std::string> files;
  std::vector<std::string> reads;
  bool fail = false;
  // The returned function holds a pointer to this object, so the object must outlive it, and a
  // later change of fail or files takes effect. A path is recorded before the outcome is known, so
  // failed and missing reads are listed too.
  MapFileReader Reader() {
    return [this](const std::string& path, std::string& data) {
      reads.push_back(path);
      if (fail) return MapFetch::kFailed;
      auto it = files.find(path);
      if (it == files.end()) return MapFetch::kMissing;
      data = it->second;
      return MapFetch::kOk;
    };
  }
};

// The colour ends up in y[0] of the loaded slot, which lets the tests tell which map a slot holds.
std::string SmallMap(int colour) {
  MapFile m = NewMapFile(41, 84, 100);
  m.x = {0, 10, 20, 0};
  m.y = {static_cast<int16_t>(colour), 30, 40, 0};
  m.featureNames = {"Road", "Labels begin here"};
  m.labels = {{"TOWN", 40.5, 83.5, 32}};
  return WriteMapFile(m, true);
}

TEST(MapSlots, FillInOrderThenReplaceTheLeastUsed) {
  FakeMaps fs;
  for (const char* n : {"A.MAP", "B.MAP", "C.MAP", "D.MAP", "E.MAP", "F.MAP"})
    fs.files[std::string("MAPS\\") + n] = SmallMap(n[0] - 'A' + 1);
  MapCache cache;
  for (int i = 0; i < 4; ++i) {
    std::string name = text::Pad(std::string(1, char('A' + i)) + ".MAP", 12);
    MapLoadReport r = LoadMapIntoCache(cache, name, fs.Reader());
    EXPECT_EQ(r.fetch, MapFetch::kOk);
    EXPECT_EQ(r.slot, i);
    EXPECT_EQ(cache.currentSlot, i);
    EXPECT_EQ(cache.slots[i].name, name);
    EXPECT_EQ(cache.slots[i].y[0], i + 1);
    EXPECT_EQ(FindMapSlot(cache, name), i);
  }
  EXPECT_TRUE(cache.everLoaded);
  EXPECT_EQ(fs.reads.back(), "MAPS\\D.MAP");
  // Slots 1 and 2 tie for the lowest count, so the result also shows how a tie is settled.
  const float counts[] = {5, 2, 2, 9};
  for (int i = 0; i < 4; ++i) cache.slots[i].useCount = counts[i];
  LoadMapIntoCache(cache, text::Pad("E.MAP", 12), fs.Reader());
  EXPECT_EQ(cache.currentSlot, 1);   // least used, lowest number on the tie
  // Loading a map into a full cache sets all counts back to 1, so the next replacement meets a tie
  // of all four slots and the order alone decides.
  for (const MapSlot& s : cache.slots) EXPECT_FLOAT_EQ(s.useCount, 1);
  EXPECT_EQ(FindMapSlot(cache, text::Pad("B.MAP", 12)), -1);
  LoadMapIntoCache(cache, text::Pad("F.MAP", 12), fs.Reader());
  EXPECT_EQ(cache.currentSlot, 2);   // the slot after the one replaced
  EXPECT_EQ(cache.slots[2].y[0], 6);
}

TEST(MapSlots, MissingAndUnreadableFiles) {
  FakeMaps fs;
  fs.files["MAPS\\A.MAP"] = SmallMap(4);
  MapCache cache;
  MapLoadReport r = LoadMapIntoCache(cache, text::Pad("GONE.MAP", 12), fs.Reader());
  EXPECT_EQ(r.fetch, MapFetch::kMissing);
  EXPECT_FALSE(cache.everLoaded);
  // With nothing loaded yet, a missing file leaves the cache as it was, and nextSlot still points
  // to the first slot.
  EXPECT_EQ(cache.currentSlot, 0);
  EXPECT_EQ(cache.nextSlot, 0);
  LoadMapIntoCache(cache, text::Pad("A.MAP", 12), fs.Reader());
  // Loading does not look for a copy already held; a caller that wants to reuse one asks
  // FindMapSlot first.
  LoadMapIntoCache(cache, text::Pad("A.MAP", 12), fs.Reader());   // a second copy in slot 1
  EXPECT_EQ(cache.currentSlot, 1);
  LoadMapIntoCache(cache, text::Pad("GONE.MAP", 12), fs.Reader());
  EXPECT_EQ(cache.currentSlot, 0);   // slot 0 is drawn instead
  fs.fail = true;
  r = LoadMapIntoCache(cache, text::Pad("A.MAP", 12), fs.Reader());
  EXPECT_EQ(r.fetch, MapFetch::kFailed);
  EXPECT_EQ(cache.currentSlot, 0);
  // Only the two successful loads moved nextSlot on; the missing and the failed read used up no
  // slot.
  EXPECT_EQ(cache.nextSlot, 2);
}

TEST(MapSlots, LockDrawsTheLockedSlot) {
  MapCache cache;
  cache.currentSlot = 2;
  // The lock stores the number of the current slot, and the second toggle releases it.
  EXPECT_TRUE(ToggleMapLock(cache));
  EXPECT_EQ(cache.lock, 2);
  cache.currentSlot = 0;
  // While locked, the locked slot is drawn even though currentSlot has moved on.
  EXPECT_EQ(DrawnSlotIndex(cache), 2);
  EXPECT_FALSE(ToggleMapLock(cache));
  EXPECT_EQ(DrawnSlotIndex(cache), 0);
  cache.lock = 9;   // never outside the slots
  // A lock outside the slots is ignored, and the current slot is drawn.
  EXPECT_EQ(DrawnSlotIndex(cache), 0);
}

TEST(MapSlots, PathsInTheMapsFolder) {
  struct Case {
    const char* name;
    // Trailing blanks are dropped. Names that start with a drive, a backslash or ".." stay as
    // given, while a plain name or a subfolder is put under MAPS.
    const char* path;
  } cases[] = {{"OHIO.MAP    ", "MAPS\\OHIO.MAP"},
               {"C:\\X\\A.MAP ", "C:\\X\\A.MAP"},
               {"\\TOP.MAP", "\\TOP.MAP"},
               {"..\\UP.MAP", "..\\UP.MAP"},
               {"SUB\\B.MAP", "MAPS\\SUB\\B.MAP"}};
  for (const auto& c : cases) EXPECT_EQ(MapFilePath(c.name), c.path) << c.name;
}

}  // namespace
