// The TNC command language: what the station sends, what the TNC answers, and
// what it puts on the air.
#include "platform/tnc_commands.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace pf {
namespace {

// Keeps the frame lines in the order sent. The interpreter gets a bare pointer to it, so the tests
// declare the sink before the interpreter, which is then destroyed first.
struct Sink : TncFrameSink {
  std::vector<std::string> frames;
  void Send(const std::string& frame) override { frames.push_back(frame); }
};

// One exchange with a newly made TNC. The answer is compared whole, so a missing or extra prompt
// or carriage return fails the row.
struct CommandCase {
  const char* sent;                    // characters the station writes
  const char* answer;                  // all the TNC prints back
  bool commandModeAfter;
  std::vector<std::string> commands;   // command lines logged
};

// A row is one run of Input on its own interpreter, so no setting leaks into the next row. For
// "\x03MYCALL\r" the control-C gives "\rcmd:", the query gives "\rMYCALL NOCALL", and the finished
// command gives another "\rcmd:". A command that sets a value prints just the prompt, and one that
// enters converse mode prints a bare return.
TEST(TncCommandsTest, AnswersTheCommandLanguage) {
  // Some literals are split after "\x03" because a hex escape takes in all hex digits that follow
  // it. Written as one piece, "\x03B E 120" would begin with the single escape \x03B instead of
  // control-C and a B.
  const CommandCase cases[] = {
      {"\x03", "\rcmd:", true, {}},
      {"\x03\x03\x03", "\rcmd:\rcmd:\rcmd:", true, {}},
      {"\x03MYCALL N0CALL\r", "\rcmd:\rcmd:", true, {"MYCALL N0CALL"}},
      {"\x03MYCALL\r", "\rcmd:\rMYCALL NOCALL\rcmd:", true, {"MYCALL"}},
      {"\x03my w1aw-9\rMYCALL\r", "\rcmd:\rcmd:\rMYCALL W1AW-9\rcmd:", true, {"my w1aw-9", "MYCALL"}},
      {"\x03MYA ECHO/RELAY\rMYALIAS\r", "\rcmd:\rcmd:\rMYALIAS ECHO/RELAY\rcmd:", true,
       {"MYA ECHO/RELAY", "MYALIAS"}},
      {"\x03UN APRS VIA RELAY,WIDE\rUNPROTO\r", "\rcmd:\rcmd:\rUNPROTO APRS VIA RELAY,WIDE\rcmd:", true,
       {"UN APRS VIA RELAY,WIDE", "UNPROTO"}},
      {"\x03un spcl\ru\r", "\rcmd:\rcmd:\rUNPROTO SPCL\rcmd:", true, {"un spcl", "u"}},
      {"\x03UN APRS V RELAY WIDE\rUN\r", "\rcmd:\rcmd:\rUNPROTO APRS VIA RELAY,WIDE\rcmd:", true,
       {"UN APRS V RELAY WIDE", "UN"}},
      {"\x03" "B E 120\rBEACON\r", "\rcmd:\rcmd:\rBEACON E 120\rcmd:", true, {"B E 120", "BEACON"}},
      {"\x03" "FLOW off\rFLOW\r", "\rcmd:\rcmd:\rFLOW off\rcmd:", true, {"FLOW off", "FLOW"}},
      {"\x03HEADERLN OFF\rMSTAMP OFF\r", "\rcmd:\rcmd:\rcmd:", true, {"HEADERLN OFF", "MSTAMP OFF"}},
      {"\x03\r", "\rcmd:\rcmd:", true, {}},
      {"\x03" "conv\r", "\rcmd:\r", false, {"conv"}},
      {"\x03" "CONV\r", "\rcmd:\r", false, {"CONV"}},
      {"\x03K\r", "\rcmd:\r", false, {"K"}},
      {"\x03" "AUTOLF ON\rMYCALL\r", "\rcmd:\r\ncmd:\r\nMYCALL NOCALL\r\ncmd:", true, {"AUTOLF ON", "MYCALL"}},
      // The quit sequence ends its last command with CR LF; the line feed is no command.
      {"\x03" "AUTOLF ON\r\n", "\rcmd:\r\ncmd:", true, {"AUTOLF ON"}},
      {"\x03" "Echo ON\rD\r", "\rcmd:\rcmd:D\rcmd:", true, {"Echo ON", "D"}},
      // Typing in terminal mode: deletions echoed, as a backslash after "BK off".
      {"\x03" "Echo ON\rMYX\bC\r", "\rcmd:\rcmd:MYX\b \bC\rMYCALL NOCALL\rcmd:", true, {"Echo ON", "MYC"}},
      {"\x03" "BK off\rEcho ON\rKX\b\r", "\rcmd:\rcmd:\rcmd:KX\\\r", false, {"BK off", "Echo ON", "K"}},
  };
  for (const CommandCase& c : cases) {
    VirtualClock clock;
    TncCommandInterpreter tnc(clock, nullptr, nullptr);
    tnc.Input(c.sent);
    EXPECT_EQ(tnc.TakeOutput(1000), c.answer) << c.sent;
    EXPECT_EQ(tnc.InCommandMode(), c.commandModeAfter) << c.sent;
    std::vector<std::string> commands;
    // The log also holds other entries, such as the one for control-C, so the command lines are
    // picked out before comparing. An empty line at the prompt gets a new prompt but leaves no
    // command entry.
    for (const TncLogEntry& e : tnc.Log())
      if (e.kind == TncLogEntry::kCommand) commands.push_back(e.text);
    EXPECT_EQ(commands, c.commands) << c.sent;
  }
}

// A new interpreter is already in converse mode with call NOCALL and destination CQ, which is why
// the line sent before any command goes out as a frame. Later frames take the call and path in
// force when their return arrives.
TEST(TncCommandsTest, ConverseLinesBecomeFramesWithCurrentCallAndPath) {
  VirtualClock clock;
  Sink sink;
  TncCommandInterpreter tnc(clock, nullptr, &sink);
  tnc.Input("before init\r");
  // The call is typed in small letters and comes out as N0CALL in the frames.
  tnc.Input("\x03\x03\x03MYCALL n0call\rUN APRS VIA RELAY,WIDE\rconv\r");
  tnc.Input(">Test status\r");
  tnc.Input("\r");                          // an empty line sends nothing
  // UN SPCL names no path, and that also clears the RELAY,WIDE set earlier, so the next frame is
  // N0CALL>SPCL with nothing between destination and colon.
  tnc.Input("half a li\x03" "UN SPCL\rK\r");  // control-C drops the half-typed line
  tnc.Input("ab\bc\r");                     // backspace takes back a character
  tnc.Input("\x03UN APRS\rconv\r:W1AW     :hello{1\r");
  // In the last frame the first colon ends the header and the second belongs to the text the
  // station typed. The half line dropped by control-C and the empty line have no frame here.
  EXPECT_EQ(sink.frames, (std::vector<std::string>{"NOCALL>CQ:before init", "N0CALL>APRS,RELAY,WIDE:>Test status",
                                                    "N0CALL>SPCL:ac", "N0CALL>APRS::W1AW     :hello{1"}));
  EXPECT_EQ(tnc.MyCall(), "N0CALL");
  EXPECT_EQ(tnc.UnprotoDest(), "APRS");
  EXPECT_TRUE(tnc.UnprotoPath().empty());
}

// A line longer than kPacLen is cut rather than refused. With kPacLen + 10 characters the first
// frame is full and the second holds the remaining 10, both under the same header.
TEST(TncCommandsTest, OverlongConverseLineGoesOutInPacLenPieces) {
  VirtualClock clock;
  Sink sink;
  TncCommandInterpreter tnc(clock, nullptr, &sink);
  std::string text(TncCommandInterpreter::kPacLen + 10, 'x');
  tnc.Input(text + "\r");
  // Stops the test on a wrong count, since the next lines index both frames.
  ASSERT_EQ(sink.frames.size(), 2u);
  EXPECT_EQ(sink.frames[0], "NOCALL>CQ:" + std::string(TncCommandInterpreter::kPacLen, 'x'));
  EXPECT_EQ(sink.frames[1], "NOCALL>CQ:" + std::string(10, 'x'));
}

// Entries go to the listener and into the stored log in the same order, each with the clock time
// at which it was made. The clock starts at 8 * 3600 seconds, 08:00:00, and 65 seconds later reads
// 08:01:05. The transmitted line is logged although no frame sink is attached.
TEST(TncCommandsTest, LogKeepsCommandsAndFramesInOrderWithTimes) {
  VirtualClock clock(8 * 3600);
  TncCommandInterpreter tnc(clock, nullptr, nullptr);
  std::vector<std::string> streamed;
  // Set before the first input, so the streamed list can be compared with the full log from its
  // first entry.
  tnc.SetLogListener([&](const TncLogEntry& e) { streamed.push_back(TncLogLine(e)); });
  tnc.Input("\x03MYCALL N0CALL\rUN APRS\rconv\r");
  clock.Advance(65);
  tnc.Input("!4140.00N/07230.00W-\r");
  // An entry made from outside the interpreter joins the same log. Its line shows the text alone,
  // without a tag like CMD or TX.
  tnc.Note(TncLogEntry::kModem, "DTR off");
  const std::vector<std::string> expected = {
      "08:00:00 ^C",         "08:00:00 CMD MYCALL N0CALL", "08:00:00 CMD UN APRS", "08:00:00 CMD conv",
      "08:01:05 TX N0CALL>APRS:!4140.00N/07230.00W-", "08:01:05 DTR off"};
  EXPECT_EQ(streamed, expected);
  ASSERT_EQ(tnc.Log().size(), expected.size());
  EXPECT_EQ(TncLogLine(tnc.Log()[4]), expected[4]);
}

// Values are stored under the full command name, whether the station typed it short or whole, and
// lookup takes short names in either case. A lone b finds BEACON rather than BTEXT, and a command
// not given yet reads as empty text.
TEST(TncCommandsTest, SettingsAreFoundByAbbreviation) {
  VirtualClock clock;
  TncCommandInterpreter tnc(clock, nullptr, nullptr);
  tnc.Input("\x03" "B E 120\rBT /hello\rMONITOR ON\r");
  EXPECT_EQ(tnc.Setting("BEACON"), "E 120");
  EXPECT_EQ(tnc.Setting("b"), "E 120");
  EXPECT_EQ(tnc.Setting("BTEXT"), "/hello");
  EXPECT_EQ(tnc.Setting("monitor"), "ON");
  EXPECT_EQ(tnc.Setting("FLOW"), "");
}

// The clock counts seconds since midnight, so going from 86395 to 5 looks like -86390, and a day
// must be added to get the true 10. The small tolerance allows for Timer() being a float, whose
// steps near the end of the day are 1/128 second.
TEST(ElapsedTimeTest, RunsOnAcrossMidnightAndHoldsWhenClockIsSetBack) {
  VirtualClock clock(86400 - 5);
  ElapsedTime t(clock);
  t.Restart();
  clock.Advance(10);  // now 00:00:05
  EXPECT_NEAR(t.Seconds(), 10, 0.02);
  // A step from 00:00:05 back to 00:00:02 must not be taken for a passed midnight, which would add
  // nearly a whole day. The total stays at 10, and counting goes on from the new time, so 4 more
  // seconds make 14.
  clock.SetTimeOfDay(0, 0, 2);  // GPS set the clock back 3 s
  EXPECT_NEAR(t.Seconds(), 10, 0.02);
  clock.Advance(4);
  EXPECT_NEAR(t.Seconds(), 14, 0.02);
}

}  // namespace
}  // namespace pf
