// Faults found in review of reception and the tables, each as the case that
// showed it: the own slot, the sender's LATEST entry, header entries, the
// heard-directly mark, compressed field widths, line length and line ends.
#include <gtest/gtest.h>

#include "tests/station/reception/rx_helpers.h"
#include "tests/support/station_rig.h"

namespace {

TEST(ReviewFaults, ObjectsNamedLikeTheOwnCallNeverWriteTheOwnSlot) {
  const std::string own = "W8OWN    ";   // nine characters, as an object name
  const std::string lines[] = {
      "W8ABC>APRS:" + own + "*201155z4101.50N/08402.25W>stolen",
      "W8ABC>APRS:;" + own + "*201155z4101.50N/08402.25W>stolen",
      "W8ABC>APRS:)W8OWN!4101.50N/08402.25W>stolen",
  };
  for (const auto& line : lines) {
    RxStation rx;
    const std::string before = rx.st.tables.PosList[0];
    rx.Feed(line);
    EXPECT_EQ(rx.st.tables.PosList[0], before) << line;
    EXPECT_EQ(rx.st.tables.StationCount, 0) << line;
  }
  // In slave mode the own record takes reports as before.
  RxStation slave;
  slave.st.tx.masterSlave = -1;
  slave.Feed(lines[0]);
  EXPECT_NE(slave.st.tables.PosList[0].find("4101.50N"), std::string::npos);
}

TEST(ReviewFaults, ConvertedObjectFailingTheLayoutLeavesTheSendersText) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:>my status");
  rx.Feed("W8ABC>APRS:OBJECT1  *201155z4001.50N/08302.25X>");   // no hemisphere
  EXPECT_EQ(rx.Latest("W8ABC").substr(17), ">my status");
  EXPECT_EQ(rx.Latest("OBJECT1"), "");
  EXPECT_EQ(rx.st.tables.LatestCount, 1);
}

TEST(ReviewFaults, HeaderEntryBlankBehindAShorterHeader) {
  RxStation rx;
  rx.Feed("W8ABC>APRS,W8CMH*,WIDE2-1,K8LONG-12,K8LONGER-3,K8LONGEST-15:>one");
  rx.Feed("W8ABC>APRS:>two");
  int slot = FindLatest(rx.st, "W8ABC     ");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(text::RTrim(rx.st.tables.HeaderList[slot].substr(1)), "W8ABC>APRS:");
  EXPECT_EQ(rx.st.tables.HeaderList[slot].size(), 80u);
}

TEST(ReviewFaults, HeardDirectlyIsReadFromTheHeaderOnly) {
  RxStation rx;
  rx.Feed("W8ABC>APRS,WIDE2-1:>status *with stars*");
  int slot = FindLatest(rx.st, "W8ABC     ");
  ASSERT_GT(slot, 0);
  EXPECT_EQ(rx.st.tables.HeaderList[slot][0], '*');
}

TEST(ReviewFaults, GarbageCompressedReportsKeepTheFieldWidths) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:\x1c\xff\xff\xff\xff\xff\xff");
  std::string r = rx.Record("W8ABC");
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(text::At(r, 48), '/');
  EXPECT_EQ(text::Cols(r, 45, 51), "999/999");
  EXPECT_EQ(rx.st.tables.PosList[1].size(), 80u);
}

TEST(ReviewFaults, ReceivedLinesAreCappedAndTheirRestDropped) {
  RxStation rx;
  std::string buffer = "W8ABC>APRS:>" + std::string(5000, 'x');
  CapReceivedLines(buffer);
  EXPECT_EQ(buffer.size(), kMaxKeptLine);
  // More of the same line is dropped up to its end; the next line is whole.
  size_t had = buffer.size();
  buffer += std::string(3000, 'y');
  CapReceivedLines(buffer, had);
  EXPECT_EQ(buffer.size(), kMaxKeptLine);
  had = buffer.size();
  buffer += "yyy\rW8DEF>APRS:>next\r";
  CapReceivedLines(buffer, had);
  EXPECT_EQ(buffer, "W8ABC>APRS:>" + std::string(kMaxKeptLine - 12, 'x') + "\rW8DEF>APRS:>next\r");
  // Several long lines gathered at once are each cut.
  std::string two = std::string(2000, 'a') + "\r" + std::string(2000, 'b') + "\r";
  CapReceivedLines(two);
  EXPECT_EQ(two, std::string(kMaxKeptLine, 'a') + "\r" + std::string(kMaxKeptLine, 'b') + "\r");
}

TEST(ReviewFaults, AHugeLineFromTheTncKeepsOnlyItsFront) {
  RxStation rx;
  auto owned = std::make_unique<FakePort>();
  FakePort& port = *owned;
  rx.tp.ports.Set(1, std::move(owned));
  rx.st.core.tncCom = 1;
  rx.st.core.tncOpen = true;
  port.open = true;
  port.incoming = "W8BIG>APRS:>" + std::string(3 << 20, 'x') + "\rW8ABC>APRS:>after\r";
  ReceivePackets(rx.st);
  size_t longest = 0;
  for (const auto& l : rx.st.core.viewRing) longest = std::max(longest, l.size());
  EXPECT_LE(longest, kMaxKeptLine);
  EXPECT_EQ(rx.Latest("W8BIG"), "");   // over the decoding limit: "Long"
  EXPECT_EQ(rx.Latest("W8ABC").substr(17), ">after");
}

TEST(ReviewFaults, LineEndsOfKissFramesAreNotStored) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:!4001.50N/08302.25W-Home\n");
  rx.Feed("W8DEF>APRS:>status\r\n");
  EXPECT_EQ(rx.Record("W8ABC").substr(17), "!******/4001.50N/08302.25W-Home");
  EXPECT_EQ(rx.Latest("W8DEF").substr(17), ">status");
}

}  // namespace
