// Replay of a trail on the map: from the track memory (OPERATIONS R), from a
// track-history file, from a backup's position records, or from a raw NMEA
// log (FILE R). Outside files are read whole, up to kMaxReplayBytes; lines
// that hold no readable record are skipped and counted, and the count is
// said at the end.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/keyboard.h"
#include "platform/text.h"
#include "station/files/files.h"
#include "station/files/history.h"
#include "station/files/replay.h"
#include "station/station.h"

namespace {

constexpr std::uintmax_t kMaxReplayBytes = 16u << 20;

bool Digits(const std::string& s, int from, int to) {
  for (int c = from; c <= to; ++c)
    if (!std::isdigit(static_cast<unsigned char>(text::At(s, c)))) return false;
  return true;
}

// "DDMM.mmN" (degreeDigits 2) or "DDDMM.mmW" (3) starting at column `col`.
bool PositionText(const std::string& r, int col, int degreeDigits, const char* hemispheres) {
  int dot = col + degreeDigits + 2;
  if (!Digits(r, col, dot - 1) || text::At(r, dot) != '.' || !Digits(r, dot + 1, dot + 2)) return false;
  if (text::ValInt(text::Mid(r, col + degreeDigits, 2)) >= 60) return false;
  char h = text::At(r, dot + 3);
  return h != 0 && std::string(hemispheres).find(h) != std::string::npos;
}

const char* const kReplayHelp[] = {
    "Track history files are automatically saved when ever a FILES-SAVE is performed,",
    "or periodically whenever 100 position reports have been logged.  Track history",
    "files are named TKddhhmm.HST where ddhhmm is the day, hour and minute that the",
    "file was saved.  If several files result from one event, they can be joined",
    "together using any editor and renamed for easy recall.  Note also, that you",
    "can REPLAY backup files with the .BK extension.  And now you can replay raw",
    "NMEA DOS text files by giving the path and .DOS",
    "",
    "The following TRACK HISTORY files are in this directory:",
};

void Banner(Station& st, const std::string& text) {
  st.pf.screen.PrintAt(1, 51, text::Pad(text, 29));
  st.pf.screen.Box(404, 0, 639, st.core.cellHeight, 11);
}

bool OutsideMap(Station& st, double lat, double lon) {
  MapState& m = st.maps;
  MapGeometry(st);
  double x = ProjectX(m, lon), y = ProjectY(m, lat);
  return x < 0 || x > 639 || y < 0 || y > 349 * m.v;
}

// Runs the replay of `records` until their end or Q; `skipped` lines were
// unreadable.
void ReplayTracks(Station& st, const std::vector<std::string>& records, int skipped) {
  MapState& m = st.maps;
  int savedDr = m.deadReckoning;
  m.deadReckoning = 0;
  std::string filter =
      text::Upper(text::Trim(PromptInput(st, "Enter one callsign to AUTOTRACK, or hit ENTER to see all")));
  if (st.core.secondPage == 1 && m.mapShown && !m.redrawPending) {
    st.pf.screen.SetPages(1, 1);
    st.core.visiblePage = 1;
  } else {
    RedrawMap(st);
  }
  st.ui.screenName = "MAP";
  int rows = st.core.textRows;
  FrameRows(st, rows - 2, rows - 2, 14);
  double delay = 0.4;
  bool paused = false;
  Banner(st, " **** REPLAYING TRACKS *** ");
  NoticeLine(st, " REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Grid, Fast, Med, Slow, Pause, Quit ", 14);
  const std::string pgUp = pf::ExtendedKey(pf::scan::PgUp), pgDn = pf::ExtendedKey(pf::scan::PgDn),
                    home = pf::ExtendedKey(pf::scan::Home);
  std::size_t next = 0;
  while (!st.core.ended && !st.pf.quitRequested) {
    if (st.core.lastErrorNumber != 0) st.pf.screen.PrintAt(rows - 10, 40, "MAP not FOUND!");
    std::string key;
    if (paused) {
      Banner(st, " PAUSE!  Hit (P) to continue ");
      // Nothing can end a pause once a scripted run has no keys left.
      if (!st.pf.window && st.pf.keys.SecondsUntilKey() < 0) break;
      key = text::Upper(WaitKey(st));
    } else {
      if (next >= records.size()) break;
      std::string record = records[next++];
      if (!text::StartsWith(record, filter)) continue;
      st.pf.screen.PrintAt(rows, 1, text::Pad(text::Left(record, 79), 79));
      PosFix fix = ParsePosition(record);
      if (filter.size() >= 2 && OutsideMap(st, fix.lat, fix.lon)) {
        m.centre = {fix.lat, fix.lon};
        RedrawMap(st);
        Banner(st, " **** REPLAYING TRACKS *** ");
      }
      int mark = 0;
      DrwUnit(st, 1, record, mark, "", 0, 0);
      if (st.pf.keys.KeyWaiting()) {
        key = st.pf.keys.ReadKey();
        m.cursor = {fix.lat, fix.lon};
        if (key.size() == 1) key = text::Upper(key);
      }
    }
    if (key == pgUp) MapKeyPgUp(st);
    else if (key == pgDn) MapKeyPgDn(st);
    else if (key == home) MapKeyHome(st);
    else if (key == "C") m.features.calls = m.features.calls != 0 ? 0 : -1;
    else if (key == "F") delay = 0.1;
    else if (key == "M") delay = 0.4;
    else if (key == "S") delay = 1.6;
    else if (key == "P") paused = !paused;
    else if (key == "G") CapGrid(st);
    else if (key == " ") RedrawMap(st);
    else if (key == "Q") break;
    if (key == pgUp || key == pgDn || key == home || key == " ") Banner(st, " **** REPLAYING TRACKS *** ");
    if (!paused) PlainWait(st, static_cast<float>(delay));
  }
  NoticeLine(st, skipped > 0 ? " Replay skipped " + text::Num(skipped) + " unreadable lines" : "",
             skipped > 0 ? 12 : 0);
  m.cursor = m.centre;
  m.deadReckoning = savedDr;
  Housekeeping(st);
}

}  // namespace

std::vector<std::string> ReplayRecords(Station& st, ReplayKind kind, const std::vector<std::string>& lines,
                                       int& skipped) {
  std::vector<std::string> out;
  skipped = 0;
  if (kind == ReplayKind::kMemory) {
    // The last element is the station's present position, not trail.
    for (int i = 1; i < std::min(st.tables.TrackCount, kTrackSlots); ++i) out.push_back(st.tables.TrackMemory[i]);
    return out;
  }
  std::size_t i = 0;
  // The course and speed a VTG line gave carry on to the next fixes of this
  // file, not of the one replayed before it.
  if (kind == ReplayKind::kNmea) st.gps.replayCourse = "NUL/NUL";
  if (kind == ReplayKind::kBackup)
    while (i < lines.size() && !text::StartsWith(lines[i], "p,")) ++i;
  for (; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (kind == ReplayKind::kBackup) {
      if (!text::StartsWith(line, "p,")) break;   // past the position records
      line = line.substr(2);
    } else if (kind == ReplayKind::kNmea) {
      std::string t = text::Trim(line);
      if (t.empty()) continue;
      if (!NmeaRecord(st, t, line)) {
        // A sentence without a position is no fault; a damaged one is.
        if (t[0] != '$' || !NmeaChecksumOk(t)) ++skipped;
        continue;
      }
    }
    if (!ReplayableRecord(line)) {
      if (!text::Trim(line).empty()) ++skipped;
      continue;
    }
    out.push_back(text::Pad(text::Left(line, kRecordWidth), kRecordWidth));
  }
  return out;
}

bool ReplayableRecord(const std::string& line) {
  return line.size() >= 44 && !text::Trim(text::Left(line, 10)).empty() &&
         PositionText(line, kColLat, 2, "NS") && PositionText(line, kColLon, 3, "EW");
}

bool NmeaRecord(Station& st, const std::string& sentence, std::string& record) {
  std::string r = ReplayNmeaLine(st, text::Trim(sentence));
  if (r.empty()) return false;
  // The GPS conversion leaves the key blank and the primary table's "/" as
  // the symbol: the trail is the own station's, drawn with its own symbol.
  std::string own = st.tables.PosList[0];
  if (text::Trim(text::Left(own, 10)).empty()) own = NewStationRecord(st, text::Pad(OwnCall(st), 10));
  r = text::Pad(text::Left(r, kRecordWidth), kRecordWidth);
  text::SetMid(r, 1, text::Pad(text::Left(own, 10), 10), 10);
  const char table = text::At(own, kColLon - 1), symbol = text::At(own, kColSymbol);
  if (table == '/' || table == '\\') text::SetMid(r, kColLon - 1, std::string(1, table), 1);
  if (symbol > ' ' && symbol <= '~') text::SetMid(r, kColSymbol, std::string(1, symbol), 1);
  record = r;
  return true;
}

void ReplayFile(Station& st) {
  st.core.lastErrorNumber = 0;
  if (st.maps.plotMode == -1) st.maps.plotMode = 0;   // no PHG circles over the trail
  ClearScreen(st);
  st.ui.screenName = "OTHR";
  int row = 2;
  for (const char* line : kReplayHelp) st.pf.screen.PrintAt(row++, 1, line);
  PrintDirectory(st, "HSTS\\*.*", row + 1, st.core.textRows - 3);
  std::string answer = text::Trim(PromptInput(st, "Enter Filename desired"));
  if (answer.empty()) return;
  std::string name = text::Upper(answer);
  if (text::Find(name, ".", 2) == 0) name += ".HST";
  ReplayKind kind = ReplayKind::kHistory;
  std::string path = NamesOwnPlace(name) ? name : "HSTS\\" + name;
  if (text::Right(name, 2) == "BK") {
    kind = ReplayKind::kBackup;
    path = BackupPath(name);
  } else if (text::Right(name, 3) == "DOS") {
    kind = ReplayKind::kNmea;
    path = name;
  }
  st.ui.screenName = "none";
  std::error_code ec;
  auto size = std::filesystem::file_size(st.pf.files.Resolve(path), ec);
  std::vector<std::string> lines;
  if (ec || size > kMaxReplayBytes || !st.pf.files.ReadLines(path, lines)) {
    PromptBox(st);
    st.pf.screen.Print(!ec && size > kMaxReplayBytes ? "FILE ERROR! (over 16 MB)" : "FILE ERROR!");
    return;
  }
  int skipped = 0;
  std::vector<std::string> records = ReplayRecords(st, kind, lines, skipped);
  ReplayTracks(st, records, skipped);
}

void AutoTrackReplay(Station& st) {
  int skipped = 0;
  std::vector<std::string> records = ReplayRecords(st, ReplayKind::kMemory, {}, skipped);
  ReplayTracks(st, records, skipped);
}
