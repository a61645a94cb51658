// The error policy: one handler decides, by error number, whether the failing
// operation is retried, skipped with LastErrorNumber left set for the caller
// to test, or whether the program ends through the diagnostic dump.
#include <algorithm>

#include "platform/text.h"
#include "station/station.h"

void Beep(Station& st, double hz, double ticks) {
  // A non-zero beepsOffFlag makes this a no-op, so callers such as RecoverableError beep without
  // testing the setting themselves.
  if (st.config.beepsOffFlag != 0) return;
  st.pf.speaker.Tone(hz, ticks);
}

// Only reports and classifies: the caller must act on the returned ErrorAction. The text starts at
// row 1, column 52. With kEnded the dump has already run and the ended flag is set.
ErrorAction RecoverableError(Station& st, int number) {
  CoreState& c = st.core;
  pf::Screen& s = st.pf.screen;
  // MainLoopPass zeroes this at the start of a pass, so a caller has to test it before then.
  c.lastErrorNumber = number;
  s.Locate(1, 52);
  if (number == err::kDeviceIo) {
    s.Print("  I/O-glitch-");
    return ErrorAction::kRetry;
  }
  if (number == err::kCommOverflow) {
    if (st.config.gpsAuxFlag == 0) s.Print(" Comm-buffer-overflow");
    // The label marks an overflow to be skipped. It is cleared here, so a later overflow is
    // retried unless the label has been set again.
    if (c.traceLabel == "TNCcomms") {
      c.traceLabel.clear();
      return ErrorAction::kContinue;
    }
    return ErrorAction::kRetry;
  }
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

void FatalErrorDump(Station& st, int number) {
  CoreState& c = st.core;
  pf::Screen& s = st.pf.screen;
  // Starts one row below the cursor and stops advancing at the last row. With 25 rows and the
  // cursor on 23, the first line goes to row 24 and the rest to 25.
  int row = std::min(s.CursorRow() + 1, c.textRows);
  auto line = [&](const std::string& t) {
    s.PrintAt(row, 1, t);
    if (row < c.textRows) ++row;
  };
  line("");
  line("***");
  if (number == err::kOutOfMemory) {
    line("OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
  } else {
    const StationTables& t = st.tables;
    line("LM,PM:" + text::Str(t.LatestIndex) + text::Str(t.CurrentIndex));
    line("a,I,J,K,fdx,LDx:" + text::Str(t.StationCount) + text::Str(t.LatestCount) +
         text::Str(t.TrackCount) + text::Str(t.HookedIndex) + text::Str(c.viewRingSlot) +
         text::Str(static_cast<double>(c.rxLineCount)));
    line("X,Y,X1,Y1" + text::Str(st.maps.cursorX) + text::Str(st.maps.cursorY) +
         text::Str(st.maps.lastX) + text::Str(st.maps.lastY));
    line("A$" + c.workLine);
    line("c$" + c.fileScratch);
    line("ES$" + c.traceLabel);
  }
  line("OOOPS! ERR number " + text::Str(number) + "  Hit ENTER to return to DOS");
  while (true) {
    std::string k = WaitKey(st);
    // WaitKey returns an empty key when the run is stopping or no key can come; without that test
    // this loop would never end.
    if (k.empty() || k == "\r") break;
  }
  // Set only after the wait: StopDue is true once ended is set, so WaitKey would return at once.
  c.ended = true;
}

bool ReadTextFile(Station& st, const std::string& dosName, std::vector<std::string>& lines) {
  // Stored before reading because RecoverableError prints fileScratch as the missing name. A
  // failed read is always reported as kFileNotFound, which never reaches the fatal dump.
  st.core.fileScratch = dosName;
  lines.clear();
  if (st.pf.files.ReadLines(dosName, lines)) return true;
  RecoverableError(st, err::kFileNotFound);
  return false;
}
