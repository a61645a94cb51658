// The editor's start-up, its help pages, the key table and the command
// loop. Keys arrive as PC key texts: one character, or character 0 and the
// scan code for function, cursor and Alt keys.
#include <algorithm>
#include <iterator>
#include <string>

#include "editor/editor.h"
#include "platform/text.h"

namespace {

constexpr const char* kVersion = "1.4";

// Alt-letter scan codes.
namespace alt {
// These are the second character of an Alt key text, the value Dispatch hands to DispatchExtended.
constexpr int A = 30, B = 48, C = 46, D = 32, G = 34, I = 23, J = 36, K = 37, L = 38, M = 50, N = 49,
              O = 24, R = 19, S = 31, T = 20, U = 22;
}
// Shifted function keys count up from 84 for F1, so F8 is 84 + 7 = 91.
constexpr int kShiftF1 = 84, kShiftF2 = 85, kShiftF3 = 86, kShiftF4 = 87, kShiftF8 = 91;

// Moves only the view and draws at once; the cursor and the range stay as they are.
void Centre(Editor& ed, double lat, double lon) {
  ed.view.centreLat = lat;
  ed.view.centreLon = lon;
  Redraw(ed);
}

// A factor below 1 shows a smaller area. With a range of 64, PgUp gives 32 and Ctrl-PgDn gives
// 512, or kEditorMaxRange if that is less. The view is then centred on the cursor, so zooming
// follows the cursor and not the old centre.
void Zoom(Editor& ed, double factor) {
  ed.view.range *= factor;
  if (ed.view.range > kEditorMaxRange) ed.view.range = kEditorMaxRange;
  Centre(ed, ed.view.cursorLat, ed.view.cursorLon);
}

void WaitThenRedraw(Editor& ed, const std::string& text) {
  PromptLine(ed, text);
  WaitKey(ed);
  // The wait itself can end the session, and then nothing more is drawn.
  if (!ed.ended) Redraw(ed);
}

// Handles the keys that arrive as character 0 and a scan code. Codes without a case do nothing.
void DispatchExtended(Editor& ed, int code) {
  const auto& hv = ed.map.header.value;
  switch (code) {
    // Offsets are in screen pixels with y growing downwards, so up is negative.
    case pf::scan::Up: MoveCursorPixels(ed, 0, -4); break;
    case pf::scan::Down: MoveCursorPixels(ed, 0, 4); break;
    case pf::scan::Left: MoveCursorPixels(ed, -4, 0); break;
    case pf::scan::Right: MoveCursorPixels(ed, 4, 0); break;
    case pf::scan::PgUp: Zoom(ed, 0.5); break;
    case pf::scan::PgDn: Zoom(ed, 2); break;
    case pf::scan::CtrlPgUp: Zoom(ed, 1.0 / 8); break;
    case pf::scan::CtrlPgDn: Zoom(ed, 8); break;
    case pf::scan::Home: Centre(ed, ed.view.cursorLat, ed.view.cursorLon); break;
    case pf::scan::End:
      // End turns automatic centring off before it moves to the centre in the map header; Home
      // leaves that setting alone.
      ed.view.autoCentre = false;
      Centre(ed, hv[kHdrCentreLat], hv[kHdrCentreLon]);
      break;
    case alt::A: AltAddKey(ed); break;
    case alt::O: DeviceSetUp(ed); break;
    // Alt-B passes no name and 0, while the function keys below pass a ready name and number for
    // common kinds of line.
    case alt::B: DigitizerFeature(ed, true, "", 0); break;
    case pf::scan::F9: MouseCommand(ed); break;
    case pf::scan::F6: DigitizerFeature(ed, false, "Border", 6); break;
    case pf::scan::F7: DigitizerFeature(ed, false, "Minor road", 7); break;
    case pf::scan::F8: DigitizerFeature(ed, false, "Railroad", 8); break;
    case pf::scan::F10: DigitizerFeature(ed, false, "Interstate", 10); break;
    case kShiftF1: DigitizerFeature(ed, false, "Water", 11); break;
    case kShiftF2: DigitizerFeature(ed, false, "Major Road", 12); break;
    case alt::D: DeletePoint(ed, true); break;
    case alt::M: MovePoint(ed); break;
    case alt::N: NewFeature(ed); break;
    case alt::K: KillFeature(ed); break;
    case alt::J: JoinLines(ed); break;
    case alt::L: AddLabel(ed); break;
    case alt::C: CentreToCursor(ed); break;
    case alt::R: EnterRange(ed); break;
    case alt::T: TrimMap(ed); break;
    case alt::I: ImportMap(ed, false); break;
    case pf::scan::F2: ConvertMap(ed); break;
    case pf::scan::F1:
      ed.view.clickMoves = true;
      ShowPointer(ed);
      break;
    case pf::scan::F5:
      ed.view.slowGps = !ed.view.slowGps;
      PromptLine(ed, ed.view.slowGps ? "Slow GPS overlay ON" : "Slow GPS overlay OFF");
      break;
    case alt::U: UsgsCommand(ed, true); break;
    case alt::S: Scruncher(ed, true); break;
    case alt::G: TrackCommand(ed); break;
    case pf::scan::F3:  // the minimum-range keys while the map list is in memory
      // F3 and F4 have two meanings, chosen by whether the map list is loaded. Without it they
      // start a digitizer line like their neighbours.
      if (ed.bulk.mapListLoaded) AllMapsSmaller(ed);
      else DigitizerFeature(ed, false, "Stream", 3);
      break;
    case pf::scan::F4:
      if (ed.bulk.mapListLoaded) {
        // Doubles up to a ceiling of 1000: 400 becomes 800, and 800 becomes 1000. The map borders
        // are then drawn again with the new limit.
        ed.allMapsMinRange = std::min(1000.0, ed.allMapsMinRange * 2);
        AllMapsCommand(ed);
      } else {
        DigitizerFeature(ed, false, "4", 4);
      }
      break;
    case kShiftF3: SaveFormCompressed(ed); break;
    case kShiftF4: SaveFormAscii(ed); break;
    case kShiftF8: ReferenceMarker(ed); break;
    default: break;
  }
}

}  // namespace

// Draws one of two help pages on a cleared screen. It records the screen name and the page, which
// the H key in Dispatch reads to decide which page comes next. The first page runs down to row 32,
// so it relies on the 43-row mode set by StartEditor.
void ShowHelp(Editor& ed, bool secondPage) {
  pf::Screen& s = ed.pf.screen;
  ClearScreen(ed);
  ed.view.screenName = "HELP";
  ed.view.helpSecondPage = secondPage;
  if (!secondPage) {
    std::string title = std::string(" TESSEL HELP SCREEN Ver ") + kVersion + " ";
    s.SetTextColour(14);
    s.PrintAt(1, 20, title);
    // Columns count from 1 and are 8 pixels wide, so text at column 20 starts at pixel 152 and the
    // frame at 148. The right edge follows the title's length: 28 characters put it at 387.
    s.Box(20 * 8 - 12, 0, (20 + static_cast<int>(title.size())) * 8 + 3, 9, 14);
    s.SetTextColour(15);
    const char* lines[] = {
        " The ORIGIN, CENTER and BORDER are shown (but only the CENTER and RANGE in ",
        " MAPLIST.vem are actually used by VEMO.  Labels are right justified to the point",
        " just after the last letter.  CALLS & OBJECT names will be left justified.",
        "",
        " OPERATIONS          MAP FUNCTIONS         POINT FUNCTIONS     LABEL COMMANDS",
    };
    // This row counter is shared by all the blocks below, including the columns lambda, which
    // captures it by reference. Adding a line to one block moves the later ones down.
    int row = 3;
    for (const char* l : lines) s.PrintAt(row++, 1, l);
    // Four columns under each heading: "@" stands for Alt, "^" for Ctrl.
    const int w1[] = {20, 22, 20, 17};
    const char* block1[][4] = {
        {"H   Help screens", "@C Center at cursor", "@A Add point", "@L Add label"},
        {"D   Directory", "@R Map range", "@D Delete point", "K  Kill label"},
        {"^S  Save map", "@T Trim to border", "@M Move point", "L  Labels off/on"},
        {"^L  Load new map", "@I Import features", "@N New feature", "S  Show labels"},
        {"Q   Quit", "^O Overlay a map", "@K Kill feature", ""},
        {"SPC Draw map", "@G GPS overlay", "^C Change color", ""},
        {"^R  Redraw on/off", "M  Map list", "C  Clear single pts", ""},
        {"^A  Autocenter", "O  Other map borders", "@J Join lines", ""},
    };
    // Prints a table with one blank in front and each cell padded to its column width. The widths
    // add up to 79, so a line fills at most the 80 columns; trailing blanks are trimmed before
    // printing.
    auto columns = [&](const int* widths, const char* const(*table)[4], size_t rows) {
      for (size_t i = 0; i < rows; ++i) {
        std::string line = " ";
        for (int c = 0; c < 4; ++c) line += text::Pad(table[i][c], widths[c]);
        s.PrintAt(row++, 1, text::RTrim(line));
      }
    };
    columns(w1, block1, std::size(block1));
    ++row;
    s.PrintAt(row++, 1, " DISPLAY COMMANDS     POINTER MOVEMENTS   USGS CD ROM CMDS  DIGITIZER/MOUSE");
    // These widths differ from w1 because they line up with the heading just printed. They too
    // must add up to no more than 79.
    const int w2[] = {21, 20, 18, 20};
    const char* block2[][4] = {
        {"PgUp/PgDn Zoom x2", "+/- Next/prev pt", "U  USGS overlay", "@O Digitizer setup"},
        {"^PgUp/^PgDn Zoom x8", "N/P Next/prev line", "@U USGS load", "@B Digitizer line"},
        {"HOME Center cursor", "G  Cursor to pointer", "T  Scruncher test", "F1 Click moves cur"},
        {"END  Center of map", "F  Find nearest pt", "@S Scruncher", "F9 Init mouse"},
        {"7    Center origin", "^F Find another", "B  PPD box", ""},
        {"Arrows move 4 pixels", "R  Reset pointer", "F3/F4 Map range", ""},
        {"2468 move 20 pixels", "", "", ""},
    };
    columns(w2, block2, std::size(block2));
    const char* keys[] = {
        "",
        " F1 Temporarily re-defines Digitizer click to move cursor vice ADD point",
        " F2 Convert Origin to new point and/or Pix/per/deg",
        " F3 (SHFT) Save mapfile in COMPRESSED format",
        " F4 (SHFT) Save mapfile in ASCII format",
        " F5        Slow GPS overlay so U can see chronologically",
        " F8 (shft) Adds MARKER to map.  Useful for re-calibrating MOUSE",
        " F9        Init Mouse (Msoft serial mouse only)",
    };
    for (const char* l : keys) s.PrintAt(row++, 1, l);
    // The first page puts no prompt on the bottom row; StartEditor adds its own there.
    return;
  }
  const char* lines[] = {
      " TESSEL, the map editor for VEMO               Version history",
      "",
      " 1.0  Maps drawn free-hand with the cursor keys, saved in the ASCII form.",
      " 1.1  Labels, the compressed form, import of features from other maps.",
      " 1.2  Digitizer tablets and the serial mouse as a poor man's digitizer.",
      " 1.3  USGS 1:2,000,000 CD-ROM line data, thinned by the scruncher.",
      " 1.4  GPS track overlays, the map-list borders, origin and scale conversion.",
      "",
      " WAYS TO BUILD A MAP",
      "  Free-hand: NEW at the load prompt, then ALT-N for each feature and ALT-A for",
      "     each further point at the cursor.",
      "  From the USGS CD-ROM: ALT-U loads the line data of an area into a new map;",
      "     U only overlays it.  T marks and ALT-S removes the points it can spare.",
      "  With a digitizer tablet: ALT-O to set it up, then ALT-B for each feature.",
      "  From GPS data: ALT-G overlays a track history; trace it with ALT-A.",
      "  By conversion: F2 moves the origin and changes the scale of any map.",
      "  By importing: ALT-I takes the features of one colour from another map.",
      "",
      " Save often with CTRL-S.  The station draws maps of up to 3000 points and",
      " 199 labels.",
  };
  int row = 2;
  for (const char* l : lines) s.PrintAt(row++, 1, l);
  s.PrintAt(kBottomRow, 1, " H for HELP or SPACE BAR for map...");
}

// Runs the command for one key text. Letters are folded to upper case, so both cases work, while
// control characters pass unchanged and have cases of their own. An empty text or an unknown key
// does nothing.
void Dispatch(Editor& ed, const std::string& key) {
  if (key.empty()) return;
  if (key.size() == 2 && key[0] == '\0') {
    // Scan codes can exceed 127, as Ctrl-PgUp does with 132; without the cast they could turn
    // negative and match no case.
    DispatchExtended(ed, static_cast<unsigned char>(key[1]));
    return;
  }
  char c = key[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const auto& hv = ed.map.header.value;
  switch (c) {
    case 'H':
      // Pressing H repeatedly alternates the pages: from any other screen it opens the first, then
      // the second, then the first again.
      ShowHelp(ed, ed.view.screenName == "HELP" && !ed.view.helpSecondPage);
      break;
    case ' ':
      // Space lifts both drawing switches first, so it brings the map back even after Ctrl-R has
      // turned redrawing off.
      ed.view.autoRedraw = true;
      ed.view.suppressDrawing = false;
      Redraw(ed);
      break;
    case 'D':
      DirectoryDialogue(ed);
      if (!ed.ended) WaitThenRedraw(ed, " Hit any key to return to the map...");
      break;
    case 0x13: SaveDialogue(ed); break;  // Ctrl-S
    case 0x0c:                           // Ctrl-L
      // A false answer abandons the load and keeps the current map; the screen is redrawn unless
      // the question ended the session.
      if (!AskSaveFirst(ed)) {
        if (!ed.ended) Redraw(ed);
        break;
      }
      // Puts the path prefix back to its default member value, so a prefix from earlier work does
      // not carry into the load dialogue.
      ed.bulk.pathPrefix = EditorBulk{}.pathPrefix;
      ShowHelp(ed, false);
      LoadDialogue(ed);
      break;
    case 'Q': QuitCommand(ed); break;
    case '8': MoveCursorPixels(ed, 0, -20); break;
    case '2': MoveCursorPixels(ed, 0, 20); break;
    case '4': MoveCursorPixels(ed, -20, 0); break;
    case '6': MoveCursorPixels(ed, 20, 0); break;
    case '7': Centre(ed, hv[kHdrOriginLat], hv[kHdrOriginLon]); break;
    case '+': MovePointer(ed, 1); break;
    case '-': MovePointer(ed, -1); break;
    case 'N': NextFeature(ed); break;
    case 'P': PreviousFeature(ed); break;
    case 'G':
      // The pointer is used as an entry number below, so it is checked first; an invalid one makes
      // G do nothing.
      if (PointerValid(ed)) {
        MoveCursorToEntry(ed, ed.view.pointer);
        Centre(ed, ed.view.cursorLat, ed.view.cursorLon);
      }
      break;
    case 'F': FindPoint(ed, false); break;
    case 0x06: FindPoint(ed, true); break;  // Ctrl-F
    case 'R':
      ed.view.pointer = 2;
      // Same value that + passes to MovePointer, so the last move counts as a forward one.
      ed.view.lastMove = 1;
      ShowPointer(ed);
      break;
    case 0x12:  // Ctrl-R
      ed.view.autoRedraw = !ed.view.autoRedraw;
      ShowStatus(ed);
      break;
    case 0x01:  // Ctrl-A
      ed.view.autoCentre = !ed.view.autoCentre;
      PromptLine(ed, ed.view.autoCentre ? "Autocenter ON" : "Autocenter OFF");
      break;
    case 0x0f: ImportMap(ed, true); break;  // Ctrl-O
    case 0x03: RecolourFeature(ed); break;  // Ctrl-C
    case 'C': ClearSinglePoints(ed); break;
    case 'S':
      // S draws the labels over the present picture at once, whereas L only flips the setting for
      // the next redraw.
      DrawLabels(ed, true);
      DrawMapBorder(ed);
      break;
    case 'L':
      ed.view.labelsShown = !ed.view.labelsShown;
      PromptLine(ed, ed.view.labelsShown ? "Labels ON at the next redraw"
                                         : "Labels OFF at the next redraw");
      break;
    case 'K': KillLabel(ed); break;
    case 'B': PpdBoxCommand(ed); break;
    case 'U': UsgsCommand(ed, false); break;
    case 'T': Scruncher(ed, false); break;
    case 'M': MapListCommand(ed); break;
    case 'O': AllMapsCommand(ed); break;
    default: break;
  }
}

// Each pass handles at most one input and starts over, so a stop request is noticed between any
// two inputs. Devices come first, then the window's mouse, then the keyboard; only a pass without
// input idles.
void CommandLoop(Editor& ed) {
  while (!ed.ended) {
    // A stop signal becomes a quit request, so both leave by the same path and FinishEditor can
    // see the request afterwards.
    if (ed.pf.stopSignal && *ed.pf.stopSignal) ed.pf.quitRequested = true;
    if (ed.pf.quitRequested) {
      ed.ended = true;
      break;
    }
    std::string key = PollDevices(ed);  // a device report is the key of this pass
    pf::MouseState mouse;
    // The mouse is only asked when no device reported, so a waiting mouse state is not taken and
    // then dropped.
    if (key.empty() && ed.pf.window && ed.pf.window->TakeMouse(mouse)) {
      WindowPointer(ed, mouse.x, mouse.y, mouse.left, mouse.right);
      continue;
    }
    if (!key.empty() || ed.pf.keys.KeyWaiting()) {
      // A device key takes precedence; a keyboard key that is also waiting stays there for a later
      // pass.
      if (key.empty()) key = ed.pf.keys.ReadKey();
      Dispatch(ed, key);
      std::string k = key;
      if (k.size() == 1 && k[0] >= 'a' && k[0] <= 'z') k[0] = static_cast<char>(k[0] - 'a' + 'A');
      // Stored after Dispatch, so a command that looks at lastKey while it runs sees the key
      // before its own. Single letters are stored in upper case.
      ed.lastKey = k;
      continue;
    }
    // Without a window, with no further key to come and no device data expected, nothing could
    // ever wake the loop, so the session ends here. This is how a scripted run finishes.
    if (ed.pf.window == nullptr && ed.pf.keys.SecondsUntilKey() < 0 && !DeviceDataComing(ed)) {
      ed.ended = true;
      break;
    }
    ed.pf.Idle(0.05);
  }
}

// Sets up the screen, shows the second help page as a title, then the first, and asks for a map.
// The mode and the 43 rows must be set before ShowHelp, which prints below row 25.
void StartEditor(Editor& ed) {
  pf::Screen& s = ed.pf.screen;
  s.SetMode(pf::GraphicsMode::k640x350x16);
  s.SetTextRows(43);
  ShowHelp(ed, true);
  PromptLine(ed, " HIT ANY KEY to proceed onto the HELP screen...");
  WaitKey(ed);
  // If the wait ended the session, the load dialogue must not open.
  if (ed.ended) return;
  ShowHelp(ed, false);
  ed.pf.screen.PrintAt(kBottomRow, 1, " HIT H AGAIN FOR MORE HELP SCREENS, OR SPACE BAR FOR MAP...");
  LoadDialogue(ed);
}

// Start-up and the loop run inside one Guarded call, and FinishEditor follows only when that
// returns true. If start-up already ended the session, CommandLoop returns at once because it
// tests ed.ended first.
void RunEditor(Editor& ed) {
  if (Guarded(ed, [&] {
        StartEditor(ed);
        CommandLoop(ed);
      }))
    FinishEditor(ed);
}

// Saves a recovery copy only when a quit request ended the session, not the user's own choice to
// quit, and no fatal error was recorded. A scripted run that simply ends at its last key has no
// quit request and so leaves no copy.
void FinishEditor(Editor& ed) {
  if (!ed.quitChosen && ed.pf.quitRequested && ed.fatalError == 0) SaveRecovery(ed);
}

// Gives the visible screen as text, one line per row without trailing blanks. Empty rows still
// give a newline, so line n of the result is always screen row n.
std::string EditorScreenText(const Editor& ed) {
  std::string out;
  for (int r = 1; r <= ed.pf.screen.TextRows(); ++r) {
    out += text::RTrim(ed.pf.screen.VisibleRowText(r));
    out += '\n';
  }
  return out;
}
