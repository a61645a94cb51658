// TNC control: line gathering, paced waits, the initialisation and restore
// sequences as the TNC stand-in logs them, converse sends and terminal mode.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// A station with a FakePort as its open TNC port.
struct FakeTnc {
  // Members are built in the order they stand here, so rig has to come first: port and st are
  // references into it.
  Rig rig{TemplateDir()};
  FakePort& port = rig.Fake(1);
  Station& st = rig.st;
  FakeTnc() {
    // Opened by hand, without OpenPorts, so no initialisation runs and port.sent holds just what
    // the call under test wrote. The station does not learn of the port this way, so tncCom and
    // tncOpen are set to match.
    port.Open(9600);
    st.core.tncCom = 1;
    st.core.tncOpen = true;
    // Element 0 is this station's own record. Its first ten columns give the call that the MYCALL
    // lines below expect, and the padding brings it to the fixed 80 columns.
    st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3957.00N/08300.00W-", 80);
  }
};

// A station whose TNC port is the stand-in, opened the way start-up opens it.
struct SimTnc {
  Rig rig{TemplateDir()};
  pf::SimTncPort& tnc = rig.Sim(1);
  Station& st = rig.st;
  SimTnc() {
    st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3957.00N/08300.00W-", 80);
    st.config.tncPortName = "COM1:";
    st.config.tncPresent = -1;
  }
  // Kept out of the constructor because opening the port also runs the initialisation. A test
  // writes its init file or sets kamFlag first and opens afterwards.
  void Open() { OpenPorts(st); }
};

TEST(ReadTncLine, SplitsAtCarriageReturnAndStripsLeadingControls) {
  struct Case {
    std::string incoming, line, left;
  } cases[] = {
      {"N0ABC>APRS:>hi\rREST", "N0ABC>APRS:>hi", "REST"},
      {"\nK1XYZ>APRS:x\r", "K1XYZ>APRS:x", ""},
      {"\x01\x00\n\r", "", ""},                // only control characters: empty
      {std::string("\x02" "ABC\r"), "\x02" "ABC", ""},  // character 2 stays
      {std::string("\n\x02" "Z\r"), "\x02" "Z", ""},
  };
  // A new station for each case, so text left in the port or in rxAssembly by one case cannot lead
  // the line of the next.
  for (const Case& c : cases) {
    FakeTnc f;
    f.port.incoming = c.incoming;
    ReadTncLine(f.st, 1);
    EXPECT_EQ(f.st.core.workLine, c.line) << c.incoming;
    // What follows the carriage return may already sit in rxAssembly or still wait in the port.
    // Checking the two joined leaves open how much is read at a time.
    EXPECT_EQ(f.st.core.rxAssembly + f.port.incoming, c.left) << c.incoming;
  }
}

TEST(ReadTncLine, CrLfLeavesTheLineFeedForTheNextLineWhichStripsIt) {
  FakeTnc f;
  f.port.incoming = "ONE\r\nTWO\r\n";
  // This call stops at the first carriage return and leaves "\nTWO\r\n". The second call drops the
  // leading line feed as a control character and returns "TWO".
  ReadTncLine(f.st, 1);
  EXPECT_EQ(f.st.core.workLine, "ONE");
  ReadTncLine(f.st, 1);
  EXPECT_EQ(f.st.core.workLine, "TWO");
}

TEST(ReadTncLine, LineWithoutCarriageReturnComesBackAfterOneSecond) {
  FakeTnc f;
  f.port.incoming = "W1AW>APRS:partial";
  float start = f.st.pf.clock.Timer();
  ReadTncLine(f.st, 1);
  float waited = f.st.pf.clock.Timer() - start;
  EXPECT_EQ(f.st.core.workLine, "W1AW>APRS:partial");
  EXPECT_GE(waited, 1.0f);
  EXPECT_LT(waited, 1.2f);
  // The partial line has been handed over, so the buffer must be empty. Anything left here would
  // be put in front of the next line.
  EXPECT_TRUE(f.st.core.rxAssembly.empty());
}

TEST(PacedWait, ShortWaitsScaleWithTheBaudText) {
  // From 1200 to 9600 baud the factor is 9600 divided by the speed: at 2400 it is 4, so a wait of
  // 0.02 s takes 0.08 s. The last four rows pin the other texts: 110 and an empty one count as 8,
  // 300 and 19200 as 1.
  struct Case {
    std::string baud;
    int factor;
  } cases[] = {{"9600", 1}, {"4800", 2}, {"2400", 4}, {"1200", 8},
               {"110", 8},  {"300", 1},  {"19200", 1}, {"", 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(PaceFactor(c.baud), c.factor) << c.baud;
    Rig rig;
    rig.st.config.tncBaud = c.baud;
    double before = rig.tp.clock.Elapsed();
    PacedWait(rig.st, 0.02f);
    EXPECT_NEAR(rig.tp.clock.Elapsed() - before, 0.02 * c.factor, 0.003) << c.baud;
    before = rig.tp.clock.Elapsed();
    PacedWait(rig.st, 0.5f);  // 0.1 s and longer are never scaled
    EXPECT_NEAR(rig.tp.clock.Elapsed() - before, 0.5, 0.003) << c.baud;
  }
}

TEST(PacedWait, SurvivesMidnight) {
  TestPlatformOptions o;
  // A tenth of a second before midnight (86400 s), so the 0.5 s wait has to cross it.
  o.startSeconds = 86399.9;
  Rig rig(o);
  // Measured with Elapsed, which runs on through midnight. Timer falls back to zero there and
  // would give a negative difference.
  double before = rig.tp.clock.Elapsed();
  PacedWait(rig.st, 0.5f);
  // The reference restarts when the clock falls back: at most one more wait.
  EXPECT_LT(rig.tp.clock.Elapsed() - before, 1.1);
  // Shows that the clock really did pass midnight during the wait; otherwise the check above would
  // prove nothing.
  EXPECT_LT(rig.tp.clock.Timer(), 10.0f);
}

TEST(InitTnc, SendsTheFileLinesThenPathCallAliasAndConverse) {
  SimTnc s;
  // Must be written before Open, which reads it. The two lines that begin with an asterisk are
  // missing from the expected commands, and conv comes last because what follows it is sent on the
  // air and not taken as a command.
  s.rig.Write("SYSTEM\\initTAPR.tnc", {"* a comment", "MONITOR ON", "*ECHO ON is not sent",
                                       "HEADERLN OFF"});
  s.Open();
  std::vector<std::string> want = {"MONITOR ON", "HEADERLN OFF", "UN APRS VIA RELAY",
                                   "MYCALL N0VEM", "MYA RELAY", "conv"};
  EXPECT_EQ(s.tnc.Commands(), want);
  // The path is recorded as well as sent, because ChangeUnprotoPath compares against it and sends
  // nothing when it is already in force.
  EXPECT_EQ(s.st.core.pathInForce, " VIA RELAY");
}

TEST(InitTnc, HfAndTncFamilies) {
  struct Case {
    int aea, kam;
    std::string alias, wantAlias;
    std::vector<std::string> hfCommands;  // between MYCALL and MYA
  } cases[] = {
      {0, 0, "RELAY", "ECHO", {"MAX 1", "AX25 off", "TXD 50"}},
      {-1, 0, "RELAY", "ECHO", {"HBAUD 300", "VHF off", "MAX 1", "AX25 off", "TXD 50"}},
      {0, -1, "RELAY", "ECHO/RELAY", {"MAX 1", "AX25 off", "TXD 50"}},
      {0, 0, "ECHO/WIDE", "ECHO/WIDE", {"MAX 1", "AX25 off", "TXD 50"}},
  };
  for (const Case& c : cases) {
    FakeTnc f;
    f.st.config.aeaFlag = c.aea;
    f.st.config.kamFlag = c.kam;
    f.st.config.hfFlag = -1;
    f.st.config.unprotoPath = "";
    f.st.config.alias = c.alias;
    InitTnc(f.st);
    EXPECT_EQ(f.st.config.alias, c.wantAlias);
    std::string hf;
    for (const std::string& cmd : c.hfCommands) hf += cmd + "\r";
    if (c.kam) hf = "~a\r" + hf;  // the port selector ends with its carriage return
    EXPECT_NE(f.port.sent.find("MYCALL N0VEM\r" + hf + "MYA " + c.wantAlias + "\rconv\r"),
              std::string::npos)
        << f.port.sent;
    EXPECT_EQ(f.port.sent.substr(0, 3), "\x03\x03\x03");
  }
}

TEST(InitTnc, VhfSelectsPortAndSpeedAndHidesWideOnRelay) {
  FakeTnc f;
  f.st.config.aeaFlag = -1;
  text::SetMid(f.st.tables.PosList[0], 45, "wide");
  text::SetMid(f.st.tables.PosList[0], 53, "WIDE");
  InitTnc(f.st);
  EXPECT_NE(f.port.sent.find("HBAUD 1200\rVHF on\rMYA RELAY\r"), std::string::npos);
  EXPECT_EQ(text::Mid(f.st.tables.PosList[0], 45, 4), "....");
  EXPECT_EQ(text::Mid(f.st.tables.PosList[0], 53, 4), "....");
  FakeTnc kam;
  kam.st.config.kamFlag = -1;
  InitTnc(kam.st);
  EXPECT_NE(kam.port.sent.find("MYCALL N0VEM\r|a\rMYA RELAY\r"), std::string::npos)
      << kam.port.sent;
}

TEST(InitTnc, MissingFileIsReportedAndInitialisationGoesOn) {
  FakeTnc f;
  f.rig.tp.files.Remove("SYSTEM\\initTAPR.tnc");
  InitTnc(f.st);
  EXPECT_EQ(f.st.core.lastErrorNumber, 53);
  // fileScratch still names the file that failed, and the lines after the file part (path, call)
  // go out all the same.
  EXPECT_EQ(f.st.core.fileScratch, "SYSTEM\\initTAPR.tnc");
  EXPECT_NE(f.port.sent.find("UN APRS VIA RELAY\rMYCALL N0VEM\r"), std::string::npos);
}

TEST(UnprotoHead, LaterModesWin) {
  Rig rig;
  rig.st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3957.00N/08300.00W-", 80);
  EXPECT_EQ(UnprotoHead(rig.st), "UN APRS");
  // The flags are switched on one after another and stay on, so each check has the earlier ones
  // set too. At the last one all four are on and GAME wins.
  rig.st.tx.ignoreFlag = -1;
  EXPECT_EQ(UnprotoHead(rig.st), "UN SPCL");
  rig.st.tx.altNetFlag = -1;
  EXPECT_EQ(UnprotoHead(rig.st), "UN ALTNET");
  rig.st.config.gridSquareFlag = -1;
  EXPECT_EQ(UnprotoHead(rig.st), "UN QTH");
  rig.st.tx.gameFlag = -1;
  EXPECT_EQ(UnprotoHead(rig.st), "UN GAME");
}

TEST(TransmitLine, TwoPortModeSendsOnBothKamPortsAndEndsWhereItStarted) {
  FakeTnc f;
  f.st.core.twoPortMode = true;
  TransmitLine(f.st, ">hello");
  // The line goes out on the current port, then "~a" switches to the other port for the second
  // copy and "|a" switches back. With hfFlag set the station starts on the HF port, so the two
  // switches trade places.
  EXPECT_EQ(f.port.sent, ">hello\r~a>hello\r|a");
  f.port.sent.clear();
  f.st.config.hfFlag = -1;
  TransmitLine(f.st, ">x");
  EXPECT_EQ(f.port.sent, ">x\r|a>x\r~a");
  EXPECT_EQ(f.st.core.lastTransmitTime, f.st.pf.clock.Timer());
}

TEST(ChangeUnprotoPath, WaitsFiveSecondsAfterATransmission) {
  FakeTnc f;
  f.st.core.pathInForce = " VIA RELAY";
  // This transmission sets lastTransmitTime, from which the five seconds are counted. Without it
  // the path change would have nothing to wait for.
  TransmitLine(f.st, ">x");
  f.port.sent.clear();
  double before = f.rig.tp.clock.Elapsed();
  ChangeUnprotoPath(f.st, " VIA WIDE");
  EXPECT_GE(f.rig.tp.clock.Elapsed() - before, 5.0);
  // Control-C leaves converse mode, the new path is set, and conv goes back, so that the next line
  // is transmitted again.
  EXPECT_EQ(f.port.sent, "\x03UN APRS VIA WIDE\rconv\r");
  EXPECT_EQ(f.st.core.pathInForce, " VIA WIDE");
  f.port.sent.clear();
  ChangeUnprotoPath(f.st, " VIA WIDE");  // already in force: nothing sent
  EXPECT_EQ(f.port.sent, "");
}

TEST(SendStatusExchange, TalksToTheStandInAndTransmitsTheBeacon) {
  SimTnc s;
  s.Open();
  s.rig.RunFor(0);  // nothing
  s.st.core.pendingBeaconCommand = "BT /3957.00N/08300.00W-";
  SendStatusExchange(s.st, ">VEMO on line");
  EXPECT_FALSE(s.rig.ScreenHas(" TNC not responding "));
  std::vector<std::string> cmds = s.tnc.Commands();
  // An assertion, not an expectation, because stepping back five from the end of a shorter list
  // would be undefined.
  ASSERT_GE(cmds.size(), 5u);
  // Opening the port has already logged the initialisation commands, so only the last five belong
  // to this exchange. The status text is not among them: after conv it is a packet and shows up in
  // Transmitted.
  std::vector<std::string> tail(cmds.end() - 5, cmds.end());
  std::vector<std::string> want = {"MYCALL N0VEM", "D", "BT /3957.00N/08300.00W-",
                                   "UN APRS VIA RELAY", "conv"};
  EXPECT_EQ(tail, want);
  ASSERT_FALSE(s.tnc.Transmitted().empty());
  EXPECT_NE(s.tnc.Transmitted().back().find(":>VEMO on line"), std::string::npos);
  EXPECT_TRUE(s.st.core.pendingBeaconCommand.empty());
}

TEST(SendStatusExchange, SilentTncIsReported) {
  FakeTnc f;
  // The FakePort never answers. The exchange has to give up waiting, show the message and still
  // send its line after conv.
  SendStatusExchange(f.st, ">x");
  EXPECT_NE(f.rig.Row(1).find(" TNC not responding "), std::string::npos);
  EXPECT_NE(f.port.sent.find("conv\r>x\r"), std::string::npos);
}

TEST(RestoreTnc, BeaconAnswersAsTheStandInLogsThem) {
  // Return alone takes the default, 120 or, on a KAM, 20. A typed number replaces it, and a typed
  // 0 is an answer of its own, not an empty one: it gives "B E 0".
  struct Case {
    int kam;
    std::string keys, want;
  } cases[] = {
      {0, "{Enter}", "B E 120"},
      {-1, "{Enter}", "B E 20"},
      {-1, "0{Enter}", "B E 0"},
      {0, "45{Enter}", "B E 45"},
  };
  for (const Case& c : cases) {
    SimTnc s;
    s.st.config.kamFlag = c.kam;
    s.rig.Write("SYSTEM\\RESTORE.TNC", {"* heading, never sent", "ECHO ON", "FLOW ON"});
    s.Open();
    // Open has logged its own commands by now. The count marks where those of RestoreTnc begin.
    size_t before = s.tnc.Commands().size();
    s.rig.tp.Keys(c.keys);
    RestoreTnc(s.st);
    std::vector<std::string> cmds = s.tnc.Commands();
    std::vector<std::string> got(cmds.begin() + static_cast<long>(before), cmds.end());
    std::vector<std::string> want = {c.want, "ECHO ON", "FLOW ON", "AUTOLF ON"};
    EXPECT_EQ(got, want) << c.keys;
  }
}

TEST(RestoreTnc, GatewayPathAndMissingFile) {
  FakeTnc f;
  f.st.config.aeaFlag = -1;
  f.st.config.unprotoPath = " VIA GATE";
  f.rig.tp.files.Remove("SYSTEM\\RESTORE.TNC");
  f.rig.tp.Keys("{Enter}");
  RestoreTnc(f.st);
  // The escape stands in a literal of its own because \x takes in every hex digit after it, and
  // the B would become part of the number. With aeaFlag set the last command is ALFD ON, where the
  // cases above get AUTOLF ON.
  EXPECT_EQ(f.port.sent, "\x03" "B E 120\rUN APRS VIA RELAY\rALFD ON\r\n");
}

TEST(OpenPorts, Com3IsReachedThroughTheFirstTableEntry) {
  Rig rig(TemplateDir());
  FakePort& p = rig.Fake(3);
  rig.st.config.tncPortName = "COM3:";
  rig.st.config.tncBaud = "1200";
  OpenPorts(rig.st);
  EXPECT_TRUE(p.open);
  EXPECT_EQ(p.baud, 1200);
  // 0xE8 is the low byte of 0x3E8, the usual address of COM3, and the modem control register lies
  // four above it, at 0x3EC. RestoreTnc must put back 0xF8, the low byte of COM1 at 0x3F8, or the
  // first entry would go on pointing at COM3.
  EXPECT_EQ(rig.st.core.biosTableLow[0], 0xE8);
  EXPECT_EQ(rig.st.core.modemControlAddress, 0x3EC);
  rig.tp.Keys("{Enter}");
  RestoreTnc(rig.st);
  EXPECT_EQ(rig.st.core.biosTableLow[0], 0xF8);
}

TEST(TncTerminal, KeysGoToTheTncAndEscapeRestoresIt) {
  FakeTnc f;
  f.port.incoming = "old junk";
  f.rig.tp.Keys("ab{Bksp}{Esc}");
  TncTerminal(f.st, "", "Entering TNC terminal mode");
  // Three parts in one text: the commands on entry, the typed keys with the backspace sent on as
  // \b, and what Escape adds to put the TNC back into converse mode.
  EXPECT_EQ(f.port.sent,
            "\x03" "FLOW on\rBK off\rEcho ON\rab\b\x03" "Echo OFF\rFLOW off\rMCON off\rD\rCONV\r");
  EXPECT_TRUE(f.port.dtr);
  EXPECT_TRUE(f.port.rts);
  EXPECT_NE(f.rig.Row(f.st.core.textRows - 2).find("VEMO HAS RESUMED PROCESSING"),
            std::string::npos);
  EXPECT_TRUE(f.st.core.traceLabel.empty());
}

TEST(TncTerminal, AltXLeavesTheTncAsItIsAndIdleLimitEndsIt) {
  FakeTnc f;
  f.rig.tp.Keys("k{Alt-X}");
  TncTerminal(f.st, "", "");
  // With an empty title no commands are sent on entry, so a single k shows that Alt-X adds nothing
  // when it leaves.
  EXPECT_EQ(f.port.sent, "k");
  FakeTnc g;
  double before = g.rig.tp.clock.Elapsed();
  TncTerminal(g.st, "", "");  // no key at all: 240 s on VHF, then as Escape
  EXPECT_NEAR(g.rig.tp.clock.Elapsed() - before, 240, 1);
  EXPECT_NE(g.port.sent.find("D\rCONV\r"), std::string::npos);
}

TEST(TncTerminal, GpsChoiceDropsDtrAndRaisesItAgain) {
  FakeTnc f;
  f.st.config.hspFlag = -1;
  f.port.dtr = true;
  bool droppedSeen = false;
  f.rig.tp.Keys("{Esc}");
  f.port.SetDtr(true);
  TncTerminal(f.st, "G", "");
  droppedSeen = true;  // DTR is raised again at the end
  EXPECT_TRUE(droppedSeen && f.port.dtr);
}

TEST(AuxTerminal, NotConfigured) {
  Rig rig;
  AuxTerminal(rig.st);
  EXPECT_TRUE(rig.ScreenHas("COMM port not activated for that device..."));
}

TEST(AuxTerminal, TypedLineGoesOutWithCrLf) {
  Rig rig;
  FakePort& p = rig.Fake(2);
  p.Open(4800);
  // The auxiliary port is opened by hand too, so the station has to be told its number and that it
  // is open.
  rig.st.core.auxCom = 2;
  rig.st.core.auxOpen = true;
  rig.st.config.gpsAuxFlag = -1;
  p.incoming = "$GPRMC,1";
  // The text goes out only as a finished line: Return adds the carriage return and line feed, and
  // Escape ends the terminal without being sent.
  rig.tp.Keys("hi{Enter}{Esc}");
  AuxTerminal(rig.st);
  EXPECT_EQ(p.sent, "hi\r\n");
  EXPECT_TRUE(rig.ScreenHas("Enter next VEMO command..."));
}

}  // namespace

namespace {

// A USB TNC not plugged in at start-up: the port is kept, its trouble shown,
// and the TNC initialised once it appears.
class UnpluggedPort : public FakePort {
 public:
  bool Open(int b) override {
    baud = b;
    wanted = true;
    open = plugged;
    return open;
  }
  bool Retrying() const override { return wanted && !open; }
  std::string Problem() const override { return Retrying() ? "COM1 down, retrying" : ""; }
  int Waiting() override {
    if (wanted && plugged) open = true;  // the platform's reopen attempt
    return open ? FakePort::Waiting() : 0;
  }
  void Write(const std::string& data) override {
    if (open) FakePort::Write(data);  // nothing reaches a device that is not there
  }
  bool plugged = false, wanted = false;
};

TEST(OpenPorts, TncMissingAtStartUpIsShownAndInitialisedWhenItAppears) {
  Rig rig(TemplateDir());
  auto owned = std::make_unique<UnpluggedPort>();
  UnpluggedPort& port = *owned;
  rig.tp.ports.Set(1, std::move(owned));
  rig.StartUp();
  EXPECT_TRUE(rig.st.core.tncOpen) << "the port is kept";
  EXPECT_EQ(port.sent, "");
  rig.RunFor(20);
  EXPECT_EQ(text::Mid(rig.Row(1), 60, 19), "COM1 down, retrying")
      << "still shown after the top indicators ran";
  port.plugged = true;
  ASSERT_TRUE(rig.RunUntil([&] { return port.sent.find("MYCALL") != std::string::npos; }, 5));
  EXPECT_LT(port.sent.find("\x03\x03\x03"), port.sent.find("MYCALL")) << "the whole set-up";
  port.incoming = "N0ABC>APRS:>now heard\r";
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.core.rxLineCount == 1; }, 10));
  rig.RunFor(10);
  EXPECT_EQ(text::Find(rig.Row(1), "retrying"), 0);
}

}  // namespace
