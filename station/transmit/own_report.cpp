// The own report: the own position record (slot 0) turned into the text
// handed to the TNC, in the ordinary, grid-square or AMTOR form; the TNC's
// beacon-text command; and the beacon (status) text the operator edits.
#include <algorithm>

#include "platform/text.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

constexpr char kCtrlC = 3;

// A position still at the template is not known yet.
bool OwnPositionKnown(Station& st) { return text::Mid(st.tables.PosList[0], 26, 7) != "0000.00"; }

// One nonzero flag is enough. BuildPosit then leaves the stamps in slot 0 as they are.
bool GpsAttached(Station& st) {
  const StationConfig& c = st.config;
  return c.gpsAuxFlag != 0 || c.gpsTncFlag != 0 || c.hspFlag != 0;
}

// Does nothing unless the map is on screen. DrwUnit works on copies of the record and mark, which
// are stored back afterwards; the record is padded again because its fields are read by fixed
// column.
void RedrawOwnSymbol(Station& st) {
  if (st.ui.screenName != "MAP") return;
  StationTables& t = st.tables;
  int mark = t.MarkFlag[0];
  std::string record = t.PosList[0];
  DrwUnit(st, 0, record, mark, st.maps.showJust, 0, 0);
  t.PosList[0] = text::Pad(record, kRecordWidth);
  t.MarkFlag[0] = mark;
}

}  // namespace

// Changes slot 0 as well as returning text: the record is padded and may get new stamps. SendPosit
// therefore calls this before SendPositText, whose AMTOR form reads slot 0 again.
std::string BuildPosit(Station& st) {
  StationTables& t = st.tables;
  std::string& own = t.PosList[0];
  own = text::Pad(own, kRecordWidth);
  const bool grid = st.config.gridSquareFlag != 0;
  if (!GpsAttached(st) && !grid) {
    double speed = 0;
    std::string speedText = text::Mid(own, 49, 3);
    // Speed counts only behind a "/" in column 48 and without a "%": "/036" gives 36. Otherwise it
    // stays 0, as it does with "P" in column 45.
    if (text::Mid(own, 48, 1) == "/" && speedText.find('%') == std::string::npos) speed = text::Val(speedText);
    if (text::Mid(own, 45, 1) == "P") speed = 0;
    const std::string symbol = text::Mid(own, 44, 1);
    const std::string trimmed = text::RTrim(own);
    const bool autoRefresh = trimmed.size() >= 6 && text::Right(trimmed, 6) == "(auto)";
    // A fresh stamp is given only to a record at rest whose symbol is neither "_" nor "W", or to
    // one ending in "(auto)". Others keep the time they already carry.
    if (autoRefresh || (speed == 0 && symbol != "_" && symbol != "W")) {
      RefreshStamps(st);
      text::SetMid(own, 11, text::Mid(t.ReportStamp, 2, 6), 6);
      text::SetMid(own, 18, t.ReportStamp, 8);
    } else {
      RedrawOwnSymbol(st);
    }
  }
  // The grid form keeps the 8-character stamp and skips columns 26-44, the position and symbol,
  // going straight on to the text at column 45.
  if (grid) return text::Mid(own, 18, 8) + text::RTrim(text::Mid(own, 45));
  return text::RTrim(text::Mid(own, 18));
}

std::string AmtorText(Station& st) {
  const std::string own = text::Pad(st.tables.PosList[0], kRecordWidth);
  std::string s = "\r";
  s += "APRS DE " + text::Mid(own, 1, 6) + text::Mid(own, 8, 1) + "/" + text::Mid(own, 19, 6) + "/";
  // The hemisphere letters become punctuation: N gives an apostrophe and W an opening bracket;
  // anything else gives a comma or a closing bracket.
  s += text::Mid(own, 26, 7) + (text::Mid(own, 33, 1) == "N" ? "'" : ",");
  s += text::Mid(own, 35, 8) + (text::Mid(own, 43, 1) == "W" ? "(" : ")");
  s += text::RTrim(text::Mid(own, 44));
  s += std::string(1, kCtrlC) + "T" + std::string(1, kCtrlC) + "E";
  return s;
}

// While the position is unknown nothing is sent and lastTransmitTime stays put. In AMTOR mode
// posit is ignored and the text is built from slot 0.
void SendPositText(Station& st, const std::string& posit) {
  if (!OwnPositionKnown(st)) return;
  if (st.config.amtorFlag != 0) SendTnc(st, AmtorText(st));
  else TransmitLine(st, posit);
  st.core.lastTransmitTime = Now(st);
}

// The first character of the posit gives way to "/": "@121530/3859.10N" becomes "BT
// /121530/3859.10N".
std::string BeaconCommandText(const std::string& posit) {
  return "BT /" + text::RTrim(text::Mid(posit, 2));
}

void ShowBeaconText(Station& st) {
  const int r = st.core.textRows;
  const std::string beacon = text::Pad(st.tables.LatestList[0], kLatestWidth);
  BlankRow(st, r - 1);
  BlankRow(st, r);
  // The 17-character label and 63 characters of text fill 80 columns; the next row carries on at
  // column 81 of the record.
  st.pf.screen.PrintAt(r - 1, 1, " Beacon Text is: " + text::Mid(beacon, 18, 63));
  st.pf.screen.PrintAt(r, 1, text::Mid(beacon, 81, 46) + std::string(26, ' '));
  FrameRows(st, r - 1, r, 10);
}

void EnterBeaconText(Station& st) {
  StationTables& t = st.tables;
  ShowBeaconText(st);
  PromptBox(st);
  st.pf.screen.Print("Enter new Beacon Text (or NONE)... ");
  std::string answer = ReadAnswer(st, kLatestWidth - 25);
  if (text::Trim(answer).empty()) {
    PromptBox(st);
    return;
  }
  // Checked before any record is touched, so a refused answer leaves the old beacon whole.
  if (!std::all_of(answer.begin(), answer.end(), [](char c) { return c >= 32 && c < 127; })) {
    PromptBox(st);
    st.pf.screen.Print("Beacon Text refused: plain ASCII characters only.");
    return;
  }
  // Must follow the empty test above, since a cleared answer here means "erase the text", not
  // "keep it".
  if (text::Upper(text::Trim(answer)) == "NONE") answer.clear();
  RefreshStamps(st);
  std::string& beacon = t.LatestList[0];
  beacon = text::Pad(beacon, kLatestWidth);
  text::SetMid(beacon, 1, text::Pad(OwnCall(st), 9) + " " + t.ReceiptStamp, 17);
  // A "]" in column 25 closes a grid square held in the stamp's place, which must not be
  // overwritten.
  if (text::Mid(beacon, 25, 1) != "]") text::SetMid(beacon, 18, t.ReportStamp, 8);
  text::SetMid(beacon, 26, text::Pad(answer, kLatestWidth - 25), kLatestWidth - 25);
  // BuildPosit sends columns 45 on in the grid form, so the first 36 characters of the text go
  // there too.
  if (st.config.gridSquareFlag != 0) {
    std::string& own = t.PosList[0];
    own = text::Pad(own, kRecordWidth);
    text::SetMid(own, 45, text::Pad(answer, 36), 36);
  }
  PromptBox(st);
  FrameRows(st, st.core.textRows - 1, st.core.textRows, 0);
  ShowBeaconText(st);
  // Restarts the back-off: the beacon is due once the clock passes this moment, and SendBeacon
  // then stretches the gap to 18, 38, 78 and so on.
  st.tx.beaconPeriod = 8;
  st.tx.NextStatusTime = Now(st);
  t.LatestIndex = 0;
  EchoListRow(st, beacon, " Bcn", st.ui.latestTop);
  if (st.config.dxClusterFlag == 0) AppendBeaconText(st, beacon);
}
