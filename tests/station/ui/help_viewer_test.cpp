// The text viewer with keys: 23 lines a page, Down, PgDn (and its Alt-F10
// alias), Q, the 75 s idle end, a short file, a missing file; the HELPs
// menu's README choice and the new-user help.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/text.h"
#include "station/station.h"
#include "station/ui/help.h"
#include "tests/support/test_platform.h"

namespace {

struct Viewer {
  explicit Viewer(const std::string& keys, int lines = 30) : tp(Options(keys)), st(tp.pf()) {
    tp.files.MakeDir("README");
    tp.files.MakeDir("SYSTEM");
    std::vector<std::string> text;
    for (int i = 1; i <= lines; ++i) text.push_back("line " + std::to_string(i));
    tp.files.WriteLines("README\\T30.TXT", text);
  }
  static TestPlatformOptions Options(const std::string& keys) {
    TestPlatformOptions o;
    o.keys = keys;
    return o;
  }
  std::string Row(int r) { return text::RTrim(tp.screen.RowText(r)); }
  TestPlatform tp;
  Station st;
};

TEST(TextViewer, PagingThroughA30LineFile) {
  struct Case {
    const char* keys;
    const char* row1;    // what the top row shows at the end
    const char* row24;   // and the last text row above the footer
    bool idled;          // ended by the 75 s idle limit
  };
  const Case cases[] = {
      {"", "line 1", "", true},                       // 23 lines, then nothing pressed
      {"Q", "line 1", "", false},
      {"{Down}", "line 1", "line 24", true},          // one more line
      {"{Down}{PgDn}", "line 7", "line 30", false},   // the rest, scrolled up; the end of the file ends it
      {"{PgDn}", "line 7", "line 30", false},
      {"{Alt-F10}", "line 7", "line 30", false},      // capitalised, it is PgDn
      {"{Enter}", "line 7", "line 30", false},
      {"{Space}", "line 7", "line 30", false},
      {"x{Down}", "line 1", "line 24", true},         // any other key only restarts the idle time
  };
  for (const Case& c : cases) {
    Viewer v(c.keys);
    double start = v.tp.clock.Elapsed();
    ShowTextFile(v.st, "t30", TextDir::kReadme);
    EXPECT_EQ(v.Row(1), c.row1) << c.keys;
    EXPECT_EQ(v.Row(23), std::string(c.row1) == "line 1" ? "line 23" : "line 29") << c.keys;
    EXPECT_EQ(v.Row(24), c.row24) << c.keys;
    EXPECT_EQ(v.Row(25), "") << c.keys;   // the footer row is blanked at the end
    double took = v.tp.clock.Elapsed() - start;
    if (c.idled) {
      EXPECT_GE(took, 75) << c.keys;
    } else {
      EXPECT_LT(took, 75) << c.keys;
    }
    EXPECT_EQ(v.st.core.traceLabel.rfind("Last line read:", 0), 0u) << c.keys;
  }
}

TEST(TextViewer, ShortFileReturnsAtOnceAndLongLinesWrap) {
  Viewer v("Z", 0);
  v.tp.files.WriteLines("SYSTEM\\UNPROTO.sys", {"first", std::string(85, 'x'), "a\tb", "last"});
  ShowTextFile(v.st, "UNPROTO.sys", TextDir::kSystem);
  EXPECT_EQ(v.Row(1), "first");
  EXPECT_EQ(v.Row(2), std::string(80, 'x'));
  EXPECT_EQ(v.Row(3), "xxxxx");
  EXPECT_EQ(v.Row(4), "a       b");
  EXPECT_EQ(v.Row(5), "last");
  EXPECT_TRUE(v.tp.keys.KeyWaiting());   // the key was not taken
  EXPECT_LT(v.tp.clock.Elapsed(), 1);
}

TEST(TextViewer, MissingFile) {
  Viewer v("");
  ShowTextFile(v.st, "NOSUCH", TextDir::kReadme);
  EXPECT_EQ(v.st.core.lastErrorNumber, 53);
}

TEST(HelpsMenu, FilesListsTheReadmeFolderAndShowsTheAnswer) {
  Viewer v("Ft30{Enter}Q");
  HelpsMenu(v.st);
  EXPECT_EQ(v.Row(1), "line 1");
  EXPECT_EQ(v.Row(23), "line 23");
}

TEST(HelpsMenu, EndShowsNothing) {
  Viewer v("Fend{Enter}");
  HelpsMenu(v.st);
  std::string all;
  for (int row = 1; row <= 25; ++row) all += v.Row(row) + "\n";
  EXPECT_NE(all.find("The following TXT files are available in the VEMO\\README directory."),
            std::string::npos);
  EXPECT_NE(all.find("T30.TXT"), std::string::npos);
}

TEST(HelpPage, LinesAndScreenName) {
  Viewer v("");
  HelpPage(v.st);
  EXPECT_EQ(v.st.ui.screenName, "HELP");
  EXPECT_EQ(v.Row(1).substr(0, 14), "   HELP vr 7.2");
  EXPECT_EQ(v.Row(3), " DISPLAY SCREENS:    OTHER COMMANDS:       SPECIAL FUNCTIONS:");
  EXPECT_EQ(v.Row(6), " D - Digi's used     N - Next WX stn");
  EXPECT_EQ(v.Row(23), " ENTER or (+/-)  - Hook/Unhook (select) station. (+/- cycle through all objects)");
  v.st.config.gpsAuxFlag = -1;
  v.st.config.dxClusterFlag = -1;
  HelpPage(v.st);
  EXPECT_EQ(v.Row(6).substr(0, 20), " D - DX Message List");
  EXPECT_NE(v.Row(6).find("F6  - Speed=0 for mobile"), std::string::npos);
  EXPECT_EQ(v.Row(16).substr(43), "alt-F Filter DX spots");
}

TEST(NewUserHelp, ShowsTheFileUnderItsBannerAndWaitsForAKey) {
  Viewer v("");
  v.tp.files.WriteLines("SYSTEM\\HELPNEW.sys", {"", "", "", " hello new user"});
  NewUserHelp(v.st);
  EXPECT_EQ(v.st.ui.screenName, "HELPNEW");
  EXPECT_EQ(v.Row(2), "   SIMPLIFIED HELP FOR NEW USERS");
  EXPECT_EQ(v.Row(4), " hello new user");
  EXPECT_EQ(v.Row(25), " Hit any key to continue...");
  EXPECT_GE(v.tp.clock.Elapsed(), 20);   // no key: a menu's 20 s
}

}  // namespace

namespace {

// The viewer prints a file's first line on row 1, where the transmit times
// stand from column 52; every other line must fit the 80 columns.
TEST(HelpFiles, FirstLineClearsTheTimeIndicatorsAndAllLinesFit) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(VEMO_SOURCE_DIR) / "stationdir";
  int files = 0;
  for (const char* sub : {"SYSTEM", "README"}) {
    for (const auto& entry : fs::directory_iterator(dir / sub)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".sys" && ext != ".TXT") continue;
      ++files;
      std::ifstream in(entry.path());
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_LE(line.size(), n == 1 ? 50u : 80u) << entry.path().filename() << " line " << n;
      }
    }
  }
  EXPECT_GE(files, 8);
}

}  // namespace
