// The TNC stand-in port: capture files, paced and fast playback on a clock
// that only moves when told, the hold in command mode, echoes and the log.
#include "platform/tnc_sim.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"

namespace pf {
namespace {


// Plays capture text through the simulated TNC port and compares the characters that come out, and
// the times they come at, with worked values. Sim parses the text and opens the port, and opening
// sets the zero that capture offsets count from. A test then moves its VirtualClock, asks Waiting,
// SecondsUntilData and Drained, and reads what is due; no real time passes. Writes to the port
// drive its command and converse modes, which decide whether monitored lines are held and what is
// transmitted and echoed. The later tests run two ports side by side on separate clocks to show
// that two ways of loading or reading agree.
std::unique_ptr<SimTncPort> Sim(VirtualClock& clock, const std::string& capture, SimTncOptions options = {}) {
  auto port = std::make_unique<SimTncPort>(clock, ParseCapture(capture), options);
  port->Open(9600);
  return port;
}

// Reads everything the port offers now.
std::string ReadAll(SerialPort& port) {
  // Reading can let more lines in, so Waiting is asked again after each Read instead of being
  // trusted once. A looped fast capture would keep this loop going for ever; Transcript bounds its
  // reads for that case.
  std::string all;
  while (port.Waiting() > 0) all += port.Read();
  return all;
}

TEST(CaptureTest, ParsesOffsetsPlainLinesAndComments) {
  struct Case {
    const char* text;
    std::vector<CaptureLine> lines;
  };
  // A leading number counts as an offset when it is a whole number token with text after it:
  // "4X1AB>APRS:x", "12.5.1 A>B:y" and a bare "12.5" are plain lines. A line without an offset
  // takes the one before it, so E>F:3 lands at 12.5. Blanks between offset and text go, trailing
  // blanks stay.
  const Case cases[] = {
      {"W1AW>APRS:hi\nK1ABC>APRS,RELAY*:yo\n", {{0, "W1AW>APRS:hi"}, {0, "K1ABC>APRS,RELAY*:yo"}}},
      {"0 A>B:1\n12.5 C>D:2\nE>F:3\n", {{0, "A>B:1"}, {12.5, "C>D:2"}, {12.5, "E>F:3"}}},
      {"# heading\n\n   \n5\tA>B:x\r\n#7 C>D:y\n", {{5, "A>B:x"}}},
      {"10 A>B:x\n5 C>D:y\n", {{10, "A>B:x"}, {10, "C>D:y"}}},  // backwards = at once
      {"4X1AB>APRS:x\n12.5.1 A>B:y\n12.5\n", {{0, "4X1AB>APRS:x"}, {0, "12.5.1 A>B:y"}, {0, "12.5"}}},
      {"3   W1AW>APRS:  two blanks kept  ", {{3, "W1AW>APRS:  two blanks kept  "}}},
      {"$GPRMC,120000,A\n", {{0, "$GPRMC,120000,A"}}},
      {"007 A>B:x\n123456789012345 C>D:y\n1234567890123456.5 E>F:z\n",
       {{7, "A>B:x"}, {123456789012345.0, "C>D:y"}, {1234567890123456.5, "E>F:z"}}},
  };
  for (const Case& c : cases) {
    std::vector<CaptureLine> got = ParseCapture(c.text);
    // Stops the test on a wrong count, because the loop below indexes the expected lines by the
    // parsed size.
    ASSERT_EQ(got.size(), c.lines.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      // Offsets have to stay doubles throughout: 123456789012345 is odd and far above 2^24, so a
      // trip through float would round it and fail here.
      EXPECT_DOUBLE_EQ(got[i].at, c.lines[i].at) << c.text;
      EXPECT_EQ(got[i].text, c.lines[i].text) << c.text;
    }
  }
}

TEST(SimTncTest, PacedPlaybackReleasesEachLineAtItsOffset) {
  VirtualClock clock;
  auto port = Sim(clock, "0 W1AW>APRS:first\n10 K1ABC>APRS:second\n10 N2XYZ>APRS:third\n");
  EXPECT_EQ(ReadAll(*port), "W1AW>APRS:first\r");
  // The wait is measured from the present moment, not from opening: 10 s now, 0.1 s after the
  // clock has moved 9.9 s.
  EXPECT_NEAR(port->SecondsUntilData(), 10, 0.01);
  clock.Advance(9.9);
  EXPECT_EQ(port->Waiting(), 0);
  EXPECT_NEAR(port->SecondsUntilData(), 0.1, 0.01);
  EXPECT_FALSE(port->Drained());
  clock.Advance(0.1);
  // Two lines with the same offset come out together, in capture order.
  EXPECT_EQ(ReadAll(*port), "K1ABC>APRS:second\rN2XYZ>APRS:third\r");
  EXPECT_TRUE(port->Drained());
  // A negative wait means that nothing more is coming. It differs from 0, which means data is
  // ready now, and callers such as Transcript stop on it.
  EXPECT_LT(port->SecondsUntilData(), 0);
}

TEST(SimTncTest, PacedPlaybackRunsOnAcrossMidnight) {
  // Opens at 23:59:56. Six seconds later the time of day is 2, and 2 - 86396 = -86394 would leave
  // the second line waiting nearly a day, so the port has to count elapsed time across the wrap.
  VirtualClock clock(86400 - 4);
  auto port = Sim(clock, "0 A>B:before\n10 C>D:after\n");
  EXPECT_EQ(ReadAll(*port), "A>B:before\r");
  clock.Advance(6);  // 00:00:02, 6 s since opening
  EXPECT_EQ(port->Waiting(), 0);
  EXPECT_NEAR(port->SecondsUntilData(), 4, 0.02);
  clock.Advance(4);
  EXPECT_EQ(ReadAll(*port), "C>D:after\r");
}

TEST(SimTncTest, NothingPlaysBeforeTheFirstOpen) {
  VirtualClock clock;
  SimTncPort port(clock, ParseCapture("0 A>B:x\n"), {});
  clock.Advance(100);
  EXPECT_EQ(port.Waiting(), 0);
  // An unopened port has nothing to read, yet it is not drained, since its line has still to play.
  // A loop that stops on Drained must therefore open the port first.
  EXPECT_FALSE(port.Drained());
  port.Open(1200);
  EXPECT_EQ(port.Baud(), 1200);
  EXPECT_EQ(ReadAll(port), "A>B:x\r");
}

TEST(SimTncTest, FastPlaybackKeepsPaceWithTheReader) {
  VirtualClock clock;
  std::string capture;
  // The offsets run from 0 to 199 * 60 = 11940 s, but the clock stands still in this test. What
  // releases further lines is the reading itself.
  for (int i = 0; i < 200; ++i) capture += std::to_string(i * 60) + " W1AW-" + std::to_string(i % 16) + ">APRS:line\n";
  SimTncOptions options;
  options.fast = true;
  auto port = Sim(clock, capture, options);
  // A small backlog at a time, never the whole capture at once.
  EXPECT_GT(port->Waiting(), 9);
  EXPECT_LT(port->Waiting(), 200);
  EXPECT_DOUBLE_EQ(port->SecondsUntilData(), 0);
  std::string all;
  while (!port->Drained()) {
    // Guards the loop: with nothing waiting and the port not drained, Read would add nothing and
    // the loop would not end.
    ASSERT_GT(port->Waiting(), 0);
    all += port->Read(40);
  }
  EXPECT_EQ(std::count(all.begin(), all.end(), '\r'), 200);
  // "W1AW-0>APRS:line" is 16 characters, then come the line end and the first letter of the next
  // line, 18 in all. Reads of 40 cut through lines, so this also shows that the pieces join up.
  EXPECT_EQ(all.substr(0, 18), "W1AW-0>APRS:line\rW");
  EXPECT_LT(port->SecondsUntilData(), 0);
}

TEST(SimTncTest, MonitoredLinesWaitWhileInCommandModeAndAreNotLost) {
  VirtualClock clock;
  auto port = Sim(clock, "0 A>B:one\n0 C>D:two\n2 E>F:three\n");
  // The station initialises before it reads anything.
  port->Write("\x03\x03\x03");
  clock.Advance(1.2);
  port->Write("MYCALL N0CALL\r");
  clock.Advance(2);
  // Three Ctrl-C characters and one command line account for the four prompts. By now 3.2 s have
  // passed and the three capture lines are overdue, but none may mix with the prompts.
  EXPECT_EQ(port->Read(), "\rcmd:\rcmd:\rcmd:\rcmd:");
  EXPECT_LT(port->SecondsUntilData(), 0);  // nothing comes until converse mode
  port->Write("conv\r");
  clock.Advance(0.1);
  EXPECT_EQ(port->Read(), "\r");  // what the drain after initialisation throws away
  // Held lines come out 1 s after converse mode is entered: 0.1 s has gone, 0.9 s is left. Without
  // that pause the station's drain after initialisation would swallow them.
  EXPECT_NEAR(port->SecondsUntilData(), 0.9, 0.02);
  clock.Advance(0.9);
  EXPECT_EQ(ReadAll(*port), "A>B:one\rC>D:two\rE>F:three\r");
  EXPECT_TRUE(port->Drained());
}

TEST(SimTncTest, EchoesOwnFramesAfterTheDelay) {
  VirtualClock clock;
  SimTncOptions options;
  std::string err;
  // A spec that starts with @ names no capture, so the echo is the one thing this port can play.
  // The call is given in small letters and comes back in capitals.
  ASSERT_TRUE(ParseSimSpec("@fast,echo=wide1-1,delay=2", "", options, err));
  auto port = Sim(clock, "", options);
  // The order matters: Ctrl-C enters command mode, the next two lines set the sender and the path,
  // and after conv the text goes out as a frame.
  port->Write("\x03MYCALL N0CALL\rUN APRS VIA RELAY,WIDE2-2\rconv\r>hello\r");
  // Clears the prompts away, so that the Waiting check at 1.9 s sees nothing but a premature echo.
  port->Read();
  EXPECT_EQ(port->Transmitted(), std::vector<std::string>{"N0CALL>APRS,RELAY,WIDE2-2:>hello"});
  EXPECT_FALSE(port->Drained());  // the echo is still to come
  EXPECT_NEAR(port->SecondsUntilData(), 2, 0.02);
  clock.Advance(1.9);
  EXPECT_EQ(port->Waiting(), 0);
  clock.Advance(0.1);
  // The echo call, marked with *, replaces RELAY; WIDE2-2 behind it is untouched. The transmitted
  // record above keeps the path as it was sent.
  EXPECT_EQ(ReadAll(*port), "N0CALL>APRS,WIDE1-1*,WIDE2-2:>hello\r");
  EXPECT_TRUE(port->Drained());
}

TEST(SimTncTest, EchoTakesThePlaceOfTheFirstPathEntry) {
  // With no path to replace, the echo call is added after the destination. In the next case the
  // first colon ends the header, so the second colon stays in the text.
  EXPECT_EQ(EchoOf("N0CALL>APRS:x", "RELAY"), "N0CALL>APRS,RELAY*:x");
  EXPECT_EQ(EchoOf("N0CALL>APRS,RELAY:x:y", "RELAY"), "N0CALL>APRS,RELAY*:x:y");
  EXPECT_EQ(EchoOf("N0CALL>APRS,RELAY,WIDE:x", "W1DIG"), "N0CALL>APRS,W1DIG*,WIDE:x");
}

TEST(SimTncTest, ModemLinesAreRecorded) {
  VirtualClock clock;
  auto port = Sim(clock, "");
  EXPECT_TRUE(port->Dsr());
  port->SetDsr(false);
  EXPECT_FALSE(port->Dsr());
  port->SetDtr(true);
  port->SetRts(true);
  port->SetDtr(true);  // no change, no entry
  port->SetDtr(false);
  EXPECT_FALSE(port->DtrOn());
  EXPECT_TRUE(port->RtsOn());
  // Three entries for four DTR and RTS calls: the repeated DTR on leaves no trace, and neither
  // does the DSR change.
  EXPECT_EQ(port->LogText(), "12:00:00 DTR on\n12:00:00 RTS on\n12:00:00 DTR off\n");
}

TEST(SimTncTest, ParsesSettingsText) {
  struct Case {
    const char* text;
    bool ok;
    const char* capture;  // relative to home "/st"
    bool fast, loop;
    const char* echo;
    double delay;
  };
  const Case cases[] = {
      {"", true, "", false, false, "", 1.0},
      {"SYSTEM/DEMO.CAP", true, "/st/SYSTEM/DEMO.CAP", false, false, "", 1.0},
      {"x.cap@fast", true, "/st/x.cap", true, false, "", 1.0},
      {"x.cap@FAST,echo=wide1-1,delay=2.5", true, "/st/x.cap", true, false, "WIDE1-1", 2.5},
      {"/abs/x.cap@loop,paced", true, "/abs/x.cap", false, true, "", 1.0},
      {"a@b.cap@fast", true, "/st/a@b.cap", true, false, "", 1.0},
      {"@echo=RELAY", true, "", false, false, "RELAY", 1.0},
      {"x.cap@bogus", false, "", false, false, "", 0},
      {"x.cap@delay=soon", false, "", false, false, "", 0},
      {"x.cap@delay=-1", false, "", false, false, "", 0},
      {"x.cap@fast=1", false, "", false, false, "", 0},
  };
  for (const Case& c : cases) {
    // Fresh options for each row, so a setting from one spec cannot pass for the result of the
    // next.
    SimTncOptions o;
    std::string error;
    ASSERT_EQ(ParseSimSpec(c.text, "/st", o, error), c.ok) << c.text;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(o.capture, c.capture) << c.text;
    EXPECT_EQ(o.fast, c.fast) << c.text;
    EXPECT_EQ(o.loop, c.loop) << c.text;
    EXPECT_EQ(o.echoCall, c.echo) << c.text;
    EXPECT_DOUBLE_EQ(o.echoDelay, c.delay) << c.text;
  }
}

// What a port gives over a run: a few reads each step with the time they
// came at (a looped fast capture never ends), until it is drained or the
// steps run out. Time moves to the next data each step.
std::string Transcript(VirtualClock& clock, SimTncPort& port, int steps) {
  std::string log;
  for (int i = 0; i < steps && !port.Drained(); ++i) {
    log += std::to_string(clock.Timer()) + " ";
    // At most 3 * 40 characters a step. Fast playback refills as it is read, so reading until
    // empty might not end.
    for (int k = 0; k < 3 && port.Waiting() > 0; ++k) log += port.Read(40);
    log += "|";
    double next = port.SecondsUntilData();
    if (next < 0) break;
    // A wait of 0 means data is left over from this step; advancing by 0 would freeze the clock,
    // so it moves a quarter second instead.
    clock.Advance(next > 0 ? next : 0.25);
  }
  return log + (port.Drained() ? "drained" : "running");
}

TEST(SimTncTest, ACaptureFilePlaysAsItsParsedLines) {
  // The port made from a file reads its lines as they fall due; it must play
  // exactly what the same text parsed up front plays, paced, fast and looped.
  char pattern[] = "/tmp/vemo_capture_XXXXXX";
  // mkdtemp writes the chosen name over the X's, which is why the pattern is a writable array and
  // not a string literal.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const char* captures[] = {
      "W1AW>APRS:hi\nK1ABC>APRS,RELAY*:yo\n",
      "0 A>B:1\n12.5 C>D:2\nE>F:3\n",
      "# heading\n\n   \n5\tA>B:x\r\n#7 C>D:y\n8 \n9 G>H:z\r\r\n",
      "10 A>B:x\n5 C>D:y\n3.5 E>F:w",   // backwards, and no line end at the end
      "",
      "# nothing but a comment\n",
  };
  const char* playings[] = {"", "@fast", "@loop", "@fast,loop"};
  for (const char* capture : captures) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Make opens the file.
    std::ofstream(dir + "/c.cap", std::ios::binary) << capture;
    for (const char* how : playings) {
      std::string error;
      SimTncOptions options;
      ASSERT_TRUE(ParseSimSpec(std::string("c.cap") + how, dir, options, error)) << error;
      // Transcript moves the clock it is given, so the two ports need one each to start from the
      // same time.
      VirtualClock clockA, clockB;
      SimTncPort parsed(clockA, ParseCapture(capture), options);
      auto fromFile = SimTncPort::Make(std::string("c.cap") + how, dir, clockB, error);
      ASSERT_TRUE(fromFile) << error;
      // Checked before Open: the file-backed player has to know its line count without having
      // played anything.
      EXPECT_EQ(fromFile->Player().LineCount(), parsed.Player().LineCount()) << capture;
      parsed.Open(9600);
      fromFile->Open(9600);
      EXPECT_EQ(Transcript(clockB, *fromFile, 12), Transcript(clockA, parsed, 12)) << capture << how;
      EXPECT_EQ(fromFile->Player().LinesPlayed(), parsed.Player().LinesPlayed()) << capture << how;
    }
  }
  std::string error;
  VirtualClock clock;
  EXPECT_FALSE(SimTncPort::Make("missing.cap", dir, clock, error));
  EXPECT_NE(error.find("cannot read capture"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(SimTncTest, LoopStartsTheCaptureAgain) {
  VirtualClock clock;
  SimTncOptions options;
  options.loop = true;
  auto port = Sim(clock, "0 A>B:1\n5 C>D:2\n", options);
  EXPECT_EQ(ReadAll(*port), "A>B:1\r");
  clock.Advance(5);
  EXPECT_EQ(ReadAll(*port), "C>D:2\r");
  // The restart comes kLoopGap after the last line, and offsets then count anew, so the line at 0
  // is due at once. A looped port is not drained between rounds.
  EXPECT_NEAR(port->SecondsUntilData(), CapturePlayer::kLoopGap, 0.02);
  clock.Advance(CapturePlayer::kLoopGap);
  EXPECT_EQ(ReadAll(*port), "A>B:1\r");
  EXPECT_FALSE(port->Drained());
}

TEST(SimTncTest, ReadingIntoATextGivesWhatReadingGives) {
  // Both ways of reading, in small pieces, with echoes falling between the
  // capture's lines, paced and fast, from the text and from parsed lines.
  const std::string capture = "0 W1AW>APRS:first\n1 K1ABC>APRS,RELAY*:second line\n1 N2XYZ>APRS:3\n4 A>B:last\n";
  for (bool fast : {false, true}) {
    for (bool fromText : {false, true}) {
      SimTncOptions options;
      options.fast = fast;
      std::string err;
      ASSERT_TRUE(ParseSimSpec(std::string("@echo=relay,delay=1") + (fast ? ",fast" : ""), "", options, err));
      VirtualClock clockA, clockB;
      auto make = [&](VirtualClock& clock) {
        auto port = fromText ? std::make_unique<SimTncPort>(clock, CaptureText{capture, {}, 0}, options, SimTncPort::FromText{})
                             : std::make_unique<SimTncPort>(clock, ParseCapture(capture), options);
        port->Open(9600);
        port->Write("\x03MYCALL N0CALL\rconv\r>hello\r");
        return port;
      };
      auto a = make(clockA), b = make(clockB);
      std::string byRead = a->Read(), byInto = "kept:";
      // ReadInto appends; the "kept:" already in the text must survive.
      b->ReadInto(byInto);
      ASSERT_EQ("kept:" + byRead, byInto);
      byRead.clear();
      byInto.clear();
      // Twelve steps of 0.5 s make 6 s, enough for the last offset of 4, the echo after 1 s and
      // the hold after conv. Pieces of 7 characters split the lines at odd places.
      for (int step = 0; step < 12; ++step) {
        while (a->Waiting() > 0) byRead += a->Read(7);
        while (b->Waiting() > 0) b->ReadInto(byInto, 7);
        clockA.Advance(0.5);
        clockB.Advance(0.5);
      }
      EXPECT_EQ(byInto, byRead) << fast << fromText;
      // No path was set before conv, so the frame goes to CQ and the echo call stands alone in the
      // path.
      EXPECT_NE(byRead.find("N0CALL>CQ,RELAY*:>hello\r"), std::string::npos) << byRead;
      EXPECT_NE(byRead.find("A>B:last\r"), std::string::npos) << byRead;
      EXPECT_TRUE(a->Drained() && b->Drained());
    }
  }
}

}  // namespace
}  // namespace pf
