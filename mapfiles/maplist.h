// The map list (MAPLIST.xxx), the choice of map for a display centre and
// range, and the station's four map slots with their use counts and lock.
// Pure: nothing here touches the screen or the station; the station wraps
// these in station/maps/maplist_station.cpp, which shows the messages, moves
// the view and ends the program when no map can be found.
//
// The station's MapState holds one `MAPLIST mapList` and one `MapCache
// mapCache`; the drawing code reads the current slot
// (`CurrentMapSlot(cache)`) and adds 1 to its `useCount` after each drawing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Fixed capacities of the station's map tables.
constexpr int kMapListCapacity = 170;   // map-list entries, numbered 1..170
constexpr int kMapSlots = 4;            // maps kept in memory
constexpr int kSlotEntryCapacity = 3000;   // point entries per slot, markers included
constexpr int kSlotLabelCapacity = 199;    // labels per slot
constexpr int kMapNameWidth = 12;       // map-list names and label names are 12-character fields
constexpr int kSymbolTableWidth = 17;   // symbol codes a map list may replace

// Range limits of the display, miles.
constexpr double kMaxDisplayRange = 8192;
constexpr double kMinDisplayRange = 0.125;
constexpr double kMinDisplayRangeFine = 0.03125;   // maps of 2400 ppd and more
constexpr double kFinePixelsPerDegree = 2400;

// One line of the map list.
struct MapListEntry {
  std::string name = std::string(kMapNameWidth, ' ');  // file name, 12 characters
  double lat = 0;      // centre, decimal degrees north
  double lon = 0;      // centre, decimal degrees west
  double range = 0;    // miles from the centre: the map covers centre +- range
};

// The map list in memory.
struct MAPLIST {
  std::string fileName = "MAPLIST.USA";   // map-list name in use (12 characters at most)
  std::array<MapListEntry, kMapListCapacity + 1> entries;   // 1..170; [0] unused
  int count = 0;             // active entries (entries 1..count are in use)
  double defaultLat = 0;     // header line 1
  double defaultLon = 0;     // header line 2
  double defaultRange = 0;   // header line 3, rounded down to a power of two
  bool isDefaultList = false;   // line 1 comment says "DEFAULT": the distributed list
  std::string symbolTable;   // 17 codes from a "!APRS1<" line 4, else empty
};

// A label as a slot keeps it.
struct SlotLabel {
  std::string name = std::string(kMapNameWidth, ' ');   // cut or padded to 12
  double lat = 0, lon = 0;   // decimal degrees, west positive
  double range = 0;          // largest display range shown at, miles
};

// One map in memory (`MapSlot`). Entry i (1-based) is x[i-1], y[i-1]; the
// last entry (entryCount) is always the end entry (X = 0). Y was multiplied
// by the screen's vertical factor when loaded.
struct MapSlot {
  std::string name;          // the map-list name it holds (12 characters); empty: none
  double lat0 = 0;           // origin latitude (header line 1)
  double lon0 = 0;           // origin longitude, west positive (line 2)
  double ppd = 0;            // pixels per degree (line 3)
  float useCount = 0;        // drawings since the counts last restarted
  int entryCount = 0;        // N, markers and end entry included
  std::array<int16_t, kSlotEntryCapacity> x{}, y{};
  int labelCount = 0;
  std::array<SlotLabel, kSlotLabelCapacity> labels;
};

// Lock value for automatic choice.
constexpr int kAutomaticChoice = -1;

// The four slots and the map selection.
struct MapCache {
  std::array<MapSlot, kMapSlots> slots;
  int chosenIndex = 1;       // map-list entry chosen for the display
  int previousIndex = 1;     // the one chosen before it (the alternate map)
  int currentSlot = 0;       // the slot drawn
  int nextSlot = 0;          // the slot the next load fills; > 3: replace the least used
  int lock = kAutomaticChoice;   // or the number of the locked slot
  bool everLoaded = false;   // a map file has been opened at least once
};

// ---- map list ----

// The map-list name to use for a configured one: names not beginning with
// "MAPLIST" give "MAPLIST.USA".
std::string MapListNameFor(std::string_view configured);

// An answer to "Enter another extension": 1 to 3 characters replace the three
// after "MAPLIST." (upper-cased, blank-padded); anything else leaves `name`
// unchanged. Returns true when the name changed.
bool ChangeMapListExtension(std::string& name, std::string_view answer);

struct MapListReport {
  bool tooMany = false;      // 169 or more active entries: warn the user
};
// Fills `list` (entries, count, defaults, DEFAULT mark, symbol table) from
// the text of a map-list file. The file name is left as it is.
MapListReport ParseMapList(std::string_view data, MAPLIST& list);

// 2 to the power floor(log2(range) + 0.000001); 0.125 for a range not above 0.
double RangePowerOfTwo(double range);

// ---- map choice and the slots ----

// True when entry `e` covers the whole display square of range R around
// (latc, lonc).
bool EntryCovers(const MapListEntry& e, double latc, double lonc, double range);

// With the lock on automatic choice: the last covering entry in list order
// becomes the chosen index (entry 1 when none covers), the choice it replaced
// the previous index. With a slot locked nothing changes.
void ChooseMapEntry(MapCache& cache, const MAPLIST& list, double latc, double lonc, double range);

// Swaps the chosen and previously chosen entries (the alternate map).
void SwapAlternateMap(MapCache& cache);

// The slot holding the map-list name, or -1.
int FindMapSlot(const MapCache& cache, std::string_view name);

// The slot the next load fills: the next slot, or once all four were used the
// least used (lowest number on ties), after which every use count restarts at 1.
int PickSlotToFill(MapCache& cache);

// The DOS path of a map: the 12-character name in "MAPS\" unless it is a
// drive path ("C:..."), begins with a backslash or with "..". Trailing blanks
// are removed.
std::string MapFilePath(std::string_view listName);

// How fetching a file went.
enum class MapFetch { kOk, kMissing, kFailed };
// Reads the whole file at a DOS path (the station passes its file layer).
using MapFileReader = std::function<MapFetch(const std::string& dosPath, std::string& data)>;

struct MapLoadReport {
  MapFetch fetch = MapFetch::kOk;
  int slot = -1;             // the slot loaded (on success)
  bool entriesCut = false;   // the map has more than 3000 entries: the rest was dropped
  bool labelsCut = false;    // more than 199 labels: the rest was dropped
  bool damaged = false;      // the file ended early (header or point section)
};

// Reads map-file text into a slot: header lines 1-3, the form from line 8,
// the points (Y times `verticalFactor`, then rounded) and the labels, within
// the slot's capacities. The slot's name and use count are not touched.
MapLoadReport ReadMapSlot(std::string_view data, MapSlot& slot, double verticalFactor = 1.0);

// Loads the map named `listName` into the slot chosen by PickSlotToFill
// (which restarts the use counts once all four slots were used). Missing
// file: slot 0 becomes current. Other failure: the current slot stays.
// Success: everLoaded is set, the slot gets the name and becomes current,
// the next slot to fill is the one after it.
MapLoadReport LoadMapIntoCache(MapCache& cache, std::string_view listName,
                               const MapFileReader& read, double verticalFactor = 1.0);

// The slot the drawing uses: the locked one, else the current one.
int DrawnSlotIndex(const MapCache& cache);
inline MapSlot& CurrentMapSlot(MapCache& cache) { return cache.slots[DrawnSlotIndex(cache)]; }
inline const MapSlot& CurrentMapSlot(const MapCache& cache) {
  return cache.slots[DrawnSlotIndex(cache)];
}

// Toggles the lock between automatic choice and the current slot; returns
// true when now locked.
bool ToggleMapLock(MapCache& cache);

// The display range within its limits for a map of `ppd` pixels per degree:
// at most 8192 miles, at least 1/8 mile (1/32 for maps of 2400 ppd or more).
double LimitDisplayRange(double range, double ppd);
