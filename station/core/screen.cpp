// The screen helpers every part of the station draws with: the status box on
// row 1, the notice and prompt rows near the bottom, the banner on the last
// row, clearing onto page 0, the row layout for 25 or 43 rows, and the typed
// answers read inside the yellow prompt box.
#include <algorithm>

#include "platform/text.h"
#include "station/station.h"

namespace {

constexpr int kStatusBoxWidth = 21;   // row 1, columns 60 to 80

constexpr const char* kBanner =
    " **|  Packet Processing is SUSPENDED while YELLOW-boxed PROMPTS are visible |**";

// Pixel row of the bottom edge of text row `row`: the boundary below it, or
// one pixel above that for the last two rows (the boundary under the last row
// is off the picture).
int RowBottom(Station& st, int row) {
  int y = row * st.core.cellHeight;
  if (row >= st.core.textRows - 1) y -= 1;
  return std::min(y, st.pf.screen.Height() - 1);
}

}  // namespace

void FrameRows(Station& st, int firstRow, int lastRow, int colour) {
  int top = (firstRow - 1) * st.core.cellHeight;
  st.pf.screen.Box(0, top, 639, RowBottom(st, lastRow), colour);
}

void BlankRow(Station& st, int row) { st.pf.screen.PrintAt(row, 1, text::Spaces(80)); }

void StatusBox(Station& st, const std::string& text, int colour) {
  st.core.statusHeldFor = 0;   // a newer status replaces a timed one, and ends its time
  // Columns 60 to 80: the frame reaches the right edge, so notices of 21
  // characters (" HSP PORT TIME OUT...") show whole.
  st.pf.screen.PrintAt(1, 60, text::Pad(text, kStatusBoxWidth));
  st.pf.screen.Box(404, 0, 639, RowBottom(st, 1), colour);
}

void TimedStatusBox(Station& st, const std::string& text, int colour, float seconds) {
  StatusBox(st, text, colour);
  st.core.statusHeldFor = seconds;
  st.core.statusHeldUntil = st.pf.clock.Timer() + seconds;
}

bool StatusBoxHeld(const Station& st) {
  // Seconds since midnight: after midnight the clock is far below the end
  // time, and the box must not then stand for a day.
  float left = st.core.statusHeldUntil - st.pf.clock.Timer();
  return st.core.statusHeldFor > 0 && left > 0 && left <= st.core.statusHeldFor;
}

void NoticeLine(Station& st, std::string_view text, int colour) {
  int row = st.core.textRows - 1;
  // The text on a blanked row: one print of the whole row.
  st.pf.screen.PrintRow(row, text);
  FrameRows(st, row, row, colour);
}

void PromptBox(Station& st) {
  int row = st.core.textRows - 2;
  st.pf.screen.PrintAt(row, 1, text::Spaces(79));
  FrameRows(st, row, row, 14);
  st.pf.screen.Locate(row, 2);
}

void ClearScreen(Station& st) {
  pf::Screen& s = st.pf.screen;
  // Page 1 keeps the map while another screen is shown on page 0, so the
  // page cleared is page 0, never the drawing page the map was left on.
  if (st.core.secondPage == 1) {
    s.SetPages(s.DrawPage(), 0);
    st.core.visiblePage = 0;
  }
  s.SetPages(0, 0);
  s.Clear();
  s.Locate(1, 1);
}

void DrawBanner(Station& st) {
  int row = st.core.textRows;
  st.pf.screen.PrintAt(row, 1, kBanner);
  FrameRows(st, row, row, 12);
}

void RowLayout(Station& st, int rows) {
  CoreState& c = st.core;
  c.textRows = rows;
  int h = c.cellHeight;
  for (int k = 1; k <= 5; ++k) c.topFrame[k - 1] = k * h;
  const int bottomRows[7] = {rows - 7, rows - 6, rows - 4, rows - 3, rows - 2, rows - 1, rows};
  for (int i = 0; i < 7; ++i) {
    int y = bottomRows[i] * h;
    if (i >= 5) y -= 1;  // the last two boundaries are drawn one pixel above
    c.bottomFrame[i] = y;
  }
  st.pf.screen.SetTextRows(rows);
  if (c.displayClass == "VGA") st.pf.screen.SetPalette(6, 6);
  if (rows == 25) {
    st.pf.screen.PrintAt(15, 10, "LOW res 25 line mode.  Hit any VEMO command to continue...");
  } else if (rows == 43) {
    st.pf.screen.PrintAt(15, 10,
                         "HIGH RESOLUTION 43 LINE MODE.  Hit any VEMO command to continue...");
  }
}

float Now(Station& st) { return st.pf.clock.Timer(); }

// Counts run time across midnight so --run-for works on either clock.
static void TrackRunTime(Station& st) {
  CoreState& c = st.core;
  float now = st.pf.clock.Timer();
  if (c.lastTimerSeen >= 0) {
    double d = now - c.lastTimerSeen;
    if (d < 0) d += 86400;
    c.runElapsed += d;
  }
  c.lastTimerSeen = now;
}

bool StopDue(Station& st) {
  CoreState& c = st.core;
  if (c.ended) return true;
  if (c.stopRequested) {
    if (c.stopTaken) return true;
    throw RunStopped{};
  }
  TrackRunTime(st);
  if (c.stopAtElapsed >= 0 && c.runElapsed >= c.stopAtElapsed) {
    c.stopRequested = true;
    throw RunStopped{};
  }
  if (st.pf.quitRequested) {
    if (c.quitting) return true;
    throw RunStopped{true};
  }
  return false;
}

// True when no key can ever come: no window and the key script is used up.
static bool NoMoreKeys(Station& st) {
  return st.pf.window == nullptr && !st.pf.keys.KeyWaiting() && st.pf.keys.SecondsUntilKey() < 0;
}

// Waits a little for a key without spinning: on the virtual clock time moves
// to the next scripted key (or on by a second when none will ever come).
static void WaitForKeyBriefly(Station& st) {
  st.pf.Refresh();
  if (st.pf.keys.KeyWaiting()) return;
  double until = st.pf.keys.SecondsUntilKey();
  double step = 0.02;
  if (st.pf.clock.IsVirtual()) {
    if (until > 0) step = std::min(until, 1.0);
    else if (until < 0) step = 1.0;
  } else if (NoMoreKeys(st) || st.pf.window) {
    step = 0.25;  // a window wakes the wait for a key; else only the run-time stop ends it
  }
  if (st.core.stopAtElapsed >= 0)
    step = std::clamp(st.core.stopAtElapsed - st.core.runElapsed, 0.001, step);
  if (st.pf.window && !st.pf.clock.IsVirtual()) {
    st.pf.window->WaitEvents(st.pf.screen, step);
  } else {
    st.pf.clock.Sleep(step);
  }
}

std::string WaitKey(Station& st) {
  CoreState& c = st.core;
  while (!StopDue(st)) {
    bool key = st.pf.keys.KeyWaiting();  // may take in a close or a signal
    if (StopDue(st)) break;
    if (key) return st.pf.keys.ReadKey();
    if (NoMoreKeys(st)) {
      // A scripted run that stops at a set time keeps the prompt open until
      // then; one that stops when drained stops here, the prompt showing.
      // Without either, or once the quit runs, the wait ends with no key.
      if (c.quitting || (c.stopAtElapsed < 0 && !c.stopWhenDrained)) return {};
      if (c.stopAtElapsed < 0) {
        c.stopRequested = true;
        continue;
      }
    }
    WaitForKeyBriefly(st);
  }
  return {};
}

std::string ReadAnswer(Station& st, int maxLen, bool* escaped) {
  if (escaped) *escaped = false;
  pf::Screen& s = st.pf.screen;
  const int row = s.CursorRow(), col = s.CursorCol();
  std::string answer;
  while (true) {
    std::string key = WaitKey(st);
    if (key.empty()) {  // the run is stopping
      if (escaped) *escaped = true;
      return {};
    }
    if (key == "\r") break;
    if (key == "\x1b") {
      if (escaped) *escaped = true;
      answer.clear();
      break;
    }
    if (key == "\b") {
      if (!answer.empty()) {
        answer.pop_back();
        s.PrintAt(row, col + static_cast<int>(answer.size()), " ");
      }
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 &&
               static_cast<int>(answer.size()) < maxLen) {
      s.PrintAt(row, col + static_cast<int>(answer.size()), key);
      answer += key;
    }
    s.Locate(row, col + static_cast<int>(answer.size()));
  }
  return answer;
}

std::string PromptInput(Station& st, const std::string& prompt, bool* escaped, int maxLen) {
  PromptBox(st);
  st.pf.screen.Print(prompt + "? ");
  return ReadAnswer(st, maxLen, escaped);
}
