// The CFIG file: 43 numbered lines read at start-up and written by the SETUP
// save command. Three line forms: a whole-line text, comma-separated fields
// (texts quoted, numbers in their shortest form, flags -1/0), and the printed
// number (blank or minus sign, the number, a blank) of lines 8 and 26.
#include "platform/text.h"
#include "station/station.h"

namespace {

constexpr const char* kMaxPeriodNote = ", Maximum time period between packets";

// Fields of a comma-separated line: a quoted field is taken without its
// quotes (and may hold commas); blanks around an unquoted field are dropped.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = line.size();
  // Each pass adds one field, so even an empty line gives one empty field. The end test comes
  // before the step past the comma, so "a," gives two fields, "a" and an empty one.
  while (true) {
    while (i < n && line[i] == ' ') ++i;
    std::string field;
    if (i < n && line[i] == '"') {
      size_t close = line.find('"', i + 1);
      // Without a closing quote the rest of the line is the field; i then lands beyond n, which
      // ends the loop.
      if (close == std::string::npos) close = n;
      field = line.substr(i + 1, close - i - 1);
      // Whatever stands between the closing quote and the next comma is dropped.
      i = close + 1;
      while (i < n && line[i] != ',') ++i;
    } else {
      size_t comma = line.find(',', i);
      if (comma == std::string::npos) comma = n;
      field = text::Trim(line.substr(i, comma - i));
      i = comma;
    }
    out.push_back(field);
    if (i >= n) break;
    ++i;  // past the comma
  }
  return out;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Joins numbers and quoted texts into one field-form line.
struct FieldLine {
  // Also tells N and T whether a comma is due: only the first item finds it empty. An empty text
  // still adds its two quotes, so the item after it gets its comma.
  std::string out;
  FieldLine& N(double v) {
    if (!out.empty()) out += ",";
    out += text::Num(v);
    return *this;
  }
  FieldLine& T(const std::string& s) {
    if (!out.empty()) out += ",";
    out += Quote(s);
    return *this;
  }
};

// Reads fields of one line by position; missing fields leave values as they are.
struct FieldReader {
  std::vector<std::string> f;
  // Moves on even when a field is missing, so each call stays tied to its position in the line. A
  // text field that is present but empty does overwrite the setting.
  size_t next = 0;
  explicit FieldReader(const std::string& line) : f(SplitFields(line)) {}
  bool More() const { return next < f.size(); }
  void N(float& v) {
    if (More()) v = static_cast<float>(text::Val(f[next]));
    ++next;
  }
  void N(double& v) {
    if (More()) v = text::Val(f[next]);
    ++next;
  }
  void N(int& v) {
    if (More()) v = text::ValInt(f[next]);
    ++next;
  }
  void T(std::string& v) {
    if (More()) v = f[next];
    ++next;
  }
};

// Returns a reference into the station tables, so assigning to the result changes the live record.
std::string& OwnRecord(Station& st) { return st.tables.PosList[0]; }
std::string& OwnStatus(Station& st) { return st.tables.LatestList[0]; }

}  // namespace

std::string OwnCall(Station& st) { return text::RTrim(text::Left(OwnRecord(st), 9)); }

void ConfigDefaults(Station& st) {
  std::string name = st.config.fileName;
  st.config = StationConfig{};
  st.config.fileName = name;
  st.maps.centre = {};
  st.maps.range = 8192;
}

// The order of the pushes is the file format, since ApplyConfigLines picks settings by line
// number. The count must stay at kCfigLines: 27 single lines, 12 paths and 4 views make 43. Change
// both functions together.
std::vector<std::string> ConfigLines(Station& st) {
  const StationConfig& c = st.config;
  std::vector<std::string> L;
  L.push_back(text::RTrim(OwnRecord(st)));
  L.push_back(text::RTrim(OwnStatus(st)));
  L.push_back(text::RTrim(c.mapListName));
  L.push_back(FieldLine{}.T(c.tncPortName).T(c.tncKind).out);
  L.push_back(FieldLine{}.N(c.aeaFlag).N(c.kamFlag).out);
  L.push_back(FieldLine{}.N(c.tncPresent).T(c.tncBaud).N(c.aux600Flag).out);
  L.push_back(FieldLine{}.N(c.mapLat).N(c.mapLon).N(c.mapRange).out);
  L.push_back(text::Str(c.maxPacketPeriod) + " " + kMaxPeriodNote);
  // Written as a bare line with only its right end trimmed, because the leading blank belongs to
  // the path.
  L.push_back(text::RTrim(c.unprotoPath));
  L.push_back(FieldLine{}.N(c.hfFlag).out);
  L.push_back(FieldLine{}.N(c.gpsAuxFlag).T(c.auxPortName).out);
  L.push_back(FieldLine{}.N(c.gpsTncFlag).N(c.hspFlag).T(c.auxBaud).out);
  L.push_back(FieldLine{}.N(c.wxFlag).N(c.rainGaugeUnit).out);
  L.push_back(FieldLine{}.N(c.dfFlag).N(c.dfspFlag).out);
  L.push_back(FieldLine{}.N(c.streetMapFlag).N(c.delormeFlag).out);
  L.push_back(FieldLine{}.N(c.gridSquareFlag).N(c.spaceFlag).out);
  L.push_back(FieldLine{}.N(c.devicePeriod).N(c.deviceTxPeriod).out);
  L.push_back(FieldLine{}.N(c.dgpsFlag).N(c.arnavFlag).out);
  L.push_back(FieldLine{}.N(c.timeZone).N(c.pcClockUtcFlag).N(c.ownBeaconsOnlyFlag).out);
  L.push_back(FieldLine{}.N(c.beepsOffFlag).N(c.screenSaverFlag).out);
  L.push_back(FieldLine{}.N(c.dxClusterFlag).N(c.cwSpeed).out);
  L.push_back(FieldLine{}.N(c.dxFreqCwFlag).N(c.dxSpotFilter).out);
  L.push_back(FieldLine{}.N(c.amtorFlag).N(c.magVar).N(c.groundLevel).out);
  L.push_back(FieldLine{}
                  .N(c.highTempAlarm)
                  .N(c.lowTempAlarm)
                  .N(c.rainAlarm)
                  .N(c.windAlarm)
                  .N(c.ownWxEnteredFlag)
                  .N(c.alarmRange)
                  .out);
  L.push_back(FieldLine{}.T(c.alias).N(st.core.maxTextRows).out);
  // Str supplies the blank or minus sign, and the added blank completes the printed form: 0 gives
  // " 0 " and -1 gives "-1 ".
  L.push_back(text::Str(c.mouseFlag) + " ");
  L.push_back(FieldLine{}.N(c.surveyLat).N(c.surveyLon).out);
  for (int i = 1; i <= kSavedPaths; ++i) L.push_back(text::RTrim(c.savedPaths[i]));
  for (const SavedView& v : c.savedViews) L.push_back(FieldLine{}.N(v.lat).N(v.lon).N(v.range).out);
  return L;
}

void ApplyConfigLines(Station& st, const std::vector<std::string>& lines) {
  StationConfig& c = st.config;
  MapState& m = st.maps;
  const int have = static_cast<int>(lines.size());
  for (int n = 1; n <= kCfigLines; ++n) {
    // Settings are stored as the lines are met, so a file of 30 lines has all 30 applied before
    // error 62 is raised at n = 31. Lines beyond the 43rd are ignored.
    if (n > have) {
      RecoverableError(st, err::kPastEnd);
      return;
    }
    const std::string& line = lines[n - 1];
    FieldReader r(line);
    switch (n) {
      case 1:
        // Padding comes first so that columns 11 to 16 exist for SetMid. The stamps are refreshed
        // before the copy, so the own record carries the current stamp and not the one saved in
        // the file.
        OwnRecord(st) = text::Pad(line, kRecordWidth);
        RefreshStamps(st);
        text::SetMid(OwnRecord(st), 11, text::Left(st.tables.ReceiptStamp, 6), 6);
        break;
      case 2: OwnStatus(st) = text::Pad(line, kLatestWidth); break;
      case 3:
        r.T(c.mapListName);
        // Only a copy is upper-cased for the test, so "maplist.eur" is accepted and keeps its
        // case. Any other start, or an empty line, falls back to the default list.
        if (!text::StartsWith(text::Upper(c.mapListName), "MAPLIST")) c.mapListName = "MAPLIST.USA";
        break;
      case 4: r.T(c.tncPortName); r.T(c.tncKind); break;
      case 5: r.N(c.aeaFlag); r.N(c.kamFlag); break;
      case 6: r.N(c.tncPresent); r.T(c.tncBaud); r.N(c.aux600Flag); break;
      case 7:
        r.N(c.mapLat); r.N(c.mapLon); r.N(c.mapRange);
        // The view is held twice, in the settings and in the live map state, and both must agree
        // after loading.
        m.centre = {c.mapLat, c.mapLon};
        m.range = c.mapRange;
        break;
      case 8: r.N(c.maxPacketPeriod); break;
      // Taken from the raw line, since the field reader would drop the leading blank and stop at
      // the first comma, as in " VIA RELAY,WIDE".
      case 9: c.unprotoPath = text::RTrim(line); break;
      case 10: r.N(c.hfFlag); break;
      case 11: r.N(c.gpsAuxFlag); r.T(c.auxPortName); break;
      case 12: r.N(c.gpsTncFlag); r.N(c.hspFlag); r.T(c.auxBaud); break;
      case 13: r.N(c.wxFlag); r.N(c.rainGaugeUnit); break;
      case 14: r.N(c.dfFlag); r.N(c.dfspFlag); break;
      case 15: r.N(c.streetMapFlag); r.N(c.delormeFlag); break;
      case 16: r.N(c.gridSquareFlag); r.N(c.spaceFlag); break;
      case 17: r.N(c.devicePeriod); r.N(c.deviceTxPeriod); break;
      case 18: r.N(c.dgpsFlag); r.N(c.arnavFlag); break;
      case 19: r.N(c.timeZone); r.N(c.pcClockUtcFlag); r.N(c.ownBeaconsOnlyFlag); break;
      case 20: r.N(c.beepsOffFlag); r.N(c.screenSaverFlag); break;
      case 21: r.N(c.dxClusterFlag); r.N(c.cwSpeed); break;
      case 22: r.N(c.dxFreqCwFlag); r.N(c.dxSpotFilter); break;
      case 23: r.N(c.amtorFlag); r.N(c.magVar); r.N(c.groundLevel); break;
      case 24:
        r.N(c.highTempAlarm); r.N(c.lowTempAlarm); r.N(c.rainAlarm);
        r.N(c.windAlarm); r.N(c.ownWxEnteredFlag); r.N(c.alarmRange);
        break;
      case 25: {
        r.T(c.alias);
        // Starts from the present count, so a line without this field changes nothing.
        int rows = st.core.maxTextRows;
        r.N(rows);
        // A count the adapter cannot show is not taken.
        if (rows == 25 || (rows == 43 && st.core.adapterMaxRows == 43)) st.core.maxTextRows = rows;
        break;
      }
      case 26: r.N(c.mouseFlag); break;
      case 27: r.N(c.surveyLat); r.N(c.surveyLon); break;
      default:
        if (n >= 28 && n <= 39) {
          c.savedPaths[n - 27] = text::RTrim(line);
        } else {
          SavedView& v = c.savedViews[n - 40];
          r.N(v.lat); r.N(v.lon); r.N(v.range);
        }
        break;
    }
  }
}

// Resets nothing itself: after a missing file, a short file or a short line, the earlier values
// stand, so ConfigDefaults has to run beforehand.
void LoadConfig(Station& st, const std::string& dosName) {
  std::vector<std::string> lines;
  if (!ReadTextFile(st, dosName, lines)) return;
  ApplyConfigLines(st, lines);
}

// The file a CFIG name means on the host: DOS drops trailing blanks of an
// extension, so "\CFIG71.HF " is the file CFIG71.HF.
static std::string HostCfigName(const std::string& name) { return text::RTrim(name); }

void SaveConfig(Station& st) {
  CoreState& core = st.core;
  pf::Screen& s = st.pf.screen;
  const int r = core.textRows;
  BlankRow(st, r - 1);
  BlankRow(st, r);
  s.PrintAt(r - 1, 1, " You may specify a 3 char extension to your CFIG filename so that when you");
  s.PrintAt(r, 1, " invoke VEMO from DOS, you can use a /XXX switch to choose your CFIG file.");
  FrameRows(st, r - 1, r, 14);
  std::string answer =
      PromptInput(st, "Enter an alternate CFIGfile extension (ie, GPS,WX,HF,MOB, etc) (VEM)");
  // Enter alone and Esc both arrive here as an empty answer and select VEM, whatever extension is
  // in use.
  if (answer.empty()) answer = "VEM";
  if (text::StartsWith(answer, "/")) answer = text::Mid(answer, 2);
  // A reference, so the name chosen below becomes the station's file in use.
  std::string& name = st.config.fileName;
  int dot = text::FindLast(name, ".");
  // The position counts from 1 and the dot is kept: in "\CFIG71.VEM" it is 8, which gives the head
  // "\CFIG71.".
  std::string head = dot > 0 ? text::Left(name, dot) : name + ".";
  // The extension is cut or padded to three characters: "MOBILE" becomes "MOB", and "HF" becomes
  // "HF " until HostCfigName trims it for the disk.
  name = head + text::Pad(text::Left(answer, 3), 3);
  BlankRow(st, r - 2);
  BlankRow(st, r - 1);
  DrawBanner(st);
  s.PrintAt(r - 2, 1, " Saving Config to " + name + "...");
  core.fileScratch = name;
  // The file keeps the view on the screen now.
  st.config.mapLat = static_cast<float>(st.maps.centre.lat);
  st.config.mapLon = static_cast<float>(st.maps.centre.lon);
  st.config.mapRange = st.maps.range;
  // The file is written whole to a temporary one and renamed over the old:
  // a failed write leaves the old configuration as it was.
  const bool saved = st.pf.files.WriteLines(HostCfigName(name), ConfigLines(st));
  if (!saved) RecoverableError(st, err::kBadFileName);
  SaveHomeView(st);
  ModeLine(st);
  if (!saved)
    NoticeLine(st, " CONFIG NOT SAVED!  The disk refused the file; " + HostCfigName(name) +
                       " is as it was.", 12);
}
