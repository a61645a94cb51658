// Morse timing on the recording speaker, the channel-load meter, meteor-scatter
// slots, net-control cycling and the analysis of the own packets heard back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// The tones as text: "." 1 unit of 800 Hz, "-" 3 units, "_" one unit of silence.
std::string Pattern(const std::vector<pf::ToneRequest>& tones, double unit) {
  std::string out;
  for (const pf::ToneRequest& t : tones) {
    // Lengths are counted in units so that one notation serves every speed.
    const int units = static_cast<int>(std::lround(t.ticks / unit));
    if (t.hz == 0) out += std::string(static_cast<std::size_t>(units), '_');
    else out += units == 1 ? "." : units == 3 ? "-" : "?";
    // Rounding would hide a tone of 1.2 units, so the length must also be a whole number of units.
    EXPECT_NEAR(t.ticks, units * unit, 1e-9);
    if (t.hz != 0) {
      EXPECT_EQ(t.hz, 800);
    }
  }
  return out;
}

TEST(Cw, TimingAtTheConfiguredSpeed) {
  struct Case {
    float wpm;
    // The unit is 15 / wpm ticks: 1 at 15 wpm, 0.5 at 30, and 3 at the 5 wpm that stand in for 0.
    // The four blanks of sound after a letter are the unit that follows each element and the three
    // that close the character.
    double unit;  // clock ticks
    const char* text;
    const char* pattern;
  };
  const Case cases[] = {
      {15, 1, "et", ".____-____"},                  // dot 2u, dash 4u, 3u more after each character
      {30, 0.5, "E*-E", ".____.____"},              // characters not in the table are skipped silently
      {0, 3, "E E", ".____" "_______________" ".____"},  // speed 0 is 5 wpm; a blank is 3 x (3u + u) + 3u
  };
  for (const Case& c : cases) {
    TestPlatform tp;
    Station st(tp.pf());
    st.config.cwSpeed = c.wpm;
    SendCw(st, c.text);
    EXPECT_EQ(Pattern(tp.speaker.tones, c.unit), c.pattern) << c.text;
    EXPECT_EQ(tp.clock.Elapsed(), 0) << "queued on the speaker, the station goes on";
  }
  // Lower case is accepted, as in the texts sent above.
  EXPECT_EQ(MorseCode('d'), "-..");
  EXPECT_EQ(MorseCode('?'), "..--..");
  EXPECT_EQ(MorseCode('0'), "-----");
}

TEST(Cw, TheTestKeySendsTheOwnCall) {
  Rig rig(TemplateDir());
  rig.StartUp();
  // Start-up may sound tones of its own, which must not be counted.
  rig.tp.speaker.tones.clear();
  rig.tp.Keys("CWT");
  rig.RunFor(1);
  // "test de N0VEM": 12 characters with a sound (the blanks count as characters).
  int gaps = 0;
  // Counts the silences of three ticks, the gap that closes a character when the unit is one tick.
  for (const pf::ToneRequest& t : rig.tp.speaker.tones) gaps += t.hz == 0 && std::lround(t.ticks) == 3;
  EXPECT_GE(gaps, 12);
}

TEST(ChannelLoad, PercentAndFrameColour) {
  struct Case {
    // 15 seconds with 7.5 lines count as 100%: 20 lines are 266.7, shown cut to 266, and 2 lines
    // are 26%, too little to be shown.
    long lines;
    const char* shown;  // nullptr: nothing shown
    int colour;
  };
  const Case cases[] = {{20, " Channel Load is at 266%", 12}, {6, " Channel Load is at 80%", 14},
                        {4, " Channel Load is at 53%", 10}, {2, nullptr, 0}};
  for (const Case& c : cases) {
    Rig rig;
    // The rig is not started here, so the screen measures the meter draws with are set by hand.
    rig.st.core.textRows = 25;
    rig.st.core.cellHeight = 14;
    ChannelLoadMeter(rig.st);  // the first measurement only starts the count
    // The meter works on the growth of the counter since its last measurement, over the 15 seconds
    // that pass next.
    rig.st.core.rxLineCount += c.lines;
    rig.tp.clock.Advance(15);
    ChannelLoadMeter(rig.st);
    const std::string row = rig.Row(25);
    if (!c.shown) {
      EXPECT_EQ(row.find("Channel Load"), std::string::npos) << c.lines;
      continue;
    }
    EXPECT_EQ(text::RTrim(text::Mid(row, 56)), c.shown) << c.lines;
    // Column 56 starts at pixel 440 and row 25 at pixel 336, so the point (438, 341) is on the
    // frame just left of the text.
    EXPECT_EQ(rig.tp.screen.Point(55 * 8 - 2, 24 * 14 + 5), c.colour) << c.lines;
  }
}

TEST(MeteorScatter, BurstsOnlyInTheOwnSlot) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = rig.Sim(1);
  rig.StartUp();
  rig.st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3900.00N/07600.00W-", 80);
  // The text sent in a burst is taken from column 26 of the own LATEST entry.
  text::SetMid(rig.st.tables.LatestList[0], 26, "^9A", 3);
  rig.st.tx.meteorFlag = -1;
  rig.st.tx.dutyCycle = 100;  // no thinning: every round in the slot sends
  std::vector<int> seconds;
  // Only frames whose text after the colon is exactly the burst text are noted, with their second
  // within the minute; other beacons do not count.
  tnc.SetLogListener([&](const pf::TncLogEntry& e) {
    if (e.kind == pf::TncLogEntry::kFrame && text::Mid(e.text, text::Find(e.text, ":") + 1) == "^9A")
      seconds.push_back(static_cast<int>(Now(rig.st)) % 60);
  });
  rig.RunFor(240);
  // Must stop the test: on an empty list both checks below would pass.
  ASSERT_FALSE(seconds.empty());
  // Two seconds beyond the slot are allowed for frames of a burst begun near its end.
  EXPECT_TRUE(std::all_of(seconds.begin(), seconds.end(), [](int s) { return s < 15 + 2; }))
      << "slot 2 is seconds 00 to 14";
  EXPECT_EQ(seconds.size() % 20, 0u) << "8 + 100/8 = 20 repeats per burst";
  EXPECT_TRUE(rig.ScreenHas(" TRANSMITTING MSCATTER"));
}

TEST(NetCycle, RecordsMarkedKeptGoOutOneAtATime) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = rig.Sim(1);
  rig.StartUp();
  rig.RunFor(20);
  auto& t = rig.st.tables;
  t.StationCount = 2;
  // The mark in column 18 decides: '*' is cycled, while the '@' of W1AW below keeps it off the
  // air.
  t.PosList[1] = text::Pad("EVENT     201200 *201200z3958.00N/08301.00W/Field day", 80);
  t.PosList[2] = text::Pad("W1AW      201200 @201200z3958.00N/08301.00W-", 80);
  rig.st.tx.netControl = -1;
  rig.st.tx.cyclePeriod = 60;
  // More than three cycle periods, enough for at least one turn.
  rig.RunFor(200);
  auto sent = tnc.Transmitted();
  const long n = std::count_if(sent.begin(), sent.end(), [](const std::string& f) {
    // On the air the name has nine characters, one less than the key, followed by the mark.
    return f.find(":;EVENT    *201200z3958.00N/08301.00W/Field day") != std::string::npos;
  });
  EXPECT_GE(n, 1);
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& f) { return f.find("W1AW") != std::string::npos; }), 0);
}

// A station on the stand-in that hears its own frames digipeated back.
struct Echoing {
  // Must stay declared before tnc: members are built in this order, and the reference is taken
  // from the finished rig.
  Rig rig{TemplateDir()};
  pf::SimTncPort& tnc;
  explicit Echoing(const std::string& options) : tnc(rig.Sim(1, "", options)) {}
};

TEST(DigipeatAnalysis, EchoHeardOrNotNoticed) {
  {
    // The port repeats each own frame by way of RELAY after a delay of 3.
    Echoing e("echo=RELAY,delay=3");
    e.rig.StartUp();
    e.rig.RunFor(60);
    EXPECT_GT(e.rig.st.tx.lastOwnEcho, 0) << "the own frame came back";
    EXPECT_FALSE(e.rig.ScreenHas("did not see a DIGIpeat"));
  }
  {
    Echoing e("");
    e.rig.StartUp();
    e.rig.RunFor(30);
    EXPECT_TRUE(e.rig.ScreenHas(" VEMO did not see a DIGIpeat of your last packet...  "));
    // Once per transmission: cleared, it stays away until the next one is checked.
    BlankRow(e.rig.st, e.rig.st.core.textRows);
    // With sending off there is no new packet to check, so the notice may not return in the 1000
    // seconds that follow.
    e.rig.st.tx.txEnabled = 0;
    e.rig.RunFor(1000);
    EXPECT_FALSE(e.rig.ScreenHas("did not see a DIGIpeat"));
  }
  {
    Echoing e("");
    e.rig.StartUp();
    // Set after start-up, so it is the path in force when the check comes due.
    e.rig.st.config.unprotoPath = " VIA GATE";
    e.rig.RunFor(30);
    EXPECT_FALSE(e.rig.ScreenHas("did not see a DIGIpeat")) << "no check through a gateway";
  }
}

TEST(DigipeatAnalysis, SpaceModeCongratulatesAndBacksOff) {
  Echoing e("echo=RS0ISS,delay=2");
  e.rig.StartUp();
  e.rig.st.config.spaceFlag = -1;
  e.rig.st.config.unprotoPath = " VIA RS0ISS";
  e.rig.RunFor(20);
  EXPECT_TRUE(e.rig.ScreenHas(" CONGRATS!!!   YOUR PACKET WAS DIGIPEATED!!"));
  // One digipeated packet is enough: both the beacon and the position interval go to their longest
  // value.
  EXPECT_EQ(e.rig.st.tx.beaconPeriod, MaximumPeriod(e.rig.st));
  EXPECT_EQ(e.rig.st.tx.posInterval, MaximumPeriod(e.rig.st));
  EXPECT_LT(SecondsSinceOwnDigipeat(e.rig.st), 20);
  const auto& tones = e.rig.tp.speaker.tones;
  EXPECT_GE(std::count_if(tones.begin(), tones.end(), [](const pf::ToneRequest& t) { return t.hz == 1600; }), 5);
}

TEST(DigipeatAnalysis, RelayHeardNeedsThePathsDigipeater) {
  Rig rig;
  // Moves the clock off zero, because a relayHeardTime of 0 stands for not heard.
  rig.tp.clock.Advance(100);
  rig.st.config.unprotoPath = " VIA RS0ISS";
  RelayHeard(rig.st, "W1AW      ");
  EXPECT_EQ(rig.st.tx.relayHeardTime, 0);
  RelayHeard(rig.st, "RS0ISS    ");
  EXPECT_EQ(rig.st.tx.relayHeardTime, Now(rig.st));
  // Set back so that the earlier hit cannot be taken for a new one.
  rig.st.tx.relayHeardTime = 0;
  rig.st.config.unprotoPath = "";
  RelayHeard(rig.st, "RS0ISS    ");
  EXPECT_EQ(rig.st.tx.relayHeardTime, 0) << "no path, no relay";
}

}  // namespace
