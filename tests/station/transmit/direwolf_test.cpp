// End to end through a real KISS TNC: the station connects to Direwolf's KISS
// TCP port and transmits its beacon, its position and a ping; Direwolf's own
// output must show each frame with the station's source, path and
// information field, and its hex dump the command bits of AX.25.
// Direwolf runs without a sound card (audio to and from "null") on a free
// local port; the test starts and stops it itself.
#include "tests/station/transmit/direwolf_fixture.h"

namespace {

TEST(Direwolf, BeaconPositAndPingLeaveAsAx25UiFrames) {
  const std::string program = FindProgram("direwolf");
  if (program.empty()) GTEST_SKIP() << "direwolf is not installed (Debian package \"direwolf\"): KISS end-to-end test skipped";
  Rig rig(TemplateDir());
  Direwolf dw;
  const std::string trouble = AttachToDirewolf(rig, dw, program);
  ASSERT_EQ(trouble, "");

  rig.RunFor(8);  // the start-up beacon and position
  rig.tp.Keys("OP");
  rig.RunFor(2);
  const std::string head = "N0VEM-9>APRS,WIDE1-1,WIDE2-1:";
  auto all = [&](const std::string& t) {
    return Has(t, head + ">VEMO 7.2a on line.") && Has(t, "3957.00N/08300.00W-Demo station") &&
           Has(t, head + "Ping! (test pkt VIA WIDE1-1,WIDE2-1)");
  };
  EXPECT_TRUE(dw.WaitFor(all, 20000, [&] { rig.RunFor(0.05); })) << dw.Text();
  const std::string& out = dw.Text();
  if (std::getenv("VEMO_SHOW_DIREWOLF")) std::cout << out;
  EXPECT_TRUE(Has(out, "[0L] " + head)) << out;
  // Current AX.25 command bits, the SSIDs, a UI frame without layer 3.
  EXPECT_TRUE(Has(out, "dest    APRS    0 c/r=1")) << out;
  EXPECT_TRUE(Has(out, "source  N0VEM   9 c/r=0")) << out;
  EXPECT_TRUE(Has(out, "digi 1  WIDE1   1   h=0")) << out;
  EXPECT_TRUE(Has(out, "digi 2  WIDE2   1   h=0")) << out;
  EXPECT_TRUE(Has(out, "U frame UI: p/f=0, No layer 3")) << out;
  auto* p = dynamic_cast<pf::KissTncPort*>(rig.tp.ports.Com(1));
  if (p) {
    EXPECT_EQ(p->FramesWaiting(), 0);
    EXPECT_EQ(p->NotSent(), 0);
  }
}

}  // namespace
