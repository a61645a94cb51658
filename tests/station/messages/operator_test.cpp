// Two stations talking, as an operator sees it: the station program runs
// headless against the TNC stand-in; what it sent comes from the stand-in's
// transmit log, what the operator saw from the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "tests/station/messages/msg_fixture.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  for (std::string l; std::getline(ss, l);) out.push_back(l);
  return out;
}

// Seconds since midnight of a log line's "HH:MM:SS".
int LogSeconds(const std::string& line) {
  return text::ValInt(text::Mid(line, 1, 2)) * 3600 + text::ValInt(text::Mid(line, 4, 2)) * 60 +
         text::ValInt(text::Mid(line, 7, 2));
}

// Another station sends us messages: with and without a number, one of them
// again, mail between two others, then more than the list holds.
TEST(MessageOperator, AnswersEveryMessageOfACapture) {
  TestPlatform tp(TemplateDir());
  std::string capture =
      "5  W8ABC>APRS,WIDE2-1:N0VEM    :Hello with a number{3\n"
      "15 W8ABC>APRS,WIDE2-1:N0VEM    :No number here\n"
      "25 W8ABC>APRS,WIDE2-1:N0VEM    :Hello with a number{3\n"
      "30 K8XYZ>APRS:W8ABC    :traffic between others{7\n"
      "31 W8ABC>APRS:K8XYZ    :ack7\n";
  // Twenty more from other stations fill the 22 lines; the next one is refused.
  for (int i = 1; i <= 21; ++i)
    capture += std::to_string(40 + i) + " K" + std::to_string(i) + "AA>APRS:N0VEM    :filler " +
               std::to_string(i) + "{" + std::to_string(i % 10) + "\n";
  {
    std::ofstream out(tp.dir + "/MSGS.CAP", std::ios::binary);
    out << capture;
  }
  const std::string log = tp.dir + "/tx.log", screen = tp.dir + "/screen.txt";
  std::string cmd = std::string(VEMO_BINARY_DIR) + "/station/vemo --home " + tp.dir +
                    " --headless --virtual-clock=12:00:00 --com1 sim:MSGS.CAP --run-for 90 --tx-log " + log +
                    " --screen-text " + screen + " > " + tp.dir + "/out.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(tp.dir + "/out.txt");

  std::vector<std::string> tx;
  for (const std::string& l : Lines(ReadFile(log)))
    // Message traffic only: own reports the schedule sends meanwhile are not counted.
    if (text::Mid(l, 10, 3) == "TX " && text::At(l, text::Find(l, ":", 13) + 11) == ':') tx.push_back(l);
  ASSERT_EQ(tx.size(), 24u) << ReadFile(log);
  struct Want {
    int at;            // capture offset the answer follows
    std::string info;  // what went out
  };
  std::vector<Want> want = {{5, "W8ABC    :ack3"}, {15, "W8ABC    :ack"}, {25, "W8ABC    :ack3"}};
  for (int i = 1; i <= 20; ++i)
    want.push_back({40 + i, text::Pad("K" + std::to_string(i) + "AA", 9) + ":ack" + std::to_string(i % 10)});
  want.push_back({61, "K21AA    :rej1"});
  // Times against the first answer: the capture's clock starts with the port.
  const int start = LogSeconds(tx[0]) - want[0].at;
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(tx[i]);
    EXPECT_EQ(text::Mid(tx[i], 13), "N0VEM>APRS,RELAY::" + want[i].info);
    // Answered at once: within the second or two the stand-in's line takes.
    int after = LogSeconds(tx[i]) - start - want[i].at;
    EXPECT_GE(after, -1);
    EXPECT_LE(after, 1);
  }

  // The screen: the newest lines on MSGS, the refused one not among them.
  std::string shown = ReadFile(screen);
  EXPECT_NE(shown.find("ALL MESSAGES TO/FROM YOU"), std::string::npos);
  EXPECT_NE(shown.find("Fm K20AA    :filler 20"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Fm K21AA"), std::string::npos) << shown;
  EXPECT_EQ(shown.find(":filler 20{"), std::string::npos) << shown;
}

// A message typed at the keyboard goes out at once and is retried 14, 23 ...
// seconds later until the scripted acknowledgement comes; the second message
// to the same station waits for it and then goes at once.
TEST(MessageOperator, KeyboardMessageRetriedUntilAcknowledged) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = rig.Sim(1, "70 W8ABC>APRS,WIDE2-1:N0VEM    :ack1\n");
  std::vector<std::pair<float, std::string>> sent;
  tnc.SetLogListener([&](const pf::TncLogEntry& e) {
    if (e.kind == pf::TncLogEntry::kFrame && e.text.find(":W8ABC    :") != std::string::npos)
      sent.push_back({rig.st.pf.clock.Timer(), e.text});
  });
  rig.StartUp();
  rig.tp.Keys("SW8ABC{Enter}first message{Enter}S{Enter}second message{Enter}");
  rig.RunFor(120);
  ASSERT_GE(sent.size(), 5u) << tnc.LogText() << rig.tp.ScreenText();
  const std::string first = "N0VEM>APRS,RELAY::W8ABC    :first message{1";
  const std::string second = "N0VEM>APRS,RELAY::W8ABC    :second message{2";
  float t0 = sent[0].first;
  EXPECT_EQ(sent[0].second, first);
  EXPECT_EQ(sent[1].second, first);
  EXPECT_EQ(sent[2].second, first);
  // Retries on the loop's pass of about a second.
  EXPECT_NEAR(sent[1].first - t0, 14, 1.1);
  EXPECT_NEAR(sent[2].first - sent[1].first, 23, 1.1);
  // The acknowledgement at 70 s (before the 36.5 s retry) releases the second at once.
  EXPECT_EQ(sent[3].second, second);
  EXPECT_GE(sent[3].first - t0, 68);
  EXPECT_LE(sent[3].first - t0, 72);
  EXPECT_EQ(sent[4].second, second);
  EXPECT_NEAR(sent[4].first - sent[3].first, 14, 1.1);
  for (const auto& [at, frame] : sent)
    if (at > sent[3].first) {
      EXPECT_NE(frame, first);
    }
  EXPECT_EQ(text::Cols(rig.st.msg.outMessages[1], 14, 19), "*ACK* ");
  EXPECT_TRUE(rig.tp.ScreenShows("To W8ABC    :*ACK* message"));
  EXPECT_TRUE(rig.tp.ScreenShows("To W8ABC    :second message"));
}

}  // namespace
