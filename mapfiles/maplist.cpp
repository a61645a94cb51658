// The map list, the choice of map for the display, and the four map slots
// the station keeps in memory (least-used replacement, lock).
#include "mapfiles/maplist.h"

#include <cmath>

#include "mapfiles/mapreader.h"
#include "platform/text.h"

namespace {

// Turns map-list text into numbered entries, picks the entry that covers the display, and loads
// map files into a small set of slots. ParseMapList fills a MAPLIST, and ChooseMapEntry scans it
// and records an index in the caller's MapCache. LoadMapIntoCache takes a slot from
// PickSlotToFill, fetches the text through the caller's reader, and ReadMapSlot runs the shared
// parser with SlotSink storing the results. List entries count from 1, slots from 0. The selection
// state lives in MapCache, so the functions keep nothing between calls.
constexpr double kDegreesPerRadian = 57.296;
constexpr double kMilesPerDegree = 60;   // one degree of latitude in all range arithmetic

// The map-list line that ends the free text after the header.
constexpr std::string_view kBeginMarker = "* BEGIN *";
constexpr std::string_view kSymbolTableTag = "!APRS1<";
// The 7 characters of the tag plus the 17 symbol codes.
constexpr int kSymbolTableLine = 24;   // characters of a symbol-table comment

// Map-list comments are read the way typed input is: leading blanks dropped.
std::string Comment(std::string_view rest) { return text::LTrim(rest); }

// Receives what mapread::Parse finds and appends it to one slot. Entry needs no bounds test of its
// own: Parse stops taking points and markers at capacity - 1 (2999), which leaves the last element
// for the end entry.
struct SlotSink {
  MapSlot& slot;
  void Header(int i, double v, std::string_view) {
    if (i == kHdrOriginLat) slot.lat0 = v;
    else if (i == kHdrOriginLon) slot.lon0 = v;
    else if (i == kHdrPixelsPerDegree) slot.ppd = v;
  }
  void TypeLine(std::string_view) {}
  int Entries() const { return slot.entryCount; }
  void Entry(int16_t x, int16_t y) {
    slot.x[static_cast<size_t>(slot.entryCount)] = x;
    slot.y[static_cast<size_t>(slot.entryCount)] = y;
    ++slot.entryCount;
  }
  void DropLastEntry() { --slot.entryCount; }
  // Needs at least one stored entry, or the index would be -1; DropTrailingMarker tests Entries()
  // first.
  bool LastIsMarker() const { return slot.x[static_cast<size_t>(slot.entryCount - 1)] == 0; }
  bool Name(std::string_view) { return true; }   // feature names are not kept
  void DropLastName() {}
  void Title(std::string_view) {}
  bool Label(std::string_view name, double lat, double lon, double range) {
    // Returning false makes Parse set labelsCut and stop reading labels.
    if (slot.labelCount >= kSlotLabelCapacity) return false;
    SlotLabel& l = slot.labels[static_cast<size_t>(slot.labelCount++)];
    l.name = text::Pad(name, kMapNameWidth);
    l.lat = lat;
    l.lon = lon;
    l.range = range;
    return true;
  }
};

}  // namespace

std::string MapListNameFor(std::string_view configured) {
  std::string name = text::Trim(configured);
  // Only the comparison is upper-cased; an accepted name comes back trimmed but in its own case.
  if (!text::StartsWith(text::Upper(name), "MAPLIST")) return "MAPLIST.USA";
  return name;
}

bool ChangeMapListExtension(std::string& name, std::string_view answer) {
  if (answer.empty() || answer.size() > 3) return false;
  // "MAPLIST." takes positions 1 to 8, so the extension starts at 9.
  text::SetMid(name, 9, text::Upper(answer), 3);
  return true;
}

double RangePowerOfTwo(double range) {
  // Written as a negated test so that NaN also gets the minimum.
  if (!(range > 0)) return kMinDisplayRange;
  // The small addend keeps an exact power of two from dropping a step when log2 lands just under a
  // whole number. A range of 100 has log2 of about 6.64, giving 64.
  return std::pow(2.0, std::floor(std::log2(range) + 0.000001));
}

MapListReport ParseMapList(std::string_view data, MAPLIST& list) {
  MapListReport rep;
  mapread::LineReader in(data);
  std::string_view line;
  double header[4] = {0, 0, 0, 0};
  std::string comment[4];
  // A file with fewer than four lines leaves the remaining numbers 0 and comments empty.
  for (int i = 0; i < 4 && in.Next(line); ++i) {
    std::string_view rest;
    mapread::SplitNumberLine(line, header[i], rest);
    comment[i] = Comment(rest);
  }
  list.defaultLat = header[0];
  list.defaultLon = header[1];
  list.defaultRange = RangePowerOfTwo(header[2]);
  list.isDefaultList = text::Find(comment[0], "DEFAULT") > 14;
  list.symbolTable.clear();
  // The length must match exactly once leading blanks are gone, so even a trailing blank leaves
  // the table empty.
  if (static_cast<int>(comment[3].size()) == kSymbolTableLine &&
      text::StartsWith(comment[3], kSymbolTableTag))
    list.symbolTable = text::Right(comment[3], kSymbolTableWidth);

  // Free text up to and including "* BEGIN *"; line 4's comment is the first
  // one tested.
  bool begun = comment[3] == kBeginMarker;
  while (!begun && in.Next(line)) begun = line == kBeginMarker;

  list.count = 0;
  // Clears the previous list, so nothing from a longer one survives past the new count.
  list.entries = {};
  int next = 1;
  while (next <= kMapListCapacity && in.Next(line)) {
    if (text::Trim(line).empty()) continue;   // a blank line names no map
    std::string_view f[4];
    int k = 0;
    size_t start = 0;
    // Cuts the line into at most four fields. Missing fields stay empty and read as 0, and text
    // after a fourth comma is ignored.
    while (k < 4) {
      size_t c = line.find(',', start);
      if (c == std::string_view::npos) {
        f[k++] = line.substr(std::min(start, line.size()));
        start = line.size() + 1;
        break;
      }
      f[k++] = line.substr(start, c - start);
      start = c + 1;
    }
    MapListEntry& e = list.entries[static_cast<size_t>(next)];
    e.name = text::Pad(text::Trim(f[0]), kMapNameWidth);
    e.lat = mapread::FastVal(f[1]);
    e.lon = mapread::FastVal(f[2]);
    e.range = mapread::FastVal(f[3]);
    // A name starting with '*' does not advance next, so the following map line overwrites that
    // element. Padding guarantees that name[0] exists.
    if (e.name[0] != '*') {
      list.count = next;
      ++next;
    }
  }
  rep.tooMany = next >= kMapListCapacity - 1;
  return rep;
}

bool EntryCovers(const MapListEntry& e, double latc, double lonc, double range) {
  // Degrees of longitude shrink with latitude. At 60 degrees the cosine is about 0.5, so 2 degrees
  // count as about 60 miles: an entry of range 100 covers a display range of 30 (90 < 100) but not
  // 50.
  const double coslat = std::cos(latc / kDegreesPerRadian);
  return std::fabs(lonc - e.lon) * kMilesPerDegree * coslat + range < e.range &&
         std::fabs(latc - e.lat) * kMilesPerDegree + range < e.range;
}

void ChooseMapEntry(MapCache& cache, const MAPLIST& list, double latc, double lonc, double range) {
  if (cache.lock != kAutomaticChoice) return;
  // Restarts from entry 1 on each call, so previousIndex comes from this scan. If entries 3 and 7
  // cover, the choice goes 1, 3, 7 and the alternate ends as 3. If none covers, previousIndex
  // keeps its old value.
  cache.chosenIndex = 1;
  for (int i = 1; i <= list.count && i <= kMapListCapacity; ++i) {
    if (EntryCovers(list.entries[static_cast<size_t>(i)], latc, lonc, range)) {
      cache.previousIndex = cache.chosenIndex;
      cache.chosenIndex = i;
    }
  }
}

void SwapAlternateMap(MapCache& cache) { std::swap(cache.chosenIndex, cache.previousIndex); }

int FindMapSlot(const MapCache& cache, std::string_view name) {
  // Unused slots have empty names, so an empty search would otherwise match one of them.
  if (name.empty()) return -1;
  for (int s = 0; s < kMapSlots; ++s)
    if (cache.slots[static_cast<size_t>(s)].name == name) return s;
  return -1;
}

int PickSlotToFill(MapCache& cache) {
  // Slots are filled in sequence while nextSlot is in range; the use counts matter only after it
  // has passed the last slot.
  if (cache.nextSlot >= 0 && cache.nextSlot < kMapSlots) return cache.nextSlot;
  int best = 0;
  for (int s = 1; s < kMapSlots; ++s)
    if (cache.slots[static_cast<size_t>(s)].useCount < cache.slots[static_cast<size_t>(best)].useCount)
      best = s;
  for (MapSlot& slot : cache.slots) slot.useCount = 1;
  return best;
}

std::string MapFilePath(std::string_view listName) {
  std::string name = text::Trim(listName);
  // Positions count from 1, so this looks for the colon in "C:...".
  if (text::At(name, 2) == ':' || text::StartsWith(name, "\\") || text::StartsWith(name, ".."))
    return name;
  return "MAPS\\" + name;
}

MapLoadReport ReadMapSlot(std::string_view data, MapSlot& slot, double verticalFactor) {
  // Resetting the counts is enough to discard the old map, since readers go by entryCount and
  // labelCount; the arrays keep their old contents beyond them.
  slot.lat0 = slot.lon0 = slot.ppd = 0;
  slot.entryCount = 0;
  slot.labelCount = 0;
  SlotSink sink{slot};
  mapread::ParseReport p = mapread::Parse(data, sink, kSlotEntryCapacity, verticalFactor);
  MapLoadReport r;
  r.entriesCut = p.entriesCut;
  r.labelsCut = p.labelsCut;
  r.damaged = p.endMissing || p.headerShort;
  return r;
}

MapLoadReport LoadMapIntoCache(MapCache& cache, std::string_view listName,
                               const MapFileReader& read, double verticalFactor) {
  MapLoadReport r;
  // Nothing is written to this slot until the fetch succeeds, so a failed load leaves its map
  // intact.
  const int s = PickSlotToFill(cache);
  std::string data;
  // Calling an empty std::function would throw, so a missing reader counts as a failed fetch.
  r.fetch = read ? read(MapFilePath(listName), data) : MapFetch::kFailed;
  if (r.fetch == MapFetch::kMissing) {
    cache.currentSlot = 0;
    return r;
  }
  if (r.fetch != MapFetch::kOk) return r;
  cache.everLoaded = true;
  MapSlot& slot = cache.slots[static_cast<size_t>(s)];
  MapLoadReport parsed = ReadMapSlot(data, slot, verticalFactor);
  r.entriesCut = parsed.entriesCut;
  r.labelsCut = parsed.labelsCut;
  r.damaged = parsed.damaged;
  // FindMapSlot compares names exactly, so this must be the same padded form later searches use.
  slot.name = std::string(listName);
  cache.currentSlot = s;
  // After slot 1 is replaced, the next loads fill 2 and 3 before use counts decide again.
  cache.nextSlot = s + 1;
  r.slot = s;
  return r;
}

int DrawnSlotIndex(const MapCache& cache) {
  int s = cache.lock != kAutomaticChoice ? cache.lock : cache.currentSlot;
  // Falls back to slot 0, so CurrentMapSlot can index the array without a check.
  return s >= 0 && s < kMapSlots ? s : 0;
}

bool ToggleMapLock(MapCache& cache) {
  if (cache.lock == kAutomaticChoice) {
    // Stores the slot number, so later loads may change currentSlot while drawing stays on the
    // locked slot.
    cache.lock = cache.currentSlot;
    return true;
  }
  cache.lock = kAutomaticChoice;
  return false;
}

double LimitDisplayRange(double range, double ppd) {
  if (!(range <= kMaxDisplayRange)) range = kMaxDisplayRange;   // NaN too
  // A range of 0.05 stays as it is at 3000 ppd but rises to 0.125 at 1200.
  const double low = ppd >= kFinePixelsPerDegree ? kMinDisplayRangeFine : kMinDisplayRange;
  if (range < low) range = low;
  return range;
}
