// The main loop: the receive threshold, every line into the ViewRing, the
// housekeeping timer and screen saver, the error policy and the quit path.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// A started station whose TNC port is a FakePort.
struct Running {
  // The order of the members matters: port and st refer into rig, and members are initialised in
  // the order they are declared. The fake port is also in place before the constructor starts the
  // station.
  Rig rig{TemplateDir()};
  FakePort& port = rig.Fake(1);
  Station& st = rig.st;
  Running() {
    rig.StartUp();
    // Drops what start-up sent to the TNC, so tests that search port.sent see later traffic alone.
    port.sent.clear();
  }
};

TEST(Reception, NineWaitingCharactersAreLeftTenAreRead) {
  Running r;
  r.port.incoming = "W1AW>APR\r";  // 9 characters
  MainLoopPass(r.st);
  // Counts the characters in both places, so the test holds whether they wait in the port or in
  // rxAssembly, as long as none is lost or made into a line.
  EXPECT_EQ(r.port.incoming.size() + r.st.core.rxAssembly.size(), 9u);
  EXPECT_EQ(r.st.core.rxLineCount, 0);
  r.port.incoming = "W1AW>APRS\r";  // 10 characters
  MainLoopPass(r.st);
  EXPECT_EQ(r.port.incoming, "");
  EXPECT_EQ(r.st.core.rxLineCount, 1);
  EXPECT_EQ(r.st.core.viewRing[0], "W1AW>APRS");
}

TEST(Reception, DrainsEveryLineAndTheRingWraps) {
  Running r;
  std::string data;
  // Lines end in CR LF here, and a count of 15 shows that the LF does not produce an extra empty
  // line.
  for (int i = 1; i <= 15; ++i) data += "N0A" + std::to_string(i) + ">APRS:>line\r\n";
  r.port.incoming = data;
  MainLoopPass(r.st);
  EXPECT_EQ(r.st.core.rxLineCount, 15);
  // Lines 1..13 filled slots 0..12, then 14 and 15 went into slots 0 and 1.
  EXPECT_EQ(r.st.core.viewRing[0], "N0A14>APRS:>line");
  EXPECT_EQ(r.st.core.viewRing[1], "N0A15>APRS:>line");
  EXPECT_EQ(r.st.core.viewRing[2], "N0A3>APRS:>line");
  EXPECT_EQ(r.st.core.viewRing[13], "");
  EXPECT_EQ(r.st.core.workLine, "");  // received text is never taken for a key
}

TEST(Reception, StandInLinesArriveAtTheirTimes) {
  Rig rig(TemplateDir());
  rig.Sim(1, "1 N0ABC>APRS:>first\n30 N0DEF>APRS:>second\n");
  rig.StartUp();
  EXPECT_TRUE(rig.RunUntil([&] { return rig.st.core.rxLineCount >= 1; }, 10));
  EXPECT_EQ(rig.st.core.viewRing[0], "N0ABC>APRS:>first");
  // RunUntil gives false when its time runs out first. The lines are 29 s apart, so 20 s after the
  // first is too soon for the second, and another 20 s is enough.
  EXPECT_FALSE(rig.RunUntil([&] { return rig.st.core.rxLineCount >= 2; }, 20));
  EXPECT_TRUE(rig.RunUntil([&] { return rig.st.core.rxLineCount >= 2; }, 20));
  EXPECT_EQ(rig.st.core.viewRing[1], "N0DEF>APRS:>second");
}

TEST(Housekeeping, ATncThatCameBackIsInitialisedAgain) {
  Running r;
  r.st.tx.txEnabled = 0;  // the beacon exchange sends MYCALL too
  r.rig.RunFor(10);
  EXPECT_EQ(r.port.sent.find("MYCALL N0VEM"), std::string::npos);
  // The count stays at 1 from here on. The last run sends no MYCALL, so it is the change in the
  // count that triggers initialisation, not its being above zero.
  r.port.reconnects = 1;
  r.rig.RunFor(10);
  EXPECT_NE(r.port.sent.find("MYCALL N0VEM"), std::string::npos);
  r.port.sent.clear();
  r.rig.RunFor(10);  // once per reconnection
  EXPECT_EQ(r.port.sent.find("MYCALL N0VEM"), std::string::npos);
}

TEST(Housekeeping, RunsEveryFourAndAHalfSecondsAndAtMidnight) {
  TestPlatformOptions o = TemplateDir();
  // Starts 20 s before midnight: the two 3 s runs stay within the day and the 20 s run crosses it.
  o.startSeconds = 86400 - 20;
  Rig rig(o);
  rig.StartUp();
  MainLoopPass(rig.st);
  float first = rig.st.core.nextHousekeeping;
  rig.RunFor(3);
  EXPECT_EQ(rig.st.core.nextHousekeeping, first);
  rig.RunFor(3);
  EXPECT_NE(rig.st.core.nextHousekeeping, first);
  // The stamp moves by a little over 4.5 s, because the timer fires on the first pass after it
  // falls due and counts on from there. The upper limit leaves 2 s for that lateness.
  EXPECT_GT(rig.st.core.nextHousekeeping - first, 4.5f);
  EXPECT_LT(rig.st.core.nextHousekeeping - first, 6.5f);
  rig.RunFor(20);  // past midnight: the timer fires once at once and is re-stamped
  // A stamp made at 86398 would be 86402.5, a time of day the clock does not reach before it
  // starts again from 0. Without the midnight case housekeeping would stop for good.
  EXPECT_LT(rig.st.core.nextHousekeeping, 10.0f);
}

TEST(Housekeeping, ScreenSaverBlanksAfterFiveMinutesWithoutAKey) {
  Rig rig(TemplateDir());
  rig.StartUp();
  rig.st.config.screenSaverFlag = -1;
  // Starts the idle time now. With no key ever recorded the screen would blank almost at once, as
  // the start-up test further down shows. Five minutes are 300 s: 200 s is short of it, 200 + 120
  // = 320 s is past it.
  rig.st.core.lastCommandTime = rig.tp.clock.Timer();
  rig.RunFor(200);
  EXPECT_FALSE(rig.ScreenHas("ScrnSaved..."));
  rig.RunFor(120);
  EXPECT_TRUE(rig.ScreenHas("ScrnSaved..."));
}

TEST(DeferredUpdate, AppliedAfterTwoPointThreeSeconds) {
  Running r;
  // A stamp other than 0 marks an update as pending. Once it is applied, the stamp returns to 0
  // and the target to -1, so it is not applied twice. The checks at 2 s and 3 s lie on either side
  // of 2.3 s.
  r.st.core.deferred.stamp = Now(r.st);
  r.st.core.deferred.target = 0;
  r.st.core.deferred.record = r.st.tables.PosList[0];
  r.rig.RunFor(2);
  EXPECT_NE(r.st.core.deferred.stamp, 0);
  r.rig.RunFor(1);
  EXPECT_EQ(r.st.core.deferred.stamp, 0);
  EXPECT_EQ(r.st.core.deferred.target, -1);
}

TEST(ErrorPolicy, ActionsAndNotes) {
  struct Case {
    int number;
    std::string trace;
    ErrorAction action;
    std::string note;
    bool beeps;
  } cases[] = {
      {57, "", ErrorAction::kRetry, "  I/O-glitch-", false},
      {69, "", ErrorAction::kRetry, " Comm-buffer-overflow", false},
      {69, "TNCcomms", ErrorAction::kContinue, " Comm-buffer-overflow", false},
      {53, "", ErrorAction::kContinue, "MAPS\\X.MAP-NotFound", true},
      {52, "", ErrorAction::kContinue, "MAPS\\X.MAP-Bad#", true},
      {64, "", ErrorAction::kContinue, "MAPS\\X.MAP-BadName", true},
      {62, "", ErrorAction::kContinue, "", true},
      {76, "", ErrorAction::kContinue, "ERROR! Check your VEMO SUBDIRECTORIES", true},
  };
  for (const Case& c : cases) {
    // A new rig for each case, because the tones and the last error number would otherwise carry
    // over.
    Rig rig;
    // The notes for errors 53, 52 and 64 begin with this file name, so it has to be set before the
    // error is raised.
    rig.st.core.fileScratch = "MAPS\\X.MAP";
    rig.st.core.traceLabel = c.trace;
    EXPECT_EQ(RecoverableError(rig.st, c.number), c.action) << c.number;
    EXPECT_EQ(rig.st.core.lastErrorNumber, c.number);
    if (!c.note.empty()) {  // the row ends at column 80
      // The note starts at column 52, which leaves 80 - 52 + 1 = 29 columns. The 37-character note
      // about subdirectories is therefore cut, and the expected text is cut the same way.
      EXPECT_EQ(text::Mid(rig.Row(1), 52, static_cast<int>(c.note.size())), text::Left(c.note, 29));
    }
    EXPECT_EQ(!rig.tp.speaker.tones.empty(), c.beeps) << c.number;
    if (c.trace == "TNCcomms") {
      // The label is used up by the error: error 69 without it asks for a retry, so a label left
      // behind would change how the next overflow is treated.
      EXPECT_EQ(rig.st.core.traceLabel, "");
    }
  }
}

TEST(ErrorPolicy, AnythingElseEndsThroughTheDump) {
  Rig rig;
  rig.st.core.traceLabel = "In DoRcvPkt";
  rig.st.core.workLine = "N0ABC>APRS:bad";
  rig.tp.Keys("x{Enter}");
  EXPECT_EQ(RecoverableError(rig.st, 2), ErrorAction::kEnded);
  EXPECT_TRUE(rig.st.core.ended);
  EXPECT_TRUE(rig.ScreenHas("SYNTAX-error"));
  // The dump shows the trace label after ES$ and the work line after A$, the two values set above,
  // so both have to be intact when the error is handled.
  EXPECT_TRUE(rig.ScreenHas("ES$In DoRcvPkt"));
  EXPECT_TRUE(rig.ScreenHas("A$N0ABC>APRS:bad"));
  EXPECT_TRUE(rig.ScreenHas("OOOPS! ERR number  2  Hit ENTER to return to DOS"));
  Rig mem;
  FatalErrorDump(mem.st, 7);
  EXPECT_TRUE(mem.ScreenHas("OUT OF MEMORY!  TRY ELIMINATING SOME TSR's..."));
  // Once the station has ended, a pass returns false, which tells whoever runs the loop to stop.
  EXPECT_FALSE(MainLoopPass(mem.st));
}

TEST(Quit, AnyKeyButQReturnsAndQRestoresAndSaves) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = rig.Sim(1);
  rig.StartUp();
  rig.tp.Keys("x");
  EXPECT_FALSE(QuitStation(rig.st));
  EXPECT_FALSE(rig.st.core.ended);
  // Q confirms and the two Enters answer the prompts that follow; with fewer scripted keys the
  // quit path would meet an exhausted keyboard.
  rig.tp.Keys("Q{Enter}{Enter}");
  EXPECT_TRUE(QuitStation(rig.st));
  EXPECT_TRUE(rig.st.core.ended);
  std::vector<std::string> cmds = tnc.Commands();
  EXPECT_NE(std::find(cmds.begin(), cmds.end(), "B E 120"), cmds.end());
  // The order counts as well as the content: AUTOLF ON has to be the last command the TNC gets.
  EXPECT_EQ(cmds.back(), "AUTOLF ON");
  EXPECT_TRUE(rig.tp.files.Exists("BAKS\\BACKUP.BK"));
}

TEST(Quit, ABackupTheDiskRefusedOffersToGoBack) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  // Set after StartUp, so the refused write is the backup made on quitting. One failure is used up
  // by the first attempt, and the second Q below finds a working disk. The x at the end of the
  // keys answers the offer to go back.
  rig.tp.files.failWrites = 1;
  rig.tp.Keys("Q{Enter}{Enter}x");
  EXPECT_FALSE(QuitStation(rig.st));
  EXPECT_FALSE(rig.st.core.ended);
  EXPECT_TRUE(rig.ScreenHas("VEMO HAS RESUMED PROCESSING"));
  EXPECT_FALSE(rig.tp.files.Exists("BAKS\\BACKUP.BK"));
  rig.tp.Keys("Q{Enter}{Enter}");  // the disk has room again
  EXPECT_TRUE(QuitStation(rig.st));
  EXPECT_TRUE(rig.tp.files.Exists("BAKS\\BACKUP.BK"));
  // Q on the refusal ends the program all the same.
  Rig other(TemplateDir());
  other.Sim(1);
  other.StartUp();
  other.tp.files.failWrites = 1;
  other.tp.Keys("Q{Enter}{Enter}Q");
  EXPECT_TRUE(QuitStation(other.st));
  EXPECT_TRUE(other.st.core.ended);
}

TEST(Quit, MissingRestoreFileStillRestoresTheFixedCommands) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = rig.Sim(1);
  rig.StartUp();
  rig.tp.files.Remove("SYSTEM\\RESTORE.TNC");
  rig.tp.Keys("Q{Enter}{Enter}");
  EXPECT_TRUE(QuitStation(rig.st));
  std::vector<std::string> cmds = tnc.Commands();
  // Needed before cmds.size() - 2: the size is unsigned, so with fewer than two commands the index
  // would wrap to a huge number.
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_EQ(cmds[cmds.size() - 2], "B E 120");
  EXPECT_EQ(cmds.back(), "AUTOLF ON");
}

TEST(Reception, GatheredLinesAreNotHeldBack) {
  Running r;
  // The second line is 8 characters, below the threshold of ten by itself. Together 16 + 8 = 24
  // are waiting, so the whole lot is read in one pass.
  r.port.incoming = "N0ABC>APRS:>one\rK0X>A:2\r";
  MainLoopPass(r.st);
  EXPECT_EQ(r.st.core.rxLineCount, 2);
  EXPECT_EQ(r.st.core.viewRing[1], "K0X>A:2");
}

TEST(MainLoop, StopAfterRunTime) {
  Rig rig(TemplateDir());
  rig.StartUp();
  rig.st.core.stopAtElapsed = 30;
  double before = rig.tp.clock.Elapsed();
  MainLoop(rig.st);
  EXPECT_NEAR(rig.tp.clock.Elapsed() - before, 30, 1.0);
  // Running out of time sets stopRequested and leaves ended false; ended belongs to the quit path
  // and the fatal dump.
  EXPECT_TRUE(rig.st.core.stopRequested);
  EXPECT_FALSE(rig.st.core.ended);
}

TEST(MainLoop, StopWhenTheCaptureIsDrained) {
  Rig rig(TemplateDir());
  rig.Sim(1, "N0A>APRS:>1\nN0B>APRS:>2\nN0C>APRS:>3\n", "fast");
  rig.StartUp();
  rig.st.core.stopWhenDrained = true;
  // A bound in case the drained check fails. Finishing under 60 s of run time shows that the empty
  // capture, not this limit, stopped the loop.
  rig.st.core.stopAtElapsed = 600;
  MainLoop(rig.st);
  EXPECT_EQ(rig.st.core.rxLineCount, 3);
  EXPECT_LT(rig.st.core.runElapsed, 60);
}

}  // namespace

namespace {

TEST(RunFiles, DumpHasEverySectionAndOnlyUsedSlots) {
  Rig rig;
  StationTables& t = rig.st.tables;
  t.PosList[0] = text::Pad("N0VEM     201200 @201200/3957.00N/08300.00W-", 80);
  t.PosList[3] = text::Pad("W1AW", 80);
  // The first index is the hour column and the second the slot, but the dump goes by slot: this 7
  // is printed on the line for slot 1 as its third number.
  t.HeardTable[2][1] = 7;
  t.TrackMemory[1] = "TRACK   ";
  StoreViewRing(rig.st, "N0ABC>APRS:>hi  ");
  std::string want =
      "[PosList]\n0\tN0VEM     201200 @201200/3957.00N/08300.00W-\n3\tW1AW\n"
      "[LatestList]\n[HeaderList]\n"
      "[HeardTable]\n1\t0 0 7 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      "[BeaconTextList]\n[TrackMemory]\n1\tTRACK\n[ViewRing]\n0\tN0ABC>APRS:>hi\n";
  // Trailing blanks are trimmed from the padded records, unused slots are left out, and a section
  // with no entries keeps its heading.
  EXPECT_EQ(TablesDump(rig.st), want);
}

TEST(RunFiles, ScreenTextIsOneLinePerRow) {
  Rig rig;
  rig.tp.screen.PrintAt(2, 3, "hello  ");
  std::string s = ScreenText(rig.st);
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 25);
  // Row 1 is empty, row 2 has two blanks before column 3 and loses those after the word, and two
  // empty rows follow: 1 + 8 + 2 = 11 characters.
  EXPECT_EQ(s.substr(0, 11), "\n  hello\n\n\n");
}

}  // namespace

namespace {

TEST(Housekeeping, ScreenSaverFromStartUpWhenNoKeyWasEverPressed) {
  Rig rig(TemplateDir());
  std::vector<std::string> lines;
  // Stops here if the file cannot be read, since the next step writes to a fixed index. The
  // changed file has to be in place before StartUp reads it.
  ASSERT_TRUE(rig.tp.files.ReadLines("\\CFIG71.VEM", lines));
  lines[19] = "0,-1";  // screen saver on
  rig.Write("\\CFIG71.VEM", lines);
  rig.StartUp();
  rig.RunFor(1);
  EXPECT_TRUE(rig.ScreenHas("ScrnSaved..."));
}

TEST(Prompt, KeysAreTheAnswerNeverCommands) {
  Rig rig;
  // Q is taken as text, Alt-S adds nothing, and the backspace removes the x, which leaves "Qy".
  rig.tp.Keys("Q{Alt-S}x{Bksp}y{Enter}");
  // Starts as true, so the check below proves that a normal answer clears the flag.
  bool escaped = true;
  EXPECT_EQ(PromptInput(rig.st, "Enter something", &escaped), "Qy");
  EXPECT_FALSE(escaped);
  EXPECT_FALSE(rig.st.core.ended);
  EXPECT_EQ(text::Left(rig.Row(23), 22), " Enter something? Qy  ");
  rig.tp.Keys("abc{Esc}");
  // Esc throws away the abc already typed. An empty answer alone does not say that, so callers
  // need the flag to tell it from a bare Enter.
  EXPECT_EQ(PromptInput(rig.st, "Again", &escaped), "");
  EXPECT_TRUE(escaped);
  // No key will ever come: the prompt ends with an empty answer.
  EXPECT_EQ(PromptInput(rig.st, "Nobody there", &escaped), "");
}

}  // namespace

namespace {

TEST(Devices, GpsOnTheSecondPortIsReadOncePerPeriod) {
  Running r;
  FakePort& aux = r.rig.Fake(2);
  aux.Open(4800);
  r.st.config.gpsAuxFlag = -1;
  r.st.config.auxPortName = "COM2:";
  r.st.core.auxCom = 2;
  r.st.core.auxOpen = true;
  // Starts the period now; the pass below must leave the port alone although far more than ten
  // characters are waiting.
  r.st.gps.lastGpsRead = Now(r.st);
  std::string sentences;
  for (int i = 0; i < 20; ++i) sentences += "$GPRMC,120000,A,3957.00,N,08300.00,W,0,0,201226,,*00\r\n";
  aux.incoming = sentences;  // about 1100 characters
  MainLoopPass(r.st);        // the period has not passed: nothing is read
  EXPECT_EQ(aux.incoming.size(), sentences.size());
  r.rig.RunFor(31);
  // A sentence is 54 characters with its line end and twenty make 1080. Fewer than 40 left means
  // that the backlog was cleared and not just one sentence taken.
  EXPECT_LT(aux.incoming.size(), 40u);
  EXPECT_GT(r.st.gps.lastGpsRead, Now(r.st) - 5);
}

}  // namespace

namespace {

TEST(Housekeeping, HourChangeMovesTheHeardTableOnOnce) {
  TestPlatformOptions o = TemplateDir();
  // 12:59:30. The first 10 s stay in hour 12, the next minute crosses 13:00, and the last one
  // stays in hour 13, where the column must not move again.
  o.startSeconds = 13 * 3600 - 30;
  Rig rig(o);
  rig.StartUp();
  rig.RunFor(10);
  const StationTables& t = rig.st.tables;
  int column = t.HourColumn;
  // Slot 0 of a column holds its hour; the counts start at slot 1.
  EXPECT_EQ(t.HeardTable[column][0], 12);
  rig.RunFor(60);
  EXPECT_EQ(t.HourColumn, column + 1);
  EXPECT_EQ(t.HeardTable[t.HourColumn][0], 13);
  rig.RunFor(60);
  EXPECT_EQ(t.HourColumn, column + 1);
}

}  // namespace

namespace {

// Started between 00:00 and 00:59 the heard table still moves off column 0,
// which the HEARD log and the backup skip.
TEST(Housekeeping, FirstHourAfterMidnightGetsItsColumn) {
  TestPlatformOptions o = TemplateDir();
  // Half past midnight, so the hour is 0 and cannot be told from an hour entry that is still zero.
  o.startSeconds = 30 * 60;
  Rig rig(o);
  rig.Sim(1, "2 N0ABC>APRS:>first hour\n");
  rig.StartUp();
  ASSERT_TRUE(rig.RunUntil([&] { return rig.st.core.rxLineCount >= 1; }, 30));
  rig.RunFor(10);
  const StationTables& t = rig.st.tables;
  EXPECT_EQ(t.HourColumn, 1);
  EXPECT_EQ(t.HeardTable[1][0], 0) << "the column is for hour 0";
  int heard = 0;
  // Starts at 1 to leave out the hour. Summing the slots finds the one packet wherever it was
  // counted, and would show a double count as 2.
  for (int slot = 1; slot < kHeardRows; ++slot) heard += t.HeardTable[1][slot];
  EXPECT_EQ(heard, 1);
}

}  // namespace
