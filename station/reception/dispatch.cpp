// What an accepted line is: a query, a ping, weather-station data, a
// message, an old-form object, a GPS sentence or an ordinary report. Keeps
// the LATEST, header and heard lists current on the way, recognises the
// position layouts and updates the station's LATEST text.
#include <cmath>

#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

// Routes one parsed line to the code for its kind and files what is left as a position or a beacon
// text. DispatchReport works on the columns and source key that ParseHeader leaves in st.rx, so
// the header must be parsed first. Its tests run in a fixed order, and conversions rewrite the
// line in place before the tests that depend on the new layout. StorePosition clears or sets
// newText, which decides whether LatestTextUpdate stores anything.
bool EndsWithNew(const std::string& record) {
  std::string_view held = rxtext::RTrimView(record);
  return held.size() >= 3 && held.substr(held.size() - 3) == "NEW";
}

// RND: 0 <= r < 1, from reception's own generator.
double Rnd(Station& st) {
  // The low eight bits of such a generator repeat quickly, so they are dropped; the 24 bits kept,
  // divided by 2^24, stay below 1.
  st.rx.randomSeed = st.rx.randomSeed * 1103515245u + 12345u;
  return ((st.rx.randomSeed >> 8) & 0xFFFFFF) / 16777216.0;
}

void PingAlert(Station& st) {
  float now = st.pf.clock.Timer();
  // The absolute difference keeps the alert working past midnight, when the clock drops from about
  // 86400 to 0 and now - lastPingTime turns negative.
  if (std::fabs(now - st.rx.lastPingTime) > 15 && !rxset::BeepsOff(st)) {
    st.rx.lastPingTime = now;
    st.pf.speaker.Tone(1000, 0.5);
    st.pf.speaker.Tone(2500, 0.5);
    st.pf.speaker.Tone(1500, 0.5);
    st.pf.speaker.Tone(3000, 1);
  }
}

// The LATEST text update after a report (or a beacon text).
void LatestTextUpdate(Station& st, const std::string& text, int L, int E) {
  auto& t = st.tables;
  auto& rx = st.rx;
  int slot = t.LatestIndex;
  if (slot <= 0 || slot >= kPosSlots || !rx.newText) return;
  int n = L - E;
  std::string_view held = rxtext::RTrimView(t.LatestList[slot]);
  // held views the row that is rewritten below, so this comparison has to come first. Only the
  // last n characters count, which leaves the key and stamp out.
  if (n >= 0 && rxtext::RightView(text, n) == rxtext::RightView(held, n)) rx.sameText = true;
  t.KindLabel = "BCN:";
  std::string& entry = t.LatestList[slot];
  entry.assign(rx.sourceKey).append(t.ReceiptStamp).append(text);
  entry.resize(kLatestWidth, ' ');
  if (!rxset::DxCluster(st) && !rx.sameText && (!rxset::OtherBcns(st) || AllPacketsFlag(st))) {
    AppendBeaconText(st, entry);
    if (rxset::CwEnabled(st)) {
      PacketLineEcho(st, entry, 6);
      SendCw(st, "de " + text::Cols(entry, 1, 9) + text::Trim(text::Mid(entry, 25)));
    }
    t.KindLabel = "New:";
    if (!rxset::BeepsOff(st)) st.pf.speaker.Tone(1200, 3);
  }
  // A repeated text still refreshes the row and its stamp above, but is not echoed again.
  if (!rx.sameText) EchoListRow(st, entry, " Bcn", st.ui.latestTop);
  if (text::Cols(entry, 18, 19) == "T#" && rxset::ScreenName(st) == "TLM") ShowTelemetry(st, false);
}

// Report recognition: time-stamped and plain positions, grid squares, and
// whatever else is left as the station's LATEST text.
void RecogniseReport(Station& st, std::string& line, std::string& reportRecord, int L, ReportLayout layout) {
  auto& t = st.tables;
  auto& rx = st.rx;
  int E = rx.E;
  t.KindLabel = "APR:";
  rxtext::Lent lent(rx.spareText);
  std::string& text = lent.text;
  text.assign(text::MidView(line, E + 1));
  // The data type: info 1, or "!******/" for a position after a "!" further on.
  char kind = text::At(line, E + 1);
  bool bangForm = false;
  rx.sameText = false;
  rx.newText = true;
  if (layout == ReportLayout::Normalised) {
    // Data type, DDHHMM or "******", zone, then the position columns.
    std::string timePrefix = rxtext::Is(line, E + 2, "******") ? "" : text::Mid(line, E + 1, 7) + "/";
    int offset = text::At(line, E + 31) == '/' ? 36 : 28;
    reportRecord.assign(rx.sourceKey).append(t.ReceiptStamp).append(rxtext::View(line, E + 1));
    int alarm = 0;
    char symbol = text::At(line, E + 27);
    if (symbol == '_' || symbol == 'W') alarm = WeatherAlarmTest(st, text::Spaces(16) + text::Mid(line, E));
    StorePosition(st, line, timePrefix, rx.sourceKey, text, E, offset, alarm);
    LatestTextUpdate(st, text, L, rx.E);
    return;
  }
  if (layout == ReportLayout::TextOnly) {
    LatestTextUpdate(st, text, L, rx.E);
    return;
  }
  int base = E;
  int X = text::Find(line, "!", 7);
  if (X > 0 && text::At(line, X + 5) == '.') {
    bangForm = true;
    base = X - 8;
  }
  char zone = text::At(line, base + 8);
  char table = text::At(line, base + 17);
  char hemi = static_cast<char>(std::toupper(static_cast<unsigned char>(text::At(line, base + 26))));
  bool valid = (zone == '/' || zone == 'z' || zone == '!') && SymbolTableChar(table) &&
               (hemi == 'W' || hemi == 'E');
  bool timed = !bangForm && (kind == '@' || kind == 'z' || kind == 'Z' || kind == '*' || kind == '-' ||
                             kind == '/');
  if (valid && (timed || bangForm)) {
    std::string timePrefix;
    int offset;
    if (bangForm) {
      E = X - 1;
      rx.E = E;
      offset = 21;
    } else {
      timePrefix = text::Mid(line, E + 1, 7) + "/";
      offset = 28;
    }
    reportRecord.assign(rx.sourceKey).append(t.ReceiptStamp);
    if (bangForm) reportRecord.append("!******/");
    else reportRecord.append(1, kind);
    reportRecord.append(rxtext::View(line, E + 2));
    // Record columns 26-33 latitude, 35-43 longitude: an ambiguous report
    // sits at the centre of its box.
    CentreAmbiguity(reportRecord, kColLat - 1, kColLon - 1);
    if (text::At(line, E + 31) == '/') offset = 36;
    int alarm = 0;
    char symbol = text::At(line, E + 27);
    if (symbol == '_' || symbol == 'W') alarm = WeatherAlarmTest(st, text::Spaces(16) + text::Mid(line, E));
    StorePosition(st, line, timePrefix, rx.sourceKey, text, E, offset, alarm);
  } else if (!valid && ((!bangForm && (kind == '[' || kind == '@')) || AllPacketsFlag(st))) {
    int offset = text::At(line, E + 8) == ']' ? 9 : 0;
    if (text::At(line, E + 6) == ']') offset = 7;
    int start = E;
    if (AllPacketsFlag(st)) {
      offset = 1;
      start = rx.s;
    }
    if (offset != 0) {
      GridSquare g = parseGdSq(st, line, start, rx.sourceKey);
      if (!g.position.empty()) {
        reportRecord = rx.sourceKey + t.ReceiptStamp + text::Mid(line, start + 1, 8) +
                       text::Mid(g.position, 2) + g.suffix;
        StorePosition(st, line, "", rx.sourceKey, text, start, offset, 0);
      }
    }
  }
  if (rxset::DxCluster(st)) {
    std::string pathText = text::Cols(line, rx.s + 2, rx.E - 1);
    DxClusterLine(st, line, rx.E, text, pathText, reportRecord);
  }
  LatestTextUpdate(st, text, L, rx.E);
}

}  // namespace

void DispatchReport(Station& st, std::string& line, std::string& reportRecord, std::string& derivedLine,
                    int& length) {
  auto& t = st.tables;
  auto& rx = st.rx;
  int E = rx.E;
  int s = rx.s;
  FindStation(st, rx.sourceKey);
  char type = text::At(line, E + 1);

  if (type == '\x02') {
    derivedLine = ParseArnav(st, line, E);
    length = static_cast<int>(line.size());
  }
  if (rx.AcceptCode == 99) {
    std::string dest = text::Mid(line, s + 2, 6);
    Caprs(st, dest, line, E);
  }
  if (rxtext::IsUpper(line, E + 1, "?APRS?")) {
    AnswerQuery(st, line, E, 1);
    return;
  }
  if (rxtext::Is(line, E + 1, "?WX?")) {
    if (text::At(t.PosList[0], kColSymbol) == '_')
      st.tx.NextPositionTime = st.pf.clock.Timer() + static_cast<float>(Rnd(st) * 30);
    return;
  }
  int infoLength = static_cast<int>(line.size()) - E;
  if (rxtext::Is(line, E + 1, "!APRS1<") && infoLength == 24) {
    st.maps.ssidSymbols = text::Mid(line, E + 8, 17);
    rx.AcceptCode = 0;
  }
  if (rxtext::Is(line, E + 1, "Ping! ")) {
    rx.AcceptCode = 0;
    PingAlert(st);
  }
  if (rx.AcceptCode == 0) return;

  if (type == '#' || (type == '*' && infoLength == 14)) {
    t.KindLabel = "WX:";
    RemoteWeather(st, line, E, reportRecord);
    return;
  }
  if (rxset::SpaceMode(st)) RelayHeard(st, rx.sourceKey);

  // Today's layouts are rewritten first (objects and items then come from
  // themselves); the sender is still the station heard.
  rx.heardSender.clear();
  ReportLayout layout = NormaliseReport(st, line, derivedLine);
  // A third-party packet: the gateway that sent it is on the air and is
  // listed and counted with its own header; the report inside, which comes
  // next as the derived line, belongs to the station that wrote it.
  const bool gated = layout == ReportLayout::ThirdParty;
  const bool current = layout != ReportLayout::Old;
  // The header and sender as heard: a rewritten line kept them aside.
  const bool rewritten = layout == ReportLayout::Normalised || layout == ReportLayout::KilledUnknown;
  std::string_view header = rewritten ? std::string_view(rx.heardHeader) : rxtext::View(line, 1, E);
  const std::string& sender = rx.heardSender.empty() ? rx.sourceKey : rx.heardSender;

  // Today's messages put ":" before the addressee; without it they are the
  // older layout the message reader takes.
  if (!current && text::At(line, E + 1) == ':' && text::At(line, E + 11) == ':') line.erase(E, 1);
  char c10 = current ? ' ' : text::At(line, E + 10);
  if (c10 == '_') text::SetAt(line, E + 10, '-');

  int latest = FindLatest(st, sender);
  if (!(c10 == '_' && latest < 0)) {
    if (latest < 0) latest = AddLatest(st, sender);
    if (!rxset::DxCluster(st)) {
      // From column 2 the header (columns 1 to E), the rest of the entry
      // blank. A packet gated from elsewhere shows the header it came
      // under and was not heard directly; otherwise it was when no
      // digipeater in the header marked it repeated.
      std::string_view shown = rx.outerHeader.empty() ? header : std::string_view(rx.outerHeader);
      std::string& h = t.HeaderList[latest];
      char mark = h.empty() ? ' ' : h[0];   // once heard directly, the mark stays
      h.assign(kRecordWidth, ' ');
      h[0] = mark;
      size_t head = std::min(shown.size(), static_cast<size_t>(kRecordWidth - 1));
      h.replace(1, head, shown.data(), head);
      if (rx.outerHeader.empty() && header.find('*', static_cast<size_t>(std::max(s, 0))) == std::string::npos)
        h[0] = '*';
    }
    if (latest > 0 && latest < kHeardRows) {
      int16_t& count = t.HeardTable[t.HourColumn][latest];
      count = static_cast<int16_t>(count + 1 > kHeardCap ? kHeardCap : count + 1);
    }
  }
  if (gated) {
    t.KindLabel = "3rd:";
    return;
  }
  if (rx.destPrefix == "ID" && !(latest >= 0 && EndsWithNew(t.LatestList[latest]))) {
    t.KindLabel = "ID: ";
    return;
  }
  if (current) {
    if (layout == ReportLayout::KilledUnknown) {
      t.KindLabel = "Kld:";
      return;
    }
    if (!rx.heardSender.empty()) {
      // An object or item: its own entries, never the sender's.
      FindLatest(st, rx.sourceKey);
      FindStation(st, rx.sourceKey);
    }
    RecogniseReport(st, line, reportRecord, length, layout);
    return;
  }
  if (c10 == ':') {
    t.KindLabel = "Msg:";
    ReceiveMessage(st, line, E, rx.sourceKey);
    return;
  }
  if (c10 == '*' || c10 == '_') {
    ConvertOldObject(st, line, s, E, rx.sourceKey);
    rx.E = E;
    if (c10 == '_' && t.CurrentIndex == -1) {
      t.KindLabel = "Kld:";
      return;
    }
  }
  type = text::At(line, E + 1);
  char c7 = text::At(line, E + 7);
  if ((c7 == ',' || c7 == '.') && TestGgaBody(st, line, E)) type = '$';
  if (type == '$') {
    t.KindLabel = text::Mid(line, E + 4, 3) + ":";
    DecodeNmea(st, line, E, rx.sourceKey, reportRecord);
    return;
  }
  RecogniseReport(st, line, reportRecord, length, ReportLayout::Old);
}

void AnswerQuery(Station& st, const std::string& line, int E, int factor) {
  auto& t = st.tables;
  if (rxset::ScreenName(st) == "VIEW") {
    int y = (st.core.textRows - 1) * st.core.cellHeight - 1;
    st.pf.screen.Line(8, y, 200, y, 4);
  }
  double refLat = st.maps.centre.lat, refLon = st.maps.centre.lon;
  double radius = 8192;
  double qLat = 0, qLon = 0;
  bool hf = rxset::HfMode(st);
  if (static_cast<int>(line.size()) - E > 19) {
    PosFix own = ParsePosition(t.PosList[0]);
    refLat = own.lat;
    refLon = own.lon;
    qLat = text::Val(text::Mid(line, E + 7, 6));
    qLon = -text::Val(text::Mid(line, E + 14, 7));   // the query gives east-positive longitude
    radius = text::Val(text::Mid(line, E + 22, 4));
    // A small query radius means few stations will answer, so the random part of the delay is
    // dropped.
    if (radius < (hf ? 64 : 8)) factor = 0;
  }
  double cosLat = std::cos(st.maps.centre.lat / 57.29578);
  if (!(std::fabs(refLat - qLat) < radius / 70 && std::fabs(refLon - qLon) < radius * cosLat / 70))
    return;
  int tf = hf ? 2 : 1;
  float now = st.pf.clock.Timer();
  // With factor 1 the delay is 4 to 63 seconds, or 8 to 127 on HF. The position goes out 4 seconds
  // before that moment and the status 4 seconds after it.
  float d = static_cast<float>(4 * tf + static_cast<int>(Rnd(st) * 60 * tf) * factor);
  st.tx.NextPositionTime = now + d - 4;
  st.tx.NextStatusTime = now + d + 4;
  d += 8;
  for (int slot = 1; slot <= t.StationCount; ++slot)
    if (t.ObjectNextTime[slot] > now + d) t.ObjectNextTime[slot] = now + d + static_cast<float>(slot);
  auto& m = st.msg;
  for (int k = 1; k <= m.outCount && k < static_cast<int>(m.outNextTime.size()); ++k)
    if (m.outNextTime[k] > now + d) m.outNextTime[k] = now + d + static_cast<float>(k * 2 * tf);
}
