// The backup dialogs with typed answers: the save question (NONE, a name, a
// name with its own place), the FILE A / L reload screen with frequency
// answers, a missing file, and the quit screen's answers.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "station/files/backup_format.h"
#include "station/files/files.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

namespace {

struct Rig {
  // Keys are handed over with the platform options, so the answers are waiting before a dialog
  // asks for them.
  explicit Rig(const std::string& keys = "") : tp(Options(keys)), st(tp.pf()) {
    // Saving does not create this directory. Without it each save into BAKS would fail with a path
    // error.
    tp.files.MakeDir("BAKS");
    st.tables.PosList[0] = text::Pad("N0CALL    201200 @201200/3900.00N/08600.00W-", 80);
    st.tables.LatestList[0] = text::Pad("N0CALL    201200 >own", 120);
  }
  static TestPlatformOptions Options(const std::string& keys) {
    TestPlatformOptions o;
    o.keys = keys;
    return o;
  }
  // A backup from this station with `n` stations.
  void WriteBackup(const std::string& dosName, int n) {
    // The first l line carries this station's own call, which marks the backup as its own. It goes
    // to element 0 and is not counted, so a load gives n entries and not n + 1.
    std::vector<std::string> lines = {"c, 40 , 83 , 16 ", "l,N0CALL    201200 >own"};
    for (int i = 1; i <= n; ++i) lines.push_back("l,W" + std::to_string(i) + "ABC     201100 hello");
    for (int i = 1; i <= n; ++i)
      lines.push_back("p,W" + std::to_string(i) + "ABC     201100 !******/3900.00N/08600.00W-");
    ASSERT_TRUE(tp.files.WriteLines(dosName, lines));
  }
  // Has to stand before st, which is built from tp.pf() and needs the platform for as long as it
  // lives.
  TestPlatform tp;
  Station st;
};

TEST(SaveDialog, Answers) {
  struct Case {
    const char* keys;
    const char* file;   // the file that must exist afterwards ("" none)
    bool written;
    bool historyAsked;  // a named backup also asks for track history and beacon log
  };
  // An empty answer keeps the offered name. Typed names are turned to capitals and get .BK if they
  // have no extension, and a name with a leading backslash stays out of BAKS.
  const Case cases[] = {
      {"{Enter}", "BAKS\\BACKUP.BK", true, false},
      {"NONE{Enter}", "", false, false},
      {"none{Enter}", "", false, false},
      {"event{Enter}", "BAKS\\EVENT.BK", true, true},
      {"freq146.bk{Enter}", "BAKS\\FREQ146.BK", true, true},
      {"\\TOP{Enter}", "\\TOP.BK", true, true},
  };
  for (const Case& c : cases) {
    Rig r(c.keys);
    EXPECT_EQ(SaveBackup(r.st, "BACKUP.BK"), c.written) << c.keys;
    if (*c.file) {
      EXPECT_TRUE(r.tp.files.Exists(c.file)) << c.keys;
    }
    if (!c.written) {
      // After NONE the whole directory must be empty, so a file under some other name would be
      // noticed as well.
      EXPECT_TRUE(r.tp.files.List("BAKS\\*.*").empty()) << c.keys;
    }
    EXPECT_EQ(r.st.files.saveRequested, c.historyAsked) << c.keys;
  }
}

TEST(SaveDialog, FailedWriteIsShownAndTheOldFileKept) {
  // One Return for each of the two saves below. Both take the offered name and so aim at the same
  // file.
  Rig r("{Enter}{Enter}");
  ASSERT_TRUE(SaveBackup(r.st, "BACKUP.BK"));
  std::string before;
  ASSERT_TRUE(r.tp.files.ReadAll("BAKS\\BACKUP.BK", before));
  r.st.tables.LatestCount = 0;
  // Makes one write fail. The save must return false, show it on the screen and leave the bytes of
  // the first save as they were.
  r.tp.files.failWrites = 1;
  EXPECT_FALSE(SaveBackup(r.st, "BACKUP.BK"));
  std::string after;
  ASSERT_TRUE(r.tp.files.ReadAll("BAKS\\BACKUP.BK", after));
  EXPECT_EQ(after, before);
  EXPECT_NE(r.tp.screen.RowText(r.st.core.textRows - 1).find("NOT SAVED"), std::string::npos);
}

TEST(ReloadScreen, FrequencyAnswersAndTheRememberedName) {
  struct Case {
    const char* keys;
    bool hf;
    const char* file;
    const char* remembered;
  };
  // Digits get FREQ in front, or HF when the station is on HF. A name with a dot is taken as
  // typed. Only the two names built from a frequency are remembered for later saves.
  const Case cases[] = {
      {"146{Enter}", false, "BAKS\\FREQ146.BK", "FREQ146.BK"},
      {"704{Enter}", true, "BAKS\\HF704.BK", "HF704.BK"},
      {"14.2{Enter}", false, "BAKS\\14.2", ""},
      {"b{Enter}", false, "BAKS\\BACKUP.BK", ""},
  };
  for (const Case& c : cases) {
    Rig r(c.keys);
    r.st.config.hfFlag = c.hf ? -1 : 0;
    r.WriteBackup(c.file, 4);
    BackupListScreen(r.st, 'L');
    EXPECT_EQ(r.st.tables.StationCount, 4) << c.keys;
    EXPECT_EQ(r.st.tables.LatestCount, 4) << c.keys;
    EXPECT_EQ(r.st.files.rememberedBackup, c.remembered) << c.keys;
    // With nothing remembered the two must differ, because the default is then made from the
    // receipt time and is not an empty text.
    EXPECT_EQ(DefaultBackupName(r.st) == c.remembered, *c.remembered != 0) << c.keys;
  }
}

TEST(ReloadScreen, ListsTheBackupsAndAnEmptyAnswerLoadsNothing) {
  Rig r("{Enter}");
  r.WriteBackup("BAKS\\FREQ146.BK", 2);
  r.WriteBackup("BAKS\\BACKUP.BK", 2);
  BackupListScreen(r.st, 'A');
  EXPECT_EQ(r.st.ui.screenName, "OTHR");
  // Both files hold two stations, so a count of zero shows that the list was only displayed.
  EXPECT_EQ(r.st.tables.StationCount, 0);
  std::string all;
  // The rows are joined because the test cares that the texts appear, not on which row.
  for (int row = 1; row <= 25; ++row) all += r.tp.screen.RowText(row) + "\n";
  EXPECT_NE(all.find("The following backup files are available."), std::string::npos);
  EXPECT_NE(all.find("FREQ146.BK"), std::string::npos);
  EXPECT_NE(all.find("load aborted..."), std::string::npos);
}

TEST(Reload, MissingFileChangesNothing) {
  Rig r;
  // One station is put in beforehand, so that clearing the tables before the file is found would
  // show.
  r.st.tables.StationCount = 1;
  r.st.tables.PosList[1] = text::Pad("W1AW", 80);
  EXPECT_FALSE(ReloadBackup(r.st, "NOSUCH.BK", 'L'));
  EXPECT_EQ(r.st.core.lastErrorNumber, err::kFileNotFound);
  EXPECT_EQ(r.st.tables.StationCount, 1);
  EXPECT_EQ(text::Trim(r.st.tables.PosList[1]), "W1AW");
}

TEST(Reload, NamedBackupSwitchesFadeOffFor9999Seconds) {
  Rig r;
  r.st.maps.fadeToGray = -1;
  r.WriteBackup("BAKS\\BACKUP.BK", 1);
  r.WriteBackup("BAKS\\FREQ146.BK", 1);
  ASSERT_TRUE(ReloadBackup(r.st, "BACKUP.BK", 'L'));
  EXPECT_EQ(r.st.maps.fadeToGray, -1);
  ASSERT_TRUE(ReloadBackup(r.st, "FREQ146.BK", 'L'));
  EXPECT_EQ(r.st.maps.fadeToGray, 0);
  // 9000 s is still inside the 9999 s, so the call that follows must change nothing. Another 1000
  // s makes 10000, and the old value -1 comes back.
  r.tp.clock.Advance(9000);
  RestoreFadeAfterReload(r.st);
  EXPECT_EQ(r.st.maps.fadeToGray, 0);
  r.tp.clock.Advance(1000);
  RestoreFadeAfterReload(r.st);
  EXPECT_EQ(r.st.maps.fadeToGray, -1);
}

TEST(Reload, SaveThenReloadThroughTheFiles) {
  Rig r("{Enter}");
  for (int i = 1; i <= 3; ++i) {
    r.st.tables.LatestList[i] = text::Pad("W" + std::to_string(i) + "ABC     201100 hello", 120);
    // The plus sign marks an object this station transmits itself. The last check of the test
    // depends on it.
    r.st.tables.PosList[i] = text::Pad("W" + std::to_string(i) + "ABC     201100 +201100/3900.00N/08600.00W;", 80);
  }
  r.st.tables.LatestCount = r.st.tables.StationCount = 3;
  ASSERT_TRUE(SaveBackup(r.st, "BACKUP.BK"));
  // A second station with its own directory. Only the bytes of the backup are carried over, so
  // whatever it holds afterwards came through the file.
  Rig fresh;
  std::string data;
  ASSERT_TRUE(r.tp.files.ReadAll("BAKS\\BACKUP.BK", data));
  ASSERT_TRUE(fresh.tp.files.WriteAll("BAKS\\BACKUP.BK", data));
  ASSERT_TRUE(ReloadBackup(fresh.st, "BACKUP.BK", 'L'));
  EXPECT_EQ(fresh.st.tables.StationCount, 3);
  EXPECT_EQ(fresh.st.tables.LatestList[3], r.st.tables.LatestList[3]);
  // Own objects come back restored, not transmitted.
  EXPECT_EQ(text::At(fresh.st.tables.PosList[2], kColKind), '*');
}

TEST(QuitScreen, OnlyQQuits) {
  struct Case {
    const char* keys;
    bool quits;
  };
  // Only Q in either case counts as yes. Return, Escape and another letter all go back to the
  // program.
  const Case cases[] = {{"Q", true}, {"q", true}, {"{Enter}", false}, {"X", false}, {"{Esc}", false}};
  for (const Case& c : cases) {
    Rig r(c.keys);
    EXPECT_EQ(QuitScreen(r.st), c.quits) << c.keys;
    std::string row = r.tp.screen.RowText(10);   // 0.4 x 25 rows
    if (c.quits) {
      // The question is cleared from its row when the station quits and stays there when it does
      // not.
      EXPECT_EQ(text::Trim(row), "") << c.keys;
    } else {
      EXPECT_EQ(text::RTrim(row), " Hit RETURN to go back to program.  Hit Q to quit..") << c.keys;
    }
    EXPECT_EQ(text::RTrim(r.tp.screen.RowText(2)),
              " All current data will be saved in BACKUP.BK for re-Load using the FILE-LOAD");
  }
}

}  // namespace
