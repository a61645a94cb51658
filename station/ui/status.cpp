// The status lines: the configuration mode line above the notice row and the
// row-1/row-2 indicators housekeeping refreshes (time to the next
// transmissions, clock, auto-track, the digipeat check and the mode label).
#include <cmath>

#include "station/stations/lists_draw.h"

namespace {

// Tests for nonzero, so -1 and 1 both count as on; masterSlave is compared directly because its
// sign matters.
bool On(int flag) { return flag != 0; }

// The device label: the last of these that applies wins.
std::string DeviceLabel(const Station& s) {
  // With mouseFlag and gpsAuxFlag both set, the result is "| GPS ". Each label is six characters
  // wide, so the fields after it in the mode line keep their columns.
  const auto& c = s.config;
  std::string label = "| TNC ";
  if (On(c.wxFlag)) label = "| wx  ";
  if (On(c.mouseFlag)) label = "| T/M ";
  if (On(c.dfFlag)) label = "| df  ";
  if (On(c.gpsTncFlag)) label = "| spm ";
  if (On(c.hspFlag)) label = "| hsp ";
  if (On(c.gpsAuxFlag)) label = "| gps ";
  if (On(c.streetMapFlag)) label = "|strts";
  if (On(c.arnavFlag)) label = "|arnav";
  if (On(c.delormeFlag)) label = "|dlrme";
  if (On(s.gps.offGps)) label = "| OFF ";
  return text::Upper(label);
}

// The earliest next-send time of the own objects, or -1 when there are none.
float NextObjectTime(const Station& s) {
  const auto& t = s.tables;
  // -1 means none found yet, so the first match is taken whatever its time; the caller leaves the
  // field out if it is still -1.
  float next = -1;
  // Starts at 1 because slot 0 is the own position record, which has its own schedule.
  for (int i = 1; i <= t.StationCount; ++i) {
    const char k = text::At(t.PosList[i], kColKind);
    if (k != '+' && k != '_') continue;
    if (next < 0 || t.ObjectNextTime[i] < next) next = t.ObjectNextTime[i];
  }
  return next;
}

// Gives the earliest send time among outgoing messages not marked *ACK* in columns 14 to 19, or -1
// when there are none.
float NextMessageTime(const Station& s) {
  const auto& m = s.msg;
  float next = -1;
  for (int i = 1; i <= m.outCount; ++i)
    if (text::Upper(text::Cols(m.outMessages[i], 14, 19)) != "*ACK* " && (next < 0 || m.outNextTime[i] < next))
      next = m.outNextTime[i];
  return next;
}

// Later tests override earlier ones, so the order is the priority, with meteor scatter highest.
// The labels are eight characters wide, so a new one fully covers the last; the result is empty
// when no mode applies.
std::string ModeLabel(Station& s) {
  const auto& c = s.config;
  std::string label;
  if (On(c.dxClusterFlag)) label = "DXclustr";
  if (On(c.amtorFlag)) label = "AMTOR   ";
  if (On(c.gridSquareFlag)) label = "GridSQ  ";
  if (On(s.tx.ignoreFlag)) label = "IGNORE  ";
  if (s.tx.masterSlave == -1) label = "SLAVE   ";
  if (s.tx.masterSlave == 1) label = "MASTER  ";
  if (s.gps.nmeaLogOn) label = "NMEA LOG";
  if (On(c.spaceFlag)) label = s.tx.spaceDigiTimer == 0 ? "ARMED ! " : "SPACE   ";
  if (On(s.tx.altNetFlag)) label = "Alt-NET ";
  if (On(s.tx.meteorFlag)) {
    // The second within the minute: 3725 gives 5, shown as "MScat:05".
    const int sec = static_cast<int>(Now(s)) % 60;
    label = "MScat:" + text::ZeroPad(sec, 2);
  }
  return label;
}

}  // namespace

// Str puts a blank before a positive number, hence the skipped first character. 45.7 gives "45",
// 125 gives "2m", and 600 or more gives ">9".
std::string TimeToGoText(double seconds) {
  const double t = std::floor(seconds);
  if (t < 60) return text::Mid(text::Str(t), 2, 2);
  if (t < 600) return text::Str(std::floor(t / 60)).substr(1, 1) + "m";
  return ">9";
}

void ModeLine(Station& s) {
  const auto& c = s.config;
  const int R = Rows(s);
  std::string line;
  if (On(c.dfspFlag)) line += " DFS ";
  line += DeviceLabel(s);
  // Capitals mean on and small letters off in this field and the similar ones below.
  line += On(c.screenSaverFlag) ? "| SCRNSVR " : "| ScrnSvr ";
  line += "|" + text::Str(c.cwSpeed);
  line += On(s.rx.hfGateFilter) ? "|GFL" : "|gfl";
  line += On(s.rx.junkFilter) ? "| JUNK " : "| junk ";
  line += "|" + text::Right(text::Str(c.devicePeriod) + "/" + text::Str(c.deviceTxPeriod), 7);
  line += On(c.dgpsFlag) ? "|DGPS" : "|dgps";
  line += "|MYA " + text::Pad(c.alias, 11);
  // Takes characters 9 to 12 of the name; the added blanks fill the field for a name of nine
  // characters or more.
  line += "| " + text::Mid(c.mapListName + "   ", 9, 4);
  // The flag means beeps are off, so here small letters go with the flag being set.
  line += On(c.beepsOffFlag) ? "| beeps " : "| BEEPS ";
  BlankRow(s, R - 2);
  Put(s, R - 2, 1, text::Left(line, 80), 15);
  OutlineRow(s, R - 2, 12);
  TransmitFlagsLine(s);
}

void TopIndicators(Station& s) {
  auto& scr = s.pf.screen;
  const int h = CellH(s);
  // Read once, so the times to go are all measured from the same instant.
  const float now = Now(s);
  const bool tnc = s.config.tncPresent != 0;
  const bool xmt = s.tx.txEnabled != 0;
  const int colour = xmt ? 12 : 13;
  // A timed status box (" PARSING ARNAV DATA") stands over the times to go.
  const bool held = StatusBoxHeld(s);
  if (tnc) {
    std::string togo = xmt ? " ToGo:" : " OFF! ";
    togo += "B" + TimeToGoText(s.tx.NextStatusTime - now);
    togo += " P" + TimeToGoText(s.tx.NextPositionTime - now);
    const float obj = NextObjectTime(s);
    if (obj >= 0) togo += " O" + TimeToGoText(obj - now);
    const float msg = NextMessageTime(s);
    if (msg >= 0) togo += " M" + TimeToGoText(msg - now);
    // 21 characters from column 60 reach column 80, so a shorter text wipes the rest of a longer
    // one.
    if (!held) Put(s, 1, 60, text::Pad(togo, 21), 15);
    // Besides drawing, this pass sends a waiting query, even while a status box hides the times.
    SendPendingQuery(s);
  }
  const std::string& stamp = s.tables.ReceiptStamp;
  Put(s, 1, 52, "At " + text::Mid(stamp, 3, 4) + (On(s.config.pcClockUtcFlag) ? "z" : " "), 15);
  if (!held) scr.Box(404, 0, 639, h - 1, colour);
  if (s.tables.TrackedIndex >= 0) {
    Put(s, 1, 23, " AUTO-TRACK MODE IS ON ", 14);
    scr.Box(22 * 8 - 2, 0, (23 + 23) * 8 + 1, h - 1, 14);
  }
  // Drawn after the auto-track label and across its columns, so this notice wins when both apply.
  if (s.gps.timeSyncWaiting) Put(s, 1, 17, " WAITING FOR NEXT GPS TIME... ", 14);

  DigipeatCheck(s);  // at most once per transmission and every 912 s

  const std::string mode = ModeLabel(s);
  // With no mode to show, row 2 is left as it stands.
  if (!mode.empty()) {
    Put(s, 2, 54, " Mode is set to  " + mode, 15);
    scr.Box(53 * 8 - 2, h, 639, 2 * h - 1, 14);
  }
}
