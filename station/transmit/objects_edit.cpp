// The object editor and the typed position it starts from, storing an
// edited record (objects, stations taken over, the own station) and the two
// ways a record is moved: Insert on a hooked station and INPUTS My-pos.
#include <cmath>

#include "platform/text.h"
#include "station/station.h"

namespace {

constexpr int kColPosEnd = 43;   // last column of the position text
constexpr int kAreaTypeCol = 45; // area objects: type, height, colour, width

int PromptRow(Station& st) { return st.core.textRows - 2; }

// The prompt row with `prompt` at column 2; the answer is read at `col`
// (0: just after the prompt), at most `maxLen` characters.
std::string Ask(Station& st, const std::string& prompt, int col, int maxLen, bool& esc) {
  PromptBox(st);
  st.pf.screen.Print(prompt);
  if (col > 0) st.pf.screen.Locate(PromptRow(st), col);
  return ReadAnswer(st, maxLen, &esc);
}

// "DDMM.mmH" / "DDDMM.mmH" with minutes under 60 and the degrees in range.
bool GoodPart(const std::string& part, int degDigits, const char* hemis, int maxDeg) {
  if (static_cast<int>(part.size()) != degDigits + 6) return false;
  const std::string deg = text::Left(part, degDigits);
  const std::string mins = text::Mid(part, degDigits + 1, 2);
  const std::string hund = text::Mid(part, degDigits + 4, 2);
  if (!text::AllDigits(deg) || !text::AllDigits(mins) || !text::AllDigits(hund)) return false;
  if (text::At(part, degDigits + 3) != '.') return false;
  const char hemi = text::At(part, degDigits + 6);
  if (hemi != hemis[0] && hemi != hemis[1]) return false;
  const int d = text::ValInt(deg), m = text::ValInt(mins);
  if (m >= 60 || d > maxDeg) return false;
  return d < maxDeg || (m == 0 && hund == "00");
}

bool GoodPosition(const std::string& p) {
  return p.size() == 18 && text::At(p, 9) == '/' && GoodPart(text::Left(p, 8), 2, "NS", 90) &&
         GoodPart(text::Mid(p, 10), 3, "EW", 180);
}

// The typed part written over a field: its digits zeroed first, then the
// answer in capitals from its first column (a longer answer overruns the
// field and is refused by the format check).
void TypeOver(std::string& position, int col, const std::string& zeros, const std::string& answer) {
  text::SetMid(position, col, zeros);
  text::SetMid(position, col, text::Upper(answer));
}

constexpr int kColDfComment = 61;  // DF records: the comment behind the bearing fields

// Columns 52-60 hold DF bearing fields ("/BBB/NRQ/"), or a DFS field stands
// at 45-52 with the cleared bearing fields behind it.
bool DfFields(const std::string& r) {
  const std::string f = text::Mid(r, 52, 9);
  if (text::Cols(r, 45, 47) == "DFS" && f == "/       /") return true;
  return f.size() == 9 && f[0] == '/' && f[4] == '/' && f[8] == '/' && text::AllDigits(f.substr(1, 3)) &&
         text::AllDigits(f.substr(5, 3));
}

// The working copy on the row above the prompt row.
void ShowCopy(Station& st, const std::string& copy) {
  const int row = st.core.textRows - 1;
  BlankRow(st, row);
  st.pf.screen.PrintAt(row, 1, " POS: " + text::Left(copy, 74));
  FrameRows(st, row, row, 11);
}

// A three-digit course or speed up to `most`; empty keeps `value`. False when cancelled.
bool AskThreeDigits(Station& st, const std::string& label, int most, std::string& value, bool& given) {
  for (;;) {
    bool esc = false;
    const std::string a = text::Trim(Ask(st, label + value + ")" + text::Spaces(10), 24, 3, esc));
    if (esc) return false;
    if (a.empty()) return true;
    if (text::AllDigits(a) && text::ValInt(a) <= most) {
      value = text::Right("000" + a, 3);
      given = true;
      return true;
    }
    ObjectNotice(st, " A number from 0 to " + text::Num(most) + ", please... ");
  }
}

int AreaUnits(double degrees) {
  return std::min(99, static_cast<int>(std::sqrt(std::fabs(degrees) * 1500 + 1)));
}

// Area object: type, fill, colour and size from the map centre to the cursor.
// Writes the seven characters from column 45; false when cancelled.
bool AskArea(Station& st, std::string& copy) {
  const auto& m = st.maps;
  const int x = AreaUnits(m.centre.lon - m.cursor.lon);
  const int y = AreaUnits(m.centre.lat - m.cursor.lat);
  if (x >= 99 || y >= 99) {
    NoticeLine(st, "WARNING:  Size truncated to 400 miles. ", 14);
    st.pf.speaker.Bell();
  }
  const std::string type = MenuPrompt(st, "Type of AREA:  Box, Circle, Line, or Triangle");
  std::string digit;
  if (type == "B") digit = "4";
  else if (type == "C") digit = "0";
  else if (type == "L") digit = "1";
  else if (type == "T") digit = "3";
  std::string fill = "N";
  if (digit != "1") fill = MenuPrompt(st, "Fill it with color? (Y/N) (N)");
  if (digit == "1" && m.cursor.lon > m.centre.lon) digit = "6";  // west is positive: a line drawn west
  else if (!digit.empty() && fill == "Y") digit = std::string(1, static_cast<char>(digit[0] + 5));
  std::string colour;
  for (;;) {
    bool esc = false;
    colour = text::Trim(Ask(st, "Select color.  (0 to 8 are dim, 9 to 15 are bright)? ", 0, 2, esc));
    if (esc) return false;
    if (colour.empty()) colour = "5";
    if (text::AllDigits(colour) && text::ValInt(colour) <= 15) break;
    ObjectNotice(st, " A colour is a number from 0 to 15... ");
  }
  if (colour.size() == 1) colour = "/" + colour;
  text::SetMid(copy, kAreaTypeCol, digit + text::ZeroPad(y, 2) + colour + text::ZeroPad(x, 2) + " ");
  return true;
}

// Day and time as typed: empty now, "S" the same, else 6 digits (7 with z).
bool AskTime(Station& st, std::string& copy) {
  for (;;) {
    bool esc = false;
    const std::string a = text::Trim(
        Ask(st, "Enter DAY-TIME (DDHHMM). ENTER if now, S if SAME, (end with z if ZULU)? ", 0, 7, esc));
    if (esc) return false;
    if (a.empty()) {
      RefreshStamps(st);
      text::SetMid(copy, kColStamp, text::Mid(st.tables.ReportStamp, 2, 7));
      return true;
    }
    if (a == "S" || a == "s") return true;
    const bool zulu = a.back() == 'z' || a.back() == 'Z';
    const std::string digits = zulu ? a.substr(0, a.size() - 1) : a;
    if (text::AllDigits(digits) && digits.size() <= 6) {
      const int n = zulu ? 7 : 6;
      text::SetMid(copy, kColStamp, text::Right("000000" + digits + (zulu ? "z" : ""), n));
      return true;
    }
    ObjectNotice(st, " The time is DDHHMM, in digits (z at the end for ZULU)... ");
  }
}

}  // namespace

void ObjectNotice(Station& st, const std::string& note, float seconds) {
  const int row = PromptRow(st);
  BlankRow(st, row);
  st.pf.screen.PrintAt(row, 2, text::Left(note, 78));
  FrameRows(st, row, row, 12);
  st.pf.speaker.Bell();
  PacedWait(st, seconds);
}

bool EnterLatLon(Station& st, std::string& position) {
  for (;;) {
    std::string p = text::Pad(position, 18);
    bool esc = false;
    const std::string lat = text::Trim(PromptInput(st, "Latitude (" + text::Left(p, 8) + ")", &esc, 20));
    if (esc) return false;
    if (!lat.empty()) TypeOver(p, 1, "0000.00", lat);
    const std::string lon = text::Trim(PromptInput(st, "Longitude (" + text::Mid(p, 10) + ")", &esc, 20));
    if (esc) return false;
    if (!lon.empty()) TypeOver(p, 10, "00000.00", lon);
    if (p.size() == 18 && text::At(p, 10) < '2' && GoodPosition(p)) {
      position = p;
      return true;
    }
    PromptBox(st);
    st.pf.screen.Print("BAD FORMAT! Pse include leading zeros...");
    st.pf.speaker.Bell();
    PacedWait(st, 2);
  }
}

std::string EditObject(Station& st, std::string& record) {
  auto& t = st.tables;
  record = text::Pad(record, kRecordWidth);
  if (st.tx.gameFlag != 0) {
    auto& o = st.tx.objects;
    o.myMoveNumber += 1;
    record = text::Left(record, kColCourse - 1) + text::Pad("Move #" + text::Str(o.myMoveNumber), 36);
    for (int r = 1; r <= t.StationCount; ++r)
      if (text::At(t.PosList[r], kColKind) == '+') text::SetAt(t.PosList[r], kColKind, '*');
    st.pf.screen.PrintAt(2, 20, "My Move #" + text::Str(o.myMoveNumber));
    st.pf.screen.PrintAt(2, 35, "His #" + text::Str(st.tx.opponentMove));
    const int h = st.core.cellHeight;
    st.pf.screen.Box(148, h, 360, 2 * h, 14);
    return "Y";
  }
  std::string copy = record;
  RefreshStamps(st);
  text::SetMid(copy, 11, t.ReceiptStamp, 7);
  ShowCopy(st, copy);

  const char symbol = PickSymbol(st, text::At(copy, kColSymbol));
  text::SetAt(copy, kColSymbol, symbol);
  ShowCopy(st, copy);

  // Course and speed stand at 45-51 when column 48 says so; the comment follows.
  const bool hasCourse = std::string("/@1").find(text::At(copy, 48)) != std::string::npos;
  std::string course = hasCourse ? text::Mid(copy, 45, 3) : "000";
  std::string speed = hasCourse ? text::Mid(copy, 49, 3) : "000";
  int commentCol = hasCourse ? 53 : 45;
  const std::string field = text::Mid(copy, 45, 3);
  if (field == "PHG" || field == "Pwr" || text::At(record, kColSymbol) == '\\') commentCol = 53;
  // With course and speed the comment is read from column 52 as received
  // (a report's comment follows the speed directly), less the "/" or blank
  // that separates it, so that no character of it is lost when it moves to 53.
  std::string oldComment = text::RTrim(text::Mid(copy, hasCourse && commentCol == 53 ? 52 : commentCol));
  if (hasCourse && commentCol == 53 && !oldComment.empty() && (oldComment[0] == '/' || oldComment[0] == ' '))
    oldComment.erase(0, 1);

  const bool df = symbol == '\\';
  const bool dfs = field == "DFS";
  if (df) {
    // A DF record keeps its bearing fields and comment where they stand.
    if (DfFields(copy)) oldComment = text::RTrim(text::Mid(copy, kColDfComment));
    if (dfs) course = speed = "000";
  }
  const bool own = text::Left(record, 10) == text::Left(t.PosList[0], 10);

  bool esc = false;
  if (symbol == 'l') {
    if (!AskArea(st, copy)) return "";
    commentCol = 53;
  } else {
    bool given = false;
    if (!AskThreeDigits(st, "Enter new COURSE (", 360, course, given)) return "";
    if (!AskThreeDigits(st, "Enter new SPEED  (", 999, speed, given)) return "";
    // Course and speed are written together so that neither keeps leftovers
    // of the comment, and the comment then always starts at column 53. A DF
    // record always has them (or its DFS field, when none were typed).
    if (given || (df && !dfs)) {
      text::SetMid(copy, 45, course + "/" + speed + "/");
      commentCol = 53;
    } else if (hasCourse) {
      text::SetAt(copy, 52, '/');
    }
  }
  std::string frequency;
  if (df) {
    // The bearing fields from column 52 ("/000/000/" is no bearing) and the
    // old comment behind them, then the DF bearing questions fill them.
    if (!DfFields(copy)) text::SetMid(copy, 52, "/000/000/");
    copy = text::Pad(text::Left(copy, kColDfComment - 1) + oldComment, kRecordWidth);
    ShowCopy(st, copy);
    EnterDfBearingField(st, copy, own);
    commentCol = kColDfComment;
    if (text::Mid(copy, 70, 4) == " on ") frequency = text::RTrim(text::Mid(copy, 70));
    oldComment = text::RTrim(text::Mid(copy, kColDfComment));
  }
  ShowCopy(st, copy);

  std::string prompt = "Enter new / modified comments ";
  if (symbol == '\\') prompt += "for  this  Direction Finder? ";
  else if (commentCol == 45) prompt += "(or hit CR)? ";
  else prompt += "(or hit CR if same)? ";
  std::string comment = Ask(st, prompt, commentCol, 81 - commentCol, esc);
  if (esc) return "";
  if (text::StartsWith(comment, "PHG") && !df) commentCol = 45;
  if (comment.empty()) comment = oldComment;
  else if (!frequency.empty()) comment += frequency;  // the frequency just typed stays
  copy = text::Pad(text::Left(copy, commentCol - 1) + comment, kRecordWidth);
  ShowCopy(st, copy);

  if (!AskTime(st, copy)) return "";
  ShowCopy(st, copy);

  for (int tries = 0; tries < 99; ++tries) {
    const std::string a = text::Upper(text::Trim(Ask(st, "New position report correct and accurate (y/n)", 48, 1, esc)));
    if (esc || a == "N") {
      BlankRow(st, PromptRow(st));
      return esc ? "" : "N";
    }
    if (a == "Y") {
      record = copy;
      BlankRow(st, PromptRow(st));
      return "Y";
    }
    st.pf.speaker.Bell();
  }
  return "N";
}

void StoreOwnRecord(Station& st, int slot) {
  auto& t = st.tables;
  t.CurrentIndex = slot;
  const std::string wanted = text::Pad(t.PendingRecord, kRecordWidth);
  UpdateStation(st);
  // Master and slave stations keep their own records against received
  // reports; what the operator typed is stored all the same.
  if (t.PosList[slot] != wanted) {
    t.PosList[slot] = wanted;
    if (st.ui.screenName == "MAP") {
      std::string record = wanted;
      int mark = t.MarkFlag[slot];
      DrwUnit(st, 0, record, mark, st.maps.showJust, 0, 1);
    }
  }
}

void CommitMove(Station& st, int slot) {
  auto& t = st.tables;
  if (slot == 0) st.core.newUserGuide = 0;
  StoreOwnRecord(st, slot);
  const float now = Now(st);
  t.ObjectInterval[slot] = 5;
  t.ObjectNextTime[slot] = now;
  if (slot == 0) {
    st.tx.posInterval = 5;
    st.tx.NextPositionTime = now;
  }
  t.HookedIndex = -1;
  ShowStation(st, slot);
}

namespace {

// Steps shared by Insert and My-pos: the slot's record at `position`, edited
// and stored; false when the operator did not confirm it.
bool MoveTo(Station& st, int slot, const std::string& position) {
  auto& t = st.tables;
  t.CurrentIndex = slot;
  std::string record = text::Pad(t.PosList[slot], kRecordWidth);
  text::SetMid(record, kColLat, position, kColPosEnd - kColLat + 1);
  if (EditObject(st, record) != "Y") return false;
  if (slot > 0) text::SetAt(record, kColKind, '+');   // a moved station becomes our object
  t.PendingRecord = record;
  CommitMove(st, slot);
  return true;
}

std::string CursorPosition(Station& st) {
  std::string lat, lon;
  FormatLatLon(st.maps.cursor.lat, st.maps.cursor.lon, lat, lon);
  return lat + "/" + lon;
}

}  // namespace

void MoveHooked(Station& st) {
  const int slot = st.tables.HookedIndex;
  if (slot < 0 || slot > st.tables.StationCount) return;
  MoveTo(st, slot, CursorPosition(st));
}

void OwnPositionEntry(Station& st) {
  std::string position = CursorPosition(st);
  if (!EnterLatLon(st, position)) {
    BlankRow(st, PromptRow(st));
    return;
  }
  if (!MoveTo(st, 0, position)) return;
  // The typed own position is also the surveyed position of the setup
  // (a cancelled entry leaves it as it was).
  const PosFix fix = ParsePosition(st.tables.PosList[0]);
  st.config.surveyLat = static_cast<float>(fix.lat);
  st.config.surveyLon = static_cast<float>(fix.lon);
}
