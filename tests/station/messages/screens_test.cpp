// The MSGS, BLTNS, MAIL and TLM screens at 25 and 43 rows: what the text
// grid shows, and pictures of them when VEMO_SNAPSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/keyboard.h"
#include "platform/text.h"
#include "tests/station/messages/msg_fixture.h"

namespace {

// Fills a started station with one data set that gives each of the four screens something to show,
// then draws them in turn at 25 and 43 rows and checks fixed rows of the text grid. Messages,
// bulletins and definitions go through reception, while outgoing entries and beacons are written
// straight into the station's lists. The row count is set before any of it, and feeding order
// matters because the checks name exact rows.
struct Screens : MsgStation {
  explicit Screens(int rows) {
    if (std::getenv("VEMO_SNAPSHOTS")) pf::LoadPcFonts();
    Station& st = St();
    st.core.textRows = rows;
    // 43 rows of 8 make 344 pixel lines, 25 rows of 14 make 350.
    st.core.cellHeight = rows == 43 ? 8 : 14;
    st.pf.screen.SetTextRows(rows);
    for (int i = 1; i <= 4; ++i) {
      int slot = ++st.msg.outCount;
      st.msg.outMessages[slot] = "To K" + std::to_string(i) + "OUT    :outgoing number " + std::to_string(i) + "{" +
                                 std::to_string(i);
      // Ten minutes ahead of the clock, so no entry is due while the screens are drawn.
      st.msg.outNextTime[slot] = Now() + 600;
      st.msg.outInterval[slot] = 600;
    }
    // The text starts at column 14, after "To ", the nine-column call and ":". Six characters are
    // overwritten, so "outgoing number 1" becomes "*ACK* ng number 1".
    text::SetMid(st.msg.outMessages[1], 14, "*ACK* ", 6);
    for (int i = 1; i <= 18; ++i) Feed("K" + std::to_string(i) + "IN>APRS:N0VEM    :incoming line " + std::to_string(i) + "{" + std::to_string(i % 10));
    Feed("W8ABC>APRS:BLN1     :Net tonight at 8 on 146.52");
    Feed("W8ABC>APRS:BLN2     :Swapfest Saturday");
    Feed("K8XYZ>APRS:BLNQST   :Contest this weekend");
    Feed("WB8LONGCL>APRS:BLN1     :Long callsign bulletin");
    for (int i = 1; i <= 26; ++i) Feed("K8M" + std::to_string(i) + ">APRS:W8ABC    :mail line " + std::to_string(i));
    Feed("W8TLM>APRS:W8TLM    :PARM.Battery,Temp,Light,Wind,Rain,Door,Alarm,Power,Fan,Pump");
    Feed("W8TLM>APRS:W8TLM    :UNIT.Volts,DegF,Lux,MPH,In,open,ON,up,run,run");
    Feed("W8TLM>APRS:W8TLM    :EQNS.0,0.1,0,0,0.5,-40,0,1,0,0,1,0,0,2,0");
    Feed("W8TLM>APRS:W8TLM    :BITS.10110,Weather shack");
    // Comes after the last definition, so that the tick stands directly below the BITS line on
    // MAIL.
    MailTimeTick(st);
    // Fixed stamps, 201201 to 201205, keep the TIME column independent of the clock.
    for (int i = 1; i <= 5; ++i)
      AppendBeaconText(st, text::Pad("W8TLM     20120" + std::to_string(i) + " T#00" + std::to_string(i) + ",1" +
                                         std::to_string(i) + "0,050,255,07" + std::to_string(i) + ",1011" +
                                         std::to_string(i % 2),
                                     kLatestWidth));
  }
  // Does nothing when the variable is unset or empty; the row count in the name, as in
  // msgs_25.png, keeps the two passes apart.
  void Shoot(const std::string& name) {
    const char* dir = std::getenv("VEMO_SNAPSHOTS");
    if (!dir || !*dir) return;
    EXPECT_TRUE(St().pf.screen.WritePng(std::string(dir) + "/" + name + "_" +
                                        std::to_string(St().core.textRows) + ".png"));
  }
  bool Shows(const std::string& s) { return rig.tp.ScreenShows(s); }
};

TEST(MessageScreens, AtBothRowCounts) {
  for (int rows : {25, 43}) {
    SCOPED_TRACE(rows);
    Screens s(rows);
    Station& st = s.St();

    ShowMessages(st);
    EXPECT_EQ(st.ui.screenName, "MSGS");
    EXPECT_TRUE(s.Shows(" ALL MESSAGES TO/FROM YOU "));
    EXPECT_TRUE(s.Shows("To K1OUT    :*ACK* ng number 1"));
    EXPECT_TRUE(s.Shows("Fm K18IN    :incoming line 18"));
    // The lines end above the prompt row; at 25 rows only the newest incoming fit.
    EXPECT_EQ(text::RTrim(s.rig.Row(rows - 3)), "Fm K18IN    :incoming line 18");
    EXPECT_EQ(s.Shows("Fm K1IN     :incoming line 1 "), rows == 43);
    s.Shoot("msgs");

    ShowBulletins(st);
    EXPECT_EQ(st.ui.screenName, "BLTNS");
    EXPECT_TRUE(s.Shows(" BULLETINS OF GENERAL INTEREST "));
    EXPECT_TRUE(s.Shows(" alt-E to ERASE Bltns "));
    // Newest first: the third bulletin fed is on row 4, the first on row 6.
    EXPECT_EQ(text::RTrim(s.rig.Row(4)), "K8XYZ> LNQST:Contest this weekend");
    EXPECT_EQ(text::RTrim(s.rig.Row(6)), "W8ABC> BLN1 :Net tonight at 8 on 146.52");
    EXPECT_FALSE(st.msg.newBulletin);
    s.Shoot("bltns");

    ShowMail(st);
    EXPECT_EQ(st.ui.screenName, "MAIL");
    EXPECT_EQ(text::Left(s.rig.Row(23), 12), "TIME * TICK:");
    EXPECT_EQ(text::RTrim(s.rig.Row(22)), "W8TLM>W8TLM:BITS.10110,Weather shack");
    EXPECT_TRUE(s.Shows("READING THE MAIL ...    (APRS processing continues)"));
    s.Shoot("mail");

    ShowTelemetry(st, true);
    EXPECT_TRUE(s.Shows(" APRS TELEMETRY FOR Weather shack"));
    // Beacon 5 carries 150 and 050: 0.1 x 150 = 15, and 0.5 x 50 - 40 = -15.
    EXPECT_EQ(text::Left(s.rig.Row(7), 21), "005 1205 15       -15");
    s.Shoot("tlm");

    // Alt-E on the bulletin screen empties the list.
    ShowBulletins(st);
    RunKey(st, pf::ExtendedKey(18));
    EXPECT_EQ(st.msg.bulletinCount, 0);
  }
}

}  // namespace
