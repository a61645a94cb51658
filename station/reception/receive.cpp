// The receive loop and the processing of one monitored line: TNC prompts
// stripped, the raw echo on the packet line, GPS and ARNAV lines without a
// header, AMTOR beacons, the header parse and the packet-line label; then the
// station updates the line asked for, in their fixed order.
#include <algorithm>

#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/reception/settings.h"
#include "station/station.h"

void PacketLineEcho(Station& st, const std::string& text, int col) {
  if (rxset::ScreenName(st) == "VIEW" || st.tables.HookedIndex >= 0 || st.maps.borderView) return;
  int row = st.core.textRows;
  // With the junk filter on, a line with control characters is not shown.
  auto control = [](unsigned char c) { return c < ' '; };
  static const std::string kJunk = "Embedded Ctrl-Chars.  Packet not displayed";
  const std::string& whole =
      rxset::JunkFilter(st) && std::any_of(text.begin(), text.end(), control) ? kJunk : text;
  const size_t room = col < 80 ? static_cast<size_t>(80 - col) : 0;
  const size_t n = std::min(whole.size(), room);
  if (col > 2) {
    // The raw line goes on a blanked row: one print of the whole row.
    std::string& shown = st.rx.echoRow;
    shown.assign(80, ' ');
    const size_t at = static_cast<size_t>(col - 1);
    if (at < 80) shown.replace(at, std::min(n, 80 - at), whole, 0, std::min(n, 80 - at));
    st.pf.screen.PrintAt(row, 1, shown);
  } else if (n == whole.size()) {
    st.pf.screen.PrintAt(row, col, whole);
  } else {
    st.pf.screen.PrintAt(row, col, whole.substr(0, n));
  }
}

void DoRcvPkt(Station& st, std::string& line, std::string& reportRecord, std::string& derivedLine,
              int& length) {
  auto& t = st.tables;
  auto& rx = st.rx;
  st.core.traceLabel = "In DoRcvPkt";
  t.KindLabel = "Hrd:";
  // KISS frames often end their information field with a line end.
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (rxtext::Is(line, 1, "pms:")) line.erase(0, 4);
  // A prompt within the first eight columns: only they can hold one that counts.
  int cmd = text::Find(rxtext::View(line, 1, 11), "cmd:");
  if (cmd >= 1 && cmd <= 8) line.erase(0, static_cast<size_t>(cmd + 3));

  if (rxset::ScreenName(st) == "VIEW")
    st.pf.screen.PrintAt(st.core.textRows - 1, 2, text::Left(line, 78));

  int L = static_cast<int>(line.size());
  if (L > 12 && !st.gps.tncDtrLow) PacketLineEcho(st, line, 6);

  auto finish = [&]() {
    length = static_cast<int>(line.size());
    if (L > 12) PacketLineEcho(st, t.KindLabel, 2);
    st.core.traceLabel = "Finished RcvPkt";
  };

  if (rxtext::Is(line, 1, "*** CON")) {
    TncTerminal(st, "T", line);
    st.core.traceLabel = "Finished RcvPkt";
    length = static_cast<int>(line.size());
    return;
  }
  if (L > kMaxLineLength) {
    t.KindLabel = "Long";
    finish();
    return;
  }
  if (rxtext::Is(line, 46, "Z ") && CaptureDxMail(st, line)) {
    finish();
    return;
  }

  std::string_view first7 = rxtext::View(line, 1, 7);
  bool handled = false;
  if (rxset::GpsMode(st)) {
    int stx = text::Find(line, "\x02");
    int etx = text::Find(line, "\x03");
    if (st.gps.pendingStation < 0 && text::StartsWith(line, "$") && text::At(line, 7) == ',') {
      // A sentence from the own GPS sharing the TNC port.
      t.CurrentIndex = 0;
      ClearGpsPortFlags(st);
      std::string key = text::Left(t.PosList[0], 10);
      t.KindLabel = text::Mid(line, 4, 3) + ":";
      DecodeNmea(st, line, 0, key, reportRecord);
      handled = true;
      first7 = {};
    } else if (stx > 0 && (stx == 1 || stx == etx + 1) && stx < 8) {
      // ARNAV navigation data: becomes a report from the own station.
      t.CurrentIndex = 0;
      first7 = {};   // it holds the control character: neither form below
      line = text::Left(t.PosList[0], 9) + ">APRS:" + text::Mid(line, stx);
      int E = 15;
      derivedLine = ParseArnav(st, line, E);
      handled = true;
      rx.positionUpdate = true;
      t.UpdatePending = true;
      reportRecord = text::Left(t.PosList[0], 17) + text::Mid(line, 16);
      t.KindLabel = "ARN:" + reportRecord;
      L = static_cast<int>(line.size());
    }
  }
  if (first7 == "$GPVTG," && st.gps.pendingStation >= 0 && st.gps.pendingStation <= t.StationCount) {
    t.KindLabel = "LN2:";
    t.CurrentIndex = st.gps.pendingStation;
    std::string key = text::Left(t.PosList[t.CurrentIndex], 10);
    DecodeNmea(st, line, 0, key, reportRecord);
    handled = true;
  }
  if (handled) {
    finish();
    return;
  }
  if (first7 == "APRS DE") {
    ConvertAmtorBeacon(line);
    L = static_cast<int>(line.size());
  }
  if (ParseHeader(st, line) != 0) {
    DispatchReport(st, line, reportRecord, derivedLine, L);
  }
  finish();
}

std::string ProcessLine(Station& st, std::string line) {
  auto& t = st.tables;
  auto& rx = st.rx;
  struct GiveBack {   // the line's buffer serves the next line
    std::string& line;
    std::string& spare;
    ~GiveBack() { spare = std::move(line); }
  } giveBack{line, rx.spareLine};
  rx.positionUpdate = false;
  rx.reportRecord.clear();
  rx.derivedLine.clear();
  // The inner line of a third-party packet keeps the header it came under.
  rx.outerHeader.swap(rx.pendingOuterHeader);
  rx.pendingOuterHeader.clear();
  st.gps.applyDeferredNow = false;
  int length = 0;
  DoRcvPkt(st, line, rx.reportRecord, rx.derivedLine, length);
  rx.outerHeader.clear();

  int packetSlot = t.CurrentIndex;
  if (st.gps.applyDeferredNow) {
    st.gps.applyDeferredNow = false;
    auto& d = st.core.deferred;
    if (d.target >= 0) {
      t.CurrentIndex = d.target;
      d.target = -1;
      d.stamp = 0;
      t.PendingRecord = d.record;
      UpdateStation(st);
    }
  }
  if (rx.gpsSecondLine) {
    rx.gpsSecondLine = false;
    t.CurrentIndex = st.gps.pendingStation;
    st.gps.pendingStation = -1;
    t.PendingRecord = st.gps.pendingRecord;
    st.gps.pendingTime = 0;
    UpdateStation(st);
  }
  if (packetSlot >= 0 && rx.positionUpdate) {
    t.CurrentIndex = packetSlot;
    t.PendingRecord = rx.reportRecord;
    UpdateStation(st);
  }
  std::string next;
  next.swap(rx.derivedLine);
  return next;
}

void ReceiveLine(Station& st, const std::string& received) {
  std::string line = std::move(st.rx.spareLine);
  line.assign(received);
  for (int follow = 0; follow < 64; ++follow) {   // a decoder never nests this deep
    st.core.lastReceiveTime = st.pf.clock.Timer();
    StoreViewRing(st, line);
    line = ProcessLine(st, std::move(line));
    if (line.empty()) break;
  }
}

void ReceivePackets(Station& st) {
  // Lines may wait on the port or already be gathered by the line reader. A
  // bare remainder without its carriage return (the line feed after one)
  // waits and is stripped from the front of the next line.
  auto lineReady = [&] { return st.core.rxAssembly.find('\r') != std::string::npos; };
  pf::SerialPort* port = TncPort(st);
  while (port && (port->Waiting() > 0 || lineReady())) {
    st.rx.positionUpdate = false;
    st.rx.newText = false;
    st.rx.gpsSecondLine = false;
    st.tables.KindLabel = "Hrd:";
    ReadTncLine(st);
    st.core.receiving = true;
    ReceiveLine(st, st.core.workLine);
    if (st.core.ended || StopDue(st)) break;
    port = TncPort(st);
  }
}

void CapReceivedLines(std::string& buffer, size_t from) {
  // Each line keeps its first kMaxKeptLine characters. A line still
  // arriving is cut each time more of it comes, so its rest is dropped as it
  // arrives, up to its carriage return. Lines wholly before `from` were cut
  // before; when everything from the start of the line `from` falls in is
  // within the bound, so is every line in it.
  if (buffer.size() <= kMaxKeptLine) return;   // the usual case: nothing to look at
  size_t start = 0;
  if (from > 0 && from <= buffer.size()) {
    size_t cr = buffer.rfind('\r', from - 1);
    start = cr == std::string::npos ? 0 : cr + 1;
  }
  if (buffer.size() - start <= kMaxKeptLine) return;
  while (start < buffer.size()) {
    size_t cr = buffer.find('\r', start);
    size_t end = cr == std::string::npos ? buffer.size() : cr;
    if (end - start > kMaxKeptLine) {
      buffer.erase(start + kMaxKeptLine, end - start - kMaxKeptLine);
      end = start + kMaxKeptLine;
    }
    if (cr == std::string::npos) return;
    start = end + 1;
  }
}
