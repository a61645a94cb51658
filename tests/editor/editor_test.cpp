// The interactive editor on the test platform: coordinate conversions, the
// editing commands round-tripped through a save and both readers, the
// never-lose-a-map rules (atomic save, quit asks, capacities, damaged
// files) and the screens' texts.
#include "editor/editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "mapfiles/maplist.h"
#include "tests/support/test_platform.h"

namespace {

// Drives the editor's commands on a simulated platform and compares the resulting maps, files and
// screen texts with expected values. A typical test builds a map with MakeMap, writes and loads it
// through EditorRig::Load, places the pointer and cursor, and calls a command directly. Other
// tests queue a whole session of keys and let RunEditor consume it. Keys have to be queued before
// the call that reads them. A map is a flat list of entries in which X = 0 opens a feature or
// marks the end, so comparing the X list checks structure and points together. Results are read
// from the editor's memory, or saved and read back from disk.
struct Feature {
  int colour;
  std::string name;
  // Map units as (X, Y) pairs. X must not be 0 here, because a zero X is read as the start of
  // another feature.
  std::vector<std::pair<int, int>> points;
};

// Builds a map with its origin at 39.5 N, 77.0 W. Each feature becomes one entry (0, colour)
// followed by its points, so a feature with two points takes three entries.
MapFile MakeMap(const std::vector<Feature>& features, double ppd = 900) {
  MapFile m = NewMapFile(39.5, 77.0, ppd);
  // The entries and names of the new map are dropped so that the list holds just the given
  // features and one end marker; the header stays.
  m.x.clear();
  m.y.clear();
  m.featureNames.clear();
  for (const Feature& f : features) {
    m.x.push_back(0);
    m.y.push_back(static_cast<int16_t>(f.colour));
    m.featureNames.push_back(f.name);
    for (auto [x, y] : f.points) {
      m.x.push_back(static_cast<int16_t>(x));
      m.y.push_back(static_cast<int16_t>(y));
    }
  }
  m.x.push_back(0);
  m.y.push_back(0);
  // The closing (0, 0) entry needs a name too. The names then match the zero-X entries one for
  // one, which the damaged-file test checks after loading.
  m.featureNames.push_back("Labels begin here");
  return m;
}

struct EditorRig {
  // Must be declared before `ed`: members are built in order of declaration, and the editor is
  // constructed from this platform.
  TestPlatform tp;
  Editor ed{tp.pf()};

  void Put(const std::string& name, const std::string& data) {
    // The temporary stream closes at the end of the statement, so the data is on disk before the
    // editor opens the file. Binary mode keeps the CR LF line ends unchanged.
    std::ofstream(tp.Path(name), std::ios::binary) << data;
  }
  std::string Get(const std::string& name) {
    std::ifstream f(tp.Path(name), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Loads `map` as T.MAP straight into the editor, as the load dialogue would.
  void Load(const MapFile& map) {
    Put("T.MAP", WriteMapFile(map, false));
    // An ASSERT inside a helper returns from the helper only. If the load fails, the failure is
    // recorded but the calling test carries on.
    ASSERT_TRUE(LoadMap(ed, "T.MAP"));
    tp.screen.SetTextRows(43);
    Redraw(ed);
  }
  void Keys(const std::string& k) { tp.Keys(k); }
  // Puts the cursor on map position (X, Y) by turning it into latitude and longitude. Both are
  // subtracted from the origin, since Y grows southward and west longitudes are positive. With 900
  // units per degree, (500, 300) becomes 39.5 - 0.3333 = 39.1667 N and 77 - 0.5556 = 76.4444 W.
  void CursorAt(double X, double Y) {
    const auto& v = ed.map.header.value;
    ed.view.cursorLat = v[kHdrOriginLat] - Y / v[kHdrPixelsPerDegree];
    ed.view.cursorLon = v[kHdrOriginLon] - X / v[kHdrPixelsPerDegree];
  }
  // Saves through Ctrl-S and reads the file back with the editor's reader
  // and the station's; both must agree on every entry.
  MapFile SavedAndReadBack(const std::string& name = "OUT.MAP") {
    // The name and RETURN are queued first because SaveDialogue reads them while it runs. Names
    // passed here carry their extension, so Get opens the same file.
    Keys(name + "{Enter}");
    EXPECT_TRUE(SaveDialogue(ed));
    std::string data = Get(name);
    MapFile back;
    ReadMapFile(data, back);
    auto slot = std::make_unique<MapSlot>();
    ReadMapSlot(data, *slot);
    EXPECT_EQ(slot->entryCount, static_cast<int>(back.x.size()));
    // Bounded by both counts, so a disagreement in length is reported above without indexing past
    // the shorter list.
    for (int i = 0; i < slot->entryCount && i < static_cast<int>(back.x.size()); ++i) {
      EXPECT_EQ(slot->x[static_cast<size_t>(i)], back.x[static_cast<size_t>(i)]) << i;
      EXPECT_EQ(slot->y[static_cast<size_t>(i)], back.y[static_cast<size_t>(i)]) << i;
    }
    return back;
  }
  bool Shows(const std::string& t) const { return tp.ScreenShows(t); }
};

// Widens the 16-bit X values to int so that they compare directly with a literal list. The zeros
// in that list show where features begin and where the map ends.
std::vector<int> Xs(const MapFile& m) { return {m.x.begin(), m.x.end()}; }

// ---- conversions ----

TEST(EditorView, ConversionsAgreeAtSeveralLatitudesAndRanges) {
  for (double lat : {0.0, 30.0, 45.0, 60.0, 80.0}) {
    for (double range : {1.0, 8.0, 64.0, 512.0}) {
      SCOPED_TRACE(testing::Message() << "lat " << lat << " range " << range);
      TestPlatform tp;
      Editor ed(tp.pf());
      // The origin lies one degree north and one degree west of the display centre, so at 240
      // units per degree the centre is at map position (240, 240).
      ed.map = NewMapFile(lat + 1, 80, 240);
      ed.view.centreLat = lat;
      ed.view.centreLon = 79;
      ed.view.range = range;
      // Horizontal distances shrink with the cosine of the latitude: at 60 degrees the factor is
      // 0.6857, half of its value at the equator.
      const double h = 1.3714286 * std::cos(lat * M_PI / 180);
      // The display centre's map position lands on the screen centre.
      double xc, yc, x, y;
      DisplayCentreMap(ed, xc, yc);
      EXPECT_NEAR(xc, 240, 1e-6);
      EXPECT_NEAR(yc, 240, 1e-6);
      MapToScreen(ed, xc, yc, x, y);
      EXPECT_NEAR(x, 320, 1e-9);
      EXPECT_NEAR(y, 175, 1e-9);
      // 100 map units east and south.
      double s = 10000 / (240 * range);
      MapToScreen(ed, xc + 100, yc + 100, x, y);
      EXPECT_NEAR(x, 320 + 100 * s * h, 1e-6);
      EXPECT_NEAR(y, 175 + 100 * s, 1e-6);
      // The same place by latitude/longitude.
      double lx, ly;
      LatLonToScreen(ed, lat - 100.0 / 240, 79 - 100.0 / 240, lx, ly);
      EXPECT_NEAR(lx, x, 1e-6);
      EXPECT_NEAR(ly, y, 1e-6);
      // Cursor there: its map position is the point, rounded.
      ScreenToLatLon(ed, x, y, ed.view.cursorLat, ed.view.cursorLon);
      int X, Y;
      CursorToMap(ed, X, Y);
      EXPECT_EQ(X, static_cast<int>(std::lround(xc + 100)));
      EXPECT_EQ(Y, static_cast<int>(std::lround(yc + 100)));
    }
  }
}

TEST(EditorView, MapNamesAndDisplayRangeLimit) {
  struct {
    const char* typed;
    const char* name;
  } cases[] = {{"ABC", "ABC.MAP"}, {"..\\X", "..\\X.MAP"}, {"..\\X.MAP", "..\\X.MAP"}, {"ROAD.MAP", "ROAD.MAP"}};
  for (auto& c : cases) EXPECT_EQ(MapFileName(c.typed), c.name) << c.typed;

  EditorRig r;
  r.Load(MakeMap({{12, "A", {{100, 100}, {200, 200}}}}, 240));
  r.ed.view.range = 2;
  // An extended key is a zero character followed by its scan code. The explicit length of 1 is
  // needed because a plain "\0" would give an empty string and lose the zero.
  Dispatch(r.ed, std::string("\0", 1) + char(pf::scan::PgUp));
  EXPECT_EQ(r.ed.view.range, 2);  // 320 / 240 is above 1: doubled back
}

// ---- editing round trips ----

TEST(EditorEdit, AddMoveAndDeletePointsRoundTrip) {
  EditorRig r;
  r.Load(MakeMap({{12, "Road", {{500, 300}, {600, 300}}}, {11, "Bay", {{700, 400}, {710, 410}}}}));
  // The pointer counts entries from 1 and includes the feature's own entry: 1 is the road's start,
  // 2 its first point, 3 its second. The vectors count from 0, so pointer 4 is checked as y[3]
  // below.
  r.ed.view.pointer = 3;  // the road's second point
  r.CursorAt(650, 320);
  InsertPoint(r.ed);
  // The new point goes in after the current one and becomes current itself, so the move that
  // follows changes the inserted point and not the old one.
  EXPECT_EQ(r.ed.view.pointer, 4);
  r.CursorAt(660, 330);
  MovePoint(r.ed);
  MapFile back = r.SavedAndReadBack();
  EXPECT_EQ(Xs(back), (std::vector<int>{0, 500, 600, 660, 0, 700, 710, 0}));
  EXPECT_EQ(back.y[3], 330);
  EXPECT_EQ(r.ed.modifications, 0);  // cleared by the save

  // Deleting either point of a two-point feature removes it and its name.
  for (int which : {6, 7}) {
    EditorRig d;
    d.Load(back);
    d.ed.view.pointer = which;
    DeletePoint(d.ed, true);
    MapFile after = d.SavedAndReadBack();
    EXPECT_EQ(Xs(after), (std::vector<int>{0, 500, 600, 660, 0}));
    EXPECT_EQ(after.featureNames, (std::vector<std::string>{"Road", "Labels begin here"}));
  }
}

TEST(EditorEdit, InsertRefusesXZeroAndNewFeatureTakesCursor) {
  EditorRig r;
  r.Load(MakeMap({{12, "Road", {{500, 300}, {600, 300}}}}));
  r.ed.view.pointer = 2;
  // A point with X = 0 would split the road in two when read back, so the insertion must be
  // refused. The count stays at 4: the road's start, two points and the end marker.
  r.CursorAt(0, 300);
  InsertPoint(r.ed);
  EXPECT_EQ(Entries(r.ed), 4);
  EXPECT_TRUE(r.Shows("X=0!!!"));

  r.CursorAt(800, 200);
  // Answers for the name and the colour. The cursor at (800, 200) supplies the first point, and
  // the feature is placed before the end marker, whose name must remain last.
  r.Keys("Creek{Enter}3{Enter}");
  NewFeature(r.ed);
  r.CursorAt(820, 210);
  InsertPoint(r.ed);
  MapFile back = r.SavedAndReadBack();
  EXPECT_EQ(Xs(back), (std::vector<int>{0, 500, 600, 0, 800, 820, 0}));
  // The entry that opens the new feature keeps its colour in Y, here 3.
  EXPECT_EQ(back.y[3], 3);
  EXPECT_EQ(back.featureNames[1], "Creek");
  EXPECT_EQ(back.featureNames.back(), "Labels begin here");
}

TEST(EditorEdit, JoinLinesOfOneColourInOnePass) {
  EditorRig r;
  // Each line starts where the one before it ends. Water also starts at Third's last point but has
  // another colour, so it must stay separate.
  r.Load(MakeMap({{12, "First", {{100, 100}, {500, 300}}},
                  {12, "Second", {{500, 300}, {600, 350}}},
                  {12, "Third", {{600, 350}, {700, 400}}},
                  {11, "Water", {{700, 400}, {800, 400}}}}));
  JoinLines(r.ed);
  EXPECT_NE(r.tp.screen.RowText(kPromptRow).find("Lines joined: 2"), std::string::npos);
  MapFile back = r.SavedAndReadBack();
  // Each join removes one feature start and one doubled point: 13 entries less 2 x 2 leaves 9. The
  // joined line carries the name of the last one, Third.
  EXPECT_EQ(Xs(back), (std::vector<int>{0, 100, 500, 600, 700, 0, 700, 800, 0}));
  EXPECT_EQ(back.featureNames, (std::vector<std::string>{"Third", "Water", "Labels begin here"}));
}

TEST(EditorEdit, ClearEmptyFeaturesKillAndRecolour) {
  EditorRig r;
  // Covers two empty features in a row and one directly before the end marker. Their names must go
  // with them, or later names would belong to the wrong features.
  r.Load(MakeMap({{12, "Road", {{500, 300}, {600, 300}}},
                  {5, "Empty1", {}},
                  {6, "Empty2", {}},
                  {11, "Bay", {{700, 400}, {710, 410}}},
                  {4, "Last", {}}}));
  ClearSinglePoints(r.ed);
  EXPECT_EQ(Xs(r.ed.map), (std::vector<int>{0, 500, 600, 0, 700, 710, 0}));
  EXPECT_EQ(r.ed.map.featureNames, (std::vector<std::string>{"Road", "Bay", "Labels begin here"}));

  // Any point of a feature selects it. Entry 5 is the bay's first point after the clearing, and
  // the colour changes in entry 4, which is y[3].
  r.ed.view.pointer = 5;
  r.Keys("13{Enter}");
  RecolourFeature(r.ed);
  EXPECT_EQ(r.ed.map.y[3], 13);
  r.ed.view.pointer = 2;
  int before = r.ed.modifications;
  KillFeature(r.ed);
  EXPECT_GT(r.ed.modifications, before);
  MapFile back = r.SavedAndReadBack();
  EXPECT_EQ(Xs(back), (std::vector<int>{0, 700, 710, 0}));
  EXPECT_EQ(back.featureNames, (std::vector<std::string>{"Bay", "Labels begin here"}));
}

TEST(EditorEdit, FindUsesStrictGrowingRadius) {
  struct {
    int dx;
    bool found;
  } cases[] = {{0, true}, {11, true}, {29, true}, {30, false}};
  // Only point 5 can match, as the points of A are more than 140 units from the cursor. A distance
  // of 29 is found and 30 is not, so the outer limit itself is excluded.
  for (auto& c : cases) {
    EditorRig r;
    r.Load(MakeMap({{12, "A", {{400, 400}, {401, 400}}}, {11, "B", {{500 + c.dx, 300}, {900, 900}}}}));
    r.CursorAt(500, 300);
    FindPoint(r.ed, false);
    EXPECT_EQ(r.ed.view.pointer == 5, c.found) << c.dx;
    EXPECT_EQ(r.Shows("None found!"), !c.found) << c.dx;
    if (c.found) {
      EXPECT_EQ(r.ed.view.feature, 2);
    }
  }
  // Find another past the last match starts again from the beginning.
  EditorRig r;
  r.Load(MakeMap({{12, "A", {{500, 300}, {900, 900}}}, {11, "B", {{901, 901}, {505, 300}}}}));
  // Both (500, 300) and (505, 300) are near this position. The cursor is set again before each
  // search so that all three start from the same place, and only the pointer decides which match
  // comes next.
  r.CursorAt(500, 300);
  FindPoint(r.ed, false);
  EXPECT_EQ(r.ed.view.pointer, 2);
  r.CursorAt(500, 300);
  FindPoint(r.ed, true);
  EXPECT_EQ(r.ed.view.pointer, 6);
  EXPECT_EQ(r.ed.view.feature, 2);
  r.CursorAt(500, 300);
  FindPoint(r.ed, true);
  EXPECT_EQ(r.ed.view.pointer, 2);
  EXPECT_EQ(r.ed.view.feature, 1);
}

TEST(EditorEdit, LabelsAddKillAndRange) {
  EditorRig r;
  r.Load(MakeMap({{12, "A", {{500, 300}, {600, 300}}}}));
  r.CursorAt(700, 500);
  // The comma is dropped from the name, which is stored as "Town Big", and a range of 0 is stored
  // as 2048.
  r.Keys("Town, Big{Enter}0{Enter}");
  AddLabel(r.ed);
  ASSERT_EQ(r.ed.map.labels.size(), 1u);
  EXPECT_EQ(r.ed.map.labels[0].name, "Town Big");
  EXPECT_EQ(r.ed.map.labels[0].range, 2048);
  MapFile back = r.SavedAndReadBack();
  ASSERT_EQ(back.labels.size(), 1u);
  EXPECT_NEAR(back.labels[0].lat, r.ed.map.labels[0].lat, 1e-3);
  // Five units at 900 per degree is about 0.0056 degrees.
  r.CursorAt(705, 500);  // within R / 2000 degrees
  KillLabel(r.ed);
  EXPECT_TRUE(r.ed.map.labels.empty());
  // The save set the count back to zero, so this counts the removal of the label alone.
  EXPECT_EQ(r.ed.modifications, 1);
}

TEST(EditorEdit, TrimRemovesOutsidePointsAndLabels) {
  // The point at 3000 is the one to be cut from the middle of A; the points on either side of it
  // must close up in their old order.
  MapFile m = MakeMap({{12, "A", {{-500, 500}, {756, 500}, {3000, 500}, {760, 505}, {770, 510}, {780, 515}}},
                       {11, "Far", {{5000, 5000}, {5100, 5100}}},
                       {10, "Tail", {{700, 500}, {710, 500}, {720, 500}, {730, 500}}}});
  m.labels.push_back({"IN", m.header.value[kHdrCentreLat], m.header.value[kHdrCentreLon], 16});
  // Five degrees is 4500 units at this scale, well outside the map, while the other label sits
  // exactly on its centre.
  m.labels.push_back({"OUT", m.header.value[kHdrCentreLat] + 5, m.header.value[kHdrCentreLon], 16});
  EditorRig r;
  r.Load(m);
  r.Keys("y{Enter}");
  TrimMap(r.ed);
  // The first point of every feature is not tested; the far feature keeps
  // only its first point and goes; the last points before the end stay.
  EXPECT_EQ(Xs(r.ed.map), (std::vector<int>{0, -500, 756, 760, 770, 780, 0, 700, 710, 720, 730, 0}));
  EXPECT_EQ(r.ed.map.featureNames, (std::vector<std::string>{"A", "Tail", "Labels begin here"}));
  ASSERT_EQ(r.ed.map.labels.size(), 1u);
  EXPECT_EQ(r.ed.map.labels[0].name, "IN");
}

TEST(EditorEdit, NewMapConvertAndImport) {
  EditorRig r;
  // Load sets the 43-row screen for other tests. This one starts without a loaded map and has to
  // do it itself.
  r.tp.screen.SetTextRows(43);
  // Angles are typed as degrees and minutes, so "39, 30" is 39.5; the second round gives 77
  // without minutes. The first round ends at the 0, and the second supplies valid answers.
  r.Keys("39, 30{Enter}77, 0{Enter}0{Enter}39, 30{Enter}77{Enter}900{Enter}{Enter}");
  NewMapDialogue(r.ed);  // PPD 0 repeats the dialogue
  const auto& v = r.ed.map.header.value;
  EXPECT_NEAR(v[kHdrRange], 33.3333, 1e-3);
  // The display starts at range 32 although the header holds 33.3.
  EXPECT_EQ(r.ed.view.range, 32);
  EXPECT_NEAR(v[kHdrCentreLat], 39.5 - 500.0 / 900, 1e-5);
  EXPECT_NEAR(v[kHdrCentreLon], 77.0 - 756.0 / 900, 1e-5);
  // A new map consists of its end marker alone.
  EXPECT_EQ(Entries(r.ed), 1);

  // Importing colour 11 from a map with 12, 11, 12 features.
  MapFile other = MakeMap({{12, "R1", {{700, 400}, {710, 410}}},
                           {11, "River", {{720, 420}, {730, 430}, {740, 440}}},
                           {12, "R2", {{760, 460}, {770, 470}}}});
  r.Put("OTHER.MAP", WriteMapFile(other, false));
  r.Keys("OTHER{Enter}11{Enter}");
  ImportMap(r.ed, false);
  EXPECT_EQ(Xs(r.ed.map), (std::vector<int>{0, 720, 730, 740, 0}));
  EXPECT_EQ(r.ed.map.featureNames, (std::vector<std::string>{"River", "Labels begin here"}));
  // One feature start and three points were added, and each entry counts as a change.
  EXPECT_EQ(r.ed.modifications, 4);

  // The same PPD and origin leave every point unchanged; a doubled scale
  // doubles them.
  r.Keys("900{Enter}{Enter}{Enter}{Enter}");
  ConvertMap(r.ed);
  EXPECT_EQ(Xs(r.ed.map), (std::vector<int>{0, 720, 730, 740, 0}));
  r.Keys("1800{Enter}{Enter}{Enter}{Enter}");
  ConvertMap(r.ed);
  EXPECT_EQ(Xs(r.ed.map), (std::vector<int>{0, 1440, 1460, 1480, 0}));
  MapFile back = r.SavedAndReadBack("NEW1.MAP");
  EXPECT_EQ(back.header.value[kHdrPixelsPerDegree], 1800);
  // A conversion that would overflow 16 bits changes nothing.
  r.Keys("900000{Enter}{Enter}{Enter}{Enter}");
  ConvertMap(r.ed);
  EXPECT_EQ(Xs(r.ed.map), (std::vector<int>{0, 1440, 1460, 1480, 0}));
  EXPECT_TRUE(r.Shows("CONVERSION REFUSED") || r.ed.map.header.value[kHdrPixelsPerDegree] == 1800);

  // A compressed map cannot be imported.
  r.Put("PACKED.MAP", WriteMapFile(other, true));
  r.Keys("PACKED{Enter}ALL{Enter}");
  ImportMap(r.ed, false);
  EXPECT_TRUE(r.Shows("OOPS, Cannot use a map in COMPRESSED format!"));
}

// ---- never lose a map ----

TEST(EditorSafety, RefusedSaveKeepsTheOldFile) {
  EditorRig r;
  r.Load(MakeMap({{12, "A", {{500, 300}, {600, 300}}}}));
  std::string old = r.Get("T.MAP");
  r.ed.view.pointer = 2;
  r.CursorAt(550, 310);
  MovePoint(r.ed);
  // Makes the next write fail. RETURN accepts the offered name, and Esc leaves the dialogue after
  // the failure.
  r.tp.files.failWrites = 1;
  r.Keys("{Enter}{Esc}");
  EXPECT_FALSE(SaveDialogue(r.ed));
  // The old file must be unchanged byte for byte, and the change count must stay above zero so
  // that quitting still asks.
  EXPECT_EQ(r.Get("T.MAP"), old);
  EXPECT_TRUE(r.Shows("MAP NOT SAVED"));
  EXPECT_GT(r.ed.modifications, 0);
  // Shift-F3 with a point beyond the compressed limits keeps the ASCII form.
  r.CursorAt(2048, 300);
  MovePoint(r.ed);
  SaveFormCompressed(r.ed);
  EXPECT_FALSE(r.ed.saveCompressed);
  EXPECT_TRUE(r.Shows("POINTS OUT OF RANGE.  CANNOT COMPRESS"));
}

TEST(EditorSafety, QuitAsksAboutUnsavedChanges) {
  struct {
    const char* keys;
    bool saved;
    bool quit;
  } cases[] = {
      {"Q{Enter}N{Enter}", false, true},          // quit without saving
      {"Q{Enter}{Enter}{Enter}", true, true},     // save under its name, then quit
      {"QN{Enter}", false, false},                // not quitting after all
      {"Q{Enter}{Enter}{Esc}", false, false},     // save abandoned: stays open
      {"{Ctrl-L}N{Enter}Q{Enter}", false, true},   // another map: changes let go
      {"{Ctrl-L}{Enter}{Enter}Q{Enter}", true, true},  // ... or saved first
      {"{Ctrl-L}{Esc}", false, false},            // the question cancelled: the map stays
  };
  for (auto& c : cases) {
    EditorRig r;
    r.Put("T.MAP", WriteMapFile(MakeMap({{12, "A", {{500, 300}, {600, 300}}}}), false));
    std::string old = r.Get("T.MAP");
    // The shared start loads T.MAP and moves a point with Alt-M, so each case begins with an
    // unsaved change.
    r.Keys(std::string("xT{Enter}{Alt-M}") + c.keys);
    RunEditor(r.ed);
    // A changed file is the proof of a save, since the moved point makes the new contents differ.
    EXPECT_EQ(r.Get("T.MAP") != old, c.saved) << c.keys;
    EXPECT_EQ(r.ed.quitChosen, c.quit) << c.keys;
  }
}

TEST(EditorSafety, StoppedFromOutsideKeepsChangesInASavFile) {
  EditorRig r;
  r.Load(MakeMap({{12, "A", {{500, 300}, {600, 300}}}}));
  std::string old = r.Get("T.MAP");
  r.ed.view.pointer = 2;
  r.CursorAt(550, 310);
  MovePoint(r.ed);
  r.tp.pf().quitRequested = true;  // the window was closed
  // With the stop already requested, the loop returns without any keys queued. FinishEditor then
  // has to follow, as it is checked here for writing the .SAV file beside the untouched map.
  CommandLoop(r.ed);
  FinishEditor(r.ed);
  EXPECT_EQ(r.Get("T.MAP"), old);
  MapFile sav;
  ReadMapFile(r.Get("T.SAV"), sav);
  EXPECT_EQ(sav.x, r.ed.map.x);
  EXPECT_EQ(sav.y, r.ed.map.y);
}

TEST(EditorSafety, AnErrorBeyondRepairKeepsTheMapAndEnds) {
  struct Case {
    std::function<void()> raise;
    int number;
    bool edited;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, 7, true},
      {[] { throw std::out_of_range("entry"); }, 9, true},
      {[] { throw std::runtime_error("?"); }, 51, false},
  };
  for (const Case& c : cases) {
    EditorRig r;
    r.Load(MakeMap({{12, "A", {{500, 300}, {600, 300}}}}));
    std::string old = r.Get("T.MAP");
    if (c.edited) {
      r.ed.view.pointer = 2;
      r.CursorAt(550, 310);
      MovePoint(r.ed);
    }
    r.Keys("x{Enter}");  // only RETURN goes back
    EXPECT_FALSE(Guarded(r.ed, c.raise));
    EXPECT_TRUE(r.ed.ended);
    EXPECT_EQ(r.ed.fatalError, c.number);
    // -1 means that the key queue is empty: the x was read without ending the wait, and RETURN was
    // read after it.
    EXPECT_EQ(r.tp.keys.SecondsUntilKey(), -1) << "waited for RETURN";
    EXPECT_TRUE(r.tp.ScreenShows("Error beyond repair. Number = " + std::to_string(c.number)));
    EXPECT_TRUE(r.tp.ScreenShows("Hit RETURN to return to DOS"));
    EXPECT_EQ(r.Get("T.MAP"), old);
    EXPECT_EQ(r.tp.ScreenShows("The unsaved map is kept in T.SAV"), c.edited);
    EXPECT_EQ(std::filesystem::exists(r.tp.Path("T.SAV")), c.edited);
    if (!c.edited) continue;
    MapFile sav;
    ReadMapFile(r.Get("T.SAV"), sav);
    EXPECT_EQ(sav.x, r.ed.map.x);
    EXPECT_EQ(sav.y, r.ed.map.y);
  }
}

TEST(EditorSafety, OpenDataMapEditedAndSavedDrawsInTheStation) {
  // A shipped open-data map (compressed), a feature added, saved as a map
  // of its own; the station's reader takes every entry of it.
  EditorRig r;
  std::ifstream f(std::string(VEMO_SOURCE_DIR) + "/stationdir/MAPS/MD.MAP", std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  ASSERT_FALSE(s.str().empty());
  std::filesystem::create_directories(r.tp.dir + "/MAPS");
  r.Put("MAPS/MD.MAP", s.str());
  // MD is typed without directory or extension and has to be found as MAPS/MD.MAP. The new feature
  // takes its first point from the cursor, and each Alt-A adds another.
  r.Keys("xMD{Enter}{Alt-N}My creek{Enter}11{Enter}66{Alt-A}22{Alt-A}{Ctrl-S}MAPS\\MYAREA{Enter}");
  RunEditor(r.ed);
  std::string data = r.Get("MAPS/MYAREA.map");
  MapFile back;
  ReadMapFile(data, back);
  EXPECT_TRUE(back.loadedCompressed);
  ASSERT_GE(back.featureNames.size(), 2u);
  // The last name belongs to the end marker, so the added feature is the one before it. In the
  // same way, entryCount - 2 below is the last real point.
  EXPECT_EQ(back.featureNames[back.featureNames.size() - 2], "My creek");
  auto slot = std::make_unique<MapSlot>();
  MapLoadReport rep = ReadMapSlot(data, *slot);
  (void)rep;
  ASSERT_EQ(slot->entryCount, static_cast<int>(back.x.size()));
  EXPECT_EQ(slot->x[static_cast<size_t>(slot->entryCount - 2)], back.x[back.x.size() - 2]);
  EXPECT_EQ(r.ed.modifications, 0);
}

TEST(EditorSafety, CapacitiesAreEnforced) {
  // A full map: Alt-A, Alt-N and Shift-F8 add nothing and say so.
  std::vector<std::pair<int, int>> pts;
  // Two entries fewer than the capacity, because the feature's start and the end marker take one
  // each. Adding 1 keeps X from ever being 0, which would start extra features.
  for (int i = 0; i < kEditorEntryCapacity - 2; ++i) pts.push_back({1 + i % 1500, 1 + i % 1000});
  EditorRig r;
  r.Load(MakeMap({{12, "Big", pts}}));
  ASSERT_EQ(Entries(r.ed), kEditorEntryCapacity);
  r.ed.view.pointer = 2;
  r.CursorAt(700, 500);
  InsertPoint(r.ed);
  EXPECT_EQ(Entries(r.ed), kEditorEntryCapacity);
  EXPECT_TRUE(r.Shows("MAP IS FULL"));
  ReferenceMarker(r.ed);
  EXPECT_EQ(Entries(r.ed), kEditorEntryCapacity);

  // A file over capacity loads what fits and says so.
  pts.push_back({5, 5});
  pts.push_back({6, 6});
  EditorRig big;
  big.Put("BIG.MAP", WriteMapFile(MakeMap({{12, "Big", pts}}), false));
  big.Keys("xBIG{Enter}");
  RunEditor(big.ed);
  EXPECT_EQ(Entries(big.ed), kEditorEntryCapacity);
  EXPECT_TRUE(big.Shows("MAP TOO BIG"));

  // Labels stop at their capacity.
  EditorRig lab;
  MapFile m = MakeMap({{12, "A", {{500, 300}, {600, 300}}}});
  // Fills the labels exactly, so the next one added must be refused and the count must not change.
  for (int i = 0; i < kEditorLabelCapacity; ++i) m.labels.push_back({"L", 39, 76.5, 16});
  lab.Load(m);
  lab.Keys("X{Enter}{Enter}");
  AddLabel(lab.ed);
  EXPECT_EQ(lab.ed.map.labels.size(), static_cast<size_t>(kEditorLabelCapacity));
  EXPECT_TRUE(lab.Shows("LABELS FULL"));
}

TEST(EditorSafety, DamagedFilesLoadWhatTheyCanOrAreRefused) {
  std::string good = WriteMapFile(MakeMap({{12, "A", {{500, 300}, {600, 300}}}}), false);
  std::string binary;
  // A fixed pattern, so a failure can be repeated. As 131 is odd, any 256 bytes in a row contain
  // each byte value once.
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 131 + 7) & 0xFF);
  struct {
    std::string name, data;
    bool loads;
  } cases[] = {
      {"EMPTY", "", false},
      {"BINARY", binary, false},
      {"HEADERONLY", good.substr(0, 40), false},
      {"SHORT", good.substr(0, good.find("600,300") + 3), true},
      {"ZEROPPD", " 39 ,\r\n 77 ,\r\n 0 ,\r\n 38 ,\r\n 76 ,\r\n 30 ,\r\n 1 ,\r\nASCII\r\n 0,-1\r\n", false},
      {"HUGE", " 1e999 ,\r\n 1e999 ,\r\n 1e999 ,\r\n 1e999 ,\r\n 1e999 ,\r\n 1e999 ,\r\n 1 ,\r\nASCII\r\n 0,-1\r\n", false},
      {"POLE", " 95 ,\r\n 77 ,\r\n 900 ,\r\n 38 ,\r\n 76 ,\r\n 30 ,\r\n 1 ,\r\nASCII\r\n 0,-1\r\n", false},
      {"NOEND", good.substr(0, good.find(" 0,-1")), true},
  };
  for (auto& c : cases) {
    EditorRig r;
    r.Put(c.name + ".MAP", c.data);
    // Editing, zoom and movement keys follow the load, so commands also run on what was recovered
    // from a damaged file.
    r.Keys("x" + c.name + "{Enter}{Alt-A}{Alt-D}{PgUp}{PgUp}F+-NP");
    RunEditor(r.ed);
    EXPECT_EQ(!r.ed.map.x.empty(), c.loads) << c.name;
    if (!c.loads) {
      EXPECT_TRUE(r.Shows("NOT A MAP FILE")) << c.name;
    }
    if (c.loads && !r.ed.map.x.empty()) {
      // What loads must be a complete map again: it ends with a zero X, and there is a name for
      // each zero X, the end marker included.
      EXPECT_EQ(r.ed.map.x.back(), 0) << c.name;
      EXPECT_EQ(r.ed.map.featureNames.size(),
                static_cast<size_t>(std::count(r.ed.map.x.begin(), r.ed.map.x.end(), 0)))
          << c.name;
    }
  }
  EditorRig missing;
  missing.Keys("xNOPE{Enter}");
  RunEditor(missing.ed);
  EXPECT_TRUE(missing.Shows("  file-NOPE.MAP-not-found"));
}

// ---- screens ----

TEST(EditorScreens, HelpDirectoryAndPrompts) {
  EditorRig r;
  // Stops inside the load prompt after the directory listing.
  r.Keys("x?{Enter}{Enter}");
  std::filesystem::create_directories(r.tp.dir + "/MAPS");
  r.Put("MAPS/ONE.MAP", WriteMapFile(MakeMap({{12, "A", {{500, 300}, {600, 300}}}}), false));
  RunEditor(r.ed);
  EXPECT_TRUE(r.Shows("MAP FILES DIRECTORY"));
  EXPECT_TRUE(r.Shows("ONE.MAP"));
  EXPECT_TRUE(r.Shows(" Enter map FILENAME, or NEW, or ? for a list, or Q to quit)? "));

  EditorRig h;
  h.Put("T.MAP", WriteMapFile(MakeMap({{12, "A", {{500, 300}, {600, 300}}}}), false));
  h.Keys("x");
  h.Keys("T{Enter}H");
  RunEditor(h.ed);
  EXPECT_TRUE(h.Shows(" TESSEL HELP SCREEN Ver 1.4"));
  EXPECT_TRUE(h.Shows(" OPERATIONS          MAP FUNCTIONS         POINT FUNCTIONS     LABEL COMMANDS"));
  EXPECT_TRUE(h.Shows(" F9        Init Mouse (Msoft serial mouse only)"));
  EXPECT_EQ(h.ed.view.screenName, "HELP");

  EditorRig m;
  m.Put("T.MAP", WriteMapFile(MakeMap({{12, "Route 50", {{500, 300}, {600, 300}}}}), false));
  m.Keys("xT{Enter}+");
  RunEditor(m.ed);
  EXPECT_TRUE(m.Shows("Fture#1    Route 50"));
  // Entry 3 is the route's second point, because the feature's own entry is counted as 1.
  EXPECT_TRUE(m.Shows("MapPt#3 vals:   600   300"));
  EXPECT_TRUE(m.Shows("Cursor coordnts:"));
  EXPECT_TRUE(m.Shows("REDRAW ENABLED"));
  EXPECT_EQ(m.ed.view.screenName, "MAP");
}

}  // namespace
