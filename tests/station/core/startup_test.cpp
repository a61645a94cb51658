// Start-up: display probing with its fallbacks, the station's own command
// line, a missing or short configuration leading to the new-user setup.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// Answers for the new-user setup that keep every default (TNC on COM1, VHF,
// TAPR, local clock, zone 0, no second port).
// Start-up discards keys typed before it, so the answers come a moment later.
const char* kSetupDefaults = "{Wait 1}N0NEW{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}";

TEST(StartUpDisplay, FallbacksPerAdapter) {
  struct Case {
    pf::AdapterCaps caps;
    std::string displayClass;
    int centre, cellHeight, maxRows, secondPage;
    float scale;
  } cases[] = {
      {{true, true, true, true}, "VGA", 175, 14, 43, 1, 1.0f},
      // 43 rows need the 350-line picture, which the EGA-class adapter refused.
      {{false, true, true, true}, "EGA", 175, 14, 25, 1, 1.0f},
      {{false, false, true, true}, "CGA", 100, 8, 25, 0, 4.0f / 7.0f},
      {{true, true, false, true}, "VGA", 175, 14, 25, 1, 1.0f},
      {{true, true, true, false}, "VGA", 175, 14, 43, 0, 1.0f},
  };
  for (const Case& c : cases) {
    TestPlatformOptions o = TemplateDir();
    o.caps = c.caps;
    Rig rig(o);
    ProbeDisplay(rig.st);
    const CoreState& core = rig.st.core;
    std::string label = c.displayClass + " rows43=" + std::to_string(c.caps.rows43) +
                        " page=" + std::to_string(c.caps.secondPage);
    EXPECT_EQ(core.displayClass, c.displayClass) << label;
    EXPECT_EQ(core.mapCentreY, c.centre) << label;
    EXPECT_EQ(core.cellHeight, c.cellHeight) << label;
    EXPECT_FLOAT_EQ(core.vScale, c.scale) << label;
    EXPECT_EQ(core.maxTextRows, c.maxRows) << label;
    EXPECT_EQ(core.secondPage, c.secondPage) << label;
    EXPECT_EQ(core.visiblePage, 0) << label;
    EXPECT_EQ(rig.tp.screen.VisiblePage(), 0) << label;
    EXPECT_EQ(core.textRows, 25) << label;
  }
}

// The weakest adapter ends in the 640x200 two-colour picture; the whole
// start-up, map and station symbols included, must still come up there.
TEST(StartUpDisplay, TwoColourAdapterStartsAndDrawsTheMap) {
  TestPlatformOptions o = TemplateDir();
  o.caps = {false, false, false, false};
  Rig rig(o);
  rig.Sim(1, "0 W8ABC>APRS:!4000.00N/08300.00W-\n1 K8XYZ>APRS:!3955.00N/08310.00W>\n");
  rig.StartUp();
  rig.RunFor(120);
  EXPECT_EQ(rig.st.core.displayClass, "CGA");
  EXPECT_EQ(rig.tp.screen.Mode(), pf::GraphicsMode::k640x200x2);
  EXPECT_GT(rig.st.tables.StationCount, 0);
}

TEST(CommandLine, SwitchesAndExtensions) {
  struct Case {
    std::string line;
    bool backup;
    std::string file;
  } cases[] = {
      {"", false, "\\CFIG71.VEM"},
      {"/b", true, "\\CFIG71.VEM"},
      {"/B", true, "\\CFIG71.VEM"},
      {"/XYZ", false, "\\CFIG71.XYZ"},
      {"/BAK", false, "\\CFIG71.BAK"},
      {"/gpsx", false, "\\CFIG71.gps"},
  };
  for (const Case& c : cases) {
    Rig rig;
    ParseCommandLine(rig.st, c.line);
    EXPECT_EQ(rig.st.core.backupSwitch, c.backup) << c.line;
    EXPECT_EQ(rig.st.config.fileName, c.file) << c.line;
  }
}

TEST(CommandLine, OnlySlashArgumentsAndNeverAnOptionValue) {
  const char* argv[] = {"vemo", "--home", "/tmp/x", "--headless", "/XYZ", "--dump=/tmp/d", "/b"};
  EXPECT_EQ(StationCommandLine(7, const_cast<char**>(argv)), "/XYZ /b");
}

TEST(StartUpConfig, TemplateConfigurationNeedsNoSetup) {
  Rig rig(TemplateDir());
  rig.StartUp();
  EXPECT_FALSE(rig.st.core.newUserRun);
  EXPECT_EQ(OwnCall(rig.st), "N0VEM");
  EXPECT_FLOAT_EQ(rig.st.config.mapLat, 39.95f);
}

TEST(StartUpConfig, MissingFileShowsNotFoundAndRunsTheSetup) {
  Rig rig(TemplateDir());
  rig.tp.files.Remove("\\CFIG71.VEM");
  rig.tp.Keys(kSetupDefaults);
  ParseCommandLine(rig.st, "");
  LoadConfig(rig.st, rig.st.config.fileName);
  EXPECT_EQ(rig.st.core.lastErrorNumber, 53);
  EXPECT_EQ(text::Mid(rig.Row(1), 52, 21), "\\CFIG71.VEM-NotFound ");
  rig.StartUp();
  EXPECT_TRUE(rig.st.core.newUserRun);
  EXPECT_EQ(OwnCall(rig.st), "N0NEW");
  EXPECT_EQ(text::Mid(rig.st.tables.PosList[0], 26, 26), "0000.00N/00000.00W/NewUser");
  EXPECT_EQ(rig.st.tx.QueryCount, 2);
}

TEST(StartUpConfig, ShortFileKeepsWhatWasReadAndRunsTheSetup) {
  Rig rig(TemplateDir());
  std::vector<std::string> lines;
  ASSERT_TRUE(rig.tp.files.ReadLines("\\CFIG71.VEM", lines));
  lines.resize(21);  // ends after the screen-saver line
  lines[4] = "-1,0";       // AEA
  lines[19] = "-1,-1";     // beeps off, screen saver on
  rig.Write("\\CFIG71.VEM", lines);
  rig.tp.Keys(kSetupDefaults);
  rig.StartUp();
  EXPECT_TRUE(rig.st.core.newUserRun);
  EXPECT_EQ(rig.st.config.aeaFlag, -1);
  EXPECT_EQ(rig.st.config.beepsOffFlag, -1);
  EXPECT_EQ(rig.st.config.screenSaverFlag, -1);
  EXPECT_FLOAT_EQ(rig.st.config.cwSpeed, 15);       // line 21 never came: default
  EXPECT_EQ(rig.st.config.savedPaths[1], "*");
}

TEST(StartUp, ExtensionSwitchReadsThatFile) {
  Rig rig(TemplateDir());
  std::vector<std::string> lines;
  ASSERT_TRUE(rig.tp.files.ReadLines("\\CFIG71.VEM", lines));
  lines[0] = "K0XYZ     201200 @201200/4000.00N/08300.00W-";
  rig.Write("\\CFIG71.XYZ", lines);
  rig.StartUp("/XYZ");
  EXPECT_FALSE(rig.st.core.newUserRun);
  EXPECT_EQ(OwnCall(rig.st), "K0XYZ");
}

}  // namespace
