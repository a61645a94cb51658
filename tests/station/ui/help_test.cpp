// Help screens: the on-screen help table and its wrap-around, the text
// viewer's file names.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "station/station.h"
#include "station/ui/help.h"
#include "tests/support/test_platform.h"

namespace {

TEST(OnScreenHelp, UpAndDownWrapAround) {
  TestPlatform tp;
  Station st(tp.pf());
  struct Case {
    int asked;
    int shown;        // first entry shown
    const char* row1; // what row 1 reads
  };
  const Case cases[] = {
      {1, 1, " ON SCREEN HELP "},
      {1 + 3, 4, " A ALL BCNS/DX  "},      // Down from entry 1
      {1 - 3, 31, "TAB shows setup "},     // Up from entry 1
      {31 + 3, 1, " ON SCREEN HELP "},     // Down from 31
      {28, 28, " @B Alter BText "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnScreenHelp(st, c.asked), c.shown) << c.asked;
    EXPECT_EQ(st.ui.onScreenHelp, c.shown);
    EXPECT_EQ(text::Left(tp.screen.RowText(1), 16), c.row1) << c.asked;
  }
  OnScreenHelp(st, 31);
  EXPECT_EQ(text::Left(tp.screen.RowText(2), 16), " F1 Help menu   ");
  EXPECT_EQ(text::Left(tp.screen.RowText(3), 16), " F9 map all stn ");
  // The red frame round the three rows.
  EXPECT_EQ(tp.screen.Point(123, 10), 12);
  EXPECT_EQ(OnScreenHelp(st, 0), 0);
  EXPECT_EQ(st.ui.onScreenHelp, 0);
}

TEST(OnScreenHelp, TableHasEveryEntry) {
  EXPECT_EQ(OnScreenHelpEntry(1), " ON SCREEN HELP");
  EXPECT_EQ(OnScreenHelpEntry(20), " Q Quit   ");
  EXPECT_EQ(OnScreenHelpEntry(33), " F9 map all stn");
  EXPECT_EQ(OnScreenHelpEntry(34), "");
  for (int n = 1; n <= kOnScreenHelpEntries; ++n) EXPECT_LE(OnScreenHelpEntry(n).size(), 16u) << n;
}

TEST(TextViewer, FileNames) {
  struct Case {
    const char* name;
    TextDir dir;
    const char* file;
  };
  const Case cases[] = {
      {"UNPROTO.sys", TextDir::kSystem, "SYSTEM\\UNPROTO.sys"},
      {"AEA", TextDir::kReadme, "README\\AEA.TXT"},
      {"NOTES.DOC", TextDir::kReadme, "README\\NOTES.DOC"},
      {"A.B", TextDir::kReadme, "README\\A.B"},
      {"LONGNAME", TextDir::kReadme, "README\\LONGNAME.TXT"},
      {"V1.2FILE", TextDir::kReadme, "README\\V1.2FILE.TXT"},   // "." too far from the end
      {"", TextDir::kReadme, "README\\.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextFileName(c.name, c.dir), c.file) << c.name;
}

}  // namespace
