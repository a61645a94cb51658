// The editing commands on the map in memory: points, features, joining and
// clearing, find, labels, the map centre and range, and the trim. Every
// change keeps the model whole: the end entry last, one name per marker with
// the title last, and no command writes past the editor's capacities.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "platform/text.h"

namespace {

// k counts from 1, as everywhere in the editor. The names are not touched: whoever removes a
// marker must also call RemoveName, or later features take on the wrong names.
void RemoveEntry(Editor& ed, int k) {
  if (k < 1 || k >= Entries(ed)) return;  // the end entry stays
  ed.map.x.erase(ed.map.x.begin() + (k - 1));
  ed.map.y.erase(ed.map.y.begin() + (k - 1));
  ++ed.modifications;
}

// Names k+1 to the title move down one place; the title is never removed.
void RemoveName(Editor& ed, int k) {
  auto& names = ed.map.featureNames;
  if (k >= 1 && k < static_cast<int>(names.size())) names.erase(names.begin() + (k - 1));
}

// Checks no capacity and counts no modification. The caller asks RoomForEntries first, and
// InsertPoint gets its count through StoreCursor.
void InsertEntry(Editor& ed, int at, int x, int y) {
  ed.map.x.insert(ed.map.x.begin() + (at - 1), static_cast<int16_t>(x));
  ed.map.y.insert(ed.map.y.begin() + (at - 1), static_cast<int16_t>(y));
}

// Walks back to the nearest entry with x = 0, which may be i itself. Without one it stops at entry
// 1.
int MarkerOf(const Editor& ed, int i) {
  i = std::clamp(i, 1, std::max(1, Entries(ed)));
  if (Entries(ed) == 0) return 1;
  while (i > 1 && EXc(ed, i) != 0) --i;
  return i;
}

void Full(Editor& ed, const std::string& what) {
  Beep(ed);
  PromptLine(ed, what);
}

}  // namespace

// To be asked before the first write, with everything a command will add, so that a refusal leaves
// the map unchanged. The count of names includes the title.
bool RoomForEntries(Editor& ed, int entries, int names) {
  if (Entries(ed) + entries > kEditorEntryCapacity) {
    Full(ed, "MAP IS FULL: " + std::to_string(kEditorEntryCapacity) +
                 " point entries is all one map holds; nothing added");
    return false;
  }
  if (static_cast<int>(ed.map.featureNames.size()) + names > kEditorFeatureCapacity) {
    Full(ed, "MAP IS FULL: " + std::to_string(kEditorFeatureCapacity) +
                 " feature names is all one map holds; nothing added");
    return false;
  }
  return true;
}

// Overwrites the entry under the pointer with the cursor's position. The end entry is refused,
// since a nonzero x there would leave the map without an end.
void StoreCursor(Editor& ed) {
  int X, Y;
  CursorToMap(ed, X, Y);
  if (X == 0) X = 1;  // X = 0 would turn the point into a marker
  int p = ed.view.pointer;
  if (p < 1 || p >= Entries(ed)) return;
  EX(ed, p) = static_cast<int16_t>(X);
  EY(ed, p) = static_cast<int16_t>(Y);
  ++ed.modifications;
  ShowPointer(ed);
}

void InsertPoint(Editor& ed) {
  if (!PointerValid(ed)) {
    Beep(ed);
    PromptLine(ed, "NO FEATURE YET: begin one with ALT-N");
    return;
  }
  int X, Y;
  CursorToMap(ed, X, Y);
  if (X == 0) {
    Beep(ed);
    PromptLine(ed, "X=0!!!");
    return;
  }
  if (!RoomForEntries(ed, 1, 0)) return;
  int p = ed.view.pointer;
  // The point goes in after the pointer, which then moves onto it, so repeated calls extend the
  // line in order. StoreCursor writes the same position once more, counts the change and shows the
  // pointer.
  InsertEntry(ed, p + 1, X, Y);
  ed.view.pointer = p + 1;
  ed.view.lastMove = 1;
  StoreCursor(ed);
  // Colour 0 means the feature's colour is not known, as after NextFeature or FindPoint, so the
  // new segment cannot simply be drawn in it.
  if (ed.view.colour == 0 && ed.view.autoRedraw) {
    EditRedraw(ed);
  } else if (EXc(ed, p) != 0) {
    double x1, y1, x2, y2;
    MapToScreen(ed, EXc(ed, p), EYc(ed, p), x1, y1);
    MapToScreen(ed, X, Y, x2, y2);
    ClippedLine(ed.pf.screen, x1, y1, x2, y2, ed.view.colour);
  }
}

void DeletePoint(Editor& ed, bool fromKey) {
  if (!PointerValid(ed)) {
    Beep(ed);
    return;
  }
  int p = ed.view.pointer;
  // The following entry slides into place p, and the tests below look at that one. With marker 1,
  // points 2 and 3 and end 4, deleting 3 puts the end at 3 and p steps back to 2; that lone point
  // then takes its feature with it.
  RemoveEntry(ed, p);
  if (EXc(ed, p) == 0 && p > 2) --p;  // it was the last point of its feature
  if (EXc(ed, p) != 0 && EXc(ed, p - 1) == 0 && EXc(ed, p + 1) == 0) {
    // One point left: the whole feature goes, name, point and marker.
    RemoveName(ed, FeatureOf(ed, p));
    RemoveEntry(ed, p);
    RemoveEntry(ed, p - 1);
    p -= 2;
  } else if (EXc(ed, p) == 0 && p < Entries(ed) && EXc(ed, p + 1) == 0) {
    // Its only point was deleted: the empty feature goes too.
    RemoveName(ed, FeatureOf(ed, p));
    RemoveEntry(ed, p);
    p -= 1;
  }
  // Entry 1 is the first marker, so 2 is the lowest place for a point.
  ed.view.pointer = std::max(p, 2);
  ed.view.lastMove = -1;
  // TrimMap passes false, so that it does not redraw the whole map for every point removed.
  if (fromKey && ed.view.autoRedraw) EditRedraw(ed);
  else ShowPointer(ed);
}

void MovePoint(Editor& ed) {
  if (!PointerValid(ed)) {
    Beep(ed);
    return;
  }
  StoreCursor(ed);
  if (ed.view.autoRedraw) EditRedraw(ed);
}

// With the end entry at 5, entry 5 becomes the marker, 6 a placeholder point under the pointer and
// 7 the new end. The caller must follow with StoreCursor, which sets the point and counts the
// change.
bool BeginFeature(Editor& ed, const std::string& name, int colour) {
  if (!RoomForEntries(ed, 2, 1)) return false;
  const int n = Entries(ed);
  EY(ed, n) = static_cast<int16_t>(colour);  // the end entry becomes the marker
  auto& names = ed.map.featureNames;
  // Before the title, which has to stay last; the list must therefore hold at least the title.
  names.insert(names.end() - 1, name);
  ed.map.x.push_back(1);  // the first point, set by the caller
  ed.map.y.push_back(0);
  ed.map.x.push_back(0);  // the new end entry
  ed.map.y.push_back(0);
  ed.view.pointer = n + 1;
  ed.view.feature = FeatureOf(ed, n);
  ed.view.colour = colour;
  return true;
}

// Ends what ImportMap began at marker. To keep the feature, only a new end entry is added.
// Otherwise everything after the marker is cut off and the marker, with its colour cleared, is the
// end entry again.
void CloseBulkFeature(Editor& ed, int marker, bool keep) {
  if (keep) {
    ed.map.x.push_back(0);
    ed.map.y.push_back(0);
    return;
  }
  ed.map.x.resize(static_cast<size_t>(marker));
  ed.map.y.resize(static_cast<size_t>(marker));
  EY(ed, marker) = 0;
  // The newest name stands just before the title.
  ed.map.featureNames.erase(ed.map.featureNames.end() - 2);
}

void NewFeature(Editor& ed) {
  bool esc = false;
  std::string name = Ask(ed, "Enter reference name for new feature", &esc);
  if (esc || name.empty()) return;
  int colour = ColourMenu(ed);
  if (colour == 0) return;
  if (!BeginFeature(ed, name, colour)) return;
  PromptLine(ed, "");
  ed.pf.screen.PrintAt(kBottomRow, 1,
                       text::Pad("NOW MOVE CURSOR AND USE ALT-A TO ADD POINTS TO THIS NEW FEATURE...", 80));
  StoreCursor(ed);
}

void KillFeature(Editor& ed) {
  if (!PointerValid(ed)) {
    Beep(ed);
    return;
  }
  int m = MarkerOf(ed, ed.view.pointer);
  int e = ed.view.pointer;
  while (e < Entries(ed) && EXc(ed, e) != 0) ++e;
  // Taken before the erase, while the marker can still be counted.
  int f = FeatureOf(ed, m);
  // From the marker up to, but not including, the next marker or the end entry.
  ed.map.x.erase(ed.map.x.begin() + (m - 1), ed.map.x.begin() + (e - 1));
  ed.map.y.erase(ed.map.y.begin() + (m - 1), ed.map.y.begin() + (e - 1));
  EY(ed, Entries(ed)) = 0;
  RemoveName(ed, f);
  // Counted, so that quitting asks before the feature is lost for good.
  ++ed.modifications;
  ed.view.pointer = m;
  EditRedraw(ed);
}

void RecolourFeature(Editor& ed) {
  if (!PointerValid(ed)) {
    Beep(ed);
    return;
  }
  int colour = ColourMenu(ed);
  if (colour == 0) return;
  int m = MarkerOf(ed, ed.view.pointer);
  // A feature's colour is kept only in the y of its marker.
  EY(ed, m) = static_cast<int16_t>(colour);
  ++ed.modifications;
  DrawFeature(ed, ed.view.pointer, colour, 0xFFFF);
  ShowPointer(ed);
}

void NextFeature(Editor& ed) {
  const int n = Entries(ed);
  int p = ed.view.pointer;
  if (n >= 3 && p < n - 1) {
    while (p < n && EXc(ed, p) != 0) ++p;
    while (p < n && EXc(ed, p) == 0) ++p;  // past empty features
    // p is now the first point of the next feature that has one. If only the end entry was left,
    // the pointer goes to the last entry before it, with a beep.
    if (p < n) ed.view.pointer = p;
    else {
      ed.view.pointer = n - 1;
      Beep(ed);
    }
  } else {
    Beep(ed);
  }
  ed.view.colour = 0;
  ed.view.lastMove = 1;
  ShowPointer(ed);
}

void PreviousFeature(Editor& ed) {
  if (!PointerValid(ed)) {
    Beep(ed);
    return;
  }
  int m = MarkerOf(ed, ed.view.pointer);
  if (m > 3) ed.view.pointer = m - 1;
  ed.view.colour = 0;
  ed.view.lastMove = -1;
  ShowPointer(ed);
}

// Removes markers with no point behind them; a feature with one point stays. The end entry also
// has x = 0, so an empty feature at the end of the map is found too.
void ClearSinglePoints(Editor& ed) {
  int i = 1, feature = 0;
  while (i <= Entries(ed) - 1) {
    if (EXc(ed, i) == 0 && EXc(ed, i + 1) == 0) {
      // Marker i owns name feature + 1; a run of empty features goes in one pass.
      RemoveName(ed, feature + 1);
      RemoveEntry(ed, i);
      continue;
    }
    if (EXc(ed, i) == 0) ++feature;
    ++i;
  }
  Beep(ed);
  ShowPointer(ed);
}

// Joins neighbouring features of one colour when the first ends exactly where the second begins.
// (5,5), marker, (5,5), (9,9) becomes (5,5), (9,9).
void JoinLines(Editor& ed) {
  PromptLine(ed, "Lines joined: ");
  int colour = -1, feature = 0, joins = 0;
  int i = 1;
  while (i < Entries(ed)) {
    if (i + 2 <= Entries(ed) && EXc(ed, i) != 0 && EXc(ed, i + 1) == 0 &&
        EYc(ed, i + 1) == colour && EXc(ed, i + 2) != 0 && EXc(ed, i) == EXc(ed, i + 2) &&
        EYc(ed, i) == EYc(ed, i + 2)) {
      // Twice the same place: first the second feature's marker, then its repeated first point,
      // which has slid down there.
      RemoveEntry(ed, i + 1);
      RemoveEntry(ed, i + 1);
      // feature is the number of the earlier line, so the joined line carries the later line's
      // name.
      RemoveName(ed, feature);
      ++joins;
      ed.pf.screen.PrintAt(kPromptRow, 15, std::to_string(joins));
    } else if (EXc(ed, i) == 0) {
      colour = EYc(ed, i);
      ++feature;
    }
    ++i;
  }
  EditRedraw(ed);
  PromptLine(ed, "Lines joined: ");
  ed.pf.screen.PrintAt(kPromptRow, 15, std::to_string(joins));
  ThreeTone(ed);
}

void FindPoint(Editor& ed, bool another) {
  int cx, cy;
  CursorToMap(ed, cx, cy);
  PromptLine(ed, "SEARCHING THROUGH ALL POINTS IN FILE...");
  int col = 41;
  auto search = [&](int start, int f0, int& hit, int& hitFeature) {
    // The search square grows until something falls inside, so an early point far away does not
    // win over a later one close by. The comparisons are strict: r = 0 matches nothing, r = 1 only
    // the exact position, and r = 30 reaches 29 units.
    for (int r = 0; r <= 30; r += (r < 10 ? 1 : 2)) {
      // One pass prints 21 dots, so two searches would run past column 80 without this test.
      if (col <= 80) ed.pf.screen.PrintAt(kPromptRow, col++, ".");
      int f = f0;
      for (int i = start; i < Entries(ed); ++i) {
        int X = EXc(ed, i), Y = EYc(ed, i);
        if (X == 0) {
          ++f;
          continue;
        }
        if (cx - r < X && X < cx + r && cy - r < Y && Y < cy + r) {
          hit = i;
          hitFeature = f;
          return true;
        }
      }
    }
    return false;
  };
  int hit = 0, hitFeature = 0;
  // Looks behind the pointer first; if nothing is near the cursor there, the search below starts
  // again from the top of the map. The feature number is handed in because counting begins in the
  // middle.
  bool found = another && PointerValid(ed) &&
               search(ed.view.pointer + 1, ed.view.feature, hit, hitFeature);
  if (!found) found = search(1, 0, hit, hitFeature);
  if (!found) {
    PromptLine(ed, "None found!");
    return;
  }
  ed.view.pointer = hit;
  ed.view.feature = hitFeature;
  MoveCursorToEntry(ed, hit);
  ShowPointer(ed);
  ed.view.colour = 0;
  DrawFeature(ed, hit, 15, 0xCCCC);
}

void AddLabel(Editor& ed) {
  if (static_cast<int>(ed.map.labels.size()) >= kEditorLabelCapacity) {
    Full(ed, "LABELS FULL: " + std::to_string(kEditorLabelCapacity) +
                 " labels is all one map holds; nothing added");
    return;
  }
  bool esc = false;
  std::string name = Ask(ed, "Enter Label Name", &esc);
  if (esc) return;
  // A comma would end the name in the file and shift the numbers after it.
  name.erase(std::remove(name.begin(), name.end(), ','), name.end());
  std::string r = Ask(ed, "Begin displaying label at what range?", &esc);
  if (esc) return;
  double range = text::Val(r);
  // An answer that is not a positive number falls back to 2048.
  if (!(range > 0) || !std::isfinite(range)) range = 2048;
  ed.map.labels.push_back(MapLabel{name, ed.view.cursorLat, ed.view.cursorLon, range});
  ++ed.modifications;
  PromptLine(ed, "");
  DrawLabels(ed, false);
  DrawMapBorder(ed);
}

void KillLabel(Editor& ed) {
  // A tolerance that follows the zoom: at 10000 / range pixels per degree, range / 2000 degrees is
  // 5 pixels of latitude.
  const double t = ed.view.range / 2000;
  auto& labels = ed.map.labels;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (std::fabs(labels[i].lon - ed.view.cursorLon) < t &&
        std::fabs(labels[i].lat - ed.view.cursorLat) < t) {
      labels.erase(labels.begin() + static_cast<long>(i));
      ++ed.modifications;  // counted, so that quitting asks first
      EditRedraw(ed);
      return;
    }
  }
  Beep(ed);
}

void CentreToCursor(Editor& ed) {
  auto& v = ed.map.header.value;
  v[kHdrCentreLat] = ed.view.cursorLat;
  v[kHdrCentreLon] = ed.view.cursorLon;
  ++ed.modifications;
  ed.view.centreLat = ed.view.cursorLat;
  ed.view.centreLon = ed.view.cursorLon;
  EditRedraw(ed);
}

void EnterRange(Editor& ed) {
  bool esc = false;
  std::string a = Ask(ed, "Enter map range", &esc);
  if (esc) return;
  double r = text::Val(a);
  if (r > 0 && std::isfinite(r)) ed.map.header.value[kHdrRange] = r;
  ++ed.modifications;
  ed.view.cursorLat = ed.view.centreLat;
  ed.view.cursorLon = ed.view.centreLon;
  EditRedraw(ed);
}

void TrimMap(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  ClearScreen(ed);
  const char* lines[] = {
      "TRIM ALL POINTS AND LABELS OUTSIDE OF MAPRANGE",
      "",
      "This command removes all points and labels outside of the white map border",
      "map border (located with the alt-CENTER and alt-RANGE command.",
      "",
      "To avoid errors near the edge, make the CENTER/RANGE box about 10% larger",
      "",
      "You might consider stopping now and doing a SAVE (ctrl-S) before proceeding.",
      "",
      "ALSO, THIS DOES NOT WORK FOR POINTS WITH NEGATIVE VALUES!  Be sure  your",
      "selected area is below and to right of ORIGIN.  If not do an F2 CONVERT.",
  };
  int row = 3;
  for (const char* l : lines) s.PrintAt(row++, 3, l);
  bool esc = false;
  std::string a = text::Upper(text::Trim(Ask(ed, "Are you ready to proceed? (Y/N) (N)", &esc)));
  const auto& v = ed.map.header.value;
  ed.view.centreLat = ed.view.cursorLat = v[kHdrCentreLat];
  ed.view.centreLon = ed.view.cursorLon = v[kHdrCentreLon];
  Redraw(ed);
  if (esc || a != "Y") return;
  PromptLine(ed, "Processing...");
  const double ppd = Ppd(ed);
  // The same box as in ImportMap, in map units, while the labels further down are compared in
  // degrees because that is how they are stored.
  const double hy = ppd * v[kHdrRange] / 60;
  const double hx = hy / std::max(0.01, std::cos(v[kHdrCentreLat] * 3.14159265358979323846 / 180));
  const double xc = (v[kHdrOriginLon] - v[kHdrCentreLon]) * ppd;
  const double yc = (v[kHdrOriginLat] - v[kHdrCentreLat]) * ppd;
  int p = 0;
  while (true) {
    ++p;
    // A marker and the first point of its feature are not tested.
    while (p <= Entries(ed) - 1 && EXc(ed, p) == 0) p += 2;
    if (p > Entries(ed) - 4) break;
    int X = EXc(ed, p), Y = EYc(ed, p);
    if (X > xc + hx || Y > yc + hy || X < xc - hx || Y < yc - hy) {
      ed.view.pointer = p;
      const int before = Entries(ed);
      // May remove one entry or a whole feature and moves the pointer to match, so the place to go
      // on from is taken from the pointer, less one for the ++p above.
      DeletePoint(ed, false);
      // Test the entry now in its place; a point that could not be deleted
      // (a damaged map's stray first entry) is passed.
      if (Entries(ed) < before) p = std::max(0, ed.view.pointer - 1);
    }
  }
  PromptLine(ed, "Now removing labels...");
  const double lonT = v[kHdrRange] / (60 * std::max(0.01, std::cos(v[kHdrCentreLat] * 3.14159265358979323846 / 180)));
  const double latT = v[kHdrRange] / 60;
  auto& labels = ed.map.labels;
  int col = 24;
  // i advances only past a label that stays, because an erase slides the next one into its place.
  for (size_t i = 0; i < labels.size();) {
    const MapLabel& l = labels[i];
    if (l.lon > v[kHdrCentreLon] + lonT || l.lon < v[kHdrCentreLon] - lonT ||
        l.lat > v[kHdrCentreLat] + latT || l.lat < v[kHdrCentreLat] - latT) {
      labels.erase(labels.begin() + static_cast<long>(i));
      ++ed.modifications;
      if (col <= 80) s.PrintAt(kPromptRow, col++, ".");
    } else {
      ++i;
    }
  }
  // The old pointer may lie beyond the end of the shortened map.
  ed.view.pointer = 2;
  Redraw(ed);
}

void ReferenceMarker(Editor& ed) {
  // Two entries from BeginFeature and five from InsertPoint, asked for together so that a full map
  // cannot leave half a box.
  if (!RoomForEntries(ed, 7, 1)) return;
  double x, y;
  // The screen position is saved first, because the loop moves the cursor and each offset is
  // measured from the start.
  CursorScreen(ed, x, y);
  if (!BeginFeature(ed, "Ref Point", 14)) return;
  StoreCursor(ed);
  // With the first point at 0,0 this traces a box 10 pixels wide and 6 high, going over its left
  // side twice. The cursor is then put in its middle.
  const int steps[5][2] = {{0, -6}, {10, -6}, {10, 0}, {0, 0}, {0, -6}};
  for (const auto& d : steps) {
    ScreenToLatLon(ed, x + d[0], y + d[1], ed.view.cursorLat, ed.view.cursorLon);
    InsertPoint(ed);
  }
  ScreenToLatLon(ed, x + 5, y - 3, ed.view.cursorLat, ed.view.cursorLon);
  ShowCursor(ed);
}
