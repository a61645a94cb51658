// Loading, listing, saving and beginning maps, and quitting. Every save goes
// through the platform's atomic write (temporary file, flush, rename), so a
// refused save leaves the old file whole; a damaged or oversized file loads
// what fits and says so, and a file that is not a map is refused.
#include <algorithm>
#include <cmath>

#include "editor/editor.h"
#include "platform/text.h"

namespace {

// Moves maps between the disk, the editor's memory and the questions on the prompt row. A typed
// name goes through MapFileName and FindMapFile to LoadMap, and LoadMapData parses into a local
// map and checks it before it replaces the editor's state. SaveDialogue returns true once the file
// is written and the modification count is back at 0. QuitCommand, AskSaveFirst and SaveRecovery
// rest on that count, so a change that does not raise it can be lost without a question. An end of
// input reaches the dialogues as Esc with ed.ended set, which is why their loops test that flag.
bool Finite(double v) { return std::isfinite(v); }

// A header whose numbers cannot be a map's (binary, text, a damaged scale).
std::string HeaderFault(const MapHeader& h) {
  // An empty result means the header is usable. Non-finite numbers are turned away first, across
  // the whole header, so the range tests below compare real numbers.
  const auto& v = h.value;
  for (double x : v)
    if (!Finite(x)) return "a header number is not a number";
  if (!(v[kHdrPixelsPerDegree] > 0)) return "pixels per degree is not above 0";
  if (std::fabs(v[kHdrOriginLat]) > 90 || std::fabs(v[kHdrCentreLat]) > 90)
    return "a latitude is beyond 90 degrees";
  // Longitudes pass up to 360 either way, wider than the 180 NewMapDialogue accepts, so a file
  // that counts from 0 to 360 still loads.
  if (std::fabs(v[kHdrOriginLon]) > 360 || std::fabs(v[kHdrCentreLon]) > 360)
    return "a longitude is beyond 360 degrees";
  return "";
}

// Rounds down to a power of two through the base-2 logarithm: 100 gives 6.64, floored to 6, hence
// 64, while 64 stays 64. A range below 1, infinite or not a number gives 1 before any logarithm is
// taken.
double PowerOfTwoBelow(double range) {
  if (!(range >= 1) || !Finite(range)) return 1;
  double r = std::pow(2.0, std::floor(std::log2(range)));
  return std::min(r, kEditorMaxRange);
}

// A refused load, on the read-out row so the next prompt leaves it standing.
void LoadRefused(Editor& ed, const std::string& why) {
  ed.pf.screen.SetTextColour(12);
  // Padding to 80 columns covers whatever a longer earlier message left on this row.
  ed.pf.screen.PrintAt(kPointerRow, 1, text::Pad(why, 80));
  ed.pf.screen.SetTextColour(15);
}

// Anything but N counts as yes, and that includes a bare Enter and the empty text Ask returns on
// Esc. A caller must therefore look at escaped before it trusts a true result.
bool AskYes(Editor& ed, const std::string& prompt, bool* escaped) {
  std::string a = text::Upper(text::Trim(Ask(ed, prompt, escaped)));
  return a != "N";
}

}  // namespace

std::string HomePath(const std::string& typed) {
  // The prefix is matched on an upper-cased copy but cut from the text as typed, so the letter
  // case of the remainder survives.
  std::string up = text::Upper(typed);
  if (text::StartsWith(up, "\\VEMO\\")) return typed.substr(5);
  if (text::StartsWith(up, "C:\\VEMO\\")) return typed.substr(7);
  return typed;
}

std::string MapFileName(const std::string& typed) {
  std::string name = text::Trim(typed);
  // The search for a dot starts at the third character, so the dots of a leading ".." are not
  // taken for an extension: "..\AREA" becomes "..\AREA.MAP".
  if (text::Find(name, ".", 3) == 0) name += ".MAP";
  return name;
}

// Tries the name as given, then the same name under MAPS\, and returns an empty string when
// neither is a file. A directory of that name does not count as found.
std::string FindMapFile(Editor& ed, const std::string& dosName) {
  std::string name = HomePath(dosName);
  if (ed.pf.files.Exists(name) && !ed.pf.files.IsDir(name)) return name;
  std::string inMaps = "MAPS\\" + name;
  // A name that already carries a folder is not looked up under MAPS, since the user has said
  // where it lies.
  if (name.find('\\') == std::string::npos && name.find('/') == std::string::npos &&
      ed.pf.files.Exists(inMaps) && !ed.pf.files.IsDir(inMaps))
    return inMaps;
  return "";
}

void SetViewFromMap(Editor& ed) {
  const auto& v = ed.map.header.value;
  EditorView& view = ed.view;
  // The range in the header may be any number, but the view works in powers of two, so a map of
  // range 100 opens at 64.
  view.range = PowerOfTwoBelow(v[kHdrRange]);
  view.centreLat = view.cursorLat = v[kHdrCentreLat];
  view.centreLon = view.cursorLon = v[kHdrCentreLon];
  view.pointer = 2;
  view.feature = 1;
  view.lastMove = 1;
  // Comes after the new range and centre are stored, so that the limit applies to this map's view
  // and not to the previous one.
  LimitRange(ed);
}

// Puts the view and the per-map counters back to their defaults. It leaves the map, its name, the
// save form and the overlays in ed.bulk alone, so callers set the first three themselves and a
// loaded track stays.
void ResetEditor(Editor& ed) {
  ed.view = EditorView{};
  ed.modifications = 0;
  ed.lastKey.clear();
  ed.allMapsMinRange = 256;
  ed.lastImport = "    ";
}

bool LoadMap(Editor& ed, const std::string& dosName) {
  std::string data;
  if (!ed.pf.files.ReadAll(dosName, data)) {
    ErrorMessage(ed, 53, dosName);
    return false;
  }
  return LoadMapData(ed, data, dosName);
}

bool LoadMapData(Editor& ed, std::string_view data, const std::string& dosName) {
  // The size is tested before parsing, so an oversized file costs no parse time and no model
  // memory.
  if (data.size() > kMaxMapFileBytes) {
    LoadRefused(ed, "NOT A MAP FILE: " + dosName + " is far larger than any map");
    return false;
  }
  float start = ed.pf.clock.Timer();
  // Parsing goes into a local map. Until every check has passed nothing in ed.map changes, so a
  // refused file leaves the user's present map as it was.
  MapFile m;
  MapReadReport r = ReadMapFile(data, m);
  NormaliseMap(m);
  std::string fault = HeaderFault(m.header);
  // A header that ends early is fatal only when there is at most one entry to show for it. With
  // more entries the map is accepted, and the note further down reports the damage.
  if (!fault.empty() || (r.headerShort && m.x.size() <= 1)) {
    LoadRefused(ed, "NOT A MAP FILE: " + dosName + " (" +
                       (fault.empty() ? std::string("its header ends early") : fault) + ")");
    return false;
  }
  float took = ed.pf.clock.Timer() - start;
  // Must run before the view is filled in below, because it replaces the whole view and would wipe
  // autoRedraw and the new centre.
  ResetEditor(ed);
  ed.map = std::move(m);
  ed.saveCompressed = r.compressed;
  ed.mapName = dosName;
  // The timer starts again at midnight, which would make the difference negative: a load from
  // 86399 to 2 gives -86397, and adding 86400 yields the true 3 seconds.
  ed.loadSeconds = took < 0 ? took + 86400 : took;
  ed.view.autoRedraw = !text::StartsWith(ed.map.header.typeLine, "Map generated ");
  SetViewFromMap(ed);
  ed.note.clear();
  // A cut map takes precedence over a damaged one, so a file that is both gets the message with
  // the counts. The note is kept in ed.note for LoadDialogue to print once the map is drawn.
  if (r.entriesCut || r.featuresCut || r.labelsCut) {
    ed.note = "MAP TOO BIG: loaded the first " + std::to_string(ed.map.x.size()) + " entries, " +
              std::to_string(ed.map.featureNames.size()) + " names, " +
              std::to_string(ed.map.labels.size()) + " labels";
  } else if (r.endMissing || r.headerShort) {
    ed.note = "MAP FILE DAMAGED: " + dosName + " ends early; loaded what it holds";
  }
  return true;
}

void DirectoryDialogue(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  ClearScreen(ed);
  s.PrintAt(2, 30, "MAP FILES DIRECTORY");
  s.PrintAt(4, 5, "To display MAP files, enter the path to your xxxxxxx.MAP files.");
  s.PrintAt(5, 5, "For example, the default '\\VEMO\\MAPS\\*.MAP' will show all maps in the VEMO");
  s.PrintAt(6, 5, "directory.  Similarly '*.map' will search your present directory.");
  s.PrintAt(7, 5, "For any other path, enter the full file specification.");
  bool esc = false;
  std::string a = Ask(ed, "Enter Filespec for searching the DIRECTORY (" + ed.dirPattern + ")", &esc);
  if (esc) return;
  // An empty answer keeps the pattern shown in the prompt. A new one is stored as typed and
  // becomes the default for the next listing, and HomePath is applied afresh each time.
  if (!text::Trim(a).empty()) ed.dirPattern = text::Trim(a);
  std::string pattern = HomePath(ed.dirPattern);
  std::vector<std::string> names = ed.pf.files.List(pattern);
  if (names.empty()) s.PrintAt(9, 5, "No files match " + ed.dirPattern);
  ListNames(ed, names);
}

void LoadDialogue(Editor& ed) {
  // Taken on entry: with a map in memory Esc goes back to it, and without one the question is put
  // again, since there is nothing to return to.
  const bool haveMap = !ed.map.x.empty();
  while (!ed.ended) {
    bool esc = false;
    std::string a =
        text::Upper(text::Trim(Ask(ed, " Enter map FILENAME, or NEW, or ? for a list, or Q to quit)", &esc)));
    if (ed.ended) return;
    if (esc) {
      if (haveMap) {  // back to the map in memory
        Redraw(ed);
        return;
      }
      continue;
    }
    if (a.empty()) continue;
    if (a == "Q") {
      // Tells a quit the user chose from one forced by the end of input, where WaitKey sets
      // ed.ended alone.
      ed.quitChosen = true;
      ed.ended = true;
      return;
    }
    if (a == "?") {
      DirectoryDialogue(ed);
      continue;
    }
    if (a == "NEW") {
      NewMapDialogue(ed);
      if (ed.ended) return;
      // Esc inside NewMapDialogue leaves the earlier map untouched, so this also leads back to
      // that map. With no map at all the file question returns.
      if (!ed.map.x.empty()) {
        Redraw(ed);
        return;
      }
      continue;
    }
    std::string name = MapFileName(a);
    std::string found = FindMapFile(ed, name);
    if (found.empty()) {
      ErrorMessage(ed, 53, name);
      continue;
    }
    PromptLine(ed, " Loading " + name + "...");
    // On failure the loop asks again. The reason stands on the pointer row, which the prompt does
    // not overwrite.
    if (LoadMap(ed, found)) {
      Redraw(ed);
      // Printed after the redraw, in place of the "Loading" text, so the warning is the last thing
      // put on the prompt row.
      if (!ed.note.empty()) PromptLine(ed, ed.note);
      return;
    }
  }
}

bool SaveDialogue(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  while (!ed.ended) {
    bool esc = false;
    std::string a = text::Trim(Ask(ed, "Enter file name to save if other than " + ed.mapName, &esc));
    if (esc) {
      PromptLine(ed, "MAP NOT SAVED: the file on disk is unchanged");
      return false;
    }
    std::string name = ed.mapName;
    // HomePath and the default extension apply to a newly typed name. An empty answer reuses the
    // current map name unchanged.
    if (!a.empty()) {
      name = HomePath(a);
      if (name.find('.') == std::string::npos) name += ".map";
    }
    // A map begun with NEW has no name yet, so an empty answer cannot be saved and the question is
    // repeated.
    if (name.empty()) continue;
    PromptLine(ed, "Saving map to file named " + name + " ...");
    bool wroteCompressed = false;
    // The writer reports through wroteCompressed which form it really produced, which can differ
    // from the one requested.
    std::string data = WriteMapFile(ed.map, ed.saveCompressed, &wroteCompressed);
    if (!ed.pf.files.WriteAll(name, data)) {
      std::string folder;
      size_t slash = name.find_last_of("\\/");
      // The folder part, with its separator, decides the message: for "MAPS\A.MAP" it is "MAPS\",
      // and if that is no directory the path is reported as wrong. Otherwise the write itself was
      // refused.
      if (slash != std::string::npos) folder = name.substr(0, slash + 1);
      bool pathOk = folder.empty() || ed.pf.files.IsDir(folder);
      ErrorMessage(ed, pathOk ? 70 : 76);
      s.SetTextColour(12);
      s.PrintAt(kBottomRow, 1, text::Pad("MAP NOT SAVED: " + name + " was refused; the old file is kept", 80));
      s.SetTextColour(15);
      continue;
    }
    // Name and count change after a successful write and not before, so a refused save still
    // counts as unsaved and the next prompt offers the old name.
    ed.mapName = name;
    ed.modifications = 0;
    // Follows the writer when it fell back to ASCII, so the setting matches the file on disk.
    if (ed.saveCompressed && !wroteCompressed) ed.saveCompressed = false;
    const int n = Entries(ed), l = static_cast<int>(ed.map.labels.size());
    // A caution and not a refusal: the file is already written, and the function still returns
    // true.
    if (n > kStationPointLimit || l > kStationLabelLimit) {
      ClearScreen(ed);
      s.PrintAt(9, 29, "CAUTION!");
      // The row moves on with each message, so a single warning lands on row 11 whichever limit
      // was passed.
      int row = 11;
      if (n > kStationPointLimit)
        s.PrintAt(row++, 1, "            The number of points," + text::Str(n) + " is greater than" +
                                text::Str(kStationPointLimit));
      if (l > kStationLabelLimit)
        s.PrintAt(row++, 1, "            The number of LABELS," + text::Str(l) + " is greater than" +
                                text::Str(kStationLabelLimit));
      s.PrintAt(18, 12, " Therefore this map will not work with VEMO (yet) ");
      Ask(ed, "HIT Enter to continue...");
    }
    Redraw(ed);
    PromptLine(ed, "Map saved to " + name);
    return true;
  }
  return false;
}

void SaveFormCompressed(Editor& ed) {
  if (!CanCompress(ed.map)) {
    ed.pf.screen.SetTextColour(12);
    ed.pf.screen.PrintAt(20, 10, "POINTS OUT OF RANGE.  CANNOT COMPRESS");
    ed.pf.screen.SetTextColour(15);
    ed.saveCompressed = false;
  } else {
    ed.saveCompressed = true;
    // Nothing is written here. Counting the change of form as a modification makes QuitCommand
    // offer a save, without which the file would keep its old form.
    ++ed.modifications;
  }
  ShowStatus(ed);
}

void SaveFormAscii(Editor& ed) {
  ed.saveCompressed = false;
  ShowStatus(ed);
}

// Reads "degrees,minutes" into decimal degrees: "34,30" gives 34 + 30/60 = 34.5. False means empty
// or non-finite input, and empty input leaves value as it was.
bool ParseDegMin(const std::string& a, double& value) {
  std::string t = text::Trim(a);
  if (t.empty()) return false;
  int comma = text::Find(t, ",");
  double d = text::Val(t);
  double m = comma ? std::fabs(text::Val(text::Mid(t, comma + 1))) : 0;
  // The sign is also read from the text, because "-0,30" has degrees equal to zero and would
  // otherwise come out as +0.5 instead of -0.5.
  bool negative = d < 0 || text::StartsWith(t, "-");
  value = std::fabs(d) + m / 60;
  if (negative) value = -value;
  return std::isfinite(value);
}

void NewMapDialogue(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  double lat = 0, lon = 0, ppd = 0;
  while (!ed.ended) {
    ClearScreen(ed);
    s.PrintAt(2, 5, "BEGINNING A NEW MAP FROM SCRATCH...");
    s.PrintAt(4, 5, "All points of a map are measured to the right (east) and down (south) from its");
    s.PrintAt(5, 5, "ORIGIN, so choose an origin above and to the left of the whole area.");
    bool esc = false;
    std::string a = Ask(ed, "Enter the LATITUDE  of the ORIGIN in degrees , minutes (DD, mm.xx)", &esc);
    if (esc) return;
    // An unusable answer starts the dialogue over from the latitude, not just from the question
    // that failed.
    if (!ParseDegMin(a, lat) || std::fabs(lat) > 90) continue;
    a = Ask(ed, "Enter the LONGITUDE of the ORIGIN in degrees , minutes (DDD, mm.xx)", &esc);
    if (esc) return;
    if (!ParseDegMin(a, lon) || std::fabs(lon) > 180) continue;
    s.PrintAt(8, 5, "Choose the number of pixels per degree to set the map scale:");
    s.PrintAt(10, 5, "Approximate size              Range from center  Resolution Pixels/Deg");
    s.PrintAt(11, 5, std::string(71, '-'));
    s.PrintAt(12, 5, "Typical state                      128 mi         400 yds      240");
    s.PrintAt(13, 5, "Several County region               64 mi         200 yds      450");
    s.PrintAt(14, 5, "Typical VHF range                   32 mi         100 yds      900");
    s.PrintAt(15, 5, "Big metro area, 1:100,000 scale     16 mi         160 ft      1800");
    s.PrintAt(16, 5, "Four 7.5 min maps                    8 mi          80 ft      3600");
    s.PrintAt(17, 5, "One 7.5 min map, 1: 24,000 scale     4 mi          40 ft      7200");
    a = Ask(ed, "Enter desired Pixels/Deg", &esc);
    if (esc) return;
    ppd = text::Val(a);
    // A scale of 0 (or below, or one no 16-bit map could use) asks again.
    if (ppd > 0 && ppd <= 1e6 && std::isfinite(ppd)) break;
  }
  if (ed.ended) return;
  // The editor's state is first touched here, after all three answers are in, so Esc at any
  // question above leaves the present map intact.
  ResetEditor(ed);
  ed.map = NewMapFile(lat, lon, ppd);
  ed.saveCompressed = false;
  // With no name, SaveDialogue insists on one and SaveRecovery falls back to NEWMAP.
  ed.mapName.clear();
  const auto& v = ed.map.header.value;
  ed.view.range = PowerOfTwoBelow(v[kHdrRange]);
  ed.view.centreLat = ed.view.cursorLat = v[kHdrCentreLat];
  ed.view.centreLon = ed.view.cursorLon = v[kHdrCentreLon];
  LimitRange(ed);

  s.Clear();
  s.SetTextColour(15);
  const char* lines[] = {
      "YOU ARE NOW READY TO DRAW A NEW MAP...",
      "",
      "The YELLOW box shows the largest values permitted for this origin and scale.",
      "The PURPLE box shows the same limits, moving with the map centre.",
      "The WHITE box is the map range from its centre, as the map list will use it.",
      "",
      "To draw with the cursor: ALT-N begins a feature at the cursor, then move the",
      "cursor and use ALT-A for each further point.",
      "To draw with a digitizer: ALT-O once to set it up, then ALT-B for each feature.",
      "",
      "Add LABELS on the map at the current cursor location by using the ALT-L key. ",
      "When you are finished, be sure to SAVE the map using the CTRL-S command...",
      "",
      "FOR HELP, REMEMBER THE  H  KEY!",
  };
  int row = 3;
  for (const char* l : lines) s.PrintAt(row++, 5, l);
  PromptLine(ed, "Hit ENTER to proceed...");
  // Other keys are ignored. The test of ed.ended is needed because WaitKey then returns empty text
  // for ever, which never equals Enter.
  while (!ed.ended && WaitKey(ed) != "\r") {
  }
}

void QuitCommand(Editor& ed) {
  ClearScreen(ed);
  Beep(ed);
  bool esc = false;
  bool yes = AskYes(ed, "Really quit TESSEL (Y/N) [Y]", &esc);
  // Tested before Esc, since the end of input also reports Esc and there is no point in redrawing
  // then.
  if (ed.ended) return;
  if (esc || !yes) {
    Redraw(ed);
    return;
  }
  if (ed.modifications > 0) {
    bool save = AskYes(ed,
                       "**** MAP HAS BEEN MODIFIED " + std::to_string(ed.modifications) +
                           " TIMES BUT NOT SAVED!!!  SAVE NOW? (Y)",
                       &esc);
    if (ed.ended) return;
    if (esc) {
      Redraw(ed);
      return;
    }
    if (save && !SaveDialogue(ed)) {
      if (!ed.ended) Redraw(ed);
      return;  // a refused or abandoned save keeps the editor open
    }
  }
  ed.quitChosen = true;
  ed.ended = true;
}

// True means the caller may go on and replace the map: nothing was modified, the save succeeded,
// or the user answered N and gives the changes up. Esc and a failed save return false.
bool AskSaveFirst(Editor& ed) {
  if (ed.modifications <= 0) return true;
  bool esc = false;
  bool save = AskYes(ed,
                     "**** MAP HAS BEEN MODIFIED " + std::to_string(ed.modifications) +
                         " TIMES BUT NOT SAVED!!!  SAVE NOW? (Y)",
                     &esc);
  if (esc) return false;
  if (save) return SaveDialogue(ed);
  return true;
}

// Writes unsaved work beside the map under the extension .SAV and returns that name, or empty text
// when there was nothing to keep or the write failed.
std::string SaveRecovery(Editor& ed) {
  if (ed.modifications <= 0 || ed.map.x.empty()) return {};
  std::string name = ed.mapName.empty() ? "NEWMAP.MAP" : ed.mapName;
  size_t dot = name.find_last_of('.');
  size_t slash = name.find_last_of("\\/");
  // A dot counts as an extension only after the last separator: "MAPS\AREA.MAP" becomes
  // "MAPS\AREA.SAV", while "..\AREA" keeps its dots and becomes "..\AREA.SAV".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  name += ".SAV";
  // An edit cut short may have left the model half made: the copy written
  // is made whole first.
  MapFile whole = ed.map;
  NormaliseMap(whole);
  return ed.pf.files.WriteAll(name, WriteMapFile(whole, false)) ? name : std::string();
}
