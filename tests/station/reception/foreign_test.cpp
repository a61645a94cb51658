// Foreign report sources: DX-cluster spots into the spot list and onto the
// map by prefix or grid square, the mail list and user locations, the NWS
// position and observation files, and ARNAV bursts; damaged tables and lines;
// entering and leaving DX-cluster mode, and where a new spot is shown.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "platform/font.h"
#include "platform/text.h"
#include "station/reception/foreign.h"
#include "station/station.h"
#include "tests/support/station_rig.h"

namespace {

void Snapshot(const pf::Screen& screen, const std::string& name) {
  pf::LoadPcFonts();
  const std::string dir = std::string(VEMO_BINARY_DIR) + "/snapshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(screen.WritePng(dir + "/" + name + ".png"));
}

struct ForeignRig : Rig {
  ForeignRig() : Rig(TemplateDir()) {
    StationTables& t = st.tables;
    t.PosList[0] = text::Pad(text::Pad("W8OWN", 10) + "031200 @******/4000.00N/08300.00W-", kRecordWidth);
    t.LatestList[0] = text::Pad(text::Pad("W8OWN", 10) + "031200 NEW", kLatestWidth);
    st.maps.centre = st.maps.cursor = {40.0, 83.0};
    st.maps.range = 64;
    RefreshStamps(st);
  }
  void Dx() { st.config.dxClusterFlag = -1; }
  std::string Record(const std::string& call) {
    int slot = FindStation(st, text::Pad(call, 10));
    return slot < 0 ? std::string() : text::RTrim(st.tables.PosList[slot]);
  }
  bool HasLatest(const std::string& call) { return FindLatest(st, text::Pad(call, 10)) > 0; }
  static double Lat(const std::string& r) { return text::Val(text::Mid(r, 26, 2)) + text::Val(text::Mid(r, 28, 2)) / 60; }
  static double Lon(const std::string& r) { return text::Val(text::Mid(r, 35, 3)) + text::Val(text::Mid(r, 38, 2)) / 60; }
};

// A spot as a cluster sends it: frequency ending in column 24, the DX call
// from 27, the comment from 40, the time at 71.
std::string Spot(const std::string& user, const std::string& freq, const std::string& dx, const std::string& comment) {
  std::string s = text::Pad("DX de K1XYZ:", 24 - static_cast<int>(freq.size())) + freq;
  s = text::Pad(s, 26) + text::Pad(dx, 13) + text::Pad(comment, 31) + "1234Z";
  return "N0CLU>" + user + ":" + s;
}

TEST(PrefixTable, ReadsWhatItCanAndStopsAtEnd) {
  std::vector<std::string> lines = {"#8 ,41,83", "DL ,51,-10", "garbage", "XX,1", "YY ,abc,3",
                                    "ZZ ,95,10", std::string(300, ','), ",5,5", "JA ,36,-138", "END,0,0",
                                    "KH6,21,157"};
  std::vector<DxPrefix> t = ParsePrefixTable(lines);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[1].prefix, "DL ");
  EXPECT_EQ(t[1].lon, -10);
  EXPECT_EQ(t[2].prefix, "JA ");
  std::vector<std::string> many(600, "AB ,10,10");
  EXPECT_EQ(ParsePrefixTable(many).size(), 450u);
}

TEST(PrefixTable, ShippedTableFindsCountriesAndCallAreasWithAnOffset) {
  ForeignRig r;
  struct Case {
    const char* key;
    double lat, lon;   // the table's entry
  };
  for (const Case& c : {Case{"#8", 41, 83}, Case{"DL1ABC", 51, -10}, Case{"*3", 45, 79}, Case{"KH6XYZ", 21, 157}}) {
    std::string p = PrefixPosition(r.st, c.key);
    ASSERT_EQ(p.size(), 19u) << c.key;
    std::string rec = text::Spaces(24) + "/" + p.substr(1);   // position at record columns 26-43
    double lat = ForeignRig::Lat(rec), lon = ForeignRig::Lon(rec) * (p[18] == 'E' ? -1 : 1);
    EXPECT_LE(std::fabs(lat - c.lat), 2) << c.key << " " << p;
    EXPECT_LE(std::fabs(lon - c.lon), 3) << c.key << " " << p;
    EXPECT_EQ(p.substr(5, 3), "   ") << p;   // minutes' decimals blanked
  }
  EXPECT_EQ(PrefixPosition(r.st, "Q9ZZZ"), "");
  // Spots of one prefix land at different points.
  std::set<std::string> seen;
  for (int i = 0; i < 10; ++i) seen.insert(PrefixPosition(r.st, "DL1ABC"));
  EXPECT_GT(seen.size(), 1u);
}

TEST(DxCluster, SpotsBecomeStationsOnceAndUsersAreListed) {
  ForeignRig r;
  r.Dx();
  r.st.tx.cwEnabled = 0;
  ReceiveLine(r.st, Spot("W8ABC", "14025.0", "DL1ABC", "CW 599"));
  std::string rec = r.Record("DL1ABC");
  ASSERT_FALSE(rec.empty());
  EXPECT_EQ(text::Mid(rec, 18, 8), "*ByCall/");
  EXPECT_EQ(text::At(rec, 44), 'c');
  EXPECT_LE(std::fabs(ForeignRig::Lat(rec) - 51), 2) << rec;
  EXPECT_TRUE(r.HasLatest("W8ABC"));
  EXPECT_NE(r.st.tables.LatestList[FindLatest(r.st, text::Pad("W8ABC", 10))].find("DXcluster user"),
            std::string::npos);
  EXPECT_EQ(r.st.tables.BeaconTextCount, 1);
  EXPECT_TRUE(text::StartsWith(r.st.tables.BeaconTextList[1], "DX de K1XYZ:"));
  int stations = r.st.tables.StationCount;

  // The same spot relayed to another user: one more user, no second spot.
  ReceiveLine(r.st, Spot("N8DEF", "14025.0", "DL1ABC", "CW 599"));
  EXPECT_TRUE(r.HasLatest("N8DEF"));
  EXPECT_EQ(r.st.tables.BeaconTextCount, 1);
  EXPECT_EQ(r.st.tables.StationCount, stations);

  // A grid square in the comment wins over the prefix; IOTA spots get "i".
  ReceiveLine(r.st, Spot("W8ABC", "7050.0", "K8XYZ", "EN80 portable"));
  rec = r.Record("K8XYZ");
  EXPECT_EQ(text::Mid(rec, 18, 8), "*GridSq/");
  EXPECT_EQ(text::Mid(rec, 26, 8), "4030.00N") << rec;
  EXPECT_EQ(text::Mid(rec, 35, 9), "08300.00W") << rec;
  ReceiveLine(r.st, Spot("W8ABC", "14260.0", "G4ABC", "IOTA EU-005"));
  EXPECT_EQ(text::At(r.Record("G4ABC"), 44), 'i') << r.Record("G4ABC");

  // An announcement goes to the spot list and the MAIL log.
  ReceiveLine(r.st, "N0CLU>W8ABC:To ALL de K1XYZ: contest this weekend\a\a");
  bool mailed = false;
  for (const std::string& row : r.st.msg.mailLog) mailed |= row.find("contest this weekend") != std::string::npos;
  EXPECT_TRUE(mailed);
  ReceiveLine(r.st, "N0CLU>W8ABC:To ALL de K1XYZ: contest this weekend\a\a");
  EXPECT_EQ(r.st.tables.BeaconTextCount, 4);

  // An unknown prefix: listed as a spot, no station.
  ReceiveLine(r.st, Spot("W8ABC", "21010.0", "Q9ZZZ", "test"));
  EXPECT_EQ(r.Record("Q9ZZZ"), "");
  EXPECT_EQ(r.st.tables.BeaconTextCount, 5);
}

TEST(DxCluster, SpotFilterOnlyDecidesWhatIsEchoed) {
  struct Case {
    int filter;
    const char* freq;
    bool echoed;
  };
  for (const Case& c : {Case{2, "144200.0", true}, Case{1, "144200.0", false}, Case{1, "14025.0", true},
                        Case{0, "144200.0", true}, Case{2, "7025.0", false}}) {
    ForeignRig r;
    r.Dx();
    r.st.config.dxSpotFilter = c.filter;
    ReceiveLine(r.st, Spot("W8ABC", c.freq, "JA1ABC", "nice"));
    EXPECT_EQ(r.Row(r.st.core.textRows - 2).find("JA1ABC") != std::string::npos, c.echoed)
        << c.filter << " " << c.freq;
    EXPECT_FALSE(r.Record("JA1ABC").empty()) << c.filter << " " << c.freq;   // placed all the same
  }
}

TEST(DxCluster, UserLocationMailListAndDamagedLines) {
  ForeignRig r;
  r.Dx();
  ReceiveLine(r.st, "N0CLU>W8ABC:User         : K8ABC");
  ReceiveLine(r.st, "N0CLU>W8ABC:Location     : 40 05 N 083 00 W");
  std::string rec = r.Record("K8ABC");
  EXPECT_EQ(text::Mid(rec, 18, 8), "*DXbase/");
  EXPECT_EQ(text::Mid(rec, 26, 18), "4005.  N/08300.  W") << rec;
  EXPECT_EQ(r.st.rx.foreign.userCall, "xxxx");
  // A location without a user before it places nobody.
  int stations = r.st.tables.StationCount;
  ReceiveLine(r.st, "N0CLU>W8ABC:Location     : 41 05 N 083 00 W");
  EXPECT_EQ(r.st.tables.StationCount, stations);

  // Mail list lines, once each, sorted.
  std::string mail1 = text::Pad("N0CLU>W8ABC:  12", 22) + "  " + text::Pad("", 12) + "-" + "  K8ZZZ  2-Jan 1200Z hello";
  std::string mail2 = text::Pad("N0CLU>W8ABC:  11", 22) + "  " + text::Pad("", 12) + "-" + "  K8YYY  2-Jan 1100Z there";
  EXPECT_TRUE(CaptureDxMail(r.st, mail1));
  EXPECT_TRUE(CaptureDxMail(r.st, mail1));
  EXPECT_TRUE(CaptureDxMail(r.st, mail2));
  EXPECT_EQ(r.st.ui.dxMailCount, 2);
  SortDxList(r.st);
  EXPECT_LT(r.st.tables.HeaderList[1], r.st.tables.HeaderList[2]);
  r.st.config.dxClusterFlag = 0;
  EXPECT_FALSE(CaptureDxMail(r.st, mail1));

  // Cut short, binary and overlong cluster lines change nothing they should not.
  r.Dx();
  for (const std::string& bad : {std::string("N0CLU>W8ABC:DX de "), std::string("N0CLU>W8ABC:DX de K1XYZ:\x01\xff"),
                                 "N0CLU>W8ABC:" + std::string(200, 'D'), std::string("N0CLU>W8ABC:Locati"),
                                 std::string("N0CLU>W8ABC:User  ")}) {
    ReceiveLine(r.st, bad);
    for (int i = 0; i <= r.st.tables.StationCount; ++i) EXPECT_EQ(r.st.tables.PosList[i].size(), 80u);
  }
}

// A DX mail-list line: blanks in columns 23-24, "-" in column 37.
std::string MailLine(const std::string& number, const std::string& rest) {
  return text::Pad("N0CLU>W8ABC:  " + number, 22) + "  " + text::Spaces(12) + "-" + rest;
}

TEST(DxMode, ModesMenuSwitchesTheViewCwAndMailListAndBack) {
  Rig r(TemplateDir());
  r.Sim(1);
  r.StartUp();
  StationTables& t = r.st.tables;
  ReceiveLine(r.st, "W8ABC>APRS,WIDE2-1:>on the air");
  ASSERT_NE(t.HeaderList[FindLatest(r.st, text::Pad("W8ABC", 10))].find("W8ABC>APRS"), std::string::npos);
  // The digipeater list leaves its count as the mail count outside the mode.
  ShowDigipeaters(r.st);
  RedrawMap(r.st);
  const MapView home = r.st.maps.homeView;
  ASSERT_GT(home.range, 0);

  r.tp.Keys("MD");
  SetupMenu(r.st);
  EXPECT_EQ(r.st.config.dxClusterFlag, -1);
  EXPECT_EQ(r.st.tx.cwEnabled, -1);
  EXPECT_EQ(r.st.config.ownBeaconsOnlyFlag, 0);
  EXPECT_EQ(r.st.maps.centre.lat, 15);
  EXPECT_EQ(r.st.maps.centre.lon, 0);
  EXPECT_EQ(r.st.maps.range, 8192);
  EXPECT_FALSE(r.st.maps.redrawPending);   // the map in view was drawn again at once
  EXPECT_TRUE(r.ScreenHas("| *DX* "));
  // The mail list starts empty: no packet header passes for mail.
  ShowDigipeaters(r.st);
  EXPECT_FALSE(r.ScreenHas("W8ABC>APRS"));
  EXPECT_TRUE(CaptureDxMail(r.st, MailLine("12", "  K8ZZZ  2-Jan 1200Z hello")));
  ReceiveLine(r.st, "N0CLU>W8ABC:User         : K8ABC");
  ShowDigipeaters(r.st);
  EXPECT_TRUE(r.ScreenHas("K8ZZZ  2-Jan 1200Z hello"));

  // Left from a list screen: the home view back (drawn when the map is next
  // shown), the mail gone from the slots, the user answer forgotten.
  r.tp.Keys("MD");
  SetupMenu(r.st);
  EXPECT_EQ(r.st.config.dxClusterFlag, 0);
  EXPECT_EQ(r.st.tx.cwEnabled, 0);
  EXPECT_EQ(r.st.config.ownBeaconsOnlyFlag, -1);
  EXPECT_EQ(r.st.maps.centre.lat, home.lat);
  EXPECT_EQ(r.st.maps.centre.lon, home.lon);
  EXPECT_EQ(r.st.maps.range, home.range);
  EXPECT_TRUE(r.st.maps.redrawPending);
  EXPECT_EQ(r.st.ui.dxMailCount, 0);
  EXPECT_EQ(r.st.rx.foreign.userCall, "xxxx");
  for (int i = 1; i <= t.LatestCount; ++i) EXPECT_EQ(text::Trim(t.HeaderList[i]), "") << i;
  ShowDigipeaters(r.st);
  EXPECT_FALSE(r.ScreenHas("K8ZZZ"));

  // Ignore mode ends the DX-cluster mode the same way.
  r.tp.Keys("MD");
  SetupMenu(r.st);
  CaptureDxMail(r.st, MailLine("13", "  K8YYY  2-Jan 1300Z again"));
  r.tp.Keys("MI");
  SetupMenu(r.st);
  EXPECT_EQ(r.st.config.dxClusterFlag, 0);
  EXPECT_EQ(r.st.tx.cwEnabled, 0);
  EXPECT_EQ(r.st.maps.range, home.range);
  EXPECT_EQ(text::Trim(t.HeaderList[1]), "");
}

TEST(DxCluster, NewSpotAtItsListRowOrAboveThePacketLineWithARedLine) {
  pf::LoadPcFonts();   // pixels are looked at before the snapshot
  Rig r(TemplateDir());
  r.Sim(1);
  r.StartUp();
  r.st.config.dxClusterFlag = -1;
  r.st.tx.cwEnabled = 0;
  StationTables& t = r.st.tables;
  pf::Screen& scr = r.tp.screen;
  const int rows = r.st.core.textRows, h = r.st.core.cellHeight;

  // On the map: two rows above the packet line, a red line under it.
  RedrawMap(r.st);
  ReceiveLine(r.st, Spot("W8ABC", "14025.0", "JA1ABC", "CW 599"));
  EXPECT_TRUE(text::StartsWith(r.Row(rows - 2), "DX de K1XYZ:     14025.0  JA1ABC")) << r.Row(rows - 2);
  for (int x : {0, 100, 320, 639}) EXPECT_EQ(scr.Point(x, (rows - 2) * h - 1), 12) << x;
  Snapshot(scr, "dx_spot_echo");

  // On the spot list: printed at the row it took; the rest of the page stands.
  r.st.ui.screenName = "ALL";
  ClearScreen(r.st);
  AllList(r.st, true);
  scr.PrintAt(7, 70, "STANDS");
  const std::string modeRow = r.Row(rows - 2);
  ReceiveLine(r.st, Spot("W8ABC", "7010.0", "DL1ABC", "loud"));
  EXPECT_EQ(t.BeaconTextCount, 2);
  EXPECT_TRUE(text::StartsWith(r.Row(8), "DX de K1XYZ:      7010.0  DL1ABC")) << r.Row(8);
  EXPECT_EQ(r.Row(7).substr(69, 6), "STANDS");
  EXPECT_EQ(r.Row(rows - 2), modeRow);
  Snapshot(scr, "dx_spot_list_live");

  // Past the page's last row nothing is printed (the spot is still kept).
  for (int i = 3; i <= 16; ++i) AppendBeaconText(r.st, text::Pad("filler " + text::Num(i), kLatestWidth));
  AllList(r.st, true);
  const std::string below = r.Row(23);
  ReceiveLine(r.st, Spot("W8ABC", "21010.0", "G4XYZ", "tnx"));
  EXPECT_EQ(t.BeaconTextCount, 17);
  EXPECT_EQ(r.Row(23), below);
  for (int row = 1; row <= rows - 2; ++row) EXPECT_EQ(r.Row(row).find("G4XYZ"), std::string::npos) << row;
}

TEST(Nws, PositionsInRangeThenObservationsIntoWeatherRecords) {
  ForeignRig r;
  r.st.maps.range = 16;    // raised to 32 miles: half a degree around 40N 83W
  LoadNwsPositions(r.st);
  std::string cmh = r.Record("KCMH");
  ASSERT_FALSE(cmh.empty());
  EXPECT_EQ(text::Mid(cmh, 26, 18), "4000.  N/08253.  W") << cmh;
  EXPECT_EQ(text::At(cmh, 44), 'W');
  EXPECT_NE(cmh.find("NWS in Port Columbus"), std::string::npos) << cmh;
  EXPECT_FALSE(r.Record("KLCK").empty());
  EXPECT_EQ(r.Record("KDAY"), "");   // 39.9N 84.2W: outside the box
  EXPECT_EQ(r.st.tables.StationCount, 11);
  int count = r.st.tables.StationCount;
  LoadNwsPositions(r.st);
  EXPECT_EQ(r.st.tables.StationCount, count);   // a second load adds nobody twice

  r.Write("WX.TXT", {"KCMHCLR1151 SUNNY    142/ 62/ 48/25 12 016",
                     "KLCKSCT1151 HOT      138/150/ 47/27 15 014",      // no such temperature
                     "KCMHCLR12",                                        // cut short
                     "KZZZCLR1151 SUNNY    142/ 62/ 48/25 12 016"});    // not listed
  r.tp.Keys("WX.TXT{Enter}");
  ReadNwsData(r.st);
  cmh = r.Record("KCMH");
  EXPECT_EQ(text::Mid(cmh, 21, 4), "1151");
  EXPECT_EQ(text::Mid(cmh, 45, 31), "250/012/T062/D048/B142/NWS data") << cmh;
  EXPECT_EQ(text::Mid(r.Record("KLCK"), 45, 17), "NWS Wx garbled...");
  std::string latest = r.st.tables.LatestList[FindLatest(r.st, text::Pad("KCMH", 10))];
  EXPECT_EQ(text::Mid(latest, 26, 3), "CLR");
  EXPECT_EQ(text::Mid(latest, 29, 5), "SUNNY");

  // The sample file is in the template.
  r.tp.Keys("{Enter}");
  ReadNwsData(r.st);
  EXPECT_EQ(text::Mid(r.Record("KCMH"), 45, 12), "250/012/T062");
}

TEST(DxCluster, SpotsOnTheWorldMapAndTheSpotList) {
  Rig r(TemplateDir());
  r.Sim(1);
  r.StartUp();
  r.st.config.dxClusterFlag = -1;
  for (const char* dx : {"DL1ABC", "JA1XYZ", "K8ABC", "W6XYZ", "VE3ABC", "G4XYZ", "KH6AA", "Q9ZZZ"})
    ReceiveLine(r.st, Spot("W8ABC", "14025.0", dx, "CW 599"));
  r.st.maps.centre = r.st.maps.cursor = {15.0, 0.0};
  r.st.maps.range = 8192;
  RedrawMap(r.st);
  ShowPrefixes(r.st);
  // Prefixes printed where they lie: "DL" over Europe, "#8" in the US.
  Snapshot(r.tp.screen, "dx_world_map");
  // Nearer in, the prefixes are printed where they lie: Germany's (all at
  // 51N 10E, the last one printed shows) there, Ireland's away from it.
  r.st.maps.centre = r.st.maps.cursor = {51.0, -10.0};
  r.st.maps.range = 512;
  RedrawMap(r.st);
  ShowPrefixes(r.st);
  int row = static_cast<int>(ProjectY(r.st.maps, 51) / r.st.core.cellHeight) + 1;
  int col = static_cast<int>(ProjectX(r.st.maps, -10) / 8) + 1;
  EXPECT_NE(text::Mid(r.Row(row), col, 2), "  ") << r.Row(row);
  EXPECT_TRUE(r.ScreenHas("EI")) ;
  Snapshot(r.tp.screen, "dx_europe_prefixes");
  r.st.ui.screenName = "ALL";
  ClearScreen(r.st);
  AllList(r.st, true);
  EXPECT_TRUE(r.ScreenHas("ALL DX SPOTS, ANNOUNCEMENTS & WEATHER"));
  EXPECT_TRUE(r.ScreenHas("DX de K1XYZ:     14025.0  JA1XYZ"));
  Snapshot(r.tp.screen, "dx_spot_list");
}

TEST(Arnav, BurstBecomesTheOwnReportWithWaypoints) {
  ForeignRig r;
  FakePort& port = r.Fake(1);
  r.st.core.tncCom = 1;
  r.st.core.tncOpen = true;
  port.incoming = "BW 083 0030\rC090\rD-12\rWHOME1 N 40 0512 W 083 0030 x\r@b 01234\rZjunk\r";
  std::string line = "W8OWN    >APRS:\x02" "AN 40 0512";
  char symbol = SsidSymbol(r.st, text::Pad("W8OWN", 10));
  if (symbol == '/') symbol = '\'';
  std::string derived = ParseArnav(r.st, line, 15);
  EXPECT_EQ(text::Mid(line, 16), r.st.tables.ReportStamp + "4005.12N/08300.30W" + symbol + "090/000/A=001234/ARNAV/ARNAV data")
      << line;
  EXPECT_EQ(derived, "HOME1>APRS:!4005.12N/08300.30WoWayPoint");

  // No fix at all: the own position stays.
  line = "W8OWN    >APRS:\x02" "X";
  ParseArnav(r.st, line, 15);
  EXPECT_EQ(text::Mid(line, 16 + 8, 18), "4000.00N/08300.00W") << line;
}

TEST(Arnav, StatusBoxStandsElevenSecondsAndTheRestOfABurstIsDropped) {
  ForeignRig r;
  FakePort& port = r.Fake(1);
  r.st.core.tncCom = 1;
  r.st.core.tncOpen = true;
  r.st.config.tncPresent = -1;
  auto box = [&] { return r.Row(1).substr(59, 20); };
  port.incoming = "BW 083 0030\rC090\rD-12\rAB";   // "AB": fewer than 4 characters left
  std::string line = "W8OWN    >APRS:\x02" "AN 40 0512";
  const double before = r.tp.clock.Elapsed();
  ParseArnav(r.st, line, 15);
  // 0.2 s after the box goes up and 0.3 s before the rest is dropped, on the
  // station's clock.
  EXPECT_GE(r.tp.clock.Elapsed() - before, 0.5);
  EXPECT_LT(r.tp.clock.Elapsed() - before, 0.9);
  EXPECT_TRUE(port.incoming.empty());
  EXPECT_TRUE(r.st.core.rxAssembly.empty());
  EXPECT_EQ(box(), " PARSING ARNAV DATA ");
  // The times to go stay under the box for its 11 s, then come back.
  r.tp.clock.Advance(10);
  TopIndicators(r.st);
  EXPECT_EQ(box(), " PARSING ARNAV DATA ");
  r.tp.clock.Advance(1);
  TopIndicators(r.st);
  EXPECT_NE(box(), " PARSING ARNAV DATA ");

  // A newer status replaces it, and the times to go come back after that one.
  TimedStatusBox(r.st, " PARSING ARNAV DATA", 14, 11);
  StatusBox(r.st, " Sending to TNC ", 14);
  TopIndicators(r.st);
  EXPECT_NE(box().find("ToGo"), std::string::npos) << box();

  // Put up just before midnight, the box ends with the day, not a day later.
  r.tp.clock.SetTimeOfDay(23, 59, 55);
  TimedStatusBox(r.st, " PARSING ARNAV DATA", 14, 11);
  r.tp.clock.Advance(7);
  TopIndicators(r.st);
  EXPECT_NE(box(), " PARSING ARNAV DATA ");
}

TEST(Arnav, BurstOnTheTncPortMovesTheOwnStationWhileTheBoxStands) {
  Rig r(TemplateDir());
  FakePort& port = r.Fake(1);
  r.StartUp();
  r.st.config.gpsTncFlag = -1;   // the navigation unit shares the TNC port
  r.st.config.arnavFlag = -1;
  r.st.tx.txEnabled = 0;         // no own report goes out to say " Sending to TNC "
  auto box = [&] { return r.Row(1).substr(59, 20); };
  port.incoming = "\x02" "AN 40 0512\rBW 083 0030\rC090\rD015\r";
  r.RunFor(2);
  const std::string& own = r.st.tables.PosList[0];
  EXPECT_EQ(text::Mid(own, kColLat, 18), "4005.12N/08300.30W") << own;
  EXPECT_EQ(text::Mid(own, kColCourse, 7), "090/015") << own;
  EXPECT_EQ(box(), " PARSING ARNAV DATA ");
  r.RunFor(7);   // housekeeping (every 4.5 to 5.5 s) meanwhile leaves it standing
  EXPECT_EQ(box(), " PARSING ARNAV DATA ");
  r.RunFor(8);   // the first housekeeping after its 11 s puts the times to go back
  EXPECT_NE(box().find("OFF!"), std::string::npos) << box();
}

}  // namespace
