// The own report in its forms, the beacon text, the path warnings and the
// path prompts, read from the stand-in's log and the screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// The fixed part fills 17 columns, so the argument begins in column 18 with its "@". Padding
// brings the record to 80 columns.
std::string Own(const std::string& fromCol18) {
  return text::Pad("N0VEM-9   010000 " + fromCol18, 80);
}

// A started station on the stand-in, its first transmissions out of the way.
struct OnAir {
  // The rig must stay the first member: members are initialised in order of declaration, and the
  // two references below point into it.
  Rig rig{TemplateDir()};
  pf::SimTncPort& tnc = rig.Sim(1);
  Station& st = rig.st;
  OnAir() {
    rig.StartUp();
    rig.RunFor(30);
    // This moves the clock without running the station, so a test's first key comes at least 10 s
    // after the last start-up frame.
    rig.tp.clock.Advance(10);
  }
  // Returns an empty string when nothing was sent, since back() on an empty vector is undefined.
  std::string LastFrame() const {
    auto t = tnc.Transmitted();
    return t.empty() ? "" : t.back();
  }
};

TEST(OwnReport, FixedStationsAreStampedMovingAndWeatherStationsKeepTheirTime) {
  struct Case {
    const char* record;
    bool refreshed;
  };
  // A fixed station's report gets a new time, and so does a moving one marked "(auto)". The other
  // moving station and the weather station, symbol "_", keep the time in their record, because it
  // belongs to their data.
  const Case cases[] = {
      {"@010000/3957.00N/08300.00W-000/000 fixed", true},
      {"@010000/3957.00N/08300.00W>090/012 moving", false},
      {"@010000/3957.00N/08300.00W_090/012g005t050", false},
      {"@010000/3957.00N/08300.00W>090/012 (auto)", true},
      {"@010000/3957.00N/08300.00W-PHG5130 tower", true},
  };
  for (const Case& c : cases) {
    TestPlatform tp;
    Station st(tp.pf());
    st.tables.PosList[0] = Own(c.record);
    // No start-up runs here, so the stamps are refreshed by hand before the posit is built and
    // compared with ReportStamp.
    RefreshStamps(st);
    const std::string posit = BuildPosit(st);
    const std::string want = c.refreshed ? st.tables.ReportStamp : "@010000/";
    EXPECT_EQ(text::Left(posit, 8), want) << c.record;
    // Only the first eight characters, "@", time and its suffix, may differ. The rest must come
    // through unchanged apart from trailing blanks.
    EXPECT_EQ(text::Mid(posit, 9), text::RTrim(text::Mid(c.record, 9))) << c.record;
  }
}

TEST(OwnReport, GridSquareAndAmtorForms) {
  TestPlatform tp;
  Station st(tp.pf());
  // Flags in the configuration are -1 for on and 0 for off. With this one on, the posit keeps the
  // square up to "]" and the comment, and drops time, position and symbol.
  st.config.gridSquareFlag = -1;
  st.tables.PosList[0] = text::Pad("N0VEM-9   010000 @EM79ux]3957.00N/08300.00W-Columbus net", 80);
  EXPECT_EQ(BuildPosit(st), "@EM79ux]Columbus net");

  st.config.gridSquareFlag = 0;
  // Columns 1-6 and 8 of the call: a six-character call, "-" and one SSID digit.
  st.tables.PosList[0] = text::Pad("KB2ABC-5  010000 @031205z4903.50N/07201.75W-QTH", 80);
  // The hemispheres become punctuation: "N/" turns into an apostrophe and "W" into "(", while the
  // next case shows "S/" as a comma and "E" as ")". The literal is split before E because E is a
  // hex digit: "\x03E" would be read as one character.
  EXPECT_EQ(AmtorText(st), "\rAPRS DE KB2ABC5/031205/4903.50'07201.75(-QTH\x03T\x03" "E");
  st.tables.PosList[0] = text::Pad("KB2ABC-5  010000 @031205z3312.00S/01500.00E-", 80);
  EXPECT_EQ(AmtorText(st), "\rAPRS DE KB2ABC5/031205/3312.00,01500.00)-\x03T\x03" "E");
  // The command text swaps "@" for "/" and loses its trailing blanks.
  EXPECT_EQ(BeaconCommandText("@031205z3312.00S/01500.00E-  "), "BT /031205z3312.00S/01500.00E-");
}

TEST(OwnReport, AnUnknownPositionIsNeverSentButTheScheduleGoesOn) {
  OnAir a;
  a.st.tables.PosList[0] = Own("@010000/0000.00N/00000.00W-");
  const std::size_t before = a.tnc.Transmitted().size();
  // Makes the posit due one second ago. The call must still move the time into the future although
  // it sends nothing, or the posit would stay due.
  a.st.tx.NextPositionTime = Now(a.st) - 1;
  SendPosit(a.st);
  EXPECT_EQ(a.tnc.Transmitted().size(), before);
  EXPECT_GT(a.st.tx.NextPositionTime, Now(a.st));
}

TEST(BeaconText, EnterKeepsNoneEmptiesAndBothRestartTheSchedule) {
  OnAir a;
  const std::string old = a.st.tables.LatestList[0];
  // 500 is a marker the schedule would not restart with: it must survive a bare Enter and fall to
  // 8 once the text is changed.
  a.st.tx.beaconPeriod = 500;
  a.rig.tp.Keys("{Alt-B}{Enter}");
  a.rig.RunFor(1);
  EXPECT_EQ(a.st.tables.LatestList[0], old);
  EXPECT_EQ(a.st.tx.beaconPeriod, 500);

  a.rig.tp.Keys("{Alt-B}none{Enter}");
  a.rig.RunFor(1);
  // The beacon text starts in column 26 of its record.
  EXPECT_EQ(text::Trim(text::Mid(a.st.tables.LatestList[0], 26)), "");
  EXPECT_EQ(a.st.tx.beaconPeriod, 8);

  a.rig.tp.Keys("{Alt-B}Net tonight 8 pm{Enter}");
  a.rig.RunFor(8);
  EXPECT_NE(a.LastFrame().find(":>Net tonight 8 pm"),
            std::string::npos)
      << a.LastFrame();
}

TEST(PathCheck, WarnsAboutEchoOnHfAndGateOnVhf) {
  struct Case {
    const char* path;
    int hf, kam;
    const char* shown;  // nullptr: no warning
  };
  // On VHF, GATE is tolerated as the first hop but not behind another one. With kamFlag set it
  // also passes as the second hop, yet is reported as the fourth. The expected texts repeat the
  // screen's spelling, "realy" included.
  const Case cases[] = {
      {" VIA ECHO", -1, 0, " You have  ECHO  included in your HF path!  Every "},
      {" VIA RELAY,GATE", -1, 0, " Do you realy need to digipeat on HF?."},
      {" VIA GATE", 0, 0, nullptr},
      {" VIA RELAY,GATE", 0, 0, " You have GATE included in your VHF path!  Every "},
      {" VIA RELAY,GATE", 0, -1, nullptr},
      {" VIA RELAY,WIDE,KA1XYZ,GATE", 0, -1, " You have GATE included in your VHF path!  Every "},
      {" VIA WIDE1-1,WIDE2-1", 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.st.config.unprotoPath = c.path;
    rig.st.config.hfFlag = c.hf;
    rig.st.config.kamFlag = c.kam;
    PathCheck(rig.st);
    // These two fragments occur in every expected warning, so the cases without one can check that
    // neither is shown.
    const bool any = rig.ScreenHas("You have") || rig.ScreenHas("realy need");
    if (c.shown) {
      EXPECT_TRUE(rig.ScreenHas(c.shown)) << c.path;
    } else {
      EXPECT_FALSE(any) << c.path;
    }
  }
}

TEST(PathCheck, TheWarningIsUpBeforeTheFrameGoesOut) {
  OnAir a;
  a.st.config.hfFlag = -1;
  a.st.config.unprotoPath = " VIA ECHO";
  bool warnedFirst = false;
  // The listener looks at the screen at the moment a frame is logged, which proves the order.
  // Checking after the run could not tell which came first.
  a.tnc.SetLogListener([&](const pf::TncLogEntry& e) {
    if (e.kind == pf::TncLogEntry::kFrame) warnedFirst = a.rig.ScreenHas(" You have  ECHO  included");
  });
  a.rig.tp.Keys("OP");
  a.rig.RunFor(8);
  EXPECT_TRUE(warnedFirst);
  EXPECT_NE(a.LastFrame().find("N0VEM>APRS,ECHO:Ping! (test pkt VIA ECHO)"), std::string::npos) << a.LastFrame();
}

TEST(UnprotoVia, NewPathNoneAndRefusedInput) {
  OnAir a;
  // Lower case is accepted and stored in capitals.
  a.rig.tp.Keys("U" "wide1-1,wide2-2{Enter}");
  a.rig.RunFor(3);
  EXPECT_EQ(a.st.config.unprotoPath, " VIA WIDE1-1,WIDE2-2");
  // The station's copy of the path and the TNC's must agree, after a refusal too.
  EXPECT_EQ(a.tnc.Tnc().UnprotoPath(), (std::vector<std::string>{"WIDE1-1", "WIDE2-2"}));
  // Setting the path goes through TNC commands, so the port has to be out of command mode again
  // afterwards.
  EXPECT_FALSE(a.tnc.Tnc().InCommandMode());
  const std::vector<std::string> cmds = a.tnc.Commands();
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), "UN"), cmds.end()) << "the path was read back";

  // One fault each: a call of more than six characters, an SSID above 15, nine digipeaters where
  // AX.25 allows eight, and a character no call may hold.
  for (const char* bad : {"TOOLONGCALL", "WIDE1-16", "A,B,C,D,E,F,G,H,I", "WI*DE"}) {
    a.rig.tp.Keys(std::string("U") + bad + "{Enter}");
    a.rig.RunFor(3);
    EXPECT_EQ(a.st.config.unprotoPath, " VIA WIDE1-1,WIDE2-2") << bad;
    EXPECT_EQ(a.tnc.Tnc().UnprotoPath(), (std::vector<std::string>{"WIDE1-1", "WIDE2-2"})) << bad;
    EXPECT_FALSE(a.tnc.Tnc().InCommandMode()) << bad;
    EXPECT_TRUE(a.rig.ScreenHas(" Path refused:")) << bad;
  }

  a.rig.tp.Keys("U{Enter}");  // keeps it
  a.rig.RunFor(3);
  EXPECT_EQ(a.st.config.unprotoPath, " VIA WIDE1-1,WIDE2-2");
  // The first letter is the command, the rest the answer "None", which empties the path in both
  // places.
  a.rig.tp.Keys("UNone{Enter}");
  a.rig.RunFor(3);
  EXPECT_EQ(a.st.config.unprotoPath, "");
  EXPECT_TRUE(a.tnc.Tnc().UnprotoPath().empty());
  EXPECT_NE(TncPort(a.st), nullptr);
}

TEST(SavedPaths, SaveSelectDeleteAndList) {
  OnAir a;
  a.rig.tp.Keys("ODS{Enter}WX VIA WIDE2-2{Enter}");
  a.rig.RunFor(2);
  EXPECT_EQ(a.st.config.savedPaths[12], "WX VIA WIDE2-2");
  EXPECT_TRUE(a.rig.ScreenHas(" DIGIPEATER PATHS SAVED "));
  // An invalid call must not overwrite the entry already saved under that name.
  a.rig.tp.Keys("ODS{Enter}WX VIA BAD_CALL!{Enter}");
  a.rig.RunFor(2);
  EXPECT_EQ(a.st.config.savedPaths[12], "WX VIA WIDE2-2");
  a.rig.tp.Keys("ODWX{Enter}");
  a.rig.RunFor(8);
  // Selecting WX drops the name and keeps the rest with its leading blank, the form unprotoPath
  // has throughout.
  EXPECT_EQ(a.st.config.unprotoPath, " VIA WIDE2-2");
  EXPECT_EQ(a.tnc.Tnc().UnprotoPath(), std::vector<std::string>{"WIDE2-2"});
  a.rig.tp.Keys("ODQQ{Enter}");
  a.rig.RunFor(2);
  EXPECT_TRUE(a.rig.ScreenHas("NO Digipath saved under that name.  Use OPS-DIGI-S to save a Digipath."));
  a.rig.tp.Keys("ODD{Enter}WX{Enter}");
  a.rig.RunFor(2);
  // A deleted entry is marked with "*" rather than left empty.
  EXPECT_EQ(a.st.config.savedPaths[12], "*");
}

TEST(Query, RadiusOrCallsignGoesOutTwice) {
  struct Case {
    const char* answer;
    const char* sent;  // nullptr: refused
  };
  // A bare Enter asks for a radius of 64. A call makes the query a message to that station, its
  // name padded to nine characters before the colon. A radius of 0 and a call with ">" are
  // refused.
  const Case cases[] = {
      {"", "?APRS? 39.95,-83  , 64"},
      {"300", "?APRS? 39.95,-83  , 300"},
      {"w1aw-5", "W1AW-5   :?APRS?"},
      {"0", nullptr},
      {"W1AW>X", nullptr},
  };
  for (const Case& c : cases) {
    OnAir a;
    // Longitude counts positive to the west here, so 83 goes out as -83.
    a.st.maps.cursor = {39.95, 83};
    const std::size_t before = a.tnc.Transmitted().size();
    a.rig.tp.Keys(std::string("OQ") + c.answer + "{Enter}");
    a.rig.RunFor(20);
    auto t = a.tnc.Transmitted();
    // Counting starts behind the start-up frames. c.sent is tested first because a std::string
    // must not be built from a null pointer.
    const int n = static_cast<int>(std::count_if(t.begin() + static_cast<long>(before), t.end(), [&](const std::string& f) {
      return c.sent && f.find(std::string(":") + c.sent) != std::string::npos;
    }));
    EXPECT_EQ(n, c.sent ? 2 : 0) << c.answer;
    if (!c.sent) {
      EXPECT_TRUE(a.rig.ScreenHas(" Query refused:")) << c.answer;
    }
  }
}

}  // namespace
