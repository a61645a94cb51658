// What must hold for any bytes read as a map file, in either form: both
// readers return without fault, the editor's model is whole and within its
// capacities, a written map reads back to the same entries, and the editor
// can draw and edit whatever was loaded. Shared by the libFuzzer target
// (fuzz/mapfile_fuzz.cpp) and the regression test over the kept cases.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "editor/editor.h"
#include "mapfiles/mapfile.h"
#include "mapfiles/maplist.h"

namespace mapfuzz {

// Aborts (the fuzzer's crash) when `ok` is false.
inline void Expect(bool ok) {
  if (!ok) std::abort();
}

inline void CheckModel(const MapFile& m) {
  Expect(m.x.size() == m.y.size());
  Expect(!m.x.empty() && m.x.back() == 0 && m.y.back() == 0);
  Expect(static_cast<int>(m.x.size()) <= kEditorEntryCapacity);
  Expect(static_cast<int>(m.featureNames.size()) <= kEditorFeatureCapacity);
  Expect(static_cast<int>(m.labels.size()) <= kEditorLabelCapacity);
  size_t markers = 0;
  for (size_t i = 0; i + 1 < m.x.size(); ++i)
    if (m.x[i] == 0) ++markers;
  Expect(m.featureNames.size() == markers + 1);
}

// A platform with nothing behind it: virtual clock, scripted keys.
struct QuietPlatform {
  explicit QuietPlatform(const std::string& script)
      : keys(clock, Script(script)), files("/nonexistent-map-dir"),
        view{clock, screen, keys, speaker, ports, files} {}
  static std::vector<pf::ScriptEntry> Script(const std::string& k) {
    std::vector<pf::ScriptEntry> out;
    std::string error;
    pf::ParseKeyScript(k, out, error);
    return out;
  }
  pf::VirtualClock clock;
  pf::Screen screen;
  pf::ScriptKeyboard keys;
  pf::RecordingSpeaker speaker;
  pf::PortBank ports;
  pf::Files files;
  pf::Platform view;
};

inline void CheckMapBytes(std::string_view data) {
  // The editor's reader, then a write in both forms read back.
  MapFile m;
  ReadMapFile(data, m);
  NormaliseMap(m);
  CheckModel(m);
  for (bool compressed : {false, true}) {
    bool wrote = false;
    std::string text = WriteMapFile(m, compressed, &wrote);
    MapFile back;
    ReadMapFile(text, back);
    NormaliseMap(back);
    CheckModel(back);
    Expect(back.x == m.x && back.y == m.y);
    Expect(back.featureNames.size() == m.featureNames.size());
    Expect(back.labels.size() <= m.labels.size());
  }
  // The station's reader into one of its slots.
  auto slot = std::make_unique<MapSlot>();
  ReadMapSlot(data, *slot);
  Expect(slot->entryCount >= 0 && slot->entryCount <= kSlotEntryCapacity);
  Expect(slot->labelCount >= 0 && slot->labelCount <= kSlotLabelCapacity);

  // The editor loads it (or refuses it) and works on what it holds.
  QuietPlatform qp("y{Enter}");
  qp.screen.SetTextRows(43);
  Editor ed(qp.view);
  if (!LoadMapData(ed, data, "FUZZ.MAP")) {
    Expect(ed.map.x.empty());
    return;
  }
  CheckModel(ed.map);
  Redraw(ed);
  MovePointer(ed, 1);
  MovePointer(ed, -1);
  FindPoint(ed, false);
  FindPoint(ed, true);
  NextFeature(ed);
  PreviousFeature(ed);
  JoinLines(ed);
  CheckModel(ed.map);
  ClearSinglePoints(ed);
  CheckModel(ed.map);
  InsertPoint(ed);
  DeletePoint(ed, true);
  CheckModel(ed.map);
  TrimMap(ed);
  CheckModel(ed.map);
  if (PointerValid(ed)) KillFeature(ed);
  CheckModel(ed.map);
  for (int i = 0; i < 6; ++i) {
    ed.view.range /= 2;
    Redraw(ed);
  }
}

// The same bytes as a USGS line file (overlay and new map, in the category
// the first byte picks), as track-history lines and as a map list.
inline void CheckBulkBytes(std::string_view data) {
  static const char* const kCategories[] = {"RD.GRF", "WB.GRF", "ST.GRF", "PB.GRF", "XX.GRF"};
  const int pick = data.empty() ? 0 : static_cast<unsigned char>(data[0]) % 5;
  for (bool load : {false, true}) {
    QuietPlatform qp("");
    qp.screen.SetTextRows(43);
    Editor ed(qp.view);
    ed.map = NewMapFile(40, 80, 600);
    SetViewFromMap(ed);
    ed.bulk.category = kCategories[pick];
    ReadUsgsData(ed, data, load);
    CheckModel(ed.map);
    Scruncher(ed, true);
    CheckModel(ed.map);
  }
  std::vector<std::string> lines;
  std::string line;
  for (char c : data) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (line.size() < 4096) {
      line += c;
    }
  }
  lines.push_back(line);
  std::vector<std::pair<float, float>> track;
  ParseTrack(lines, track, nullptr);
  Expect(static_cast<int>(track.size()) <= kTrackCapacity);
  EditorBulk b;
  std::string why;
  ParseEditorMapList(lines, b, why);
  Expect(static_cast<int>(b.mapList.size()) <= kEditorMapListCapacity);
}

}  // namespace mapfuzz
