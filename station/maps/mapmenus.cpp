// The MAP command menu, the FEATURES menu and saving a view preset.
#include "platform/screen.h"
#include "platform/text.h"
#include "station/core/core.h"
#include "station/maps/draw_util.h"
#include "station/maps/maplist_station.h"
#include "station/maps/maps.h"
#include "station/station.h"
#include "station/ui/ui.h"

namespace {

// Altmap and Overlay: the previously chosen map, put in place without a new
// choice, drawn fresh or over the picture.
void OtherMap(Station& s, bool overlay) {
  MapState& m = s.maps;
  MapCache& c = m.mapCache;
  // The swap must come first, because the entry looked up next is the one it makes the chosen
  // index.
  SwapAlternateMap(c);
  // The index is forced into 1 to kMapListCapacity, so an unset choice of 0 reads entry 1.
  const MapListEntry& e = m.mapList.entries[std::clamp(c.chosenIndex, 1, kMapListCapacity)];
  const int slot = FindMapSlot(c, e.name);
  if (slot >= 0) {
    // A map already in memory is only made current; the file is read just when no slot holds it.
    c.currentSlot = slot;
  } else {
    LoadMapIntoCache(
        c, e.name,
        [&s](const std::string& path, std::string& data) {
          if (!s.pf.files.Exists(path)) return MapFetch::kMissing;
          return s.pf.files.ReadAll(path, data) ? MapFetch::kOk : MapFetch::kFailed;
        },
        s.maps.v);
  }
  // Without this the redraw would choose a map by centre and range again and could undo the swap.
  m.keepChoice = true;
  // A value other than 0 or 1 makes the redraw an overlay, drawn over the picture already there.
  if (overlay) m.suppress = 2;
  RedrawMap(s);
}

}  // namespace

void MapMenu(Station& s) {
  MapState& m = s.maps;
  const std::string a =
      MenuPrompt(s, "MAPcmds:  Altmap Brdrs Chng Features Hrchry Lock Overlay Plots Save Which");
  if (a.empty()) return;
  switch (a[0]) {
    case 'A':
      OtherMap(s, false);
      break;
    case 'B':
    case 'H':
      m.borderView = true;
      // Set on both paths, so B after H goes back to unfilled boxes.
      m.hierarchy = a[0] == 'H';
      MapBrdrs(s);
      break;
    case 'C':
      ChangeMapList(s);   // the display stays: HOME draws the new list's default
      break;
    case 'F':
      FeaturesMenu(s);
      break;
    case 'L': {
      const bool locked = ToggleMapLock(m.mapCache);
      MapGeometry(s);
      // Colour 15 draws the lock frame and colour 0 paints the same frame out. Its height follows
      // v: 336 becomes 192 on the 200-line picture.
      s.pf.screen.Box(1, 1, 639, static_cast<int>(336 * m.v), locked ? 15 : 0);
      break;
    }
    case 'O':
      OtherMap(s, true);
      break;
    case 'P':
      PlotsMenu(s);
      break;
    case 'S':
      SaveViewPreset(s);
      break;
    case 'W':
      PrintRow(s, 1, 54, "  Drawing  " + CurrentMapSlot(m.mapCache).name);
      break;
    default:
      break;
  }
}

void FeaturesMenu(Station& s) {
  const int rows = TextRows(s);
  PrintRow(s, 1, 18, std::string(36, ' '));
  PrintRow(s, rows, 1, std::string(80, ' '));
  const std::string a =
      MenuPrompt(s, "FEATURES: All, Borders, Calls, Dim, Headings, Labels, Roads, Water, Tint");
  if (!a.empty()) ApplyFeatureAnswer(s, a[0]);
}

void ApplyFeatureAnswer(Station& s, char answer) {
  FeatureSwitches& f = s.maps.features;
  // Any nonzero value counts as on, and the switch is left at exactly 0 or -1.
  auto flip = [](int& v) { v = v ? 0 : -1; };
  switch (answer) {
    case 'A':
      // Turning all off leaves borders, calls and headings as they were. Turning all on restores
      // every default, which also puts Dim and Tint back to 0.
      if (f.all) {
        f.all = f.roads = f.water = f.labels = 0;
      } else {
        f = FeatureSwitches{};
      }
      break;
    case 'B': flip(f.borders); break;
    case 'C':
      flip(f.calls);
      // Calls switched on can be added to the present picture by redrawing the stations. Switched
      // off, they must be erased, which takes the full redraw at the end; headings and labels
      // follow the same pattern.
      if (f.calls) {
        RedrawStations(s);
        return;
      }
      break;
    case 'D': flip(f.dim); break;
    case 'H':
      flip(f.headings);
      if (f.headings) {
        RedrawStations(s);
        return;
      }
      break;
    case 'L':
      flip(f.labels);
      if (f.labels) {
        DrawMapLabels(s);
        return;
      }
      break;
    case 'R': flip(f.roads); break;
    case 'W': flip(f.water); break;
    case 'T':
      // The return comes before the flip, so a low picture keeps its tint switch and is not
      // redrawn.
      if (s.pf.screen.Height() < 350) return;   // not on the 200-line picture
      flip(f.tint);
      if (f.tint) {
        s.pf.screen.SetTextColour(8, 15);
      } else {
        s.pf.screen.SetTextColour(15, 0);
      }
      break;
    default:
      break;
  }
  RedrawMap(s);
}

void SaveViewPreset(Station& s) {
  const std::string a = PromptInput(s, "(USA is in 1).  SAVE CURRENT MAP IN  3, 5, 7, or 9");
  const std::string t = text::Trim(a);
  // Anything but a single accepted digit, an empty answer included, saves nothing. Preset 1 is
  // excluded because it is read from the map list.
  if (t.size() != 1 || (t[0] != '3' && t[0] != '5' && t[0] != '7' && t[0] != '9')) return;
  SavedView& v = s.config.savedViews[(t[0] - '3') / 2];
  // The view goes into the configuration in memory as floats. A centre latitude of exactly 0 would
  // be taken for an empty preset when MapKeyPreset recalls it.
  v.lat = static_cast<float>(s.maps.centre.lat);
  v.lon = static_cast<float>(s.maps.centre.lon);
  v.range = s.maps.range;
}
