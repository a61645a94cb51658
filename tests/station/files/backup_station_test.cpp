// Backups through the whole station: the quit path writes BAKS\BACKUP.BK,
// a start with /B puts the same lists back, and NONE at the quit question
// leaves the previous backup alone.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "station/station.h"
#include "tests/support/station_rig.h"

namespace {

void AddStations(Station& st, int n) {
  StationTables& t = st.tables;
  // Starts at 1 because element 0 is the station's own entry. In PosList the six asterisks fill
  // the columns of a time, which keeps the latitude in its place.
  for (int i = 1; i <= n; ++i) {
    std::string call = text::Pad("W" + std::to_string(i) + "TST", 10);
    t.LatestList[i] = text::Pad(call + "201100 >on the air " + std::to_string(i), 120);
    t.PosList[i] = text::Pad(call + "201100 !******/3950.00N/08310.00W-home " + std::to_string(i), 80);
  }
  t.LatestCount = t.StationCount = n;
}

TEST(BackupStation, QuitSavesAndSlashBReloads) {
  std::string saved;
  {
    // This station lives only inside the block. The text in saved is all that reaches the second
    // one.
    Rig rig(TemplateDir());
    rig.Sim(1);
    rig.StartUp();
    AddStations(rig.st, 12);
    // Q confirms quitting, and the last Return accepts the offered name BACKUP.BK at the save
    // question.
    rig.tp.Keys("Q{Enter}{Enter}");
    ASSERT_TRUE(QuitStation(rig.st));
    ASSERT_TRUE(rig.tp.files.ReadAll("BAKS\\BACKUP.BK", saved));
  }
  Rig rig(TemplateDir());
  rig.Sim(1);
  // Has to be in place before StartUp, because /B reads it while the station starts.
  ASSERT_TRUE(rig.tp.files.WriteAll("BAKS\\BACKUP.BK", saved));
  rig.StartUp("/B");
  EXPECT_EQ(rig.st.tables.StationCount, 12);
  EXPECT_EQ(rig.st.tables.LatestCount, 12);
  EXPECT_EQ(text::RTrim(rig.st.tables.PosList[12]), "W12TST    201100 !******/3950.00N/08310.00W-home 12");
  EXPECT_EQ(text::RTrim(rig.st.tables.LatestList[3]), "W3TST     201100 >on the air 3");
  // BACKUP.BK itself does not switch the fade display off.
  EXPECT_LT(rig.st.files.fadeOffTime, 0);
}

TEST(BackupStation, NoneAtQuitKeepsThePreviousBackup) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  ASSERT_TRUE(rig.tp.files.WriteLines("BAKS\\BACKUP.BK", {"c, 40 , 83 , 16 ", "l,OLD"}));
  rig.StartUp();
  AddStations(rig.st, 3);
  rig.tp.Keys("Q{Enter}NONE{Enter}");
  ASSERT_TRUE(QuitStation(rig.st));
  std::vector<std::string> lines;
  ASSERT_TRUE(rig.tp.files.ReadLines("BAKS\\BACKUP.BK", lines));
  // The old file had two lines. Saving the three stations would have written many more, so two
  // means it was not touched.
  EXPECT_EQ(lines.size(), 2u);
}

TEST(BackupStation, FileMenuSaveUsesTheRememberedName) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  AddStations(rig.st, 2);
  rig.st.files.rememberedBackup = "FREQ146.BK";
  rig.tp.Keys("FS{Enter}");
  // ReadKey takes the F and RunKey opens the FILE menu with it. The S and the Return stay queued
  // for the menu and for the save question, where Return accepts the remembered name.
  RunKey(rig.st, text::Upper(rig.tp.keys.ReadKey()));
  EXPECT_TRUE(rig.tp.files.Exists("BAKS\\FREQ146.BK"));
  EXPECT_TRUE(rig.st.files.saveRequested);
}

}  // namespace
