// How the own packets travel: an own packet heard back (repeated by a
// digipeater), the space-mode celebration of the first repeat, the relay of
// the own path heard, and the notice when a transmission was not heard repeated.
#include <cmath>

#include "platform/text.h"
#include "station/reception/reception.h"
#include "station/station.h"

namespace {

// A line under text row `row` in `colour`.
void Underline(Station& st, int row, int colour) {
  const int y = row * st.core.cellHeight - 1;
  st.pf.screen.Line(0, y, 639, y, colour);
}

}  // namespace

void OwnEcho(Station& st) {
  TransmitState& tx = st.tx;
  const float now = Now(st);
  st.tables.KindLabel = "My:";
  tx.lastOwnEcho = now;
  if (st.config.spaceFlag == 0) return;
  tx.digipeated = true;
  tx.digipeatedTime = now;
  const int row = st.core.textRows - 2;
  BlankRow(st, row);
  st.pf.screen.PrintAt(row, 1,
                       " CONGRATS!!!   YOUR PACKET WAS DIGIPEATED!!   EVERYONE ELSE SHOULD SEE YOU TOO! ");
  Underline(st, row, 13);
  for (int k = 0; k < 5; ++k) {
    st.pf.speaker.Tone(800, 3);
    st.pf.speaker.Tone(1600, 3);
  }
  const float period = MaximumPeriod(st);
  tx.beaconPeriod = period;
  tx.posInterval = period;
  tx.NextStatusTime = now + period;
  tx.NextPositionTime = now + period;
}

void RelayHeard(Station& st, std::string_view sourceKey) {
  const std::string& path = st.config.unprotoPath;
  const int n = static_cast<int>(path.size()) - 5;
  if (n < 1) return;  // no digipeater in the path: nothing can be its relay
  if (text::Left(sourceKey, n) == text::Mid(path, 6, n)) st.tx.relayHeardTime = Now(st);
}

float SecondsSinceOwnDigipeat(Station& st) {
  TransmitState& tx = st.tx;
  if (!tx.digipeated) return 100000;
  const float since = std::fabs(Now(st) - tx.digipeatedTime);
  if (since > 600) tx.digipeated = false;
  return since;
}

void DigipeatCheck(Station& st) {
  TransmitState& tx = st.tx;
  const float now = Now(st);
  if (tx.digiCheckTime == 0 || !(now - tx.digiCheckTime > 12)) return;
  const std::string& path = st.config.unprotoPath;
  if (tx.txEnabled == 0 || TncPort(st) == nullptr || path.size() < 8 || text::Mid(path, 6, 4) == "GATE")
    return;
  tx.digiCheckTime = now + 900;
  if (!tx.digiCheckPending) return;  // nothing sent since the last check
  tx.digiCheckPending = false;
  const float sent = st.core.lastTransmitTime;
  const bool heard = tx.lastOwnEcho != 0 && tx.lastOwnEcho >= sent;
  if (!heard && tx.meteorFlag == 0) {
    const int row = st.core.textRows;
    BlankRow(st, row);
    st.pf.screen.PrintAt(row, 1, " VEMO did not see a DIGIpeat of your last packet...  ");
    Underline(st, row, 12);
  }
}
