// Received message and telemetry texts are outside input: hostile lines
// (kept here once they were found) through reception, then the lists'
// shape, the telemetry screen, and no answer the protocol does not call for.
#include <gtest/gtest.h>

#include <set>

#include "fuzz/message_invariants.h"
#include "fuzz/reception_invariants.h"
#include "platform/text.h"
#include "tests/station/messages/msg_fixture.h"

namespace {

// The lines stress lengths, missing parts, odd bytes and extreme numbers. They are built once and
// kept in a static, so the reference stays valid for each caller and each pass.
const std::vector<std::string>& HostileLines() {
  static const std::vector<std::string> lines = {
      "W8ABC>APRS:N0VEM    :" + std::string(300, 'x') + "{5",
      "W8ABC>APRS:N0VEM    :{",
      "W8ABC>APRS:N0VEM    :x{",
      "W8ABC>APRS:N0VEM    :ack" + std::string(200, '9'),
      "W8ABC>APRS:N0VEM    :ack{",
      "W8ABC>APRS:N0VEM    :rej",
      std::string("W8ABC>APRS:N0VEM    :\x01\xff\x7f bytes{\xff", 32),
      "W8ABC>APRS:N0VEM",
      "W8ABC>APRS:N0VEM   :nine wide",
      "W8ABC>APRS::::::::::::::::::::::",
      "W8ABC>APRS:         :blank addressee",
      "W8ABC>APRS:N0VEM    :?AP",
      "W8ABC>APRS:N0VEM    :?APRS? 99999 -99999 0",
      "W8ABC>APRS:BLN1     :",
      "W8ABC>APRS:BLN1     :{{{{",
      "W8ABC>APRS:BLN      :" + std::string(200, 'b'),
      "WB8LONGCALLSIGN>APRS:BLN1     :very long sender",
      "W8ABC>APRS:K8XYZ    :" + std::string(200, 'm'),
      "W8ABC>APRS:K8XYZ    :",
      "W8TLM>APRS:W8TLM    :EQNS.1e308,1e308,1e308,-1e308,1e308,1e308,0,0,1e-320,9e99999,1,1,1,1,1,1,1,1,1",
      "W8TLM>APRS:W8TLM    :EQNS.",
      "W8TLM>APRS:W8TLM    :EQNS,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,",
      "W8TLM>APRS:W8TLM    :PARM." + std::string(500, ','),
      "W8TLM>APRS:W8TLM    :UNIT." + std::string(60, 'u') + "," + std::string(60, 'v'),
      "W8TLM>APRS:W8TLM    :BITS.1{",
      "W8TLM>APRS:W8TLM    :BITS",
      "W8TLM>APRS:T#",
      "W8TLM>APRS:T#999,999,999,999,999,99999",
      "W8TLM>APRS:T#-1,-99,1e9,1e308,nan,inf",
      "W8TLM>APRS:T#001,",
      "W8TLM>APRS:T#00" + std::string(100, ','),
  };
  return lines;
}

// Senders that sent us a message that asks for an answer.
std::set<std::string> Askers(const std::vector<std::string>& lines) {
  std::set<std::string> out;
  for (const std::string& l : lines) {
    int colon = text::Find(l, ":");
    // Positions count from 1. In "W8ABC>APRS:N0VEM    :?AP" the first colon is at 11, the ten
    // characters from 12 are the addressee with its colon, and the text starts at 22.
    std::string head = text::Upper(text::Mid(l, colon + 11, 3));
    // An ack or rej in either letter case must not be answered, so its sender earns no place in
    // the set through that line.
    if (text::Upper(text::Mid(l, colon + 1, 10)) == "N0VEM    :" && head != "ACK" && head != "REJ")
      out.insert(text::Pad(text::Left(l, text::Find(l, ">") - 1), 9));
  }
  return out;
}

TEST(HostileMessages, KeepTheListsAndAnswerOnlyMessagesToUs) {
  struct Mode {
    const char* name;
    const char* screen;
    int preloaded;  // incoming lines already held
    int slave;
  };
  const std::vector<Mode> modes = {
      {"normal", "MAP", 0, 0}, {"telemetry shown", "TLM", 0, 0}, {"list full", "MSGS", 22, 0},
      {"slave", "VIEW", 0, -1}};
  // The set says who may be answered, not who must be: an answer to a station outside it fails, a
  // missing answer does not.
  const std::set<std::string> askers = Askers(HostileLines());
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    MsgStation m;
    Station& st = m.St();
    // Each held message comes from a different call, so none counts as a repeat of another.
    for (int i = 1; i <= mode.preloaded; ++i) m.Feed("K" + std::to_string(i) + "AA>APRS:N0VEM    :held " + std::to_string(i));
    st.tx.masterSlave = mode.slave;
    st.ui.screenName = mode.screen;
    // Reading the sent lines also clears them, which removes the answers to the preloaded messages
    // from the check below.
    m.Sent();
    // The second pass meets the lists and definitions that the first one left, so repeats are
    // tried too.
    for (int pass = 0; pass < 2; ++pass)
      for (const std::string& line : HostileLines()) {
        SCOPED_TRACE(line.substr(0, 60));
        std::string copy = line;
        m.Feed(copy);
        // Checking after each line makes a failure name the line that caused it.
        ASSERT_EQ(CheckReceptionInvariants(st), "");
        ASSERT_EQ(CheckMessageInvariants(st), "");
      }
    for (const std::string& info : m.Sent()) {
      SCOPED_TRACE(info);
      // In slave mode nothing may be sent, so reaching this loop body at all is the failure.
      EXPECT_NE(mode.slave, -1);
      EXPECT_TRUE(askers.count(text::Left(info, 9)));
      std::string verb = text::Mid(info, 10, 4);
      // An ack passes in each mode, but a rej passes only where the list was filled beforehand.
      EXPECT_TRUE(verb == (mode.preloaded ? ":rej" : ":ack") || verb == ":ack");
    }
    // The screens are drawn last, from whatever the hostile lines left behind, and the telemetry
    // rows must still be 80 columns wide.
    ShowTelemetry(st, true);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(m.rig.Row(r).size(), 80u);
    ShowBulletins(st);
    ShowMail(st);
    ShowMessages(st);
    EXPECT_EQ(CheckMessageInvariants(st), "");
  }
}

}  // namespace
