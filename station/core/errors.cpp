// The error policy: one handler decides, by error number, whether the failing
// operation is retried, skipped with LastErrorNumber left set for the caller
// to test, or whether the program ends through the diagnostic dump.
#include <algorithm>
#include <new>

#include "platform/text.h"
#include "station/files/backup_format.h"
#include "station/station.h"

// Turns a failure into a message plus a decision. RecoverableError hands the caller an action, and
// numbers it cannot continue from go to FatalErrorDump, whose ended flag stops the main loop.
// FatalFault is the route for exceptions caught by MainLoopPass: it tries KeepLists first, then
// shows the same dump. Callers share state through CoreState: fileScratch must name the file
// before an operation fails, because the messages print it.
void Beep(Station& st, double hz, double ticks) {
  if (st.config.beepsOffFlag != 0) return;
  st.pf.speaker.Tone(hz, ticks);
}

ErrorAction RecoverableError(Station& st, int number) {
  CoreState& c = st.core;
  pf::Screen& s = st.pf.screen;
  // The main loop resets this to 0 at the start of a pass, so a caller must test it before then.
  c.lastErrorNumber = number;
  s.Locate(1, 52);
  if (number == err::kDeviceIo) {
    s.Print("  I/O-glitch-");
    return ErrorAction::kRetry;
  }
  if (number == err::kCommOverflow) {
    if (st.config.gpsAuxFlag == 0) s.Print(" Comm-buffer-overflow");
    // The label works as a selector here: an overflow under "TNCcomms" skips the operation, and
    // clearing it means a further overflow is retried unless the label is set again.
    if (c.traceLabel == "TNCcomms") {
      c.traceLabel.clear();
      return ErrorAction::kContinue;
    }
    return ErrorAction::kRetry;
  }
  // Glitches and overflows have returned by now, so they stay silent.
  Beep(st, 800, 3);
  Beep(st, 400, 3);
  switch (number) {
    case err::kFileNotFound:
      s.Print(c.fileScratch + "-NotFound");
      return ErrorAction::kContinue;
    case err::kBadFileNumber:
      s.Print(c.fileScratch + "-Bad#");
      return ErrorAction::kContinue;
    case err::kBadFileName:
      s.Print(c.fileScratch + "-BadName");
      return ErrorAction::kContinue;
    case err::kPastEnd:
      return ErrorAction::kContinue;
    case err::kPathNotFound:
      s.Print("ERROR! Check your VEMO SUBDIRECTORIES");
      return ErrorAction::kContinue;
    case err::kSyntax:
      s.Print("SYNTAX-error");
      break;
    default:
      break;
  }
  FatalErrorDump(st, number);
  return ErrorAction::kEnded;
}

// Returns the resolved path of the first place that accepts the lines, or an empty string when
// none does. Running out of memory while building the lines also gives the empty string.
std::string KeepLists(Station& st, const std::string& dosName, const std::string& spareName) {
  std::vector<std::string> lines;
  try {
    lines = BackupLines(st);
  } catch (const std::bad_alloc&) {
    return {};
  }
  const pf::Files& f = st.pf.files;
  std::vector<std::string> places;
  // QuitStation passes an empty name because its normal backup location has just failed.
  if (!dosName.empty()) places.push_back(dosName);
  places.push_back("\\" + spareName);
  for (const std::string& dir : f.spareDirs) places.push_back(dir + "/vemo-" + spareName);
  for (const std::string& place : places) {
    if (f.WriteLines(place, lines)) return f.Resolve(place);
  }
  return {};
}

void FatalFault(Station& st, int number) {
  CoreState& c = st.core;
  c.quitting = true;  // nothing is answered or run any more but the dump
  // Two letters plus at most six stamp characters keep the name within the DOS 8.3 limit.
  std::string name = "CR" + text::Left(st.tables.ReceiptStamp, 6) + ".BK";
  std::string kept;
  // If memory runs out here, kept stays empty and the dump still runs, reporting the lists as not
  // saved.
  try {
    kept = KeepLists(st, "BAKS\\" + name, name);
  } catch (const std::bad_alloc&) {
  }
  c.exitNote = kept.empty() ? "vemo: fatal error " + std::to_string(number) +
                                  "; the lists could not be saved"
                            : "vemo: fatal error " + std::to_string(number) +
                                  "; the lists were saved to " + kept;
  FatalErrorDump(st, number, kept.empty() ? "Lists NOT saved!" : "Lists saved to " + kept);
  c.exitStatus = 1;
}

void FatalErrorDump(Station& st, int number, const std::string& kept) {
  CoreState& c = st.core;
  pf::Screen& s = st.pf.screen;
  std::vector<std::string> lines = {"", "***"};
  // A 100-character path loses its first 23 characters: "..." plus the last 77 fills 80 columns.
  if (!kept.empty()) {
    // A long path keeps its end, where the file name is.
    lines.push_back(kept.size() <= 80 ? kept : "..." + kept.substr(kept.size() - 77));
  }
  // Out of memory skips the state lines.
  if (number == err::kOutOfMemory) {
    lines.push_back("OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
  } else {
    const StationTables& t = st.tables;
    lines.push_back("LM,PM:" + text::Str(t.LatestIndex) + text::Str(t.CurrentIndex));
    lines.push_back("a,I,J,K,fdx,LDx:" + text::Str(t.StationCount) + text::Str(t.LatestCount) +
                    text::Str(t.TrackCount) + text::Str(t.HookedIndex) + text::Str(c.viewRingSlot) +
                    text::Str(static_cast<double>(c.rxLineCount)));
    lines.push_back("X,Y,X1,Y1" + text::Str(st.maps.cursorX) + text::Str(st.maps.cursorY) +
                    text::Str(st.maps.lastX) + text::Str(st.maps.lastY));
    // Prefix and text together stay within 80 columns: 2 + 78 here, 3 + 77 for ES$.
    lines.push_back("A$" + text::Left(c.workLine, 78));
    lines.push_back("c$" + text::Left(c.fileScratch, 78));
    lines.push_back("ES$" + text::Left(c.traceLabel, 77));
  }
  lines.push_back("OOOPS! ERR number " + text::Str(number) + "  Hit ENTER to return to DOS");
  // From the row below the cursor, moved up as far as the whole dump needs
  // (a text screen would have scrolled).
  const int count = static_cast<int>(lines.size());
  // With 25 rows, 10 lines and the cursor on row 20, the smaller of 21 and 16 is taken, filling
  // rows 16 to 25.
  int row = std::min(s.CursorRow() + 1, c.textRows - count + 1);
  // On a screen shorter than the dump, output starts at row 1 and the last lines are cut.
  row = std::max(row, 1);
  for (const std::string& l : lines) {
    if (row > c.textRows) break;
    BlankRow(st, row);
    s.PrintAt(row++, 1, l);
  }
  try {
    while (true) {
      std::string k = WaitKey(st);
      if (k.empty() || k == "\r") break;
    }
  } catch (const RunStopped&) {
    // A stop or a signal while the dump waits only ends the wait.
  }
  c.ended = true;
}

bool ReadTextFile(Station& st, const std::string& dosName, std::vector<std::string>& lines) {
  // Set before the read because RecoverableError prints this name.
  st.core.fileScratch = dosName;
  lines.clear();
  if (st.pf.files.ReadLines(dosName, lines)) return true;
  // The returned action can be ignored: this number always yields kContinue.
  RecoverableError(st, err::kFileNotFound);
  return false;
}
