// The transmit schedule as the TNC stand-in hears it: posit and beacon gaps
// that back off to the maximum, the start-up beacon, manual transmissions
// with their guard, the gate (QRT, transmitting off), midnight.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// A started station on the stand-in that notes when each frame went out.
struct OnAir {
  Rig rig{TemplateDir()};
  pf::SimTncPort& tnc = rig.Sim(1);
  Station& st = rig.st;
  struct Sent {
    double at;
    std::string frame;
  };
  std::vector<Sent> sent;

  explicit OnAir(float maxPeriod = 1200) {
    rig.StartUp();
    st.config.maxPacketPeriod = maxPeriod;
    tnc.SetLogListener([this](const pf::TncLogEntry& e) {
      if (e.kind == pf::TncLogEntry::kFrame) sent.push_back({rig.tp.clock.Elapsed(), e.text});
    });
  }
  // Gaps in seconds between the frames whose text holds `part`.
  std::vector<double> Gaps(const std::string& part) const {
    std::vector<double> gaps;
    double last = -1;
    for (const Sent& s : sent) {
      if (s.frame.find(part) == std::string::npos) continue;
      if (last >= 0) gaps.push_back(s.at - last);
      last = s.at;
    }
    return gaps;
  }
  int Count(const std::string& part) const {
    int n = 0;
    for (const Sent& s : sent) n += s.frame.find(part) != std::string::npos;
    return n;
  }
};

// Each gap is the period, late by at most one housekeeping round and the
// exchange in front of it.
void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& periods) {
  ASSERT_GE(gaps.size(), periods.size());
  for (std::size_t k = 0; k < periods.size(); ++k) {
    EXPECT_GE(gaps[k], periods[k]) << "gap " << k;
    EXPECT_LE(gaps[k], periods[k] + 8) << "gap " << k;
  }
}

TEST(TransmitSchedule, PositAndBeaconGapsGrowToTheMaximum) {
  {
    OnAir a(1200);
    a.rig.RunFor(3800);
    // The own station is fixed: the time stamp is fresh each time, the text otherwise the same.
    ExpectGaps(a.Gaps("3957.00N"), {8, 18, 38, 78, 158, 318, 638, 1200, 1200});
  }
  {
    OnAir a(600);
    a.rig.RunFor(5);
    a.rig.tp.Keys("{Alt-B}QRV on 146.52{Enter}");
    a.rig.RunFor(3700);
    ExpectGaps(a.Gaps("QRV on 146.52"), {18, 38, 78, 158, 318, 638, 1200});
  }
}

TEST(TransmitSchedule, StartUpBeaconAndTheFirstPositChangeQueueTheBeaconCommand) {
  OnAir a;
  a.rig.RunFor(300);
  ASSERT_FALSE(a.sent.empty());
  EXPECT_NE(a.sent[0].frame.find(":>VEMO 7.2a on line."), std::string::npos) << "beacon first, as a status";
  EXPECT_LE(a.sent[0].at, 2 + 6);  // at the first round after 2 s
  ExpectGaps(a.Gaps("VEMO 7.2a on line."), {242});
  // The first posit counts as changed: the TNC's own beacon text follows it.
  const std::vector<std::string> cmds = a.tnc.Commands();
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), "BT /201200/3957.00N/08300.00W-Demo station near Columbus, Ohio"),
            cmds.end());
}

TEST(TransmitSchedule, MaximumBelow600Becomes1200) {
  Rig rig;
  for (auto [configured, used] : {std::pair{300.f, 1200.f}, {599.f, 1200.f}, {600.f, 600.f}, {3600.f, 3600.f}}) {
    rig.st.config.maxPacketPeriod = configured;
    EXPECT_EQ(MaximumPeriod(rig.st), used) << configured;
  }
}

TEST(TransmitSchedule, ManualTransmitGuardAndNoGrowth) {
  OnAir a;
  a.rig.RunFor(60);
  const float period = a.st.tx.beaconPeriod;
  const int beacons = a.Count("VEMO 7.2a on line.");
  a.rig.tp.Keys("XB");
  a.rig.RunFor(3);
  EXPECT_EQ(a.Count("VEMO 7.2a on line."), beacons + 1);
  EXPECT_EQ(a.st.tx.beaconPeriod, period) << "a manual beacon leaves the schedule alone";
  a.rig.tp.Keys("XP");
  a.rig.RunFor(1);
  EXPECT_TRUE(a.rig.ScreenHas(" XMT aborted.  You are transmitting too rapidly.  (Wait"));
  EXPECT_TRUE(a.rig.ScreenHas(" secs)..."));
  a.rig.RunFor(9);
  const int posits = a.Count("3957.00N");
  a.rig.tp.Keys("XP");
  a.rig.RunFor(3);
  EXPECT_EQ(a.Count("3957.00N"), posits + 1);
}

TEST(TransmitSchedule, AllSendsNothingInGridSquareOrSpaceMode) {
  for (int mode = 0; mode < 2; ++mode) {
    OnAir a;
    a.rig.RunFor(20);
    (mode == 0 ? a.st.config.gridSquareFlag : a.st.config.spaceFlag) = -1;
    const std::size_t before = a.sent.size();
    ManualTransmit(a.st, 'A');
    EXPECT_EQ(a.sent.size(), before) << mode;
  }
}

TEST(TransmitGate, NothingGoesOutUnderQrtOrWithTransmittingOff) {
  struct Case {
    const char* name;
    int qrt, enabled;
    bool manualGoes;
  };
  for (const Case& c : {Case{"QRT", -1, -1, false}, Case{"xmt off", 0, 0, true}}) {
    OnAir a;
    a.st.tx.qrtFlag = c.qrt;
    a.st.tx.txEnabled = c.enabled;
    a.rig.RunFor(400);
    a.st.tx.QueryCount = 2;
    a.rig.RunFor(20);
    EXPECT_TRUE(a.sent.empty()) << c.name;
    ManualTransmit(a.st, 'B');
    EXPECT_EQ(!a.sent.empty(), c.manualGoes) << c.name;
    if (c.qrt != 0) {
      EXPECT_TRUE(a.rig.ScreenHas(" XMT refused: QRT is on")) << c.name;
    }
  }
  Rig none(TemplateDir());
  none.StartUp();  // no TNC port at all
  none.st.tx.manualRequest = true;
  EXPECT_FALSE(TransmitAllowed(none.st, true));
}

TEST(TransmitSchedule, MidnightRebasesToThePeriods) {
  TestPlatformOptions o = TemplateDir();
  o.startSeconds = 86400 - 100;
  Rig rig(o);
  rig.Sim(1);
  rig.StartUp();
  rig.RunFor(60);
  const float posPeriod = rig.st.tx.posInterval;
  rig.RunFor(60);  // past midnight
  ASSERT_LT(Now(rig.st), 100);
  EXPECT_LE(rig.st.tx.NextPositionTime, posPeriod * 2 + 2 + 10);
  EXPECT_LE(rig.st.tx.NextStatusTime, 2 * rig.st.tx.beaconPeriod + 10);
}

}  // namespace
