// Reference material over the map being edited: the purple PPD box (B),
// a station track-history file (Alt-G, F5 slow), the map-list listing (M)
// and the borders of all maps of the map list (O, F3, F4). Track and
// map-list files are outside input: long files are cut at the capacities
// with a note, malformed lines are passed over.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "platform/text.h"

namespace {

// Draws reference material over the map and reads the files it comes from, keeping the results in
// ed.bulk so that they outlast a redraw. Track and map-list commands both ask for a file, check
// its size, parse its lines and then draw. ParseTrack and ParseEditorMapList take plain lines and
// do no screen work. The all-maps display marks itself by the screen name "SHOW", which EditRedraw
// reads to put the borders back after a redraw, and ed.allMapsMinRange sets which maps it
// includes.
constexpr double kDegToRad = 3.14159265358979323846 / 180;

// Cuts to two decimals by flooring, so negatives move away from zero: 34.567 prints as 34.56 and
// -84.123 as -84.13. The trailing space separates the columns.
std::string Cut2(double v) { return text::Str(std::floor(v * 100) / 100) + " "; }

}  // namespace

// ---- PPD box ----

void DrawPpdBox(Editor& ed) {
  const double ppd = ed.bulk.boxPpd;
  // Written as a negation so that a value that is not a number is turned away along with those of
  // 1 or less.
  if (!(ppd > 1)) return;
  double x, y;
  CursorScreen(ed, x, y);
  const double hh = 30000 / (ppd * 60) * (10000 / ed.view.range);
  // The box narrows with latitude as meridians draw together. The floor of 0.01 keeps some width
  // near the poles, where the cosine reaches zero.
  const double hw = hh * 820 / 400 * std::max(0.01, std::cos(ed.view.centreLat * kDegToRad));
  ScreenBox(ed.pf.screen, x - hw, y - hh, x + hw, y + hh, 13);
}

void PpdBoxCommand(Editor& ed) {
  bool esc = false;
  std::string a = text::Trim(Ask(ed, "Enter the desired PPD (enter 0 to eliminate purple box)", &esc));
  if (esc) return;
  if (!a.empty()) {
    double v = text::Val(a);
    // Zero, negative, non-finite or over a million all store 0, which DrawPpdBox treats as no box.
    // An empty answer skips this and shows the present box again.
    ed.bulk.boxPpd = v > 0 && std::isfinite(v) && v <= 1e6 ? v : 0;
    ed.bulk.usgsOriginSet = false;
  }
  if (ed.bulk.boxPpd > 1) {
    DrawPpdBox(ed);
    PromptLine(ed, "Purple box shows the largest VEMO map that can be made with that scale.       ");
  }
}

// ---- track-history overlay ----

bool ParseTrack(const std::vector<std::string>& lines, std::vector<std::pair<float, float>>& out,
                int* skipped) {
  // Returns true if at least one position was read. The output is emptied first, so pass a scratch
  // vector when the old track must survive a failure.
  out.clear();
  int bad = 0;
  for (const std::string& l : lines) {
    if (static_cast<int>(out.size()) >= kTrackCapacity) break;
    // The last field read is column 43, so a shorter line cannot hold a position. Blank lines are
    // passed over without being counted as bad.
    if (l.size() < 43) {
      if (!text::Trim(l).empty()) ++bad;
      continue;
    }
    // Columns count from 1: degrees in 26-27 and minutes in 28-32, so "33" and "45.00" give 33.75.
    double lat = text::Val(text::Cols(l, 26, 27)) + text::Val(text::Cols(l, 28, 32)) / 60;
    if (text::At(l, 33) == 'S') lat = -lat;
    double lon = text::Val(text::Cols(l, 35, 37)) + text::Val(text::Cols(l, 38, 42)) / 60;
    // West is the positive direction here: 84 degrees 30 minutes is stored as 84.5 when west and
    // -84.5 when east.
    if (text::At(l, 43) == 'E') lon = -lon;
    if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) {
      ++bad;
      continue;
    }
    out.push_back({static_cast<float>(lat), static_cast<float>(lon)});
  }
  if (skipped) *skipped = bad;
  return !out.empty();
}

void DrawTrack(Editor& ed) {
  if (!ed.bulk.trackShown) return;
  pf::Screen& s = ed.pf.screen;
  const double R = ed.view.range;
  // Circles grow once the range drops below 2: 6 / R gives 6 pixels at range 1 and meets the usual
  // 3 at range 2. The cap of 60 holds for tiny ranges.
  const int r = R < 2 ? static_cast<int>(std::min(60.0, 3 * 2 / R)) : 3;
  for (const auto& [lat, lon] : ed.bulk.track) {
    double x, y;
    LatLonToScreen(ed, lat, lon, x, y);
    // Points well outside the screen are left out, which also keeps huge coordinates away from the
    // conversion to int. The margin lets circles that straddle the edge still show.
    if (x > -100 && x < 740 && y > -100 && y < 450) s.Circle(static_cast<int>(x), static_cast<int>(y), r, 13);
    if (ed.view.slowGps) {
      ed.pf.Refresh();
      ed.pf.clock.Sleep(0.02);  // the track grows in the order it was driven
    }
  }
}

void TrackCommand(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  std::string name;
  // Runs until a file name is given. An empty answer shows a directory listing and then asks
  // again.
  while (!ed.ended) {
    bool esc = false;
    std::string a = text::Trim(Ask(ed, "Which history file to load (ENTER for list, Q to quit)", &esc));
    if (esc || text::Upper(a) == "Q") {
      if (!ed.ended) Redraw(ed);
      return;
    }
    if (!a.empty()) {
      name = a;
      break;
    }
    ClearScreen(ed);
    s.PrintAt(2, 5, "HISTORY FILES DIRECTORY");
    s.PrintAt(4, 5, "To display HST files, enter the path to your xxxxxxx.HST files.");
    s.PrintAt(5, 5, "For example, the default '\\VEMO\\*.HST' will show all maps in the VEMO");
    s.PrintAt(6, 5, "directory.  Similarly '*.hst' will search your present directory.");
    s.PrintAt(7, 5, "For any other path, enter the full file specification.");
    std::string p = text::Trim(Ask(ed, "Enter Filespec for searching the DIRECTORY (\\vemo\\*.hst)", &esc));
    // If Esc came from the end of input, the loop condition stops the loop and the empty name
    // below returns.
    if (esc) continue;
    if (p.empty()) p = "\\vemo\\*.hst";
    if (p.find('.') == std::string::npos) p += ".HST";
    std::vector<std::string> names = ed.pf.files.List(HomePath(p));
    // Track histories live in HSTS\ of the station directory.
    if (names.empty() && p == "\\vemo\\*.hst") names = ed.pf.files.List("HSTS\\*.HST");
    if (!ListNames(ed, names)) return;
  }
  if (name.empty()) return;
  if (text::Find(name, ".", 3) == 0) name += ".hst";
  name = text::Upper(HomePath(name));
  std::string found = name;
  // A name not found as typed is tried once more under HSTS\. The test that follows covers both
  // cases.
  if (!ed.pf.files.Exists(found) || ed.pf.files.IsDir(found)) found = "HSTS\\" + name;
  std::vector<std::string> lines;
  std::string data;
  if (!ed.pf.files.Exists(found) || ed.pf.files.IsDir(found) || !ed.pf.files.ReadAll(found, data)) {
    ErrorMessage(ed, 53, name);
    return;
  }
  // The whole file was read first for its size, so an oversized one is refused before it is split
  // into lines.
  if (data.size() > kMaxBulkFileBytes) {
    PromptLine(ed, "NOT A TRACK HISTORY: " + name + " is far larger than any track");
    return;
  }
  PromptLine(ed, "Loading track history from " + name);
  ed.pf.files.ReadLines(found, lines);
  std::vector<std::pair<float, float>> track;
  int skipped = 0;
  // Parsing into a local track keeps the one already shown when the new file holds no positions.
  if (!ParseTrack(lines, track, &skipped)) {
    PromptLine(ed, "NOT A TRACK HISTORY: " + name + " holds no station positions");
    return;
  }
  ed.bulk.track = std::move(track);
  ed.bulk.trackShown = true;
  Redraw(ed);
  std::string note = "File loading is complete.  GPS data is plotted.";
  // A full track is reported as cut only when the file has more lines than points, so a file that
  // fills the capacity line for line gets no such note.
  if (static_cast<int>(ed.bulk.track.size()) >= kTrackCapacity && lines.size() > ed.bulk.track.size())
    note += " (first " + std::to_string(kTrackCapacity) + " points)";
  if (skipped > 0) note += " " + std::to_string(skipped) + " lines passed over.";
  PromptLine(ed, note);
}

// ---- map list ----

bool ParseEditorMapList(const std::vector<std::string>& lines, EditorBulk& b, std::string& why) {
  size_t i = 3;  // the comment of line 4 counts as the first line tested
  bool begun = false;
  // The marker may follow the first comma of the fourth line. With no comma Find gives 0, and Mid
  // from 1 then takes the whole line.
  if (lines.size() >= 4 && text::Trim(text::Mid(lines[3], text::Find(lines[3], ",") + 1)) == "* BEGIN *") {
    begun = true;
    i = 4;
  }
  for (; !begun && i < lines.size(); ++i) {
    // From the fifth line on, the marker must match exactly, without surrounding blanks. The
    // fourth line was dealt with above.
    if (i >= 4 && lines[i] == "* BEGIN *") {
      begun = true;
      ++i;
      break;
    }
  }
  if (!begun) {
    why = "no \"* BEGIN *\" line";
    return false;
  }
  b.mapList.clear();
  b.activeMaps = 0;
  for (; i < lines.size(); ++i) {
    if (static_cast<int>(b.mapList.size()) >= kEditorMapListCapacity) {
      why = "more than " + std::to_string(kEditorMapListCapacity) + " maps; the first ones are used";
      break;
    }
    const std::string& l = lines[i];
    if (text::Trim(l).empty()) continue;
    EditorMapListEntry e;
    int c1 = text::Find(l, ",");
    // A line without a comma has no position to read and is dropped.
    if (c1 == 0) continue;
    e.name = text::Trim(text::Left(l, c1 - 1));
    // Each comma is sought only if the one before it exists, so a short line gives zeros and an
    // empty comment. "AREA,33.5,84.25,32,Metro" gives latitude 33.5, longitude 84.25, range 32 and
    // the comment "Metro".
    int c2 = text::Find(l, ",", c1 + 1), c3 = c2 ? text::Find(l, ",", c2 + 1) : 0;
    int c4 = c3 ? text::Find(l, ",", c3 + 1) : 0;
    e.lat = text::Val(text::Mid(l, c1 + 1));
    e.lon = c2 ? text::Val(text::Mid(l, c2 + 1)) : 0;
    e.range = c3 ? text::Val(text::Mid(l, c3 + 1)) : 0;
    e.comment = c4 ? text::Mid(l, c4 + 1) : "";
    if (!std::isfinite(e.lat) || !std::isfinite(e.lon) || !std::isfinite(e.range)) continue;
    // Names that start with * are suppressed: they stay in the list and are listed and drawn, but
    // do not count as active.
    if (!text::StartsWith(e.name, "*")) ++b.activeMaps;
    b.mapList.push_back(std::move(e));
  }
  b.mapListLoaded = true;
  return true;
}

bool ReadEditorMapList(Editor& ed) {
  // The list is read once and kept. The flag is set on success alone, so a failed attempt asks for
  // the file again next time.
  if (ed.bulk.mapListLoaded) return true;
  bool esc = false;
  std::string a = text::Trim(Ask(ed, "FileSpec for MAPLIST.vem if not \\VEMO\\MAPLIST.VEM", &esc));
  if (esc) return false;
  if (a.empty()) a = "\\vemo\\Maplist.vem";
  std::string name = HomePath(a);
  std::vector<std::string> lines;
  std::string data;
  if (!ed.pf.files.Exists(name) || ed.pf.files.IsDir(name) || !ed.pf.files.ReadAll(name, data)) {
    ErrorMessage(ed, 53, a);
    return false;
  }
  if (data.size() > kMaxBulkFileBytes) {
    PromptLine(ed, "NOT A MAP LIST: " + a + " is far larger than any map list");
    return false;
  }
  ed.pf.files.ReadLines(name, lines);
  std::string why;
  if (!ParseEditorMapList(lines, ed.bulk, why)) {
    PromptLine(ed, "NOT A MAP LIST: " + a + " has " + why);
    return false;
  }
  // Parsing succeeded here, so a filled why is a notice about the cut and not an error.
  if (!why.empty()) PromptLine(ed, "MAP LIST CUT: " + why);
  if (ed.bulk.activeMaps >= 149) {
    pf::Screen& s = ed.pf.screen;
    ClearScreen(ed);
    s.PrintAt(2, 5, "WARNING: Too many ACTIVE MAPS (more than 150) in MAPLIST.map file for VEMO");
    s.PrintAt(4, 10, "Use EDITOR to suppress mapnames with an (*) that you don't need.");
    Ask(ed, "HIT RETURN to continue");
  }
  return true;
}

void MapListCommand(Editor& ed) {
  if (!ReadEditorMapList(ed)) return;
  pf::Screen& s = ed.pf.screen;
  auto header = [&] {
    ClearScreen(ed);
    s.PrintAt(1, 1, "MAPS in MAPLIST.map (*MAPS are suppressed)     [For now, use EDITOR to modify]");
    s.PrintAt(3, 1, "MAP NAME      LATcen LONcen  RANGE COmments");
    s.PrintAt(4, 1, "------------  ------ ------- ----- -------------------------------------------");
  };
  header();
  int row = 5;
  const auto& list = ed.bulk.mapList;
  for (size_t k = 0; k < list.size(); ++k) {
    const int number = static_cast<int>(k) + 1;
    // The page turns before every 19th entry: the first page holds 18 entries on rows 5 to 22, and
    // later full pages hold 19, such as 19 to 37 on rows 5 to 23.
    if (number % 19 == 0) {
      s.PrintAt(kBottomRow, 1, "HIT RETURN to continue");
      std::string key;
      while (!ed.ended && (key = WaitKey(ed)) != "\r") {
      }
      if (ed.ended) return;
      header();
      row = 5;
    }
    const EditorMapListEntry& e = list[k];
    s.PrintAt(row, 1, text::Left(e.name, 12));
    s.PrintAt(row, 14, Cut2(e.lat));
    s.PrintAt(row, 21, Cut2(e.lon));
    s.PrintAt(row, 29, text::Str(e.range) + " ");
    s.PrintAt(row, 36, text::Left(text::LTrim(e.comment), 43));
    ++row;
  }
  s.PrintAt(kBottomRow, 1, text::Pad("LIST COMPLETE. CONTINUE WITH NEXT TESSEL COMMAND...", 80));
}

void DrawAllMapBorders(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  const double R = ed.view.range;
  const double cosLat = std::max(0.01, std::cos(ed.view.centreLat * kDegToRad));
  for (const EditorMapListEntry& e : ed.bulk.mapList) {
    double x, y;
    LatLonToScreen(ed, e.lat, e.lon, x, y);
    // Half height in pixels: a map of range 64 seen at view range 128 gives 64 * 78.125 / 60,
    // about 83.
    const double hh = e.range * (10000 / R) / 60;
    const double hw = hh * 1.6 * cosLat;
    int colour = 15;
    // The ladder tests the largest size first with strict limits, so a range of exactly 128 falls
    // through to colour 12, not 11.
    if (e.range > 256) colour = 13;
    else if (e.range > 128) colour = 11;
    else if (e.range > 64) colour = 12;
    else if (e.range > 32) colour = 14;
    // The limit is strict as well: a map whose range equals the minimum is not drawn.
    if (!(e.range > ed.allMapsMinRange)) continue;
    ScreenBox(s, x - hw, y - hh, x + hw, y + hh, colour);
    const int len = static_cast<int>(e.name.size());
    // The name goes at the lower right corner, so that corner must be on screen with room for the
    // text to its left. Maps no larger than a quarter of the view go unnamed to avoid clutter.
    if (y + hh > 8 && y + hh < 344 && x + hw > 8.0 * (len + 1) && x + hw < 632 && e.range > R / 4) {
      int row = static_cast<int>(std::lround((y + hh) / 8));
      // Text cells are 8 pixels wide: a corner at x = 320 is column 40, and a 7-letter name starts
      // at column 33.
      int col = static_cast<int>(std::lround((x + hw) / 8)) - len;
      if (row >= 1 && row < kHintRow && col >= 1) {  // the rows below carry the read-outs
        s.SetTextColour(colour);
        s.PrintAt(row, col, e.name);
        s.SetTextColour(15);
      }
    }
  }
  // Cleared after the borders are drawn, since boxes may run through the strip that carries the
  // message.
  s.FillBox(0, 336, 639, 349, 0);
  s.Box(0, 336, 639, 349, 14);
  s.SetTextColour(15);
  s.PrintAt(kBottomRow, 1, std::string(80, ' '));
  s.PrintAt(kBottomRow, 2, " Drawing all maps >" + text::Str(ed.allMapsMinRange) +
                               "mi.  F3 to see smaller, F4 for bigger, SPACE to cancel.");
}

namespace {

void ShowAllMaps(Editor& ed) {
  // Sets the mark that EditRedraw looks for. Without it the next redraw would show the plain map.
  ed.view.screenName = "SHOW";
  DrawLabels(ed, true);
  DrawAllMapBorders(ed);
}

}  // namespace

void AllMapsCommand(Editor& ed) {
  if (!ReadEditorMapList(ed)) return;
  ed.view.cursorLat = ed.view.centreLat;
  ed.view.cursorLon = ed.view.centreLon;
  Redraw(ed);
  // Lowers the minimum to half the view range but never raises it: at range 128 a minimum of 256
  // drops to 64, while at range 1024 it stays 256.
  if (ed.view.range / 2 < ed.allMapsMinRange) ed.allMapsMinRange = ed.view.range / 2;
  ShowAllMaps(ed);
}

void EditRedraw(Editor& ed) {
  // Read before Redraw, because a redraw that takes place sets the name to "MAP" and the mark
  // would be lost.
  const bool show = ed.view.screenName == "SHOW";
  Redraw(ed);
  // A redraw that did not happen (drawing suppressed, the run over) leaves the view as it was.
  if (show && ed.view.screenName == "MAP") ShowAllMaps(ed);
}

void AllMapsSmaller(Editor& ed) {
  ed.allMapsMinRange = std::max(1.0, ed.allMapsMinRange / 2);
  // Applied last, so it wins over the floor of 1: at view range 1 the minimum becomes 0.5. No
  // redraw is needed first, since a lower minimum only adds borders to those on screen.
  ed.allMapsMinRange = std::min(ed.allMapsMinRange, ed.view.range / 2);
  DrawAllMapBorders(ed);
}
