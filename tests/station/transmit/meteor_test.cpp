// Meteor scatter switched on from SETUP MODES with the headless station: its
// questions (and the answers they refuse), the TNC set for it, and the short
// beacon it then sends only in its own time slot.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

struct MeteorRig {
  Rig rig{TemplateDir()};
  pf::SimTncPort& tnc = rig.Sim(1);
  Station& st = rig.st;
  MeteorRig() {
    rig.StartUp();
    st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3900.00N/07600.00W-", 80);
    rig.RunFor(30);
  }
  void Type(const std::string& keys) {
    rig.tp.Keys(keys);
    for (int i = 0; i < 2000 && rig.tp.keys.SecondsUntilKey() >= 0; ++i)
      if (!MainLoopPass(st)) break;
    rig.RunFor(1);
  }
};

TEST(MeteorScatter, SwitchedOnFromModesItSendsItsShortBeaconInItsSlot) {
  MeteorRig m;
  const int bells = m.rig.tp.speaker.bells;
  // Heading 400 and "x", power -5, duty cycle 0 are asked again; then 120°, 10 W, 100 %.
  m.Type("{Alt-S}MT400{Enter}x{Enter}120{Enter}-5{Enter}10{Enter}0{Enter}100{Enter}");
  EXPECT_EQ(m.rig.tp.speaker.bells - bells, 4);
  EXPECT_EQ(m.st.tx.meteorFlag, -1);
  EXPECT_EQ(m.st.tx.gridFilter, -1);
  EXPECT_FLOAT_EQ(m.st.tx.dutyCycle, 100);
  // 120° is "C" (12 + 48 + 7), 10 W is "1"; the rest of the status text is blanked.
  EXPECT_EQ(text::RTrim(text::Mid(m.st.tables.LatestList[0], 26)), "^C1");
  // The TNC sends to the own grid square with no digipeaters.
  EXPECT_EQ(m.st.config.unprotoPath, "");
  EXPECT_TRUE(m.tnc.Tnc().UnprotoPath().empty());
  EXPECT_EQ(m.tnc.Tnc().UnprotoDest().substr(0, 4), "FM29");

  std::vector<int> seconds;
  m.tnc.SetLogListener([&](const pf::TncLogEntry& e) {
    if (e.kind == pf::TncLogEntry::kFrame && text::Mid(e.text, text::Find(e.text, ":") + 1) == "^C1")
      seconds.push_back(static_cast<int>(Now(m.st)) % 60);
  });
  m.rig.RunFor(240);
  ASSERT_FALSE(seconds.empty());
  // 39N 76W is slot 2, seconds 00 to 14 (a burst started at 14 s may run on briefly).
  EXPECT_TRUE(std::all_of(seconds.begin(), seconds.end(), [](int s) { return s < 17; }));
  EXPECT_EQ(seconds.size() % 20, 0u) << "8 + 100/8 repeats a burst";
}

TEST(MeteorScatter, EscLeavesTheModeOffAndTOnceMoreSwitchesItOff) {
  MeteorRig m;
  const std::string status = m.st.tables.LatestList[0];
  const std::string path = m.st.config.unprotoPath;
  m.Type("{Alt-S}MT90{Enter}{Esc}");
  EXPECT_EQ(m.st.tx.meteorFlag, 0);
  EXPECT_EQ(m.st.tables.LatestList[0], status);
  EXPECT_EQ(m.st.config.unprotoPath, path);
  EXPECT_FLOAT_EQ(m.st.tx.beamHeading, 0) << "nothing kept from a cancelled set-up";

  m.Type("{Alt-S}MT90{Enter}{Enter}{Enter}");   // power and duty cycle as they were
  EXPECT_EQ(m.st.tx.meteorFlag, -1);
  EXPECT_EQ(text::Mid(m.st.tables.LatestList[0], 26, 3), "^90");
  m.Type("{Alt-S}MT");
  EXPECT_EQ(m.st.tx.meteorFlag, 0);
  EXPECT_EQ(m.st.tx.gridFilter, 0);
  EXPECT_EQ(m.tnc.Tnc().UnprotoDest(), "APRS");
}

}  // namespace
