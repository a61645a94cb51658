// Prompts on the editor's prompt row, the colour menu, its messages and its
// sounds. A prompt waits inside the command in progress; when no key can
// come any more (a scripted run used up, the window closed) every wait
// returns at once as if Esc had been pressed and the run ends.
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "editor/editor.h"
#include "platform/text.h"

// Carries the editor's waiting for keys, its prompts and its error handling. Dialogues call Ask,
// which collects keys from WaitKey, and WaitKey gives empty text once ed.ended is set, so a loop
// that waits for one given key must test that flag too. A request to quit is honoured before keys
// still queued, and with no window a negative time to the next key means the script is used up.
// Guarded turns an escaped exception into FatalError, which saves what it can and ends the run.
std::string WaitKey(Editor& ed) {
  while (!ed.ended) {
    if (ed.pf.stopSignal && *ed.pf.stopSignal) ed.pf.quitRequested = true;
    if (ed.pf.quitRequested) {
      ed.ended = true;
      break;
    }
    if (ed.pf.keys.KeyWaiting()) return ed.pf.keys.ReadKey();
    if (ed.pf.window == nullptr && ed.pf.keys.SecondsUntilKey() < 0) {
      ed.ended = true;
      break;
    }
    ed.pf.Idle(0.05);
  }
  return {};
}

void PromptLine(Editor& ed, const std::string& text) {
  pf::Screen& s = ed.pf.screen;
  s.SetTextColour(15);
  s.PrintAt(kPromptRow, 1, std::string(80, ' '));
  s.PrintAt(kPromptRow, 1, text);
}

std::string Ask(Editor& ed, const std::string& prompt, bool* escaped) {
  if (escaped) *escaped = false;
  pf::Screen& s = ed.pf.screen;
  PromptLine(ed, prompt + "? ");
  const int row = kPromptRow;
  // The prompt and its "? " fill size + 2 columns, so typing starts at size + 3: a 10-letter
  // prompt puts it in column 13.
  const int col = std::min(80, static_cast<int>(prompt.size()) + 3);
  std::string answer;
  while (true) {
    std::string key = WaitKey(ed);
    // Escaped is what tells Esc from a bare Enter, as both return empty text.
    if (key.empty() || key == "\x1b") {
      if (escaped) *escaped = true;
      return {};
    }
    if (key == "\r") break;
    if (key == "\b") {
      if (!answer.empty()) {
        answer.pop_back();
        // After the pop, the answer's length is the offset of the character just removed, so the
        // blank lands on it.
        s.PrintAt(row, col + static_cast<int>(answer.size()), " ");
      }
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && answer.size() < 200) {
      // Characters past column 80 still join the answer, up to 200, but are not shown.
      if (col + static_cast<int>(answer.size()) <= 80)
        s.PrintAt(row, col + static_cast<int>(answer.size()), key);
      answer += key;
    }
  }
  return answer;
}

void Beep(Editor& ed) { ed.pf.speaker.Bell(); }

void ThreeTone(Editor& ed) {
  ed.pf.speaker.Tone(800, 4);
  ed.pf.speaker.Tone(1500, 3);
  ed.pf.speaker.Tone(500, 2);
}

// Returns a whole number from 1 to 15, or 0 when no valid colour was chosen.
int ColourMenu(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  s.SetTextColour(15);
  s.PrintAt(kBottomRow, 1, std::string(80, ' '));
  for (int n = 1; n <= 15; ++n) {
    s.PrintAt(kBottomRow, 1 + 5 * (n - 1), text::PadLeft(std::to_string(n), 2));
    // Each colour has five text columns, or 40 pixels: number 2 stands at column 6 and its swatch
    // runs from 56 to 80.
    s.FillBox(16 + 40 * (n - 1), 335, 40 * n, 349, n);
  }
  bool esc = false;
  std::string a = Ask(ed, "Select color (4,7,10-Hwys 11-Water 12-Hwy 13-Spcl 14-City)", &esc);
  s.FillBox(0, 335, 639, 349, 0);
  s.PrintAt(kBottomRow, 1, std::string(80, ' '));
  if (esc) return 0;
  double c = text::Val(a);
  if (c != static_cast<int>(c) || c < 1 || c > 15) return 0;
  return static_cast<int>(c);
}

void ErrorMessage(Editor& ed, int number, const std::string& name) {
  // Recorded even for a number without a text below, which prints nothing.
  ed.lastError = number;
  std::string t;
  switch (number) {
    case 57: t = "  I/O-error-User-logoff"; break;
    case 69: t = "  Comm-buffer-overflow"; break;
    case 53: t = "  file-" + name + "-not-found"; break;
    case 70: t = " WRITE PROTECTED!..."; break;
    case 76: t = "Wrong Path!"; break;
    case 71: t = "no disk!"; break;
    default: return;
  }
  pf::Screen& s = ed.pf.screen;
  s.SetTextColour(12);
  s.PrintAt(kPointerRow, 1, text::Pad(t, 80));
  s.SetTextColour(15);
}

namespace {

// The number an escaped error stands for, as the handler numbers them.
int ErrorNumberOf(std::exception_ptr e) {
  try {
    // Rethrowing lets the catch clauses sort the error by type. No class listed derives from
    // another, so their order does not matter.
    std::rethrow_exception(e);
  } catch (const std::bad_alloc&) {
    return 7;    // out of memory
  } catch (const std::length_error&) {
    return 7;
  } catch (const std::out_of_range&) {
    return 9;    // subscript out of range
  } catch (const std::overflow_error&) {
    return 6;    // overflow
  } catch (const std::invalid_argument&) {
    return 5;    // illegal function call
  } catch (...) {
    return 51;   // internal error
  }
}

}  // namespace

void FatalError(Editor& ed, int number) {
  ed.lastError = ed.fatalError = number;
  std::string kept;
  try {
    // Saving comes before the screen work and the wait for a key. A second exception from it is
    // swallowed, so the message still appears.
    kept = SaveRecovery(ed);
  } catch (...) {
    kept.clear();
  }
  pf::Screen& s = ed.pf.screen;
  s.SetTextColour(12);
  for (int r = kHintRow - 1; r <= kBottomRow; ++r) s.PrintAt(r, 1, std::string(80, ' '));
  if (number == 2) s.PrintAt(kHintRow - 1, 1, "SYNTAX-error");
  s.PrintAt(kPromptRow, 1, "Error beyond repair. Number = " + std::to_string(number));
  if (!kept.empty()) s.PrintAt(kPointerRow, 1, "The unsaved map is kept in " + kept);
  else if (ed.modifications > 0) s.PrintAt(kPointerRow, 1, "The unsaved changes could not be written!");
  s.PrintAt(kBottomRow, 1, "Hit RETURN to return to DOS");
  s.SetTextColour(15);
  while (!ed.ended && WaitKey(ed) != "\r") {
  }
  // Set however the wait ended, so the caller's loop stops after a fatal error.
  ed.ended = true;
}

// False means the job broke off part way and the editor has already been told to end.
bool Guarded(Editor& ed, const std::function<void()>& job) {
  try {
    job();
    return true;
  } catch (...) {
    FatalError(ed, ErrorNumberOf(std::current_exception()));
    return false;
  }
}

void ClearScreen(Editor& ed) {
  ed.pf.screen.Clear();
  // The pixels of both marks went with the screen, so they must no longer count as shown.
  ed.view.spriteShown = ed.view.circleShown = false;
  ed.pf.screen.SetTextColour(15);
}

bool ListNames(Editor& ed, const std::vector<std::string>& names) {
  pf::Screen& s = ed.pf.screen;
  int row = 9, col = 1;
  for (const std::string& n : names) {
    if (row > 39) {
      PromptLine(ed, "-- more: hit any key --");
      // Any real key, Esc included, turns the page. Empty text means input has ended, and false
      // tells the caller to stop.
      if (WaitKey(ed).empty()) return false;
      for (int r = 9; r <= 39; ++r) s.PrintAt(r, 1, std::string(80, ' '));
      row = 9;
      col = 1;
    }
    s.PrintAt(row, col, text::Pad(n, 15));
    col += 16;
    // Columns start at 1, 17, 33, 49 and 65, so five names fit a row and rows 9 to 39 hold 155 a
    // page.
    if (col > 65) {
      col = 1;
      ++row;
    }
  }
  return true;
}
