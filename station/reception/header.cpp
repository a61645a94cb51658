// Header parse of a monitored line: source, destination and colon columns,
// the own-echo and HF-gate checks, and the mode filters that decide whether
// the rest of the line is processed at all.
#include <cmath>

#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

// Finds the source, destination and colon of a monitored line and decides whether it is worth
// processing. ParseHeader stores the columns, source key and accept code in st.rx, where
// DispatchReport picks them up. Bad headers, this station's own echoes and gated lines return
// early with 0; after that the mode filters set the code one after another, so a later one
// overrides an earlier one.
constexpr std::string_view kAcceptedPrefixes[] = {"AP", "BE", "MA", "ID", "CQ", "DF", "SK",
                                                  "QS", "GP", "WX", "SP", "TE", "DR", "QT"};

// A short underline on the row the VIEW screen prints the line on.
void ViewMarker(Station& st, int colour) {
  if (rxset::ScreenName(st) != "VIEW") return;
  int y = (st.core.textRows - 1) * st.core.cellHeight - 1;
  st.pf.screen.Line(8, y, 160, y, colour);
}

}  // namespace

int ParseHeader(Station& st, const std::string& line) {
  auto& t = st.tables;
  auto& rx = st.rx;
  rx.AcceptCode = 0;
  t.KindLabel = "To?";
  int L = static_cast<int>(line.size());
  int gt = text::Find(line, ">", 4);
  int s = gt - 1;
  rx.s = s;
  if (gt == 0 || s < 3 || s > 9) {
    t.KindLabel = "No>:";
    return 0;
  }
  std::string_view source = rxtext::View(line, 1, s);
  if (!source.empty() && source.back() == '*') source.remove_suffix(1);
  rx.sourceKey.assign(source.substr(0, 10));
  rx.sourceKey.resize(10, ' ');

  if (rxtext::KeyAt(t.PosList[0], rx.sourceKey) && !rxset::MasterOrSlave(st)) {
    t.KindLabel = "My:";
    OwnEcho(st);
    return 0;
  }

  int E = text::Find(line, ":", 7);
  rx.E = E;
  if (!(E >= 7 && E <= L - 3)) {
    t.KindLabel = "Hdr?";
    return 0;
  }

  if (rxset::HfGateFilter(st) && text::Find(line, "GATE", s) > 0) {
    t.KindLabel = "GFL*";
    ViewMarker(st, 12);
    return 0;
  }

  if (rxset::Aea(st)) {
    // The destination follows the last ">" before the colon.
    for (int p = text::Find(line, ">", s + 5); p > 0 && p < E; p = text::Find(line, ">", s + 5))
      s = p - 1;
    rx.s = s;
  }

  rx.destPrefix.assign(text::MidView(line, s + 2, 2));
  int code = 0;

  if (rxtext::Is(line, s + 2, "DGPS")) {
    StatusBox(st, " DGPS ACTIVE ON FREQ", 10);
    if (rxset::DgpsRelay(st) && rxset::GpsOnAuxPort(st)) {
      if (pf::SerialPort* aux = AuxPort(st)) aux->Write(text::Mid(line, E + 1) + "\r\n");
    }
    if (text::At(line, E + 20) == '.') code = 1;
  }

  const std::string_view prefix = rx.destPrefix;
  if (prefix.size() == 2)
    for (std::string_view p : kAcceptedPrefixes)
      if (prefix[0] == p[0] && prefix[1] == p[1]) {
        code = 1;
        break;
      }
  // A DX cluster sends to its users' callsigns: every destination counts.
  if (AllPacketsFlag(st) || rxset::OtherBcns(st) || rxset::DxCluster(st)) code = 1;
  // A Mic-E report carries its latitude in the destination.
  char info1 = text::At(line, E + 1);
  if ((info1 == '`' || info1 == '\'') && MicEDestination(rxtext::View(line, s + 2, E - 1))) code = 1;

  if (rxset::IgnoreMode(st)) {
    code = 0;
    if (text::Mid(line, s + 2, 4) == "SPCL" || text::Upper(text::Mid(line, E + 10, 4)) == ":ACK")
      code = 1;
  }
  if (rxset::AltNet(st)) code = rx.destPrefix == "AL" ? 1 : 0;
  if (rxset::GameMode(st)) {
    code = 0;
    if (rx.destPrefix == "GA") {
      code = 1;
      st.tx.opponentMove = text::ValInt(text::Mid(line, E + 34, 4));
      st.pf.screen.PrintAt(2, 35, "His #" + text::Str(st.tx.opponentMove));
      int y = 2 * st.core.cellHeight - 1;
      st.pf.screen.Line(34 * 8, y, 45 * 8, y, 14);
    }
  }

  if (text::At(line, E + 1) == '\x1c' && (L - E == 7 || text::At(line, E + 8) == '*')) code = 99;
  if (code != 0) t.KindLabel = "APR";
  rx.AcceptCode = code;
  return code;
}

// While either mode is on, RecogniseReport also tries the destination as a grid locator.
bool AllPacketsFlag(const Station& st) { return rxset::MeteorScatter(st) || rxset::GdSqFilter(st); }
