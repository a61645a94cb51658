// Backup save and reload dialogs: the save question and writer, the reader
// with its load and append modes, the FILE A / L screen and the quit screen.
// Files are written whole through the platform's temp-and-rename write, so a
// failed write (full disk, power cut) leaves the previous backup in place.
#include <cmath>

#include "platform/text.h"
#include "station/files/backup_format.h"
#include "station/files/files.h"
#include "station/station.h"

namespace {

// "VEMO HAS RESUMED PROCESSING..." on the prompt row, the last row blanked.
void ResumedNotice(Station& st) {
  BlankRow(st, st.core.textRows);
  PromptBox(st);
  st.pf.screen.Print("VEMO HAS RESUMED PROCESSING... Enter next VEMO command...");
}

}  // namespace

BackupView GetBackupView(const Station& st) {
  return {static_cast<float>(st.maps.centre.lat), static_cast<float>(st.maps.centre.lon),
          st.maps.range};
}

void SetBackupView(Station& st, const BackupView& view) {
  st.maps.centre.lat = view.lat;
  st.maps.centre.lon = view.lon;
  // A range of zero or less keeps the present one, though the centre has already been moved.
  if (view.range > 0) st.maps.range = view.range;
}

// Returns true only when a file was written. Answering NONE also gives false, so lastSaveFailed is
// what tells a failure from a choice not to save.
bool SaveBackup(Station& st, const std::string& defaultName) {
  int rows = st.core.textRows;
  BlankRow(st, rows);
  NoticeLine(st, " Consider using FREQ-xxx.xx or HF-xxxxx.xx for saving stations on this freq.", 14);
  std::string answer =
      text::Trim(PromptInput(st, "Enter NONE or filename if other than (" + defaultName + ")"));
  std::string name = answer.empty() ? defaultName : text::Upper(answer);
  name = BackupSaveName(name);
  NoticeLine(st, "", 0);
  if (name != "NONE.BK") st.pf.screen.PrintAt(rows - 1, 2, "SAVING " + name);
  std::string path = BackupPath(name);
  bool written = false;
  st.files.lastSaveFailed = false;
  if (path != "BAKS\\NONE.BK") {
    st.core.fileScratch = path;
    // The BAKS directory is needed only for names that do not bring their own place.
    if (!NamesOwnPlace(name) && !st.pf.files.IsDir("BAKS")) {
      RecoverableError(st, err::kPathNotFound);
      st.files.lastSaveFailed = true;
      return false;
    }
    if (!st.pf.files.WriteLines(path, BackupLines(st))) {
      // The old file is still whole: say so rather than pretend it was saved.
      NoticeLine(st, " BACKUP NOT SAVED! Could not write " + path + " (disk full?). Old file kept.",
                 12);
      Beep(st, 800, 3);
      Beep(st, 400, 3);
      st.files.lastSaveFailed = true;
      return false;
    }
    written = true;
    Beep(st, 800, 4);
    FrameRows(st, rows - 2, rows - 1, 14);
    // Saving under the standard name writes just the backup. A name of the operator's own also
    // brings the track history and the beacon log.
    if (text::Right(name, 9) != "BACKUP.BK") {
      st.files.saveRequested = true;
      SaveTrackHistory(st);
      SaveBeaconLog(st);
    }
  }
  // Reached after a save and after NONE, but not after a failure, which returns earlier and leaves
  // the NMEA log running.
  st.gps.nmeaLogOn = false;
  return written;
}

bool ReloadBackup(Station& st, const std::string& name, char mode) {
  std::string path = BackupPath(name);
  st.core.lastErrorNumber = 0;
  st.core.fileScratch = path;
  std::vector<std::string> lines;
  // The read comes before any change to the fade or the tables, so a file that cannot be read
  // leaves the station's data as it was.
  if (!ReadTextFile(st, path, lines)) return false;
  if (text::Upper(path) != "BAKS\\BACKUP.BK") {
    // Old receipt times would fade every reloaded station; fade waits 9999 s.
    if (st.files.fadeOffTime < 0) st.files.fadeWasOn = st.maps.fadeToGray;
    st.maps.fadeToGray = 0;
    st.files.fadeOffTime = st.pf.clock.Timer();
  }
  ApplyBackupLines(st, lines, mode);
  ShowLatest(st);
  // The second page still holds a picture from before the reload, so it is cleared while the first
  // stays in view, and a redraw is asked for.
  if (st.core.secondPage == 1) {
    st.pf.screen.SetPages(1, 0);
    st.pf.screen.Clear();
    st.pf.screen.SetPages(0, 0);
    st.core.visiblePage = 0;
    st.maps.redrawPending = true;
  }
  return true;
}

void RestoreFadeAfterReload(Station& st) {
  if (st.files.fadeOffTime < 0) return;
  if (std::fabs(st.pf.clock.Timer() - st.files.fadeOffTime) <= FilesState::kFadeOffSeconds) return;
  st.maps.fadeToGray = st.files.fadeWasOn;
  // A negative time marks that nothing is suspended, which lets the next reload remember the
  // setting afresh.
  st.files.fadeOffTime = -1;
}

// Returns the next free row, so the caller can go on printing below the list.
int PrintDirectory(Station& st, const std::string& pattern, int row, int lastRow) {
  constexpr int kColumnWidth = 16;
  constexpr int kPerRow = 80 / kColumnWidth;
  std::vector<std::string> names = st.pf.files.List(pattern);
  if (names.empty()) {
    if (row <= lastRow) st.pf.screen.PrintAt(row++, 1, "File not found");
    return row;
  }
  std::string line;
  int shown = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    line += text::Pad(names[i], kColumnWidth);
    // A row is printed when it has its five names (80 / 16) or when the names run out: 12 files
    // give rows of 5, 5 and 2.
    if (++shown % kPerRow == 0 || i + 1 == names.size()) {
      if (row > lastRow) break;
      // The last row that fits says how many more there are.
      if (row == lastRow && i + 1 < names.size())
        line = text::Left(line, 80 - kColumnWidth) + "... " + text::Num(names.size() - i - 1) + " more";
      st.pf.screen.PrintAt(row++, 1, text::Left(line, 80));
      line.clear();
    }
  }
  return row;
}

void BackupListScreen(Station& st, char mode) {
  ClearScreen(st);
  st.ui.screenName = "OTHR";
  pf::Screen& scr = st.pf.screen;
  int row = 2;
  for (const char* line :
       {"The following backup files are available.  Typically you save files for special",
        "events and for each frequency you monitor.  To facilitate reloading frequency ",
        "files, you only need to type the numeric digits (for the band you are on)."})
    scr.PrintAt(row++, 1, line);
  // Leaves one blank row under the heading and stops three rows short of the bottom. On 25 rows
  // the list has rows 6 to 22.
  PrintDirectory(st, "BAKS\\*.*", row + 1, st.core.textRows - 3);
  std::string answer =
      text::Trim(PromptInput(st, "Enter file for reload (B for BACKUP or CR for none):"));
  if (answer.empty()) {
    ResumedNotice(st);
    scr.Print("load aborted... ");
    return;
  }
  // The band is passed along because the operator may type just the digits of a frequency.
  std::string name = ReloadAnswerName(answer, st.config.hfFlag != 0);
  if (text::StartsWith(name, "FREQ") || text::StartsWith(name, "HF")) st.files.rememberedBackup = name;
  // Only 'A' appends; any other mode is treated as a load.
  ReloadBackup(st, name, mode == 'A' ? 'A' : 'L');
}

// Only asks the question: true means Q was pressed, and the saving announced on the screen is left
// to the caller.
bool QuitScreen(Station& st) {
  ClearScreen(st);
  st.ui.screenName = "OTHR";   // stays up when the operator goes back
  pf::Screen& scr = st.pf.screen;
  int row = 2;
  for (const char* line :
       {" All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD",
        " command.  To also save a Track History and Beacon log, you must give a name",
        " other than BACKUP or do a FILE-SAVE before you Quit, so that unique BK, LOG",
        " and HST files are saved.   Default filenames include  date/time as follows:", "",
        "       BKddhhmm.BK,      BLddhhmm.LOG     and     TKddhhmm.HST"})
    scr.PrintAt(row++, 1, line);
  // Row 10 of 25, clear of the text above, which ends on row 7.
  int answerRow = static_cast<int>(std::lround(0.4 * st.core.textRows));
  scr.PrintAt(answerRow, 1, " Hit RETURN to go back to program.  Hit Q to quit..");
  FrameRows(st, answerRow, answerRow, 10);
  std::string key = text::Upper(WaitKey(st));
  // Any key other than Q, in either case, goes back to the program, so a stray key cannot end it.
  if (key != "Q") return false;
  BlankRow(st, answerRow);
  return true;
}
