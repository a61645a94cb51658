// The transmit flags line follows the switches.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

namespace {

TEST(TransmitFlagsLine, ShowsTheSwitchesInOrder) {
  TestPlatform tp;
  Station st(tp.pf());
  st.core.textRows = 25;
  st.config.unprotoPath = " VIA WIDE1-1,WIDE2-1";
  TransmitFlagsLine(st);
  EXPECT_EQ(text::RTrim(tp.screen.RowText(24)),
            " XMT | log | UP | dr | cw |PFL| othr |   VHF |fade|VIA WIDE1-1,WIDE2-1");
  // A switch that is on holds -1. Letter case follows no single rule: posFilter turns PFL into
  // pfl, while otherBcnsFilter turns othr into BCNS. The band cell combines two settings, so
  // hfFlag with twoPortMode reads 2*HF.
  st.tx.qrtFlag = -1;
  st.rx.posFilter = -1;
  st.rx.otherBcnsFilter = -1;
  st.config.hfFlag = -1;
  st.core.twoPortMode = true;
  st.config.tncPresent = 0;
  TransmitFlagsLine(st);
  EXPECT_EQ(text::RTrim(tp.screen.RowText(24)),
            " xmt | QRT | UP | dr | cw |pfl| BCNS | 2*HF  |fade|VIA WIDE1-1,WIDE2-1");
}

}  // namespace
