// Weather fields in and out: U-II readings and their rain rings, the manual
// entry, the weather line, the alarm test and screen, N, and the weather
// instrument stand-in driving the own record through the main loop.
#include <gtest/gtest.h>

#include "platform/device_sim.h"
#include "platform/text.h"
#include "station/station.h"
#include "tests/station/reception/rx_helpers.h"
#include "tests/support/station_rig.h"

namespace {

// A weather station record: position near the map centre, fields from column 44.
std::string WxRecord(const std::string& call, const std::string& fields, double lat = 40.0) {
  LatLonText p = EncodeLatLon(lat, 83.0);
  return text::Pad(text::Pad(call, 10) + "201200 @201200z" + p.lat + "/" + p.lon + fields, kRecordWidth);
}

TEST(Weather, UiiReadings) {
  struct Case {
    std::string line;
    int gauge;
    std::string report;
  } cases[] = {
      {"!!40A7C00000012", 0, "_090/010g...t068r...p...h..b....."},
      {"!!00A7C00000012", 0, "_360/010g...t068r...p...h..b....."},  // north is 360
      {"!#F507C00000012", 0, "_337/050g...t068r...p...h..b....."},      // "#": 0x50 = 80 kph -> 50 mph
      {"!!4001E00000012", 0, "_090/000g...t-26r...p...h..b....."},
      {"!!40033000000FF", 99, "_090/000g...t-05r...p...h..b.....#255"},  // raw counter
      {"!!40A7C000", 0, ""},                        // not 15 characters
      {"!!4GA7C00000012", 0, ""},                   // not a hexadecimal digit
      {"!!40a7c00000012", 0, ""},
  };
  for (const Case& c : cases) {
    RxStation rx;
    rx.st.config.rainGaugeUnit = c.gauge;
    EXPECT_EQ(DecodeUiiReading(rx.st, c.line), c.report) << c.line;
  }
}

TEST(Weather, RainRingsReportTheLastHourAndDay) {
  RxStation rx;   // 12:00:00
  rx.st.config.rainGaugeUnit = 10;
  // Gauge 10: counter 0x12 = 18 tips is 180 hundredths; the first reading starts the rings.
  EXPECT_EQ(DecodeUiiReading(rx.st, "!!40A7C00000012"), "_090/010g...t068r...p...h..b.....");
  rx.tp.clock.Advance(300);
  EXPECT_EQ(DecodeUiiReading(rx.st, "!!40A7C00000014"), "_090/010g...t068r020p020h..b.....");
  rx.tp.clock.Advance(600);   // the next ten minutes: the reading before is remembered
  EXPECT_EQ(DecodeUiiReading(rx.st, "!!40A7C00000015"), "_090/010g...t068r030p030h..b.....");
  // No rain for a while: the same rain, and the day's rain is kept for when it starts again.
  rx.tp.clock.Advance(600);
  EXPECT_EQ(DecodeUiiReading(rx.st, "!!40A7C00000015"), "_090/010g...t068r030p030h..b.....");
  // A falling counter (the instrument was reset) restarts the rings.
  EXPECT_EQ(DecodeUiiReading(rx.st, "!!40A7C00000001"), "_090/010g...t068r...p...h..b.....");
  EXPECT_EQ(rx.st.wx.rainSlot, 9);
  EXPECT_EQ(DecodeUiiReading(rx.st, "!!40A7C00000001"), "_090/010g...t068r...p...h..b.....");
  // Dry from then on: a known nothing.
  rx.tp.clock.Advance(300);
  EXPECT_EQ(DecodeUiiReading(rx.st, "!!40A7C00000001"), "_090/010g...t068r000p000h..b.....");
}

TEST(Weather, ManualEntry) {
  struct Case {
    std::string keys;
    std::string fields;   // columns 44 on
    bool metric;
  } cases[] = {
      // Dew point 55 at 72 F is 55 % humidity; rain in tenths goes out in hundredths.
      {"270{Enter}15{Enter}72{Enter}55{Enter}2{Enter}123{Enter}Fog{Enter}", "_270/015g...t072r020p...h55b10123", false},
      {"400{Enter}20K{Enter}-5{Enter}-5{Enter}{Enter}{Enter}{Enter}", "_000/012g...t023r...p...h..b.....", true},
      {"{Enter}{Enter}-15{Enter}-20{Enter}4S{Enter}{Enter}{Enter}", "_000/000g...t-15r...p...h77b.....s004", false},
      {"90{Enter}abc{Enter}-5{Enter}72{Enter}x{Enter}99999{Enter}{Enter}", "_090/000g...t-05r000p...h..b09999", false},
      {"90{Enter}10{Enter}20C{Enter}{Enter}{Enter}{Enter}{Enter}", "_090/010g...t068r...p...h..b.....", true},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}600{Enter}{Enter}", "_000/000g...t...r...p...h..b09600", false},
      {"{Enter}{Enter}{Enter}{Enter}{Enter}10132{Enter}{Enter}", "_000/000g...t...r...p...h..b10132", false},
  };
  for (const Case& c : cases) {
    RxStation rx;
    rx.tp.Keys(c.keys);
    EnterWx(rx.st);
    EXPECT_EQ(text::RTrim(text::Mid(rx.st.tables.PosList[0], 44)), c.fields) << c.keys;
    EXPECT_EQ(rx.st.wx.metricDisplay, c.metric) << c.keys;
    EXPECT_EQ(text::Mid(rx.st.tables.PosList[0], 1, 43), text::Mid(RxStation().st.tables.PosList[0], 1, 43));
  }
  // The free conditions go into the beacon text.
  RxStation rx;
  rx.tp.Keys("{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}Light fog{Enter}");
  EnterWx(rx.st);
  EXPECT_EQ(text::RTrim(text::Mid(rx.st.tables.LatestList[0], 18)), "@201200/Light fog");
  EXPECT_FLOAT_EQ(rx.st.tx.posInterval, 15);
}

TEST(Weather, WeatherLine) {
  struct Case {
    std::string fields;
    bool metric;
    std::string shown;
  } cases[] = {
      {"_270/015/T072/D055/WX rept", false, "270:15 MPH 072\xF8" "F Dp 055\xF8"},
      {"_270/015/T072/R123/U-II(auto)", false, "270:15 MPH 072\xF8" "F 1.23 in"},
      {"_270/015/T072/R05/WX rept", false, "270:15 MPH 072\xF8" "F 0.5 in"},
      {"_270/012/T032/WX rept", true, "270:19 KPH 0\xF8" "C        "},
      {"_NWS Wx garbled text here and more", false, "garbled text here and more"},
      // Today's weather fields: the temperature follows its "t".
      {"_246/005g021t042r000p000P000h89b10134", false, "246:05 MPH 042\xF8" "F 0.00 in"},
      {"_246/005t-05r012", false, "246:05 MPH -05\xF8" "F 0.12 in"},
      {"_246/005g...t...r...p...h..b.....", true, "246:8 KPH ---\xF8" "C        "},   // nothing known
      {"_246/005/U-II(auto)", false, "246:05 MPH ---\xF8" "F        "},
  };
  for (const Case& c : cases) {
    RxStation rx;
    rx.st.wx.metricDisplay = c.metric;
    rx.st.tables.PosList[1] = WxRecord("WX8OH", c.fields);
    rx.st.tables.StationCount = 1;
    WeatherLine(rx.st, 1);
    EXPECT_EQ(text::RTrim(rx.tp.screen.RowText(1).substr(16, 43)), text::RTrim(" WX8OH    " + c.shown)) << c.fields;
  }
  // A record full of junk stays within its place on row 1.
  RxStation rx;
  rx.st.tables.PosList[1] = text::Pad("JUNK      201200 @201200z4000.00N/08300.00W_\x01\x02" + std::string(40, '9'), 80);
  rx.st.tables.StationCount = 1;
  WeatherLine(rx.st, 1);
  EXPECT_EQ(rx.tp.screen.RowText(1).substr(59), std::string(21, ' '));
}

TEST(Weather, AlarmThresholds) {
  struct Case {
    std::string fields;
    double lat;
    int alarm;
  } cases[] = {
      {"_090/010/T068/WX rept", 40.0, 0},      // ordinary report, start-up limits
      {"_090/010/T101/WX rept", 40.0, 12},     // high temperature (limit 100)
      {"_090/010/T100/WX rept", 40.0, 12},     // at the limit
      {"_090/010/T-11/WX rept", 40.0, 12},     // below the low limit of -10
      {"_090/010/T-10/WX rept", 40.0, 0},
      {"_090/040/T068/WX rept", 40.0, 12},     // wind at the threshold of 40
      {"_090/010/T068/R50/WX rept", 40.0, 12}, // rain 50 tenths, limit 20
      {"_090/010/T068/D050/B123/R50/WX", 40.0, 0},   // "R" at column 64: not rain
      {"_090/010/T101/WX rept", 45.0, 0},      // out of the 60-mile alarm area
      {"_999/999/T999/", 40.0, 0},             // absurd values raise nothing
      {"_090/010/T-99/WX rept", 40.0, 0},
      {"_090/0x0/Tabc/Rxx/", 40.0, 0},         // garbage
      {"_090/01", 40.0, 0},                    // truncated
  };
  for (const Case& c : cases) {
    RxStation rx;
    StationConfig& cfg = rx.st.config;
    cfg.highTempAlarm = 100;
    cfg.lowTempAlarm = -10;
    cfg.windAlarm = 40;
    cfg.rainAlarm = 20;
    cfg.alarmRange = 60;
    rx.st.maps.centre = {40.0, 83.0};
    std::string r = WxRecord("WX8OH", c.fields, c.lat);
    EXPECT_EQ(WeatherAlarmTest(rx.st, r), c.alarm) << c.fields;
    int colour = 9;
    WxStationColour(rx.st, r, colour);
    bool freezing = c.fields.find("/T-") != std::string::npos && c.alarm == 0 && c.fields != "_090/010/T-99/WX rept";
    EXPECT_EQ(colour, c.alarm == 12 ? 12 : freezing ? 11 : 9) << c.fields;
  }
  // Today's weather fields raise the same alarms and the freezing colour.
  const struct {
    std::string fields;
    int alarm, colour;
  } today[] = {
      {"_090/010g015t101r000p000P000h50b10130", 12, 12},
      {"_090/010g015t068r000p000P000h50b10130", 0, 9},
      {"_090/010t025r000", 0, 11},
      {"_090/010g015h50t-11", 12, 12},
      {"_090/010g...t101", 12, 12},  // an unknown gust
      {"_090/010g015tx01", 0, 9},    // garbage: no temperature
  };
  for (const auto& c : today) {
    RxStation rx;
    StationConfig& cfg = rx.st.config;
    cfg.highTempAlarm = 100;
    cfg.lowTempAlarm = -10;
    cfg.alarmRange = 60;
    rx.st.maps.centre = {40.0, 83.0};
    std::string r = WxRecord("WX8OH", c.fields, 40.0);
    EXPECT_EQ(WeatherAlarmTest(rx.st, r), c.alarm) << c.fields;
    int colour = 9;
    WxStationColour(rx.st, r, colour);
    EXPECT_EQ(colour, c.colour) << c.fields;
  }
  // Start-up limits raise nothing for ordinary reports.
  RxStation rx;
  EXPECT_EQ(WeatherAlarmTest(rx.st, WxRecord("WX8OH", "_090/050/T098/R15/")), 0);
  // A received alarm report makes its station the alarm station.
  rx.st.config.highTempAlarm = 90;
  rx.Feed("WX8OH>APRS:@201200z4000.00N/08300.00W_090/010t095");
  rx.Feed("WX8OH>APRS:@201200z4000.00N/08300.00W_090/010/T095/WX rept");
  EXPECT_EQ(rx.st.tables.AlarmIndex, FindStation(rx.st, text::Pad("WX8OH", 10)));
}

TEST(Weather, AlarmScreen) {
  RxStation rx;
  rx.tp.Keys("H95{Enter}");
  WxAlarmScreen(rx.st);
  EXPECT_FLOAT_EQ(rx.st.config.highTempAlarm, 95);
  EXPECT_EQ(text::RTrim(rx.tp.screen.RowText(22)), " WEATHER ALARMS: 95        -99      99    99    1024");
  rx.tp.Keys("Wabc{Enter}");
  WxAlarmScreen(rx.st);
  EXPECT_FLOAT_EQ(rx.st.config.windAlarm, 99);   // not a number: kept
  rx.tp.Keys("A60{Enter}");
  WxAlarmScreen(rx.st);
  EXPECT_FLOAT_EQ(rx.st.config.alarmRange, 60);
  rx.st.tables.AlarmRaised = true;
  rx.tp.Keys("C");
  WxAlarmScreen(rx.st);
  EXPECT_FALSE(rx.st.tables.AlarmRaised);
  rx.st.wx.rainSlot = 3;
  rx.tp.Keys("Z");
  WxAlarmScreen(rx.st);
  EXPECT_EQ(rx.st.wx.rainSlot, 9);
}

TEST(Weather, NextWeatherStationWraps) {
  RxStation rx;
  auto& t = rx.st.tables;
  t.PosList[1] = WxRecord("WX8OH", "_090/010/T068/");
  t.PosList[2] = text::Pad("W8CAR     201200 @201200z4000.00N/08300.00W>", 80);
  t.PosList[3] = WxRecord("K8WX", "W090/010/T068/");
  t.StationCount = 3;
  t.HookedIndex = 2;
  NextWxStation(rx.st);
  EXPECT_EQ(rx.st.wx.nextWxSlot, 1);
  EXPECT_EQ(t.HookedIndex, -1);
  NextWxStation(rx.st);
  EXPECT_EQ(rx.st.wx.nextWxSlot, 3);
  NextWxStation(rx.st);
  EXPECT_EQ(rx.st.wx.nextWxSlot, -1);
  NextWxStation(rx.st);
  EXPECT_EQ(rx.st.wx.nextWxSlot, 1);
}

TEST(Weather, RemoteInstrumentReadings) {
  RxStation rx;
  rx.Feed("WX8OH>APRS:@201200z4000.00N/08300.00W_090/010/T068/WX rept");
  rx.Feed("WX8OH>APRS:*50E7D00000014");
  EXPECT_EQ(rx.Label(), "WX:");
  EXPECT_EQ(text::RTrim(text::Mid(rx.Record("WX8OH"), 44)), "_112/014g...t069r...p... remote)");
  // Garbage from the air leaves the record as it was.
  std::string before = rx.Record("WX8OH");
  rx.Feed("WX8OH>APRS:*5ZZ7D00000014");
  EXPECT_EQ(rx.Record("WX8OH"), before);
}

TEST(Weather, InstrumentStandInFeedsTheOwnRecord) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  std::string error;
  auto wx = pf::DeviceSimPort::Make("SYSTEM/WXDEMO.DAT", rig.tp.dir, rig.tp.clock, error);
  ASSERT_TRUE(wx) << error;
  wx->Open(2400);
  rig.tp.ports.Set(2, std::move(wx));
  StationConfig& c = rig.st.config;
  c.wxFlag = -1;
  c.rainGaugeUnit = 100;
  c.devicePeriod = 5;
  rig.st.core.auxCom = 2;
  rig.st.core.auxOpen = true;
  // Readings every 5 s; the station takes the newest one each read period.
  rig.RunFor(40);
  const std::string& own = rig.st.tables.PosList[0];
  EXPECT_EQ(text::Mid(own, 44, 17), "_135/018g...t071r") << own;
  EXPECT_NE(text::Mid(own, 61, 3), "...") << own;   // the rain of the last hour is known
  EXPECT_EQ(text::RTrim(text::Mid(own, 68)), "h..b.....") << own;
  EXPECT_TRUE(rig.ScreenHas(" N0VEM    135:18 MPH 071\xF8" "F")) << rig.tp.ScreenText();
}

// A GPS fix leaves a UTC stamp ("z") on the own record; the instrument's
// reading that follows is stamped with the station's own time and must say
// which time it is, or the report goes out hours off.
TEST(Weather, InstrumentReadingRestampsAGpsRecordInTheStationsTime) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  std::string error;
  auto wx = pf::DeviceSimPort::Make("SYSTEM/WXDEMO.DAT", rig.tp.dir, rig.tp.clock, error);
  ASSERT_TRUE(wx) << error;
  wx->Open(2400);
  rig.tp.ports.Set(2, std::move(wx));
  StationConfig& c = rig.st.config;
  c.wxFlag = -1;
  c.devicePeriod = 5;
  c.gpsTncFlag = -1;  // a GPS through the TNC, silent here
  rig.st.core.auxCom = 2;
  rig.st.core.auxOpen = true;
  text::SetMid(rig.st.tables.PosList[0], 18, "@201700z", 8);  // as the GPS writes it
  rig.RunFor(12);
  const std::string& own = rig.st.tables.PosList[0];
  ASSERT_EQ(text::Mid(own, 52, 4), "g...") << own;
  EXPECT_EQ(text::Mid(own, 18, 8), rig.st.tables.ReportStamp) << own;
}

}  // namespace
