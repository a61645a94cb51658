// When the station transmits: the beacon and posit schedules that back off
// while nothing changes, the midnight rebase, the XMT menu's manual
// transmissions with their 8-second guard, net-control cycling, the
// space-mode and meteor-scatter timing, the check before every transmission
// and the one gate every transmission passes.
#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "station/station.h"

namespace {

constexpr char kCtrlC = 3;

bool Slave(Station& st) { return st.tx.masterSlave == -1; }

// A random number 0 <= r < 1 from the station's own generator.
float Random(Station& st) {
  CoreState& c = st.core;
  c.randomSeed = c.randomSeed * 1103515245u + 12345u;
  c.lastRandom = static_cast<float>((c.randomSeed >> 8) & 0xFFFFFF) / 16777216.0f;
  return c.lastRandom;
}

// The own position is fed by an attached device (GPS, weather station, DF unit).
bool DeviceFed(Station& st) {
  const StationConfig& c = st.config;
  return c.gpsAuxFlag != 0 || c.gpsTncFlag != 0 || c.hspFlag != 0 || c.wxFlag != 0 || c.dfFlag != 0;
}

// The message line (the notice row) in a yellow frame.
void MessageLine(Station& st, const std::string& text) { NoticeLine(st, text, 14); }

// A warning box: red filled, the lines from row 7 at column 17, a beep before and after.
void WarningBox(Station& st, const std::vector<std::string>& lines) {
  pf::Screen& s = st.pf.screen;
  const int h = st.core.cellHeight;
  Beep(st, 1000, 3);
  s.FillBox(16 * 8 - 4, 6 * h - 2, (16 + 50) * 8 + 4, (6 + static_cast<int>(lines.size())) * h + 1, 12);
  s.SetTextColour(15, 12);
  for (std::size_t k = 0; k < lines.size(); ++k) s.PrintAt(7 + static_cast<int>(k), 17, lines[k]);
  s.SetTextColour(15, 0);
  Beep(st, 1000, 3);
}

// The beacon text as today's stations read a status: ">" and the text, with
// the stamp only when it is UTC ("DDHHMMz"). Sent with its "@DDHHMM/" stamp it
// reads as a position report with a made-up position. The grid-square form
// ("[GRID]") is kept as it stands.
std::string StatusText(const std::string& beacon) {
  const std::string stamp = text::Mid(beacon, 18, 8);
  const std::string body = text::RTrim(text::Mid(beacon, 26));
  if (text::Mid(stamp, 1, 1) != "@" || text::Right(stamp, 1) == "]") return text::RTrim(text::Mid(beacon, 18));
  return ">" + (text::Right(stamp, 1) == "z" ? text::Mid(stamp, 2, 7) : std::string()) + body;
}

}  // namespace

float MaximumPeriod(Station& st) {
  const float m = st.config.maxPacketPeriod;
  return m < 600 ? 1200 : m;
}

bool TransmitAllowed(Station& st, bool manual) {
  if (st.tx.qrtFlag != 0 || st.config.tncPresent == 0 || TncPort(st) == nullptr) return false;
  return manual || st.tx.txEnabled != 0;
}

void ClockRebase(Station& st) {
  TransmitState& tx = st.tx;
  StationTables& t = st.tables;
  tx.NextStatusTime = tx.beaconPeriod;
  tx.NextPositionTime = tx.posInterval;
  for (int slot = 1; slot <= t.StationCount && slot < kPosSlots; ++slot) {
    const char k = text::At(t.PosList[slot], 18);
    if (k == '+' || k == '_') t.ObjectNextTime[slot] = t.ObjectInterval[slot];
  }
}

void TransmitTick(Station& st) { TransmitPass(st); }

void TransmitPass(Station& st) {
  TransmitState& tx = st.tx;
  const float now = Now(st);
  if (now < tx.lastTickTime) ClockRebase(st);
  tx.lastTickTime = now;
  if (TransmitAllowed(st, tx.manualRequest)) {
    SendBeacon(st);
    SendPosit(st);
    SendObjects(st);
    SendMessages(st, "", tx.manualRequest);
  }
  tx.manualRequest = false;
}

void SendBeacon(Station& st) {
  TransmitState& tx = st.tx;
  const bool manual = tx.manualRequest;
  const float now = Now(st);
  if (!(now > tx.NextStatusTime || manual)) return;
  if (!TransmitAllowed(st, manual)) return;
  const std::string beacon = text::Pad(st.tables.LatestList[0], kLatestWidth);
  if (st.config.amtorFlag != 0) {
    PathCheck(st);
    SendTnc(st, "\r" + text::RTrim(text::Mid(beacon, 18)) + std::string(1, kCtrlC) + "T" +
                    std::string(1, kCtrlC) + "E");
  } else if (!Slave(st)) {
    if (st.config.spaceFlag != 0) {
      PathCheck(st);
      TransmitLine(st, text::RTrim(text::Mid(beacon, 26)));
    } else {
      SendStatusExchange(st, StatusText(beacon));
    }
  }
  if (!manual) {
    tx.beaconPeriod = std::min(2 * tx.beaconPeriod + 2, 2 * MaximumPeriod(st));
    tx.NextStatusTime = now + tx.beaconPeriod;
  }
}

void SendPosit(Station& st) {
  TransmitState& tx = st.tx;
  const bool manual = tx.manualRequest;
  const float now = Now(st);
  if (Slave(st)) return;
  if (!(now > tx.NextPositionTime || manual)) return;
  if (!TransmitAllowed(st, manual)) return;
  SetTncPath(st, st.config.unprotoPath);
  const std::string posit = BuildPosit(st);
  PathCheck(st);
  SendPositText(st, posit);
  // Record columns 25-58 and 70 on; the posit text starts at column 18. A
  // weather report has temperature, rain and humidity in columns 59-69 too.
  const bool weather = text::At(st.tables.PosList[0], kColSymbol) == '_';
  const bool changed = text::Mid(posit, 8, 34) != text::Mid(tx.lastPosit, 8, 34) ||
                       text::Mid(posit, weather ? 42 : 53) != text::Mid(tx.lastPosit, weather ? 42 : 53);
  if (changed) {
    tx.posInterval = DeviceFed(st) ? st.config.deviceTxPeriod : 8;
    st.core.pendingBeaconCommand = BeaconCommandText(posit);
  } else if (!manual) {
    tx.posInterval = std::min(2 * tx.posInterval + 2, MaximumPeriod(st));
  }
  tx.lastPosit = posit;
  tx.NextPositionTime = Now(st) + tx.posInterval;
}

void ManualTransmit(Station& st, char which) {
  TransmitState& tx = st.tx;
  const float now = Now(st);
  if (!TransmitAllowed(st, true)) {
    if (tx.qrtFlag != 0) MessageLine(st, " XMT refused: QRT is on (F6 to go back on the air).");
    else MessageLine(st, " XMT refused: no TNC port to transmit on.");
    return;
  }
  const int whole = static_cast<int>(std::fabs(now - tx.lastManualTime));
  if (whole <= 8) {
    MessageLine(st, " XMT aborted.  You are transmitting too rapidly.  (Wait" + text::Str(8 - whole) +
                        " secs)...");
    return;
  }
  tx.manualRequest = true;
  const bool grid = st.config.gridSquareFlag != 0, space = st.config.spaceFlag != 0;
  switch (which) {
    case 'A':
      if (!grid && !space) TransmitPass(st);
      break;
    case 'B': SendBeacon(st); break;
    case 'P': SendPosit(st); break;
    case 'O': SendObjects(st); break;
    case 'M':
    case 'U': SendMessages(st, std::string(1, which), true); break;
    default: break;
  }
  MessageLine(st, " Transmitting...");
  PlainWait(st, 1);
  TransmitFlagsLine(st);
  tx.manualRequest = false;
  tx.lastManualTime = Now(st);
}

void NetCycle(Station& st) {
  TransmitState& tx = st.tx;
  StationTables& t = st.tables;
  if (tx.netControl == 0) return;
  const float now = Now(st);
  if (!(std::fabs(now - tx.lastCycleTime) > tx.cyclePeriod)) return;
  tx.lastCycleTime = now;
  tx.cycleIndex = tx.cycleIndex + 1 > t.StationCount ? 1 : tx.cycleIndex + 1;
  if (!TransmitAllowed(st)) return;
  for (int slot = tx.cycleIndex; slot <= t.StationCount && slot < kPosSlots; ++slot) {
    if (text::At(t.PosList[slot], 18) != '*') continue;
    SetTncPath(st, st.config.unprotoPath);
    PathCheck(st);
    TransmitLine(st, ObjectReport(st, slot));
    break;
  }
}

void MeteorDuties(Station& st) {
  TransmitState& tx = st.tx;
  const float now = Now(st);
  // Space mode: a packet just heard through the path's digipeater makes the
  // beacon go out within 15 s, unless the own packet was heard repeated lately.
  if (st.config.spaceFlag != 0 && tx.relayHeardTime != 0 && SecondsSinceOwnDigipeat(st) > 600 &&
      std::fabs(now - tx.relayHeardTime) < 9 && now > 10) {
    tx.beaconPeriod = 4;
    tx.NextStatusTime = now + Random(st) * 15;
    tx.relayHeardTime = 0;
  }
  if (tx.meteorFlag == 0) return;
  const std::string& own = st.tables.PosList[0];
  const int mySlot = (text::Mid(own, 35, 3) > "095" ? 1 : 0) + (text::Mid(own, 26, 2) > "38" ? 2 : 0);
  const int second = static_cast<int>(now) % 60;
  static const int kSlotOfQuarter[4] = {2, 0, 1, 3};
  const int slot = kSlotOfQuarter[second / 15];
  const float thinning = tx.dutyCycle > 0 ? std::min(100 / tx.dutyCycle, 3.0f) : 3.0f;
  if (slot != mySlot || static_cast<int>(Random(st) * thinning) != 0) return;
  if (!TransmitAllowed(st)) return;
  const std::string burst = text::Mid(text::Pad(st.tables.LatestList[0], kLatestWidth), 26, 3);
  PathCheck(st);
  const int repeats = static_cast<int>(8 + tx.dutyCycle / 8);
  for (int k = 0; k < repeats; ++k) SendTncCommand(st, burst);
  st.core.lastTransmitTime = Now(st);
  st.pf.screen.PrintAt(2, 54, " TRANSMITTING MSCATTER");
  const int h = st.core.cellHeight;
  st.pf.screen.Box(53 * 8 - 2, h, (53 + 22) * 8 + 1, 2 * h - 1, 14);
  Beep(st, 1000, 1);
}

void PathCheck(Station& st) {
  const float now = Now(st);
  st.core.lastTransmitTime = now;
  st.tx.digiCheckTime = now;
  st.tx.digiCheckPending = true;
  StatusBox(st, " Sending to TNC ", 14);
  Beep(st, 3000, 1);
  PlainWait(st, 0.2f);
  const std::string& path = st.config.unprotoPath;
  const std::string upper = text::Upper(path);
  const bool hf = st.config.hfFlag != 0;
  const int gate = text::Find(upper, "GATE");
  if (hf && text::Find(upper, "ECHO") > 0) {
    WarningBox(st, {" You have  ECHO  included in your HF path!  Every ",
                    " single packet from your station will be REPEATED ",
                    " by EVERY other station on frequency  Nationwide! ",
                    " On a good day YOU ARE TOTALLY BLOCKING THE FREQ ",
                    " FOR EVERYONE ELSE!  Is your EGO that BIG ?????? "});
  } else if (hf && gate > 9) {
    Beep(st, 1000, 3);
    PromptBox(st);
    st.pf.screen.Print(" Do you realy need to digipeat on HF?.  This cuts channel capacity in HALF! ");
  } else if (!hf && gate > (st.config.kamFlag != 0 ? 22 : 9)) {
    WarningBox(st, {" You have GATE included in your VHF path!  Every ",
                    " single packet from your station is being forced ",
                    " to HF via the local GATE.  HF is 4 times slower ",
                    " and VHF users with GATE set, will tie up the HF ",
                    " net nationwide!  GATE was designed for HF boats ",
                    " and mobiles to relay their  movements back home ",
                    " onto VHF.  The net will choke if VHFers use it. "});
  }
}
