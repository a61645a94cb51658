// A DOS end-of-file mark (Ctrl-Z) in received text must not cut a backup
// short: everything heard after it still reloads.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "station/files/backup_format.h"
#include "tests/support/station_rig.h"

namespace {

TEST(BackupEofMark, ReceivedCtrlZDoesNotEndTheReloadedBackup) {
  Rig rig(TemplateDir());
  FakePort& port = rig.Fake(1);
  rig.StartUp();
  port.incoming =
      "N0AAA>APRS:>status one\r\n"
      "N0BBB>APRS:>bad \x1a mark\r\n"
      "N0CCC>APRS:>status three\r\n"
      "N0DDD>APRS:!4000.00N/08300.00W-pos\x1a\r\n";
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.tables.StationCount >= 1; }, 10));
  const int latest = rig.st.tables.LatestCount;
  ASSERT_TRUE(rig.tp.files.WriteLines("BAKS\\SAVED.BK", BackupLines(rig.st)));

  std::vector<std::string> lines;
  ASSERT_TRUE(rig.tp.files.ReadLines("BAKS\\SAVED.BK", lines));
  Rig other(TemplateDir());
  other.StartUp();
  ApplyBackupLines(other.st, lines, 'L');
  EXPECT_EQ(other.st.tables.LatestCount, latest);
  EXPECT_EQ(other.st.tables.StationCount, 1);
  EXPECT_EQ(text::Left(other.st.tables.PosList[1], 5), "N0DDD");
}

}  // namespace
