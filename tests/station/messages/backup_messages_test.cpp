// Messages through a quit and a /B start: the lines come back, a pending one
// resumes its retries at once, and the numbering carries on.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/station/messages/msg_fixture.h"

namespace {

// The first station lives in an inner scope and is gone before the second one is built, so the
// text in saved is all that passes between them.
TEST(MessageBackup, QuitAndSlashBBringTheLinesBack) {
  std::string saved;
  {
    MsgStation m;
    m.Feed("W8ABC>APRS:N0VEM    :Hello there{5");
    m.rig.tp.Keys("W8ABC{Enter}first one{Enter}");
    EnterMessage(m.St());
    m.Feed("W8ABC>APRS:N0VEM    :ack1");
    m.rig.tp.Keys("K8XYZ{Enter}still waiting{Enter}");
    EnterMessage(m.St());
    m.rig.tp.Keys("Q{Enter}{Enter}");
    ASSERT_TRUE(QuitStation(m.St()));
    ASSERT_TRUE(m.rig.tp.files.ReadAll("BAKS\\BACKUP.BK", saved));
  }
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = rig.Sim(1, "", "fast");
  ASSERT_TRUE(rig.tp.files.WriteAll("BAKS\\BACKUP.BK", saved));
  rig.StartUp("/B");
  auto& msg = rig.st.msg;
  ASSERT_EQ(msg.outCount, 2);
  // The ack mark overwrites the first six characters of the text, so "first one" comes back as
  // "*ACK* one".
  EXPECT_EQ(msg.outMessages[1], "To W8ABC    :*ACK* one{1");
  EXPECT_EQ(msg.outMessages[2], "To K8XYZ    :still waiting{2");
  ASSERT_EQ(msg.inCount, 1);
  EXPECT_EQ(msg.inMessages[1], "W8ABC    :Hello there{5");
  rig.RunFor(3);
  // Only the entry without the mark goes out again.
  std::vector<std::string> sent = tnc.Transmitted();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "N0VEM>APRS,RELAY::K8XYZ    :still waiting{2");
  rig.tp.Keys("SW8ABC{Enter}third{Enter}");
  rig.RunFor(2);
  // "third" is padded to six characters, and number 3 follows the two restored entries.
  EXPECT_EQ(msg.outMessages[3], "To W8ABC    :third {3");
}

}  // namespace
