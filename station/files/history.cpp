// Track-history files (HSTS\TKddhhmm.HST) and beacon logs (LOGS\BLddhhmm.LOG,
// DXddhhmm.LOG in DX-cluster mode). Both are written whole through the
// platform's temp-and-rename write. A dated name that already exists (a
// second save in the same minute, or the same minute of another month) is
// never overwritten: the new lines are added after the file's own, leaving
// out those it already holds.
#include <set>

#include "platform/text.h"
#include "station/files/files.h"
#include "station/files/history.h"
#include "station/station.h"

namespace {

// "DDHHMM" of the receipt stamp.
std::string StampDigits(const Station& st) { return text::Left(st.tables.ReceiptStamp, 6); }

bool WantsFiles(const Station& st) { return st.tx.loggingFlag != 0 || st.files.saveRequested; }

}  // namespace

bool WriteDatedFile(Station& st, const std::string& path, const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  if (st.pf.files.Exists(path) && !st.pf.files.ReadLines(path, out)) return false;
  std::set<std::string> held(out.begin(), out.end());
  for (const std::string& line : lines)
    if (held.insert(line).second) out.push_back(line);
  return st.pf.files.WriteLines(path, out);
}

std::string HistoryLine(const std::string& record) {
  std::string s = text::RTrim(record);
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\x1a') c = ' ';
  return s;
}

void SaveTrackHistory(Station& st) {
  StationTables& t = st.tables;
  std::string name = "TK" + StampDigits(st) + ".HST";
  if (t.TrackCount < 1) return;
  bool keepTrail = false;
  if (WantsFiles(st)) {
    st.pf.screen.Print(" | TRACK-HISTORY=" + name);
    std::string path = "HSTS\\" + name;
    st.core.fileScratch = path;
    if (!st.pf.files.IsDir("HSTS")) {
      RecoverableError(st, err::kPathNotFound);
    } else {
      std::vector<std::string> lines;
      for (int i = 1; i <= std::min(t.TrackCount, kTrackSlots - 1); ++i) lines.push_back(HistoryLine(t.TrackMemory[i]));
      if (!WriteDatedFile(st, path, lines)) {
        // A full disk: the trail stays in memory for the next try.
        NoticeLine(st, " TRACK HISTORY NOT SAVED! Could not write " + path + " (disk full?). Trail kept.", 12);
        keepTrail = true;
      }
    }
  }
  if (!keepTrail) {
    // The new trail starts from the present positions.
    int n = std::clamp(t.StationCount, 0, kTrackSlots - 1);
    for (int i = 1; i <= n; ++i) t.TrackMemory[i] = t.PosList[i];
    t.TrackCount = n;
  }
  Beep(st, 800, 2);
}

void SaveBeaconLog(Station& st) {
  StationTables& t = st.tables;
  FilesState& f = st.files;
  int count = std::min(t.BeaconTextCount, kBeaconTextCapacity - 1);
  if (f.beaconLogRequested) {
    // The list is about to drop its oldest text: a log is due only when texts
    // not logged yet would go, that is when the text second to last at the
    // last log has reached the front (or was never set, or is gone). It is
    // written now, while the oldest is still there; the request flag stays
    // for Housekeeping, whose run then finds it served.
    f.beaconRequestServed = true;
    int marker = 0;
    for (int i = count; i >= 1 && marker == 0; --i)
      if (!f.lastLoggedBeacon.empty() && t.BeaconTextList[i] == f.lastLoggedBeacon) marker = i;
    if (marker > 2) return;
  } else if (f.beaconRequestServed && !f.saveRequested) {
    f.beaconRequestServed = false;
    return;
  } else {
    f.beaconRequestServed = false;
  }
  if (count < 1) return;
  std::string name = (st.config.dxClusterFlag != 0 ? "DX" : "BL") + StampDigits(st) + ".LOG";
  if (WantsFiles(st)) {
    st.pf.screen.Print(" | BEACON-LOG=" + name);
    std::string path = "LOGS\\" + name;
    st.core.fileScratch = path;
    f.saveRequested = false;
    if (!st.pf.files.IsDir("LOGS")) {
      RecoverableError(st, err::kPathNotFound);
    } else {
      std::vector<std::string> lines;
      for (int i = 1; i <= count; ++i)
        if (!text::RTrim(t.BeaconTextList[i]).empty()) lines.push_back(HistoryLine(t.BeaconTextList[i]));
      if (WriteDatedFile(st, path, lines)) {
        f.lastLoggedBeacon = count >= 2 ? t.BeaconTextList[count - 1] : t.BeaconTextList[count];
      } else {
        NoticeLine(st, " BEACON LOG NOT SAVED! Could not write " + path + " (disk full?).", 12);
      }
    }
  }
  Beep(st, 800, 2);
}
