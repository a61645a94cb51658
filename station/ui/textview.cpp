// The forward-only text viewer for the help (".sys" in SYSTEM) and README
// (".TXT") files: 23 lines a page, Down adds one line, PgDn/Enter/Space the
// next page, Q ends; so does 75 s without a key. The text scrolls up the
// screen above the footer row as a PC text screen does.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text.h"
#include "station/station.h"
#include "station/ui/help.h"

namespace {

constexpr int kPageLines = 23;        // lines shown before the viewer waits
constexpr double kIdleSeconds = 75;   // no key this long ends the viewer

// Text rows 1..R-1 with their contents, so the screen can scroll up a row.
class ScrollArea {
 public:
  ScrollArea(pf::Screen& screen, int lastRow)
      : screen_(screen), lastRow_(std::max(lastRow, 1)), rows_(static_cast<size_t>(lastRow_)) {}
  // One file line; longer than 80 characters it wraps onto the next rows.
  void PrintLine(const std::string& line) {
    std::string rest;
    for (char c : line) {
      if (c == '\t') rest.append(8 - rest.size() % 8, ' ');   // tab stops every 8 columns
      else rest += c;
    }
    do {
      PutRow(text::Left(rest, 80));
      rest = text::Mid(rest, 81);
    } while (!rest.empty());
  }

 private:
  void PutRow(const std::string& s) {
    if (row_ > lastRow_) {
      rows_.erase(rows_.begin());
      rows_.emplace_back();
      for (int r = 1; r <= lastRow_; ++r) screen_.PrintAt(r, 1, text::Pad(rows_[r - 1], 80));
      row_ = lastRow_;
    }
    rows_[row_ - 1] = s;
    screen_.PrintAt(row_, 1, text::Pad(s, 80));
    ++row_;
  }
  pf::Screen& screen_;
  int lastRow_;
  std::vector<std::string> rows_;
  int row_ = 1;
};

}  // namespace

std::string WaitKeyWithin(Station& st, double seconds) {
  pf::Clock& clock = st.pf.clock;
  float start = clock.Timer();
  st.pf.Refresh();
  for (;;) {
    if (st.pf.keys.KeyWaiting()) return st.pf.keys.ReadKey();
    if (StopDue(st)) return "";
    // Elapsed time across midnight.
    double gone = std::fmod(clock.Timer() - start + 86400.0, 86400.0);
    if (gone >= seconds) return "";
    float before = clock.Timer();
    st.pf.Idle(seconds - gone);
    // Idle comes back at once while port data waits unread: sleep a little then.
    if (clock.Timer() == before && !st.pf.keys.KeyWaiting()) clock.Sleep(0.02);
  }
}

std::string TextFileName(const std::string& name, TextDir dir) {
  int len = static_cast<int>(name.size());
  std::string file = text::Find(name, ".", std::max(1, len - 3)) == 0 ? name + ".TXT" : name;
  return (dir == TextDir::kReadme ? "README\\" : "SYSTEM\\") + file;
}

void ShowTextFile(Station& st, const std::string& name, TextDir dir) {
  std::string file = TextFileName(name, dir);
  st.core.fileScratch = file;
  std::vector<std::string> lines;
  if (!ReadTextFile(st, file, lines)) return;
  pf::Screen& scr = st.pf.screen;
  int rows = st.core.textRows;
  ClearScreen(st);
  // The map is gone from the screen; a caller's own screen name stays.
  if (st.ui.screenName == "MAP") st.ui.screenName = "OTHR";
  scr.PrintAt(1, 1, "Loading " + file + "...");
  BlankRow(st, rows);
  scr.PrintAt(rows, 1,
              " F1(HELP)-FILES:   Use Down arrow key and PgDN to scroll.  Q to QUIT.          ");
  FrameRows(st, rows, rows, 11);
  ScrollArea area(scr, rows - 1);
  const std::string pgDn = pf::ExtendedKey(pf::scan::PgDn);
  const std::string down = pf::ExtendedKey(pf::scan::Down);
  size_t next = 0;
  int sincePage = 0;
  while (next < lines.size()) {
    if (sincePage < kPageLines) {
      area.PrintLine(lines[next]);
      st.core.traceLabel = "Last line read:" + lines[next];
      ++next;
      ++sincePage;
      continue;
    }
    std::string key = text::Upper(WaitKeyWithin(st, kIdleSeconds));
    if (key.empty() || key == "Q") break;   // idle too long, or quit
    if (key == pgDn || key == "\r" || key == " ") sincePage = 0;
    else if (key == down) sincePage = kPageLines - 1;
  }
  BlankRow(st, rows);
}
