// Message traffic on a started station: what is answered and stored, the
// acknowledgements of our own messages, the retry schedule, bulletins, the
// MAIL log and the message keys.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/station/messages/msg_fixture.h"
#include "tests/station/reception/rx_helpers.h"

namespace {

using Lines = std::vector<std::string>;

// Each case runs on a fresh station and checks the answers, the number of stored lines and the
// start of the label. A repeat is answered again but stored once. An unusable number, such as the
// six characters of "{123456", gets a plain ack.
TEST(ReceiveMessage, AnswersAndStoresAsTheSenderExpects) {
  struct Case {
    const char* name;
    Lines feed;            // received lines, in order
    Lines sent;            // answers on the air
    int stored;            // incoming lines kept
    const char* label;     // KindLabel after the last line (prefix)
  };
  const std::vector<Case> cases = {
      {"numbered", {"W8ABC>APRS:N0VEM    :Hello{5"}, {"W8ABC    :ack5"}, 1, "Msg:"},
      {"unnumbered", {"W8ABC>APRS:N0VEM    :Hello there"}, {"W8ABC    :ack"}, 1, "Msg:"},
      {"small letters", {"W8ABC>APRS:n0vem    :Hi you{A"}, {"W8ABC    :ackA"}, 1, "Msg:"},
      {"addressee ends at a blank", {"W8ABC>APRS:N0VEM xyz:Hi you{B"}, {"W8ABC    :ackB"}, 1, "Msg:"},
      {"repeat acked again and counted",
       {"W8ABC>APRS:N0VEM    :Hello{5", "W8ABC>APRS:N0VEM    :Hello{5"},
       {"W8ABC    :ack5", "W8ABC    :ack5"}, 1, "DUPE[1] W8ABC>APRS:N0VEM    :Hello{5"},
      {"same text from two stations",
       {"W8ABC>APRS:N0VEM    :Hello{5", "K8XYZ>APRS:N0VEM    :Hello{5"},
       {"W8ABC    :ack5", "K8XYZ    :ack5"}, 2, "Msg:"},
      {"for another station", {"W8ABC>APRS:K8XYZ    :Hello{5"}, {}, 0, "Msg:"},
      {"own call with an SSID is another station", {"W8ABC>APRS:N0VEM-1  :Hello{5"}, {}, 0, "Msg:"},
      {"acks between others", {"W8ABC>APRS:K8XYZ    :ack5"}, {}, 0, "Msg:"},
      {"ack of nothing we sent", {"W8ABC>APRS:N0VEM    :ack5"}, {}, 0, "Msg:"},
      {"rej of ours only sounds", {"W8ABC>APRS:N0VEM    :rej5"}, {}, 0, "Msg:"},
      {"bulletin", {"W8ABC>APRS:BLN1     :Net tonight{3"}, {}, 0, "Msg:"},
      {"longer number", {"W8ABC>APRS:N0VEM    :Hello{12"}, {"W8ABC    :ack12"}, 1, "Msg:"},
      {"number with a reply part", {"W8ABC>APRS:N0VEM    :Hello{AB}"}, {"W8ABC    :ackAB"}, 1, "Msg:"},
      {"not a number", {"W8ABC>APRS:N0VEM    :Hello{a-b"}, {"W8ABC    :ack"}, 1, "Msg:"},
      {"too long for a number", {"W8ABC>APRS:N0VEM    :Hello{123456"}, {"W8ABC    :ack"}, 1, "Msg:"},
      {"empty text", {"W8ABC>APRS:N0VEM    :"}, {"W8ABC    :ack"}, 1, "Msg:"},
      {"lone brace", {"W8ABC>APRS:N0VEM    :{"}, {"W8ABC    :ack"}, 1, "Msg:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgStation m;
    for (const std::string& line : c.feed) m.Feed(line);
    EXPECT_EQ(m.Sent(), c.sent);
    EXPECT_EQ(m.St().msg.inCount, c.stored);
    // Only as many characters as the expected label has are compared, so "Msg:" matches whatever
    // follows it.
    EXPECT_EQ(text::Left(m.St().tables.KindLabel, std::string(c.label).size()), c.label);
  }
}

// A query sent as a message to this station carries its area in the message
// text; the own station (W8OWN) is at 40N 83W.
TEST(ReceiveMessage, QueryInAMessageReadsItsAreaFromTheText) {
  // The area is latitude, longitude with west negative, and range. The Cleveland case lies 1.5
  // degrees north of the station, about 90 nautical miles, so a range of 20 leaves it out; 0.01
  // degrees off is inside a range of 4.
  struct Case {
    const char* text;
    bool answered;
  } cases[] = {
      {"?APRS?", true},
      {"?APRS?{123", true},                             // a longer number is no area
      {"?APRS?40.000,-83.000,0050", true},               // around the own station
      {"?APRS?40.000,-83.000,0050{7", true},
      {"?APRS?41.500,-81.700,0020{7", false},            // Cleveland
      {"?APRS? 40.01,-83.01 , 4{AB}", true},             // as this station asks, ack part behind
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RxStation rx;
    const float now = rx.st.pf.clock.Timer();
    // Putting the report 900 s ahead makes an answer visible, because answering pulls the time
    // back to now.
    rx.st.tx.NextPositionTime = now + 900;
    rx.Feed(std::string("K8DEL>APRS:W8OWN    :") + c.text);
    // Answered at once (no random part): the position report is due now.
    EXPECT_FLOAT_EQ(rx.st.tx.NextPositionTime, c.answered ? now : now + 900);
  }
}

TEST(ReceiveMessage, StoredMessageShowsOnMsgsAndInTheBeaconList) {
  MsgStation m;
  m.Feed("W8ABC>APRS:N0VEM    :Hello there{5");
  EXPECT_EQ(m.St().msg.inMessages[1], "W8ABC    :Hello there{5");
  EXPECT_EQ(m.St().ui.screenName, "MSGS");
  // The screen and the beacon list show the text without "{5", while the stored line keeps it. The
  // beacon list also pads the call to ten characters, where the stored line uses nine.
  EXPECT_TRUE(m.rig.tp.ScreenShows("Fm W8ABC    :Hello there "));
  const auto& t = m.St().tables;
  EXPECT_EQ(text::RTrim(t.BeaconTextList[t.BeaconTextCount]), "W8ABC     :Hello there");
}

TEST(ReceiveMessage, RepeatsPastThreeWarnAboutTheRoute) {
  MsgStation m;
  for (int i = 0; i < 4; ++i) m.Feed("W8ABC>APRS:N0VEM    :Hello{5");
  // The first copy is the message itself, so four copies count as three repeats. The fifth copy is
  // the fourth repeat and brings the warning.
  EXPECT_EQ(m.St().msg.inDupes[1], 3);
  EXPECT_FALSE(m.rig.tp.ScreenShows("may not be routed"));
  m.Feed("W8ABC>APRS:N0VEM    :Hello{5");
  // Reaching the warning does not stop the answers: five copies, five acks.
  EXPECT_EQ(m.Sent().size(), 5u);
  EXPECT_TRUE(m.rig.tp.ScreenShows(" Your ACKS to W8ABCmay not be routed correctly."));
  // The warning stays on the screen until a message tick removes it after its time has run out.
  m.Advance(12.5);
  MessageTick(m.St());
  EXPECT_FALSE(m.rig.tp.ScreenShows("may not be routed"));
}

// Incoming and outgoing messages share one limit. With three outgoing entries the room for
// incoming ones is three less, even though those entries are already acknowledged.
TEST(ReceiveMessage, RejectsOnceIncomingAndOutgoingFillTheList) {
  for (int out : {0, 3}) {
    SCOPED_TRACE(out);
    MsgStation m;
    auto& msg = m.St().msg;
    msg.outCount = out;
    for (int i = 1; i <= out; ++i) msg.outMessages[i] = "To K9OUT    :*ACK* done{" + std::to_string(i);
    const int room = MessageState::kMaxMessages - out;
    for (int i = 1; i <= room; ++i) m.Feed("K" + std::to_string(i) + "AA>APRS:N0VEM    :number " + std::to_string(i));
    EXPECT_EQ(msg.inCount, room);
    // Clears the acks of the messages that did fit, so that only the two rejections remain to
    // compare.
    m.Sent();
    m.Feed("W8ABC>APRS:N0VEM    :one too many{7");
    m.Feed("W8ABC>APRS:N0VEM    :no number either");
    // A rejection carries the message number just as an ack does, and stands bare when there was
    // none.
    EXPECT_EQ(m.Sent(), (Lines{"W8ABC    :rej7", "W8ABC    :rej"}));
    EXPECT_EQ(msg.inCount, room);
  }
}

TEST(ReceiveMessage, SlaveModeAndTransmitGateSendNothing) {
  MsgStation m;
  m.St().tx.masterSlave = -1;
  m.Feed("W8ABC>APRS:N0VEM    :Hello{5");
  EXPECT_TRUE(m.Sent().empty());
  // Slave mode silences the answer but not the storing, so the operator still gets the message.
  EXPECT_EQ(m.St().msg.inCount, 1);
  // Slave mode is switched off again so that the second half tests qrtFlag alone.
  m.St().tx.masterSlave = 0;
  m.St().tx.qrtFlag = -1;
  m.Feed("W8ABC>APRS:N0VEM    :Again{6");
  EXPECT_TRUE(m.Sent().empty());
  EXPECT_EQ(m.St().msg.inCount, 2);
}

// Queues an outgoing entry as EnterMessage does.
void Queue(Station& st, const std::string& entry) {
  auto& msg = st.msg;
  // Slots count from 1, so the count is raised first and then names the new slot.
  int slot = ++msg.outCount;
  msg.outMessages[slot] = entry;
  // A send time one second in the past makes the entry due at the next SendMessages call.
  msg.outNextTime[slot] = st.pf.clock.Timer() - 1;
  // The interval grows to 1.5 times itself plus 2 with each timed send, so 8 gives a first gap of
  // 14 s.
  msg.outInterval[slot] = 8;
}

// The ack must name the whole number and come from the addressee, to this station. "ack21" does
// not match message 2, while a closing brace or words after the number do no harm.
TEST(Acknowledgement, MarksOnlyTheMessageItNames) {
  struct Case {
    const char* ack;
    bool marked;
  };
  const std::vector<Case> cases = {
      {"W8ABC>APRS:N0VEM    :ack2", true},   {"W8ABC>APRS:N0VEM    :ACK2", true},
      {"W8ABC>APRS:N0VEM    :ack2}", true},  {"W8ABC>APRS:N0VEM    :ack2 thanks", true},
      {"W8ABC>APRS:N0VEM    :ack21", false}, {"W8ABC>APRS:N0VEM    :ack3", false},
      {"W8ABC>APRS:N0VEM    :ack", false},   {"K8XYZ>APRS:N0VEM    :ack2", false},
      {"W8ABC>APRS:K8XYZ    :ack2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ack);
    MsgStation m;
    Queue(m.St(), "To W8ABC    :Hello there{2");
    SendMessages(m.St());
    m.Sent();
    m.Feed(c.ack);
    // "To ", the nine-column call and the colon fill columns 1 to 13, so the mark covers the first
    // six characters of the text: "Hello there{2" becomes "*ACK* there{2".
    EXPECT_EQ(text::Cols(m.St().msg.outMessages[1], 14, 19) == "*ACK* ", c.marked);
    EXPECT_TRUE(m.Sent().empty());  // an acknowledgement is never answered
  }
}

// Today's stations put ":" before the addressee, on messages, acks,
// bulletins and telemetry definitions alike; the station reads that form and
// sends its own messages and answers in it, or no current station reads them.
TEST(ReceiveMessage, TodaysFormOnTheAirBothWays) {
  MsgStation m;
  Station& st = m.St();
  m.Feed("W8ABC>APRS,WIDE2-1::N0VEM    :Hello there{12");
  m.Feed("W8ABC>APRS::BLN1     :Net tonight");
  m.Feed("W8ABC>APRS::K8XYZ    :Not for you{3");
  Queue(st, "To W8ABC    :Are you there{7");
  SendMessages(st);
  m.Feed("W8ABC>APRS::N0VEM    :ack7");
  std::vector<std::string> all = m.sim->Transmitted();
  // The comparison steps back two from the end, which needs at least two transmitted lines.
  ASSERT_GE(all.size(), 2u);
  // The last two lines are the answer to message 12 and our own message 7. The bulletin, the
  // message for K8XYZ and the closing ack must not have added a line behind them.
  EXPECT_EQ(Lines(all.end() - 2, all.end()),
            (Lines{"N0VEM>APRS,RELAY::W8ABC    :ack12", "N0VEM>APRS,RELAY::W8ABC    :Are you there{7"}));
  ASSERT_EQ(st.msg.inCount, 1);
  EXPECT_EQ(st.msg.inMessages[1], "W8ABC    :Hello there{12");
  EXPECT_EQ(text::Cols(st.msg.outMessages[1], 14, 19), "*ACK* ");
  EXPECT_EQ(st.msg.bulletinCount, 1);
  EXPECT_NE(st.msg.mailLog[st.msg.mailRow].find("Not for you"), std::string::npos);
}

TEST(Acknowledgement, AReplyCarriesTheAckOfOurMessage) {
  MsgStation m;
  Station& st = m.St();
  Queue(st, "To W8ABC    :Are you there{7");
  SendMessages(st);
  m.Sent();
  // In "{MK}7" the part before the brace is the reply's own number, which we answer, and the 7
  // behind it acknowledges our message 7.
  m.Feed("W8ABC>APRS:N0VEM    :Yes I am{MK}7");
  EXPECT_EQ(m.Sent(), (Lines{"W8ABC    :ackMK"}));
  EXPECT_EQ(text::Cols(st.msg.outMessages[1], 14, 19), "*ACK* ");
  const auto& t = st.tables;
  // Neither the number nor the reply part is shown in the beacon list.
  EXPECT_EQ(text::RTrim(t.BeaconTextList[t.BeaconTextCount]), "W8ABC     :Yes I am");
  // Nothing left waiting: the top row shows no message time to go.
  TopIndicators(st);
  EXPECT_EQ(m.rig.Row(1).find(" M"), std::string::npos) << m.rig.Row(1);
}

// Only one unacknowledged message per addressee is on the air at a time. The third entry is held
// back by the first, but does not hold back the one to K8XYZ.
TEST(Acknowledgement, TwoMessagesToOneStationGoOneAfterTheOther) {
  MsgStation m;
  Station& st = m.St();
  Queue(st, "To W8ABC    :first one{1");
  Queue(st, "To K8XYZ    :other station{2");
  Queue(st, "To W8ABC    :second one{3");
  SendMessages(st);
  EXPECT_EQ(m.Sent(), (Lines{"W8ABC    :first one{1", "K8XYZ    :other station{2"}));
  // 15 s is just past the first gap of 14 s, so both messages on the air are repeated while the
  // third still waits.
  m.Advance(15);
  SendMessages(st);
  EXPECT_EQ(m.Sent(), (Lines{"W8ABC    :first one{1", "K8XYZ    :other station{2"}));
  m.Advance(3);
  // The ack itself releases the waiting message; no SendMessages call is needed. The next repeat
  // to K8XYZ is not due yet, because its second gap is 23 s.
  m.Feed("W8ABC>APRS:N0VEM    :ack1");
  EXPECT_EQ(m.Sent(), (Lines{"W8ABC    :second one{3"}));
  EXPECT_EQ(text::Cols(st.msg.outMessages[1], 14, 19), "*ACK* ");
  // The release counts as a first send, so the interval has grown from 8 to 14.
  EXPECT_FLOAT_EQ(st.msg.outInterval[3], 14);
  // A second ack of the same number changes nothing more.
  m.Feed("W8ABC>APRS:N0VEM    :ack1");
  EXPECT_TRUE(m.Sent().empty());
}

// Send times of one message driven by the message tick on a fine clock.
std::vector<float> RetryGaps(float maxPeriod, double seconds) {
  MsgStation m;
  m.St().config.maxPacketPeriod = maxPeriod;
  Queue(m.St(), "To W8ABC    :Hello there{1");
  std::vector<float> times;
  // The clock moves in quarter seconds, so a send is noticed at most one step after it falls due.
  for (double t = 0; t < seconds; t += 0.25) {
    MessageTick(m.St());
    // The sent lines are read once, in the loop's start, because reading clears them; one time is
    // noted for each line.
    for (size_t n = m.Sent().size(); n > 0; --n) times.push_back(m.Now());
    m.Advance(0.25);
  }
  std::vector<float> gaps;
  // The first send has nothing before it, so there is one gap fewer than there are sends.
  for (size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  return gaps;
}

TEST(RetrySchedule, GapsGrowToTheMaximumPeriod) {
  struct Case {
    float maxPeriod;
    std::vector<float> gaps;
  };
  // Each gap is 1.5 times the last plus 2: 14, 23, 36.5, 56.75 and so on. With 1200 the step after
  // 1033.97 would be about 1553 and is cut to 1200; with 600 the step to 687.98 is cut to 600. A
  // setting of 300 does not act as the cap: those gaps grow to 1200.
  const std::vector<Case> cases = {
      {1200, {14, 23, 36.5f, 56.75f, 87.125f, 132.69f, 201.03f, 303.55f, 457.32f, 687.98f, 1033.97f, 1200, 1200}},
      {600, {14, 23, 36.5f, 56.75f, 87.125f, 132.69f, 201.03f, 303.55f, 457.32f, 600, 600}},
      {300, {14, 23, 36.5f, 56.75f, 87.125f, 132.69f, 201.03f, 303.55f, 457.32f, 687.98f, 1033.97f, 1200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxPeriod);
    double total = 0;
    for (float g : c.gaps) total += g;
    // The first send comes at time 0, so the last one falls at the sum of the gaps. The extra
    // second takes that send in without reaching the next.
    std::vector<float> gaps = RetryGaps(c.maxPeriod, total + 1);
    // The counts must agree before the gaps are compared one by one, or the loop could read past
    // the end.
    ASSERT_EQ(gaps.size(), c.gaps.size()) << ::testing::PrintToString(gaps);
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], c.gaps[i], 0.5) << i;  // ticks 0.25 s apart, the send's own waits
  }
}

TEST(RetrySchedule, MidnightStartsTheRetriesAgainFromTheNewDay) {
  MsgStation m;
  Station& st = m.St();
  Queue(st, "To W8ABC    :Hello there{1");
  st.msg.outNextTime[1] = 86425;  // due 25 s after midnight
  st.msg.outInterval[1] = 36.5f;
  // One tick runs before midnight and one after it, so the station meets a clock that has jumped
  // back.
  MessageTick(st);
  m.rig.tp.clock.SetTimeOfDay(0, 0, 5);
  MessageTick(st);
  // The clock counts seconds of the day, so 86425 less the 86400 of a full day leaves 25.
  EXPECT_FLOAT_EQ(st.msg.outNextTime[1], 25);
  EXPECT_TRUE(m.Sent().empty());
  // From 5 s to 26 s after midnight, just past the new send time.
  m.Advance(21);
  MessageTick(st);
  EXPECT_EQ(m.Sent().size(), 1u);
}

TEST(RetrySchedule, XmtSendsTheChosenKindAtOnceWithoutGrowingIntervals) {
  struct Case {
    char which;
    Lines sent;
  };
  const std::vector<Case> cases = {
      {'M', {"W8ABC    :not due yet{1"}},
      {'U', {"BLN1     :bulletin text{2"}},
      {'A', {"W8ABC    :not due yet{1", "BLN1     :bulletin text{2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.which);
    MsgStation m;
    Station& st = m.St();
    Queue(st, "To W8ABC    :not due yet{1");
    Queue(st, "To BLN1     :bulletin text{2");
    for (int i = 1; i <= 2; ++i) {
      // Neither entry is due for another 500 s, so whatever goes out was sent by the manual
      // transmit.
      st.msg.outNextTime[i] = m.Now() + 500;
      st.msg.outInterval[i] = 56.75f;
    }
    Lines sent;
    ManualTransmit(st, c.which);
    for (const std::string& info : m.Sent())
      if (text::At(info, 10) == ':') sent.push_back(info);  // own reports of "All" aside
    EXPECT_EQ(sent, c.sent);
    // A timed send would have raised 56.75 to 87.125; a manual one leaves the retry schedule as it
    // was.
    EXPECT_FLOAT_EQ(st.msg.outInterval[1], 56.75f);
    EXPECT_FLOAT_EQ(st.msg.outInterval[2], 56.75f);
  }
}

TEST(Bulletins, KeptSortedOneRowPerSenderAndBulletin) {
  MsgStation m;
  auto& msg = m.St().msg;
  m.Feed("W8ABC>APRS:BLN2     :Swapfest Saturday{4");
  m.Feed("W8ABC>APRS:BLN1     :Net tonight at 8");
  // An exact repeat adds no row.
  m.Feed("W8ABC>APRS:BLN1     :Net tonight at 8");
  m.Feed("K8LONGCL>APRS:BLN1     :Long call bulletin");
  ASSERT_EQ(msg.bulletinCount, 3);
  // The head of a row is 13 columns wide. A short call leaves room for " BLN1 :", while an
  // eight-letter call squeezes it to "BN1:". Rows sort by call first and then by bulletin.
  EXPECT_EQ(text::RTrim(msg.bulletins[1]), "K8LONGCL>BN1:Long call bulletin");
  EXPECT_EQ(text::RTrim(msg.bulletins[2]), "W8ABC> BLN1 :Net tonight at 8");
  EXPECT_EQ(text::RTrim(msg.bulletins[3]), "W8ABC> BLN2 :Swapfest Saturday");
  // The flag is cleared by hand so that the changed text below has to raise it again.
  msg.newBulletin = false;
  m.Feed("W8ABC>APRS:BLN1     :Net moved to 9");
  EXPECT_EQ(msg.bulletinCount, 3);
  // New text for the same sender and bulletin replaces the row where it stands.
  EXPECT_EQ(text::RTrim(msg.bulletins[2]), "W8ABC> BLN1 :Net moved to 9");
  EXPECT_TRUE(msg.newBulletin);
  EXPECT_TRUE(m.Sent().empty());
}

TEST(Bulletins, AFullListDropsItsLastRow) {
  MsgStation m;
  auto& msg = m.St().msg;
  // Counting from 10 gives K10B, K11B and so on, each a different sender with a row of its own.
  for (int i = 0; i < MessageState::kMaxBulletins; ++i)
    m.Feed("K" + std::to_string(i + 10) + "B>APRS:BLN1     :bulletin " + std::to_string(i));
  ASSERT_EQ(msg.bulletinCount, MessageState::kMaxBulletins);
  const std::string last = msg.bulletins[MessageState::kMaxBulletins];
  // A row that sorts first is put in front and pushes the old last row off the end.
  m.Feed("A1A>APRS:BLN1     :sorts first");
  EXPECT_EQ(msg.bulletinCount, MessageState::kMaxBulletins);
  EXPECT_EQ(text::Left(msg.bulletins[1], 3), "A1A");
  for (int i = 1; i <= MessageState::kMaxBulletins; ++i) EXPECT_NE(msg.bulletins[i], last);
  // A row that would sort behind a full list is itself the one dropped.
  m.Feed("Z9Z>APRS:BLN1     :sorts last");
  for (int i = 1; i <= MessageState::kMaxBulletins; ++i) EXPECT_NE(text::Left(msg.bulletins[i], 3), "Z9Z");
}

TEST(Mail, LogsTrafficBetweenOthersOnce) {
  MsgStation m;
  auto& msg = m.St().msg;
  m.Feed("W8ABC>APRS:K8XYZ    :See you at the hamfest{4");
  m.Feed("W8ABC>APRS:K8XYZ    :See you at the hamfest{4");
  m.Feed("K8XYZ>APRS:W8ABC    :ack4");
  m.Feed("K8XYZ>APRS:W8ABC    :ACK4");
  m.Feed("KB8LONGCA>APRS:W8ABCDEF :long calls");
  // Five lines leave two rows: the repeat is not logged again, and acks are left out in either
  // letter case.
  EXPECT_EQ(msg.mailRow, 2);
  EXPECT_EQ(text::RTrim(msg.mailLog[1]), "W8ABC>K8XYZ:See you at the hamfest{4");
  // The head is 12 columns wide and the sender's call comes first. A nine-letter call leaves one
  // column for the addressee, which keeps its last letter, so W8ABCDEF becomes F.
  EXPECT_EQ(text::RTrim(msg.mailLog[2]), "KB8LONGCA>F:long calls");
  EXPECT_TRUE(m.Sent().empty());
  // The log wraps after 23 rows.
  for (int i = 0; i < 23; ++i) m.Feed("W8ABC>APRS:K8XYZ    :line " + std::to_string(i));
  EXPECT_EQ(msg.mailRow, 2);
  EXPECT_EQ(text::RTrim(text::Mid(msg.mailLog[2], 12)), ":line 22");
}

TEST(Mail, HourTicksLeaveAtMostTwoInARow) {
  MsgStation m;
  auto& msg = m.St().msg;
  m.Feed("W8ABC>APRS:K8XYZ    :hello");
  for (int i = 0; i < 4; ++i) MailTimeTick(m.St());
  // Row 1 holds the message, so four ticks with no traffic between them took only rows 2 and 3.
  EXPECT_EQ(msg.mailRow, 3);
  EXPECT_EQ(text::RTrim(msg.mailLog[3]), "TIME * TICK:12-20-2026 12:00:01");
  EXPECT_EQ(text::Trim(msg.mailLog[4]), "");
}

TEST(MessageKeys, TypedMessageGoesOutAndIsListed) {
  MsgStation m;
  Station& st = m.St();
  m.rig.tp.Keys("W8ABC{Enter}Hi{Enter}");
  EnterMessage(st);
  // Short text is padded to six characters, the width of "*ACK* ", so a later mark cannot run over
  // the number.
  EXPECT_EQ(st.msg.outMessages[1], "To W8ABC    :Hi    {1");
  EXPECT_EQ(m.Sent(), (Lines{"W8ABC    :Hi    {1"}));
  EXPECT_TRUE(m.rig.tp.ScreenShows("To W8ABC    :Hi     "));
  const auto& t = st.tables;
  EXPECT_EQ(text::RTrim(t.BeaconTextList[t.BeaconTextCount]), ">W8ABC    :Hi    {1");
  // The next proposal is the same station: Enter keeps it.
  m.rig.tp.Keys("{Enter}Second{Enter}");
  EnterMessage(st);
  EXPECT_EQ(st.msg.outMessages[2], "To W8ABC    :Second{2");
  EXPECT_TRUE(m.Sent().empty());  // waits for the first one's acknowledgement
}

TEST(MessageKeys, EntryForms) {
  struct Case {
    const char* name;
    std::string keys;
    std::string entry;  // "" = nothing queued
  };
  const std::vector<Case> cases = {
      {"saved path", "w8abc/ww{Enter}over the wide path{Enter}", "WW W8ABC    :over the wide path{1"},
      {"empty text", "W8ABC{Enter}{Enter}", ""},
      {"escape at To", "{Esc}", ""},
      {"log note", "LOG{Enter}a note{Enter}", ""},
      {"long text cut", "W8ABC{Enter}" + std::string(70, 'x') + "{Enter}", "To W8ABC    :" + std::string(67, 'x') + "{1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MsgStation m;
    // A saved path is picked by its first word, in either letter case. That word then replaces the
    // "To" at the front of the entry.
    m.St().config.savedPaths[3] = "WW VIA WIDE2-2";
    m.rig.tp.Keys(c.keys);
    EnterMessage(m.St());
    EXPECT_EQ(m.St().msg.outCount, c.entry.empty() ? 0 : 1);
    // When nothing is queued, slot 1 must still be empty. In the long case 67 of the 70 typed
    // characters are kept.
    EXPECT_EQ(m.St().msg.outMessages[1], c.entry);
  }
  MsgStation m;
  m.St().config.savedPaths[3] = "WW VIA WIDE2-2";
  m.rig.tp.Keys("W8ABC/WW{Enter}over the wide path{Enter}");
  EnterMessage(m.St());
  auto cmds = m.rig.Commands();
  EXPECT_EQ(cmds.back(), "conv");
  // The path has to be set while the TNC still takes commands, so the UN command comes right
  // before the final "conv".
  EXPECT_EQ(cmds[cmds.size() - 2], "UN APRS VIA WIDE2-2");
}

TEST(MessageKeys, BulletinNumbersAdvanceAndSlaveModeTakesOnlyBulletins) {
  MsgStation m;
  Station& st = m.St();
  st.tx.masterSlave = -1;
  m.rig.tp.Keys("W8ABC{Enter}Not allowed{Enter}");
  // In slave mode the message to a station is refused outright, not queued for later.
  EnterMessage(st);
  EXPECT_EQ(st.msg.outCount, 0);
  m.rig.tp.Keys("BLN9{Enter}Net at 8{Enter}");
  EnterMessage(st);
  // Enter accepts the proposed addressee, which is the last bulletin number plus one; after 9 it
  // starts again at 0.
  m.rig.tp.Keys("{Enter}Swapfest{Enter}");
  EnterMessage(st);
  EXPECT_EQ(st.msg.outMessages[1], "To BLN9     :Net at 8{1");
  EXPECT_EQ(st.msg.outMessages[2], "To BLN0     :Swapfest{2");
  // Own bulletins are listed with the rest.
  EXPECT_EQ(text::RTrim(st.msg.bulletins[1]), "N0VEM> BLN0 :Swapfest");
  EXPECT_EQ(text::RTrim(st.msg.bulletins[2]), "N0VEM> BLN9 :Net at 8");
}

TEST(MessageKeys, HookedStationIsProposedAndReleased) {
  MsgStation m;
  Station& st = m.St();
  // A position report puts W8ABC among the known stations; the lookup then needs the call padded
  // to ten characters.
  m.Feed("W8ABC>APRS:!4001.50N/08302.25W-Home");
  st.tables.HookedIndex = FindStation(st, text::Pad("W8ABC", 10));
  ASSERT_GT(st.tables.HookedIndex, 0);
  m.rig.tp.Keys("{Enter}Hello{Enter}");
  EnterMessage(st);
  EXPECT_EQ(st.msg.outMessages[1], "To W8ABC    :Hello {1");
  // The hook is released once used, so the next message is not proposed to the same station
  // because of it.
  EXPECT_EQ(st.tables.HookedIndex, -1);
}

TEST(MessageKeys, FullBufferRefusesAndEraseFreesAnsweredFirst) {
  MsgStation m;
  Station& st = m.St();
  for (int i = 1; i <= 9; ++i) Queue(st, "To K" + std::to_string(i) + "AA     :pending {" + std::to_string(i));
  m.rig.tp.Keys("W8ABC{Enter}one more{Enter}");
  // All nine entries are still pending, so there is nothing to give up and the new message is
  // refused with a bell.
  EnterMessage(st);
  EXPECT_EQ(st.msg.outCount, 9);
  EXPECT_TRUE(m.rig.tp.ScreenShows(" *** Outgoing MSG buffer full!"));
  EXPECT_GE(m.rig.tp.speaker.bells, 1);
  // An answered one makes room.
  text::SetMid(st.msg.outMessages[4], 14, "*ACK* ", 6);
  m.rig.tp.Keys("W8ABC{Enter}one more{Enter}");
  EnterMessage(st);
  // The answered fourth entry is dropped, the ones behind it move up so that K5AA stands fourth,
  // and the new message takes slot 9.
  EXPECT_EQ(st.msg.outCount, 9);
  EXPECT_EQ(text::Cols(st.msg.outMessages[4], 4, 12), "K5AA     ");
  EXPECT_EQ(text::Cols(st.msg.outMessages[9], 4, 12), "W8ABC    ");
  // E only works on MSGS; there it takes the first entry that is not a bulletin.
  st.ui.screenName = "MAP";
  EraseMessages(st);
  EXPECT_EQ(st.msg.outCount, 9);
  // Showing the list makes MSGS the current screen, which is what lets the erase work this time.
  ShowMessages(st);
  EraseMessages(st);
  EXPECT_EQ(st.msg.outCount, 8);
  EXPECT_EQ(text::Cols(st.msg.outMessages[1], 4, 12), "K2AA     ");
}

TEST(MessageKeys, KillDropsTheOldestIncoming) {
  MsgStation m;
  Station& st = m.St();
  m.Feed("W8ABC>APRS:N0VEM    :first{1");
  m.Feed("W8ABC>APRS:N0VEM    :second{2");
  m.Feed("W8ABC>APRS:N0VEM    :second{2");
  ASSERT_EQ(st.ui.screenName, "MSGS");
  KillMessages(st);
  EXPECT_EQ(st.msg.inCount, 1);
  EXPECT_EQ(st.msg.inMessages[1], "W8ABC    :second{2");
  // The repeat count moves down together with its message; left behind, it would belong to the
  // wrong line.
  EXPECT_EQ(st.msg.inDupes[1], 1);
  EXPECT_FALSE(m.rig.tp.ScreenShows("Fm W8ABC    :first"));
  KillMessages(st);
  // The list is already empty here: one more kill must leave the count at 0 and not take it below.
  KillMessages(st);
  EXPECT_EQ(st.msg.inCount, 0);
}

}  // namespace
