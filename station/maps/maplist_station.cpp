// The station's side of the map list and the map slots: the map list is read
// from the station directory into MapState, the map for the display is
// chosen and loaded from MAPS\, and every outcome is told on the screen the
// way the operator knows it. The file formats and the choice are mapfiles/.
#include "station/maps/maplist_station.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "mapfiles/maplist.h"
#include "platform/text.h"
#include "station/station.h"

namespace {

// A map list or map file larger than this is not a map: refuse it rather
// than read it whole (a full editor map is about 200 kB).
constexpr std::uintmax_t kMaxMapFileBytes = 8u << 20;

constexpr double kTooManyPause = 4;      // seconds the "Too many MAPS" note stays
constexpr double kMissingMapPause = 1;   // seconds: a listed map file is missing
constexpr double kEndingPause = 3;       // seconds a note stays before the program ends

MapFetch FetchFile(Station& st, const std::string& dosName, std::string& data) {
  pf::Files& files = st.pf.files;
  if (!files.Exists(dosName)) return MapFetch::kMissing;
  if (files.IsDir(dosName)) return MapFetch::kFailed;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(files.Resolve(dosName), ec);
  if (ec || size > kMaxMapFileBytes) return MapFetch::kFailed;
  return files.ReadAll(dosName, data) ? MapFetch::kOk : MapFetch::kFailed;
}

// Text on the last row inside a frame of `colour`.
void BottomRowNote(Station& st, const std::string& text, int colour) {
  const int row = st.pf.screen.TextRows();
  BlankRow(st, row);
  st.pf.screen.PrintAt(row, 1, text);
  FrameRows(st, row, row, colour);
}

// A note on a cleared screen, left there for `seconds`.
void ScreenNote(Station& st, const std::string& text, double seconds) {
  ClearScreen(st);
  st.pf.screen.PrintAt(st.pf.screen.TextRows() / 2, 40 - static_cast<int>(text.size()) / 2, text);
  st.pf.Refresh();
  st.pf.clock.Sleep(seconds);
}

}  // namespace

bool ReadMapListFile(Station& st, bool atStartUp) {
  MapState& m = st.maps;
  MAPLIST& list = m.mapList;
  if (atStartUp) list.fileName = MapListNameFor(st.config.mapListName);
  const std::string name = text::RTrim(list.fileName);
  const bool noCentre = m.centre.lat == 0 && m.centre.lon == 0;
  std::string data;
  switch (FetchFile(st, name, data)) {
    case MapFetch::kMissing:
      if (noCentre) {
        ScreenNote(st, "Can't run without " + name + " file!", kEndingPause);
        st.core.ended = true;
        return false;
      }
      ClearScreen(st);
      st.pf.screen.PrintAt(st.pf.screen.TextRows() / 2, 33, "FILE NOT FOUND");
      list.fileName = "MAPLIST.VEM";
      st.config.mapListName = list.fileName;
      return true;
    case MapFetch::kFailed:
      st.core.lastErrorNumber = err::kPathNotFound;
      NoticeLine(st, "Can't find MAPS or MAPS directory", 12);
      return true;
    case MapFetch::kOk:
      break;
  }

  const MapListReport r = ParseMapList(data, list);
  if (!list.symbolTable.empty()) m.ssidSymbols = list.symbolTable;
  if (r.tooMany) {
    pf::Screen& sc = st.pf.screen;
    ClearScreen(st);
    sc.PrintAt(static_cast<int>(std::lround(0.48 * sc.TextRows())), 25, "Too many MAPS in MAPLIST.map file");
    sc.PrintAt(static_cast<int>(std::lround(0.56 * sc.TextRows())), 16,
               "Remove mapnames for maps you dont need from the file.");
    st.pf.Refresh();
    st.pf.clock.Sleep(kTooManyPause);
  }
  m.cursor = LatLon{list.defaultLat, list.defaultLon};
  if (atStartUp && noCentre) {
    m.centre = m.cursor;
    m.range = static_cast<float>(list.defaultRange);
  } else {
    BottomRowNote(st, " Hit HOME to redraw map at new MAPLIST default  or ESC to return cursor here. ", 14);
  }
  m.range = static_cast<float>(RangePowerOfTwo(m.range));
  return true;
}

void ChangeMapList(Station& st) {
  MAPLIST& list = st.maps.mapList;
  const std::string answer =
      PromptInput(st, "Current MAPLIST is " + list.fileName + ".  Enter another extension", nullptr, 60);
  if (ChangeMapListExtension(list.fileName, answer)) st.config.mapListName = list.fileName;
  ReadMapListFile(st, false);
}

bool PrepareMap(Station& st) {
  MapState& m = st.maps;
  MapCache& cache = m.mapCache;
  const MAPLIST& list = m.mapList;
  ChooseMapEntry(cache, list, m.centre.lat, m.centre.lon, m.range);
  const int chosen = cache.chosenIndex >= 1 && cache.chosenIndex <= kMapListCapacity ? cache.chosenIndex : 1;
  const MapListEntry& entry = list.entries[static_cast<size_t>(chosen)];
  const int found = list.count > 0 ? FindMapSlot(cache, entry.name) : -1;
  if (found >= 0) {
    cache.currentSlot = found;
  } else if (list.count > 0) {
    const std::string shown = text::RTrim(entry.name);
    BottomRowNote(st, "   ******   LOADING  NEW  MAP  (" + shown + ")  INTO  ON-LINE  MEMORY   ******   ", 12);
    st.pf.Refresh();
    MapFileReader reader = [&st](const std::string& dos, std::string& data) {
      return FetchFile(st, dos, data);
    };
    const MapLoadReport r = LoadMapIntoCache(cache, entry.name, reader, m.v);
    if (r.fetch == MapFetch::kMissing) {
      st.pf.clock.Sleep(kMissingMapPause);
    } else if (r.fetch == MapFetch::kFailed) {
      NoticeLine(st, "Maps or MAPS directory not found!", 12);
    } else if (r.entriesCut || r.labelsCut) {
      // The slot holds 3000 entries and 199 labels; the rest of a larger map
      // is left out. Said after the picture is drawn, which would clear it.
      m.pendingNote = " MAP " + shown + " is too big: only its first 3000 points and 199 labels are shown ";
    }
  }
  if (!cache.everLoaded) {
    ScreenNote(st, "Can't find MAPS!  Did you use PKUNZIP -d when you installed VEMO???", kEndingPause);
    st.core.ended = true;
    return false;
  }
  m.range = static_cast<float>(LimitDisplayRange(m.range, CurrentMapSlot(cache).ppd));
  return true;
}
