// The NMEA decoder: sentences from the own GPS and inside received packets
// become records in the time-stamped layout; damaged ones move nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/text.h"
#include "station/station.h"
#include "tests/station/gps/gps_helpers.h"
#include "tests/station/reception/rx_helpers.h"

namespace {

// The own station's record from the receipt time on, trailing blanks removed.
std::string OwnFrom11(RxStation& rx) { return text::RTrim(text::Mid(rx.st.tables.PosList[0], 11)); }

TEST(Nmea, OwnSentencesBecomeTheOwnRecord) {
  struct Case {
    std::vector<std::string> sentences;
    std::string record;  // from column 11
  } cases[] = {
      {{Nmea("GPRMC,170512,A,4003.00,N,08254.00,W,023.5,045.0,201226,,")},
       "201200 @201705z4003.00N/08254.00W-045/023/VEMO/good RMC Fix"},
      {{Nmea("GPRMC,170512,A,3355.12,S,15112.34,E,0.0,,201226,,")},
       "201200 @201705z3355.12S/15112.34E-NUL/NUL/VEMO/good RMC Fix"},
      // GGA then VTG: one update carrying course and speed, and the altitude.
      {{Nmea("GPGGA,170512,4003.1234,N,08254.5,W,1,08,0.9,100.0,M,,,,"),
        Nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K")},
       "201200 @201705z4003.12N/08254.50W-054/005/VEMO/good GGA FIX/A=000328"},
      // Older VTG without the unit letters.
      {{Nmea("GPGGA,170512,4003.00,N,08254.00,W,2,08,0.9,,M,,,,"), Nmea("GPVTG,270.0,265.0,012.0,022.2")},
       "201200 @201705z4003.00N/08254.00W-270/012/VEMO/Last gps fix"},
      {{Nmea("GPGLL,4003.00,N,08254.00,W,170512,A"), Nmea("GPVTG,,T,,M,,N,,K")},
       "201200 @201200/4003.00N/08254.00W-VTG/ERR/VEMO/Last GLL fix"},
      {{Nmea("LCGLL,4003.00,N,08254.00,W,170512,A"), Nmea("GPVTG,010,T,,M,2,N,,K")},
       "201200 @201200/4003.00N/08254.00W-010/002/VEMO/Last LOR fix"},
      // A sentence without a checksum is taken (many receivers send none).
      {{"$GPRMC,000000,A,4003.00,N,08254.00,W,010,360,201226,,"},
       "201200 @210000z4003.00N/08254.00W-360/010/VEMO/good RMC Fix"},
  };
  for (const Case& c : cases) {
    RxStation rx;
    bool complete = false;
    for (const std::string& s : c.sentences) complete = DecodeNmea(rx.st, s);
    EXPECT_TRUE(complete) << c.sentences[0];
    EXPECT_EQ(OwnFrom11(rx), c.record) << c.sentences[0];
    EXPECT_EQ(rx.st.gps.pendingStation, -1);
  }
}

TEST(Nmea, LoneGgaWaitsThenCommitsWithoutCourse) {
  RxStation rx;
  EXPECT_FALSE(DecodeNmea(rx.st, Nmea("GPGGA,170512,4003.00,N,08254.00,W,1,08,0.9,250.5,M,,,,")));
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 26, 8), "4000.00N");   // not yet
  rx.tp.clock.Advance(2.0);
  CommitPendingGps(rx.st);
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 26, 8), "4000.00N");
  rx.tp.clock.Advance(0.5);
  CommitPendingGps(rx.st);
  EXPECT_EQ(OwnFrom11(rx), "201200 @201705z4003.00N/08254.00W-GGA/NUL/VEMO/good GGA FIX/A=000821");
  // A VTG long after its GGA only completes the fix.
  DecodeNmea(rx.st, Nmea("GPGGA,170514,4004.00,N,08254.00,W,1,08,0.9,,,,,,"));
  rx.tp.clock.Advance(2.25);
  EXPECT_TRUE(DecodeNmea(rx.st, Nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K")));
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 26, 8), "4003.00N");
  // A fix that ends after the longitude is the old PacComm form.
  RxStation old;
  DecodeNmea(old.st, Nmea("GPGGA,170512,4003.00,N,08254.00,W"));
  old.tp.clock.Advance(3);
  CommitPendingGps(old.st);
  EXPECT_EQ(text::Mid(old.st.tables.PosList[0], 52), text::Pad("/VEMO/PACCOMM  3.1", 29));
}

TEST(Nmea, TheUtcDayFollowsTheTimeZone) {
  struct Case {
    double pcSeconds;
    float zone;
    int utcClock;
    std::string gpsTime, stamp;
  } cases[] = {
      {21 * 3600.0, -5, 0, "020000", "@210200z"},   // local evening, UTC already tomorrow
      {1 * 3600.0, 3, 0, "220000", "@192200z"},     // east of Greenwich: UTC still yesterday
      {12 * 3600.0, -5, 0, "170000", "@201700z"},
      {21 * 3600.0, -5, -1, "020000", "@200200z"},  // a UTC PC clock needs no shift
  };
  for (const Case& c : cases) {
    RxStation rx(c.pcSeconds);
    rx.st.config.timeZone = c.zone;
    rx.st.config.pcClockUtcFlag = c.utcClock;
    RefreshStamps(rx.st);
    DecodeNmea(rx.st, Nmea("GPRMC," + c.gpsTime + ",A,4003.00,N,08254.00,W,0,0,201226,,"));
    EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 18, 8), c.stamp) << c.gpsTime;
  }
  // Month end: the 31st of December plus one is the 1st.
  TestPlatformOptions o;
  o.startSeconds = 22 * 3600.0;
  o.day = 31;
  TestPlatform tp(o);
  Station st(tp.pf());
  st.tables.PosList[0] = text::Pad("W8OWN     311200 @******/4000.00N/08300.00W-", kRecordWidth);
  RefreshStamps(st);
  DecodeNmea(st, Nmea("GPRMC,030000,A,4003.00,N,08254.00,W,0,0,010127,,"));
  EXPECT_EQ(text::Mid(st.tables.PosList[0], 18, 8), "@010300z");
}

TEST(Nmea, TimeLockSetsTheMinutesAndSecondsOnce) {
  RxStation rx;
  rx.st.gps.timeSyncFlag = -1;
  DecodeNmea(rx.st, Nmea("GPRMC,174233,A,4003.00,N,08254.00,W,0,0,201226,,"));
  EXPECT_EQ(rx.tp.clock.TimeText(), "12:42:33");
  EXPECT_EQ(rx.st.gps.timeSyncFlag, 0);
  EXPECT_TRUE(rx.tp.ScreenShows(" * PC now locked to GPS mins *"));
  DecodeNmea(rx.st, Nmea("GPRMC,170000,A,4003.00,N,08254.00,W,0,0,201226,,"));
  EXPECT_EQ(rx.tp.clock.TimeText(), "12:42:33");
  // Another station's time never sets our clock.
  rx.st.gps.timeSyncFlag = -1;
  rx.Feed("W8ABC>APRS:" + Nmea("GPRMC,175959,A,4003.00,N,08254.00,W,0,0,201226,,"));
  EXPECT_EQ(rx.tp.clock.TimeText(), "12:42:33");
}

TEST(Nmea, DamagedSentencesMoveNothing) {
  const std::string good = "GPRMC,170512,A,4003.00,N,08254.00,W,010,090,201226,,";
  std::string wrongSum = Nmea(good);
  wrongSum.back() = wrongSum.back() == '0' ? '1' : '0';
  const std::string cases[] = {
      wrongSum,
      Nmea(good).substr(0, 30),                                       // truncated before the checksum
      "$GPRMC,170512,A,4003.00,N,08254.00,W,010,090,201226,,*4",      // truncated checksum
      Nmea("GPRMC,170512,A,,N,08254.00,W,010,090,201226,,"),          // empty latitude
      Nmea("GPRMC,170512,A,4003.00,,08254.00,W,010,090,201226,,"),    // empty hemisphere
      Nmea("GPRMC,170512,A,9503.00,N,08254.00,W,010,090,201226,,"),   // latitude 95
      Nmea("GPRMC,170512,A,4063.00,N,08254.00,W,010,090,201226,,"),   // 63 minutes
      Nmea("GPRMC,170512,A,4003.00,N,18254.00,W,010,090,201226,,"),   // longitude 182
      Nmea("GPRMC,170512,A,40x3.00,N,08254.00,W,010,090,201226,,"),   // not a number
      Nmea("GPRMC,170512,A,403.00,N,08254.00,W,010,090,201226,,"),    // a digit short
      Nmea("GPRMC,170512,A,4003.00,Q,08254.00,W,010,090,201226,,"),   // hemisphere Q
      Nmea("GPRMC,170512,V,4003.00,N,08254.00,W,010,090,201226,,"),   // void fix
      Nmea("GPGGA,170512,4003.00,N,08254.00,W,0,00,,,,,,,"),          // GGA without a fix
      Nmea("GPGLL,4003.00,N,08254.00,W,170512,V"),                    // void GLL
      "$GPRMC,170512,A,4003.00,N,08254.00,W,010,090,201226,\x01\xff,",  // binary garbage
      "\xfe\x80$GP\x02MC,,,,",
      "$" + std::string(300, 'A'),
      "$",
      "",
  };
  for (const std::string& s : cases) {
    RxStation rx;
    std::string before = rx.st.tables.PosList[0];
    DecodeNmea(rx.st, s);
    rx.tp.clock.Advance(3);
    CommitPendingGps(rx.st);
    EXPECT_EQ(rx.st.tables.PosList[0], before) << s;
    EXPECT_EQ(rx.st.tables.StationCount, 0) << s;
  }
  // Absurd course or speed leave the position good but no course.
  for (const std::string& cs : {std::string("-3,090"), std::string("010,400"), std::string("1e9,090"),
                                std::string("abc,def")}) {
    RxStation rx;
    DecodeNmea(rx.st, Nmea("GPRMC,170512,A,4003.00,N,08254.00,W," + cs + ",201226,,"));
    EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 26, 26), "4003.00N/08254.00W-NUL/NUL") << cs;
  }
}

TEST(Nmea, GgaSettingIgnoresRmcAndGll) {
  RxStation rx;
  rx.st.gps.ggaFlag = -1;
  std::string before = rx.st.tables.PosList[0];
  DecodeNmea(rx.st, Nmea("GPRMC,170512,A,4003.00,N,08254.00,W,010,090,201226,,"));
  DecodeNmea(rx.st, Nmea("GPGLL,4003.00,N,08254.00,W,170512,A"));
  rx.tp.clock.Advance(3);
  CommitPendingGps(rx.st);
  EXPECT_EQ(rx.st.tables.PosList[0], before);
  DecodeNmea(rx.st, Nmea("GPGGA,170512,4003.00,N,08254.00,W,1,08,0.9,,,,,,"));
  EXPECT_TRUE(rx.tp.ScreenShows(" GGA DATA:  170512,4003.00,N,08254.00,W,1,08,0.9"));
  DecodeNmea(rx.st, Nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K"));
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 26, 8), "4003.00N");
}

TEST(Nmea, QrtMarksTheOwnGpsReport) {
  RxStation rx;
  rx.st.tx.qrtFlag = -1;
  DecodeNmea(rx.st, Nmea("GPRMC,170512,A,4003.00,N,08254.00,W,010,090,201226,,"));
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 45, 7), "090/QRT");
}

TEST(Nmea, AltitudeSentencesWriteTheAltitudeColumns) {
  RxStation rx;
  DecodeNmea(rx.st, Nmea("PGRMZ,246,f,3"));
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 70, 9), "/A=000246");
  DecodeNmea(rx.st, Nmea("PGRMZ,100.0,M,3"));
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 70, 9), "/A=000328");
  DecodeNmea(rx.st, Nmea("PGRMZ,nonsense,M,3"));
  EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 70, 9), "/A=000328");
}

TEST(Nmea, SentencesInsidePackets) {
  RxStation rx;
  // A raw RMC from a station: its position at once, tagged as raw.
  rx.Feed("W8ABC-9>GPS:" + Nmea("GPRMC,170512,A,4003.00,N,08254.00,W,023,045,201226,,"));
  EXPECT_EQ(text::Mid(rx.Record("W8ABC-9"), 18), "@201705z4003.00N/08254.00W>045/023/raw*/good RMC Fix");
  // A GGA body without "$GPGGA," is recognised and completed by the next line's VTG.
  rx.Feed("K8XYZ>APRS:170512,4001.50,N,08302.25,W,1,05,1.2,300,M,,,,");
  EXPECT_EQ(rx.Label(), "GGA:");
  EXPECT_EQ(rx.st.gps.pendingStation, FindStation(rx.st, text::Pad("K8XYZ", 10)));
  rx.Feed(Nmea("GPVTG,180.0,T,,M,012.0,N,,K"));
  EXPECT_EQ(rx.Label(), "LN2:");
  EXPECT_EQ(text::Mid(rx.Record("K8XYZ"), 26), "4001.50N/08302.25W/180/012/raw*/good GGA FIX/A=000984");
  // Two stations' GGA fixes in quick succession: the first is applied at
  // once through the deferred slot, the second waits for its VTG.
  rx.Feed("N1AAA>APRS:" + Nmea("GPGGA,170600,4010.00,N,08310.00,W,1,05,1.2,,,,,,"));
  rx.Feed("N2BBB>APRS:" + Nmea("GPGGA,170600,4020.00,N,08320.00,W,1,05,1.2,,,,,,"));
  EXPECT_EQ(text::Mid(rx.Record("N1AAA"), 26, 8), "4010.00N");
  EXPECT_EQ(text::Mid(rx.Record("N2BBB"), 26, 8), "0000.00N");
  EXPECT_EQ(rx.st.gps.pendingStation, FindStation(rx.st, text::Pad("N2BBB", 10)));
  // A damaged sentence in a packet changes nothing either.
  std::string before = rx.Record("W8ABC-9");
  rx.Feed("W8ABC-9>GPS:$GPRMC,170512,A,9903.00,N,08254.00,W,023,045,201226,,");
  EXPECT_EQ(rx.Record("W8ABC-9"), before);
}

TEST(Nmea, GgaBodyTest) {
  struct Case {
    std::string info;
    bool taken;
  } cases[] = {
      {"170512,4001.50,N,08302.25,W,1,05", true},
      {"170512.00,4001.50,N,08302.25,E,1,05", true},   // decimal seconds shift the fields
      {"170512,4001.50,S,08302.25,W,1,05", true},
      {"170512,4001.50,X,08302.25,W,1,05", false},
      {"170512,4001.50,N,08302.25,Q,1,05", false},
      {"$GPGGA,170512,4001.50,N,08302.25,W", false},
      {"Hello,world", false},
      {"", false},
  };
  for (const Case& c : cases) {
    RxStation rx;
    std::string line = "K8XYZ>APRS:" + c.info;
    EXPECT_EQ(TestGgaBody(rx.st, line, 11), c.taken) << c.info;
    if (c.taken) {
      EXPECT_EQ(line, "K8XYZ>APRS:$GPGGA," + c.info);
    }
  }
}

TEST(Nmea, ReplayLines) {
  RxStation rx;
  EXPECT_EQ(ReplayNmeaLine(rx.st, Nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K")), "");
  EXPECT_EQ(ReplayNmeaLine(rx.st, Nmea("GPGGA,170512,4003.00,N,08254.00,W,1,08,0.9,,,,,,")),
            "          201200 @201705z4003.00N/08254.00W/054/005");
  EXPECT_EQ(ReplayNmeaLine(rx.st, Nmea("GPRMC,170513,V,4003.00,N,08254.00,W,,,201226,,")), "");
  EXPECT_EQ(ReplayNmeaLine(rx.st, "garbage"), "");
}

}  // namespace

namespace {

TEST(Nmea, ReferenceStationCorrectsOtherGpsPositions) {
  RxStation rx;
  rx.st.gps.receiverOption = -1;
  rx.st.config.surveyLat = 40.0f;
  rx.st.config.surveyLon = 83.0f;
  // The own GPS reads 0.002 degree north of the surveyed spot: half of it is the first average.
  DecodeNmea(rx.st, Nmea("GPRMC,170512,A,4000.12,N,08300.00,W,000,000,201226,,"));
  EXPECT_NEAR(rx.st.gps.pdcLatError, -0.001, 1e-6);
  EXPECT_FALSE(rx.tp.ScreenShows("WARNING!"));
  rx.Feed("W8ABC-9>GPS:" + Nmea("GPRMC,170512,A,4010.00,N,08310.00,W,023,045,201226,,"));
  EXPECT_EQ(text::Mid(rx.Record("W8ABC-9"), 26, 18), "4009.94N/08310.00W");
  // A reading far off warns, and an average that large is dropped.
  DecodeNmea(rx.st, Nmea("GPRMC,170513,A,4000.60,N,08300.00,W,000,000,201226,,"));
  EXPECT_TRUE(rx.tp.ScreenShows(" WARNING!  GPS err > 100 YDS"));
  EXPECT_EQ(rx.st.gps.pdcLatError, 0);
}

}  // namespace

namespace {

// The reference station on the map: the own error as figures or, within
// tolerance, a small green mark; a corrected station gets a green ring.
TEST(Nmea, ReferenceStationMarksTheMap) {
  RxStation rx;
  rx.st.ui.screenName = "MAP";
  rx.st.gps.receiverOption = -1;
  rx.st.config.surveyLat = 40.0f;
  rx.st.config.surveyLon = 83.0f;
  pf::Screen& sc = rx.tp.screen;
  const int markY = rx.st.core.cellHeight + rx.st.core.cellHeight / 2;
  DecodeNmea(rx.st, Nmea("GPRMC,170512,A,4000.01,N,08300.00,W,000,000,201226,,"));
  EXPECT_EQ(text::Mid(sc.RowText(1), 17, 4), "PDC ");
  EXPECT_EQ(sc.Point(132, markY), 10);
  EXPECT_EQ(text::Trim(text::Mid(sc.RowText(2), 17, 6)), "");
  // 0.002 degree off: the figures (units of 0.00016 degree) stand where the mark was.
  DecodeNmea(rx.st, Nmea("GPRMC,170513,A,4000.21,N,08300.00,W,000,000,201226,,"));
  EXPECT_EQ(text::Trim(text::Mid(sc.RowText(2), 17, 6)), "-11");
  EXPECT_EQ(text::Trim(text::Mid(sc.RowText(3), 17, 6)), "0");
  // Back within tolerance: the figures go again.
  rx.st.gps.pdcLatError = 0;
  DecodeNmea(rx.st, Nmea("GPRMC,170514,A,4000.00,N,08300.00,W,000,000,201226,,"));
  EXPECT_EQ(text::Trim(text::Mid(sc.RowText(2), 17, 6)), "");

  rx.st.gps.pdcLatError = -0.001;
  rx.Feed("W8ABC-9>GPS:" + Nmea("GPRMC,170515,A,4010.00,N,08310.00,W,000,000,201226,,"));
  PosFix fix = ParsePosition(rx.st.tables.PosList[FindStation(rx.st, text::Pad("W8ABC-9", 10))]);
  int x = static_cast<int>(std::lround(ProjectX(rx.st.maps, fix.lon)));
  int y = static_cast<int>(std::lround(ProjectY(rx.st.maps, fix.lat)));
  EXPECT_EQ(sc.Point(x + 12, y), 10) << x << "," << y;
}

// The own GPS's GGA waits a fifth of a second on the platform clock for its
// VTG; a GGA inside a packet does not hold up reception. On the VIEW screen
// each decoded sentence leaves a colour-3 underline.
TEST(Nmea, OwnGgaWaitsAndViewScreenIsMarked) {
  RxStation rx;
  rx.st.ui.screenName = "VIEW";
  const int y = (rx.st.core.textRows - 1) * rx.st.core.cellHeight - 1;
  float before = rx.tp.clock.Timer();
  DecodeNmea(rx.st, Nmea("GPGGA,170512,4003.00,N,08254.00,W,1,08,0.9,,,,,,"));
  EXPECT_NEAR(rx.tp.clock.Timer() - before, 0.2, 0.01);   // the timer is a float of the day
  EXPECT_EQ(rx.tp.screen.Point(60, y), 3);
  rx.tp.screen.Clear();
  before = rx.tp.clock.Timer();
  rx.Feed("W8ABC-9>GPS:" + Nmea("GPGGA,170512,4010.00,N,08310.00,W,1,08,0.9,,,,,,"));
  EXPECT_EQ(rx.tp.clock.Timer(), before);
  EXPECT_NE(rx.Record("W8ABC-9"), "");
  EXPECT_EQ(rx.tp.screen.Point(60, y), 3);
}

}  // namespace
