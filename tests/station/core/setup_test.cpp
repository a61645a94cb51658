// The new-user setup questions with their bounded and refused answers, the
// device period questions and the SETUP menus.
#include <gtest/gtest.h>

#include <functional>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// Runs the new-user setup with one key script and returns the station.
struct SetupRun {
  // Must stay declared before st, which is bound to a member of rig: members are built in
  // declaration order.
  Rig rig{TemplateDir()};
  Station& st = rig.st;
  // The whole question run happens inside the constructor, so the answers have to be queued before
  // NewUserSetup starts reading them. Afterwards a test only inspects st.
  explicit SetupRun(const std::string& keys) {
    RefreshStamps(st);
    rig.tp.Keys(keys);
    NewUserSetup(st, "7.2a");
  }
};

// Answers up to the second-port question, TNC on COM1, VHF, TAPR, local clock.
std::string Head(const std::string& call, const std::string& zone = "") {
  // The first Enter ends the callsign, the next five take the defaults for TNC port, speed, band,
  // TNC type and clock, and the last ends the zone. The next key a caller appends therefore
  // answers the second-port question; a bare Enter there means no second port.
  return call + "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + zone + "{Enter}";
}

// Covers both length limits and the case change: two letters are refused and become NOCALL, the
// twelve typed in the third case are cut to nine, and N0ABC-123 fits exactly.
TEST(NewUserSetup, Callsigns) {
  struct Case {
    std::string typed, stored;
  } cases[] = {
      {"AB", "NOCALL"},
      {"n0abc-123", "N0ABC-123"},
      {"kb0abcdefxyz", "KB0ABCDEF"},
      {"", "NOCALL"},
  };
  for (const Case& c : cases) {
    SetupRun s(Head(c.typed) + "{Enter}");
    // The call sits in a fixed nine-column field followed by a space, so a short call has to be
    // padded or the later columns, such as the position text at 26, would shift.
    EXPECT_EQ(text::Left(s.st.tables.PosList[0], 10), text::Pad(c.stored, 9) + " ") << c.typed;
    EXPECT_EQ(text::Mid(s.st.tables.PosList[0], 26, 26), "0000.00N/00000.00W/NewUser");
    EXPECT_NE(s.st.tables.LatestList[0].find("VEMO 7.2a on line."), std::string::npos);
  }
}

// Eleven is the last zone accepted on either side. 12 and -12 are not clamped to 11 but replaced
// by -5, while an empty answer gives 0, so refused and empty are different outcomes.
TEST(NewUserSetup, TimeZoneBounds) {
  struct Case {
    std::string typed;
    float zone;
  } cases[] = {{"12", -5}, {"11", 11}, {"-12", -5}, {"-11", -11}, {"", 0}, {"-8", -8}};
  for (const Case& c : cases) {
    SetupRun s(Head("N0ABC", c.typed) + "{Enter}");
    EXPECT_FLOAT_EQ(s.st.config.timeZone, c.zone) << c.typed;
  }
}

TEST(NewUserSetup, TncQuestions) {
  // Five answers against the eight of the HF run below: after "n" for the port, the script holds
  // none for speed, band or TNC type.
  SetupRun none("N0ABC{Enter}n{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(none.st.config.tncPortName, "NONE");
  EXPECT_EQ(none.st.config.tncPresent, 0);
  EXPECT_EQ(none.st.tx.txEnabled, 0);

  // In order: COM2, 1200 baud, HF, KAM, a UTC clock, then empty answers for the zone and the
  // second port.
  SetupRun hf("N0ABC{Enter}2{Enter}1200{Enter}hf{Enter}kam{Enter}z{Enter}{Enter}{Enter}");
  EXPECT_EQ(hf.st.config.tncPortName, "COM2:");
  EXPECT_EQ(hf.st.config.tncBaud, "1200");
  EXPECT_EQ(hf.st.config.hfFlag, -1);
  // Choosing HF leaves the path empty.
  EXPECT_EQ(hf.st.config.unprotoPath, "");
  EXPECT_EQ(hf.st.config.kamFlag, -1);
  EXPECT_EQ(hf.st.config.aeaFlag, 0);
  EXPECT_EQ(hf.st.config.pcClockUtcFlag, -1);
  EXPECT_EQ(hf.st.core.mapDefaultedNotice, true);
  EXPECT_EQ(hf.st.tx.QueryCount, 2);
}

TEST(NewUserSetup, DeviceOnTheSecondPort) {
  // x: an unknown device leaves the port unused; the period questions follow.
  SetupRun unknown(Head("N0ABC") + "2{Enter}x{Enter}{Enter}{Enter}");
  EXPECT_EQ(unknown.st.config.auxPortName, "NONE");

  // The two empty answers after the DF type take the default speed, 4800, and the default device
  // period, 10; the typed 5 is the transmit period.
  SetupRun df(Head("N0ABC") + "2{Enter}d{Enter}doppler{Enter}{Enter}{Enter}5{Enter}");
  EXPECT_EQ(df.st.config.dfFlag, 99);
  EXPECT_EQ(df.st.config.auxBaud, "4800");
  EXPECT_FLOAT_EQ(df.st.config.devicePeriod, 10);
  EXPECT_FLOAT_EQ(df.st.config.deviceTxPeriod, 10);  // 5 is raised to 10

  // Any DF type other than doppler, here q, gives -1 instead of 99. The typed period 0 is raised
  // to 1, and the empty transmit answer gives 20.
  SetupRun home(Head("N0ABC") + "2{Enter}d{Enter}q{Enter}9600{Enter}0{Enter}{Enter}");
  EXPECT_EQ(home.st.config.dfFlag, -1);
  EXPECT_EQ(home.st.config.auxBaud, "9600");
  EXPECT_FLOAT_EQ(home.st.config.devicePeriod, 1);  // at least 1 s with a DF unit
  EXPECT_FLOAT_EQ(home.st.config.deviceTxPeriod, 20);

  // The 10 answers the rain gauge question and the 2 is the device period. No speed is typed: the
  // weather station brings its own 2400.
  SetupRun wx(Head("N0ABC") + "2{Enter}w{Enter}10{Enter}2{Enter}{Enter}");
  EXPECT_EQ(wx.st.config.wxFlag, -1);
  EXPECT_EQ(wx.st.config.rainGaugeUnit, 10);
  EXPECT_EQ(wx.st.config.auxBaud, "2400");
  EXPECT_FLOAT_EQ(wx.st.config.devicePeriod, 5);  // at least 5 s with a weather station

  SetupRun mouse(Head("N0ABC") + "2{Enter}m{Enter}");
  EXPECT_EQ(mouse.st.config.mouseFlag, -1);
  EXPECT_EQ(mouse.st.config.auxBaud, "1200");

  SetupRun gps(Head("N0ABC") + "2{Enter}g{Enter}{Enter}{Enter}{Enter}");
  EXPECT_EQ(gps.st.config.gpsAuxFlag, -1);
  EXPECT_FLOAT_EQ(gps.st.config.deviceTxPeriod, 180);
}

// COM1 clashes with COM3 and COM2 with COM4, as those pairs share an interrupt on a PC, and a port
// clashes with itself. A port 3 or 4 on either side also warns, so 1/4 beeps yet keeps its device.
TEST(NewUserSetup, PortConflictsAndComThreeWarning) {
  struct Case {
    std::string tnc, aux;
    bool conflict, warning;
  } cases[] = {
      {"1", "1", true, false}, {"1", "3", true, true}, {"3", "1", true, true},
      {"2", "4", true, true},  {"4", "2", true, true}, {"1", "2", false, false},
      {"1", "4", false, true},
  };
  for (const Case& c : cases) {
    // Without a conflict, "g" and one empty answer come first, so that 77 lands on the device
    // period question. After a conflict those answers are left out, and 77 must not end up as the
    // period.
    std::string keys = "N0ABC{Enter}" + c.tnc + "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" +
                       c.aux + "{Enter}" + (c.conflict ? "" : "g{Enter}{Enter}") +
                       "77{Enter}{Enter}";
    SetupRun s(keys);
    std::string label = c.tnc + "/" + c.aux;
    EXPECT_EQ(s.st.config.gpsAuxFlag, c.conflict ? 0 : -1) << label;
    // After a conflict there is no device, so no device periods are asked.
    EXPECT_EQ(s.st.config.devicePeriod == 77, !c.conflict) << label;
    bool beeped = !s.rig.tp.speaker.tones.empty();
    // One check serves both causes: a tone shows that a conflict or a warning occurred, not which
    // of the two.
    EXPECT_EQ(beeped, c.conflict || c.warning) << label;
  }
}

TEST(PosRatePrompt, BoundsAndSchedule) {
  Rig rig;
  rig.st.config.gpsAuxFlag = -1;
  rig.tp.Keys("2{Enter}300{Enter}");
  PosRatePrompt(rig.st);
  EXPECT_FLOAT_EQ(rig.st.config.devicePeriod, 5);
  EXPECT_FLOAT_EQ(rig.st.config.deviceTxPeriod, 300);
  // Half the transmit period: 300 / 2 = 150.
  EXPECT_FLOAT_EQ(rig.st.tx.posInterval, 150);
  // Equal to the present time, so the first position is due at once instead of one interval later.
  EXPECT_FLOAT_EQ(rig.st.tx.NextPositionTime, rig.tp.clock.Timer());
  // GPS on the TNC port without the HSP switch: only the transmit question.
  Rig spm;
  spm.st.config.gpsTncFlag = -1;
  spm.tp.Keys("7{Enter}");
  PosRatePrompt(spm.st);
  // Set to 30 without being asked; the typed 7 went to the transmit period, which is raised to its
  // minimum of 10.
  EXPECT_FLOAT_EQ(spm.st.config.devicePeriod, 30);
  EXPECT_FLOAT_EQ(spm.st.config.deviceTxPeriod, 10);
}

// Adjacent literals join into one key script: "O" "S" is "OS", the submenu key and then the
// choice, with a typed value after it where one is needed. Flags count as on at -1. The variation
// -7.6 is stored as -7, cut toward zero and not rounded.
TEST(SetupMenu, ChoicesChangeSettings) {
  struct Case {
    std::string keys;
    std::function<bool(Station&)> check;
  } cases[] = {
      {"O" "S", [](Station& s) { return s.config.screenSaverFlag == -1; }},
      {"O" "B", [](Station& s) { return s.config.beepsOffFlag == -1; }},
      {"O" "D", [](Station& s) { return s.config.dfspFlag == -1; }},
      {"O" "A" "850{Enter}", [](Station& s) { return s.config.groundLevel == 850; }},
      {"O" "M" "-7.6{Enter}", [](Station& s) { return s.config.magVar == -7; }},
      {"O" "Z" "-6{Enter}", [](Station& s) { return s.config.timeZone == -6; }},
      {"O" "G", [](Station& s) { return s.tx.gameFlag == -1; }},
      {"M" "A", [](Station& s) { return s.config.amtorFlag == -1; }},
      {"M" "N", [](Station& s) { return s.tx.altNetFlag == -1; }},
      {"M" "V", [](Station& s) { return s.tx.masterSlave == -1; }},
      {"M" "M", [](Station& s) { return s.tx.masterSlave == 1; }},
      {"M" "I", [](Station& s) { return s.tx.ignoreFlag == -1 && s.config.ownBeaconsOnlyFlag == -1; }},
      {"M" "S", [](Station& s) { return s.config.spaceFlag == -1 && s.config.ownBeaconsOnlyFlag == 0; }},
      {"M" "D", [](Station& s) {
         return s.config.dxClusterFlag == -1 && s.tx.cwEnabled == -1 &&
                s.config.ownBeaconsOnlyFlag == 0 && s.maps.centre.lat == 15 && s.maps.range == 8192 &&
                s.maps.redrawPending;
       }},
      // A new display mode clears both pages: the map is drawn again, not flipped to.
      {"O" "E" "8{Enter}", [](Station& s) {
         return s.core.cellHeight == 8 && s.maps.redrawPending && !s.maps.mapShown;
       }},
      {"G" "A", [](Station& s) { return s.config.arnavFlag == -1; }},
      {"G" "D", [](Station& s) { return s.config.dgpsFlag == -1; }},
      {"G" "H", [](Station& s) {
         // Choosing HSP also turns on GPS at the TNC port and sets the transmit period to 180; the
         // "GS" case gives the same port flag with HSP off.
         return s.config.hspFlag == -1 && s.config.gpsTncFlag == -1 && s.config.deviceTxPeriod == 180;
       }},
      {"G" "S", [](Station& s) { return s.config.gpsTncFlag == -1 && s.config.hspFlag == 0; }},
      {"G" "K", [](Station& s) { return s.config.streetMapFlag == -1; }},
      {"G" "O", [](Station& s) { return s.gps.offGps == -1; }},
      {"G" "N", [](Station& s) { return s.gps.nmeaLogOn; }},
  };
  for (const Case& c : cases) {
    // A fresh station for each case, so a setting left by one choice cannot satisfy the check of
    // the next.
    Rig rig(TemplateDir());
    LoadConfig(rig.st, "\\CFIG71.VEM");
    rig.tp.Keys(c.keys);
    SetupMenu(rig.st);
    EXPECT_TRUE(c.check(rig.st)) << c.keys;
  }
}

// The same "WW" gives WIDE on VHF but ECHO on HF, and Enter instead of a letter falls back to
// RELAY.
TEST(SetupMenu, WideAliasAndRelay) {
  struct Case {
    std::string keys;
    int hf;
    std::string alias;
  } cases[] = {{"WW", 0, "WIDE"}, {"WR", 0, "RELAY"}, {"W{Enter}", 0, "RELAY"}, {"WW", -1, "ECHO"}};
  for (const Case& c : cases) {
    Rig rig(TemplateDir());
    LoadConfig(rig.st, "\\CFIG71.VEM");
    rig.tp.files.Remove("SYSTEM\\WIDE.sys");  // the viewer returns at once
    rig.st.config.hfFlag = c.hf;
    // StartUp is not run here, so the port is opened and marked as the TNC by hand; the fake port
    // keeps what is sent for the MYA check below.
    FakePort& p = rig.Fake(1);
    p.Open(9600);
    rig.st.core.tncCom = 1;
    rig.st.core.tncOpen = true;
    rig.tp.Keys(c.keys);
    SetupMenu(rig.st);
    EXPECT_EQ(rig.st.config.alias, c.alias) << c.keys;
    EXPECT_NE(p.sent.find("MYA " + c.alias + "\r"), std::string::npos) << c.keys;  // InitTnc ran
    // Compares two truth values, so it works both ways: the WIDE text must be in the station's
    // record for that alias and must be absent for RELAY and ECHO.
    EXPECT_EQ(text::Mid(rig.st.tables.PosList[0], 45, 14) == "WIDE (manual) ", c.alias == "WIDE");
  }
}

// The returned word tells the caller what to do next, while settings such as the grid square flag
// are already changed when it returns.
TEST(SetupMenu, SaveAndGridSquareResults) {
  Rig rig(TemplateDir());
  LoadConfig(rig.st, "\\CFIG71.VEM");
  rig.tp.Keys("S");
  EXPECT_EQ(SetupMenu(rig.st), "SAVE");
  rig.tp.Keys("MG");
  EXPECT_EQ(SetupMenu(rig.st), "DoPos");
  EXPECT_EQ(rig.st.config.gridSquareFlag, -1);
  EXPECT_EQ(rig.st.config.ownBeaconsOnlyFlag, 0);
}

TEST(SetupMenu, MeteorScatterCodes) {
  Rig rig(TemplateDir());
  LoadConfig(rig.st, "\\CFIG71.VEM");
  // After the menu keys M and T come the direction in degrees, the power in watts and the duty
  // cycle, which is stored as typed: 25, not 0.25.
  rig.tp.Keys("MT120{Enter}1000{Enter}25{Enter}");
  SetupMenu(rig.st);
  EXPECT_EQ(rig.st.tx.meteorFlag, -1);
  EXPECT_FLOAT_EQ(rig.st.tx.dutyCycle, 25);
  // 120 degrees: 12 + 48 = 60, above 57 so + 7 = "C"; 1000 W: sqrt(100) = 10 -> 58, at most "9".
  EXPECT_EQ(text::Mid(rig.st.tables.LatestList[0], 26, 3), "^C9");
  EXPECT_EQ(rig.st.config.unprotoPath, "");
}

}  // namespace
