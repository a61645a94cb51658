// Track histories, beacon logs and replay: a history written and replayed
// in order, replay from a backup and from an NMEA log, damaged lines, the
// beacon log's contents and its request rule, logging off, a full disk, and
// the replay screen (after the run and while it runs).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/font.h"
#include "platform/text.h"
#include "station/files/files.h"
#include "station/files/replay.h"
#include "station/station.h"
#include "tests/station/gps/gps_helpers.h"
#include "tests/support/station_rig.h"

namespace {

std::string Rec(const std::string& call, const std::string& lat, const std::string& lon) {
  return text::Pad(text::Pad(call, 10) + "031200 !******/" + lat + "/" + lon + ">moving", 80);
}

struct HistoryRig : Rig {
  HistoryRig() : Rig(TemplateDir()) {
    Sim(1);
    StartUp();
    st.tables.ReceiptStamp = "031205 ";
    st.tx.loggingFlag = -1;
  }
  void Trail(int n) {
    StationTables& t = st.tables;
    for (int i = 1; i <= n; ++i)
      t.TrackMemory[i] = Rec("W8ABC-9", "40" + text::ZeroPad(i, 2) + ".00N", "083" + text::ZeroPad(i, 2) + ".50W");
    t.TrackCount = n;
    t.PosList[1] = t.TrackMemory[n];
    t.PosList[2] = Rec("K8DEF", "4100.00N", "08400.00W");
    t.StationCount = 2;
  }
  std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines;
    EXPECT_TRUE(tp.files.ReadLines(name, lines)) << name;
    return lines;
  }
};

TEST(TrackHistory, WrittenThenReplayedInOrderAndTheTrailRestarts) {
  HistoryRig r;
  r.Trail(5);
  std::vector<std::string> trail(r.st.tables.TrackMemory.begin() + 1, r.st.tables.TrackMemory.begin() + 6);
  SaveTrackHistory(r.st);
  std::vector<std::string> lines = r.Lines("HSTS\\TK031205.HST");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], text::RTrim(trail[0]));   // trailing blanks go
  int skipped = -1;
  EXPECT_EQ(ReplayRecords(r.st, ReplayKind::kHistory, lines, skipped), trail);
  EXPECT_EQ(skipped, 0);
  // The new trail starts from the two listed stations.
  EXPECT_EQ(r.st.tables.TrackCount, 2);
  EXPECT_EQ(r.st.tables.TrackMemory[2], r.st.tables.PosList[2]);

  // A second save in the same minute adds to the file instead of replacing it.
  r.st.tables.TrackMemory[3] = Rec("W8ABC-9", "4010.00N", "08310.00W");
  r.st.tables.TrackCount = 3;
  SaveTrackHistory(r.st);
  lines = r.Lines("HSTS\\TK031205.HST");
  ASSERT_EQ(lines.size(), 7u);   // its first two records were in the file already
  EXPECT_EQ(lines[6], text::RTrim(Rec("W8ABC-9", "4010.00N", "08310.00W")));
}

TEST(TrackHistory, LoggingOffFullDiskAndMissingFolder) {
  {
    HistoryRig r;
    r.st.tx.loggingFlag = 0;
    r.Trail(4);
    SaveTrackHistory(r.st);
    EXPECT_FALSE(r.tp.files.Exists("HSTS\\TK031205.HST"));
    EXPECT_EQ(r.st.tables.TrackCount, 2);   // re-seeded all the same
  }
  {
    HistoryRig r;
    r.Trail(4);
    r.tp.files.failWrites = 1;
    SaveTrackHistory(r.st);
    EXPECT_FALSE(r.tp.files.Exists("HSTS\\TK031205.HST"));
    EXPECT_EQ(r.st.tables.TrackCount, 4);   // nothing held is lost
    EXPECT_TRUE(r.ScreenHas("TRACK HISTORY NOT SAVED!"));
  }
  {
    HistoryRig r;
    r.Trail(4);
    std::filesystem::remove_all(r.tp.files.Resolve("HSTS"));
    SaveTrackHistory(r.st);
    EXPECT_EQ(r.st.core.lastErrorNumber, 76);
    EXPECT_EQ(r.st.tables.TrackCount, 2);
  }
}

TEST(Replay, MemoryBackupAndNmeaSources) {
  HistoryRig r;
  r.Trail(3);
  int skipped = -1;
  // From memory the last element (the present position) is not replayed.
  std::vector<std::string> mem = ReplayRecords(r.st, ReplayKind::kMemory, {}, skipped);
  ASSERT_EQ(mem.size(), 2u);
  EXPECT_EQ(mem[1], r.st.tables.TrackMemory[2]);
  r.st.tables.TrackCount = 1;
  EXPECT_TRUE(ReplayRecords(r.st, ReplayKind::kMemory, {}, skipped).empty());

  // A backup: its position records, up to the first line after them.
  std::vector<std::string> backup = {"c, 40 , 83 , 64 ", "l,W8ABC-9   031200 >hi",
                                     "p," + text::RTrim(Rec("W8ABC-9", "4001.00N", "08301.00W")),
                                     "p," + text::RTrim(Rec("K8DEF", "4100.00N", "08400.00W")),
                                     "a,a beacon text",
                                     "p," + text::RTrim(Rec("N8GHI", "4200.00N", "08500.00W"))};
  std::vector<std::string> b = ReplayRecords(r.st, ReplayKind::kBackup, backup, skipped);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(text::Left(b[1], 5), "K8DEF");

  // An NMEA log: each fix becomes a record of the own station, with the
  // course and speed (knots) of the last VTG or RMC.
  std::vector<std::string> nmea = {
      Nmea("GPRMC,120000,A,4000.5000,N,08300.2500,W,10.0,090.0,030127,,"),
      Nmea("GPGSV,3,1,12,01,40,083,46"),                               // no position: passed over
      Nmea("GPGGA,120010,4001.0000,N,08301.0000,W,1,08,0.9,250.0,M,,,,"),
      Nmea("GPRMC,120020,V,4002.0000,N,08302.0000,W,0.0,0.0,030127,,"),   // no fix
      "\x01\x02garbage\xff",
      Nmea("GPGGA,120030,40AA.0000,N,08303.0000,W,1,08,0.9,250.0,M,,,,"),  // bad digits
      Nmea("GPVTG,180.0,T,175.0,M,020.0,N,037.0,K"),
      Nmea("GPGGA,120040,4004.0000,N,08304.0000,W,1,08,0.9,250.0,M,,,,"),
      Nmea("GPGGA,120050,4005.0000,N,08305.0000,W,1,08,0.9,250.0,M,,,,").substr(0, 60) + "*00",  // damaged
  };
  std::vector<std::string> n = ReplayRecords(r.st, ReplayKind::kNmea, nmea, skipped);
  ASSERT_EQ(n.size(), 3u);
  const std::string& own = r.st.tables.PosList[0];
  EXPECT_EQ(text::Mid(n[0], kColLat, 8), "4000.50N");
  EXPECT_EQ(text::Mid(n[0], kColLon, 9), "08300.25W");
  EXPECT_EQ(text::Mid(n[0], kColCourse, 7), "090/010");
  EXPECT_EQ(text::Mid(n[1], kColLat, 8), "4001.00N");
  EXPECT_EQ(text::Mid(n[1], kColCourse, 7), "090/010");
  EXPECT_EQ(text::Mid(n[2], kColCourse, 7), "180/020");
  EXPECT_EQ(text::Left(n[0], 10), text::Left(own, 10));
  EXPECT_EQ(text::At(n[0], kColSymbol), text::At(own, kColSymbol));
  EXPECT_TRUE(ReplayableRecord(n[2]));
  EXPECT_EQ(skipped, 2);
}

TEST(Replay, DamagedHistoryReplaysWhatItCan) {
  static const char kBinary[] = "W8ABC-9   031200 !******/40\0\x1b.00N/08303.00W>";
  HistoryRig r;
  std::vector<std::string> lines = {
      text::RTrim(Rec("W8ABC-9", "4001.00N", "08301.00W")),
      "W8ABC-9   031200 !******/4002.0",                       // cut short
      std::string(5000, 'x'),                                  // a huge line
      std::string(kBinary, sizeof kBinary - 1),                // binary bytes
      "",
      text::RTrim(Rec("W8ABC-9", "4004.00N", "08304.00W")) + std::string(300, 'z'),  // long: cut
      text::RTrim(Rec("W8ABC-9", "4075.00N", "08304.00W")),   // no such minute
  };
  int skipped = -1;
  std::vector<std::string> got = ReplayRecords(r.st, ReplayKind::kHistory, lines, skipped);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].size(), 80u);
  EXPECT_EQ(text::Mid(got[1], kColLat, 8), "4004.00N");
  EXPECT_EQ(skipped, 4);
}

TEST(Replay, FileRShowsTheTrailWithItsBannerAndCallFilter) {
  HistoryRig r;
  r.Write("HSTS\\TRIP.HST", {text::RTrim(Rec("K8DEF", "4100.00N", "08400.00W")),
                             text::RTrim(Rec("W8ABC-9", "4001.00N", "08301.00W")),
                             "not a record",
                             text::RTrim(Rec("W8ABC-9", "4002.00N", "08302.00W")),
                             text::RTrim(Rec("K8DEF", "4101.00N", "08401.00W"))});
  r.tp.Keys("trip{Enter}w8{Enter}");
  ReplayFile(r.st);
  int rows = r.st.core.textRows;
  // The last record shown is the last W8 record; the others were passed over.
  EXPECT_EQ(text::Left(r.Row(rows), 30), text::Left(Rec("W8ABC-9", "4002.00N", "08302.00W"), 30));
  EXPECT_NE(r.Row(rows - 1).find("Replay skipped 1 unreadable lines"), std::string::npos) << r.Row(rows - 1);
  EXPECT_EQ(r.st.ui.screenName, "MAP");
  const std::string dir = std::string(VEMO_BINARY_DIR) + "/snapshots";
  std::filesystem::create_directories(dir);
  pf::LoadPcFonts();
  EXPECT_TRUE(r.tp.screen.WritePng(dir + "/replay.png"));

  // A file that is not there.
  r.tp.Keys("nosuch{Enter}");
  ReplayFile(r.st);
  EXPECT_NE(r.Row(rows - 2).find("FILE ERROR!"), std::string::npos) << r.Row(rows - 2);
}

// A window stand-in: keeps a copy of the first picture it is given to show
// for which `when` holds, so a test can look at a modal screen while it runs.
class CaptureWindow : public pf::Window {
 public:
  explicit CaptureWindow(std::function<bool(const pf::Screen&)> when) : when_(std::move(when)) {}
  void Present(const pf::Screen& screen) override {
    if (!taken && when_(screen)) {
      picture = screen;
      taken = true;
    }
  }
  void Pump(pf::Keyboard&, bool&) override {}
  void WaitEvents(const pf::Screen&, double) override {}
  bool taken = false;
  pf::Screen picture;

 private:
  std::function<bool(const pf::Screen&)> when_;
};

TEST(Replay, ScreenWhileTheTrailIsReplayed) {
  pf::LoadPcFonts();
  HistoryRig r;
  StationTables& t = r.st.tables;
  // A car heading north-west, a point every few miles.
  for (int i = 1; i <= 6; ++i)
    t.TrackMemory[i] = Rec("W8ABC-9", "40" + text::ZeroPad(i * 5, 2) + ".00N", "083" + text::ZeroPad(i * 5, 2) + ".00W");
  t.TrackCount = 7;
  t.TrackMemory[7] = t.TrackMemory[6];
  const int rows = r.st.core.textRows;
  const std::vector<uint8_t> before = r.tp.screen.VisibleRgb();
  // Caught as the third point is drawn.
  CaptureWindow window([&](const pf::Screen& s) {
    return text::StartsWith(s.VisibleRowText(rows), text::Left(t.TrackMemory[3], 79));
  });
  r.st.pf.window = &window;
  r.tp.Keys("{Enter}");
  AutoTrackReplay(r.st);
  r.st.pf.window = nullptr;
  ASSERT_TRUE(window.taken);
  const pf::Screen& shot = window.picture;
  EXPECT_EQ(shot.VisibleRowText(1).substr(50, 27), " **** REPLAYING TRACKS *** ");
  EXPECT_TRUE(text::StartsWith(shot.VisibleRowText(rows - 1),
                               " REPLAY COMMANDS: PgUp/Dn, HOME, Calls, Grid, Fast, Med, Slow, Pause, Quit"));
  const std::vector<uint8_t> during = shot.VisibleRgb();
  auto at = [](const std::vector<uint8_t>& rgb, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)) * 3;
    return std::array<uint8_t, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
  };
  EXPECT_EQ(at(during, 404, 0), shot.PaletteRgb(11));   // the banner's cyan frame
  // The points replayed so far stand on the map; the later ones not yet.
  auto changed = [&](int i) {
    PosFix fix = ParsePosition(t.TrackMemory[i]);
    const int x = static_cast<int>(ProjectX(r.st.maps, fix.lon)), y = static_cast<int>(ProjectY(r.st.maps, fix.lat));
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx)
        if (at(during, x + dx, y + dy) != at(before, x + dx, y + dy)) return true;
    return false;
  };
  EXPECT_TRUE(changed(1));
  EXPECT_TRUE(changed(3));
  EXPECT_FALSE(changed(5));
  const std::string dir = std::string(VEMO_BINARY_DIR) + "/snapshots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(shot.WritePng(dir + "/replay_running.png"));
  // Afterwards the replay's notice is gone.
  EXPECT_EQ(r.Row(rows - 1).find("REPLAY COMMANDS"), std::string::npos);
}

TEST(Replay, PausedScriptedRunEndsWhenNoKeyCanCome) {
  HistoryRig r;
  r.Trail(5);
  r.tp.Keys("{Enter}P");   // all stations, then pause: no key left to end it
  AutoTrackReplay(r.st);
  // Paused at the first record.
  EXPECT_EQ(text::Left(r.Row(r.st.core.textRows), 40), text::Left(r.st.tables.TrackMemory[1], 40));
}

TEST(BeaconLog, ContentsNameAndTheScrollRule) {
  HistoryRig r;
  StationTables& t = r.st.tables;
  for (int i = 1; i <= 5; ++i) t.BeaconTextList[i] = text::Pad("W8ABC>APRS:>beacon " + std::to_string(i), 120);
  t.BeaconTextCount = 5;
  SaveBeaconLog(r.st);
  std::vector<std::string> lines = r.Lines("LOGS\\BL031205.LOG");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4], "W8ABC>APRS:>beacon 5");
  EXPECT_EQ(r.st.files.lastLoggedBeacon, t.BeaconTextList[4]);

  // In DX-cluster mode the name begins DX.
  r.st.config.dxClusterFlag = -1;
  r.st.tables.ReceiptStamp = "031206 ";
  SaveBeaconLog(r.st);
  EXPECT_TRUE(r.tp.files.Exists("LOGS\\DX031206.LOG"));
  r.st.config.dxClusterFlag = 0;

  // The list scrolling: a log only once the texts logged last reach its front.
  r.st.tables.ReceiptStamp = "031207 ";
  r.st.files.beaconLogRequested = true;
  SaveBeaconLog(r.st);   // the marker is element 4: nothing new would be lost
  EXPECT_FALSE(r.tp.files.Exists("LOGS\\BL031207.LOG"));
  r.st.files.beaconLogRequested = false;   // Housekeeping's turn: already served
  SaveBeaconLog(r.st);
  EXPECT_FALSE(r.tp.files.Exists("LOGS\\BL031207.LOG"));
  for (int i = 1; i <= 3; ++i) t.BeaconTextList[i] = t.BeaconTextList[i + 2];
  t.BeaconTextCount = 3;  // element 2 is now the marker
  r.st.files.beaconLogRequested = true;
  SaveBeaconLog(r.st);
  EXPECT_TRUE(r.tp.files.Exists("LOGS\\BL031207.LOG"));
  r.st.files.beaconLogRequested = false;

  // Logging off and no save asked: nothing; a backup save's request: written.
  r.st.tx.loggingFlag = 0;
  r.st.tables.ReceiptStamp = "031208 ";
  SaveBeaconLog(r.st);
  EXPECT_FALSE(r.tp.files.Exists("LOGS\\BL031208.LOG"));
  r.st.files.saveRequested = true;
  SaveBeaconLog(r.st);
  EXPECT_TRUE(r.tp.files.Exists("LOGS\\BL031208.LOG"));
  EXPECT_FALSE(r.st.files.saveRequested);
}

}  // namespace
