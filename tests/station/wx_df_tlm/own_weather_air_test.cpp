// The own weather report as it leaves on the air (the TNC stand-in's
// transmit log), from the instrument and from the manual entry, and read
// back by the station's own reception and by Direwolf's decoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/device_sim.h"
#include "platform/text.h"
#include "station/station.h"
#include "tests/station/gps/gps_helpers.h"
#include "tests/station/reception/rx_helpers.h"
#include "tests/station/transmit/direwolf_fixture.h"
#include "tests/support/station_rig.h"

namespace {

const std::string kOwnPosition = "3957.00N/08300.00W";

// A started weather station on the stand-in. `readings` feed the instrument
// ("seconds reading" lines; the station reads when two lines wait); `keys` go through the manual entry. Returns the
// last own position frame's text after the position.
std::string OwnWeatherOnAir(const std::string& readings, int gauge, const std::string& keys) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = rig.Sim(1);
  rig.StartUp();
  Station& st = rig.st;
  st.tables.PosList[0] = text::Pad("N0VEM-9   201200 @201200/" + kOwnPosition + "_", kRecordWidth);
  rig.RunFor(30);
  if (!readings.empty()) {
    std::ofstream(rig.tp.dir + "/SYSTEM/WXAIR.DAT") << readings;
    std::string error;
    auto wx = pf::DeviceSimPort::Make("SYSTEM/WXAIR.DAT", rig.tp.dir, rig.tp.clock, error);
    if (!wx) return error;
    wx->Open(2400);
    rig.tp.ports.Set(2, std::move(wx));
    st.config.wxFlag = -1;
    st.config.rainGaugeUnit = gauge;
    st.config.devicePeriod = 5;
    st.core.auxCom = 2;
    st.core.auxOpen = true;
  } else {
    rig.tp.Keys(keys);
    EnterWx(st);
  }
  rig.RunFor(30);
  st.tx.NextPositionTime = Now(st);   // the next posit now, whatever its period
  rig.RunFor(5);
  std::string last;
  for (const std::string& f : tnc.Transmitted()) {
    const auto at = f.find(kOwnPosition);
    if (at != std::string::npos) last = f.substr(at + kOwnPosition.size());
  }
  return last;
}

TEST(OwnWeather, ReportsOnTheAir) {
  const struct {
    std::string readings;   // instrument, or
    int gauge;
    std::string keys;       // manual entry
    std::string sent;
  } cases[] = {
      // Instrument: no gust, humidity or pressure sensors; rain from the second reading on.
      {"0 !!40A7C00000012\n0 !!40A7C00000012\n10 !!40A7C00000014\n10 !!40A7C00000014\n", 10, "", "_090/010g...t068r020p020h..b....."},
      {"0 !!0001E00000012\n0 !!0001E00000012\n", 0, "", "_360/000g...t-26r...p...h..b....."},   // north, freezing, no gauge
      {"0 !!40A7C000000FF\n0 !!40A7C000000FF\n", 99, "", "_090/010g...t068r...p...h..b.....#255"},   // the raw counter
      // Manual: dew point 55 at 72 F gives 55 % humidity; 2 tenths of rain; 1012.3 mbar.
      {"", 0, "270{Enter}15{Enter}72{Enter}55{Enter}2{Enter}123{Enter}{Enter}",
       "_270/015g...t072r020p...h55b10123"},
      {"", 0, "90{Enter}5{Enter}-5{Enter}{Enter}{Enter}{Enter}{Enter}", "_090/005g...t-05r...p...h..b....."},
      {"", 0, "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}", "_000/000g...t...r...p...h..b....."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OwnWeatherOnAir(c.readings, c.gauge, c.keys), c.sent) << c.readings << c.keys;
}

// What the station sends, another station of this kind and Direwolf read back.
TEST(OwnWeather, DecodedByTheStationAndByDirewolf) {
  const std::string sent = OwnWeatherOnAir("", 0, "270{Enter}15{Enter}-5{Enter}-12{Enter}2{Enter}123{Enter}{Enter}");
  ASSERT_EQ(sent, "_270/015g...t-05r020p...h71b10123");
  RxStation rx;
  rx.st.config.highTempAlarm = 100;
  rx.st.config.lowTempAlarm = 0;
  rx.st.config.alarmRange = 60;
  rx.st.maps.centre = {39.95, 83.0};
  rx.Feed("N0VEM-9>APRS:@201200z" + kOwnPosition + sent);
  const std::string r = rx.Record("N0VEM-9");
  EXPECT_EQ(text::RTrim(text::Mid(r, 44)), sent) << r;
  WeatherLine(rx.st, FindStation(rx.st, text::Pad("N0VEM-9", 10)));
  EXPECT_NE(rx.tp.screen.RowText(1).find("270:15 MPH -05\xF8" "F 0.20 in"), std::string::npos)
      << rx.tp.screen.RowText(1);
  EXPECT_EQ(WeatherAlarmTest(rx.st, r), 12);   // below the low limit
  rx.st.config.lowTempAlarm = -10;
  EXPECT_EQ(WeatherAlarmTest(rx.st, r), 0);
  rx.st.config.rainAlarm = 2;                   // tenths: 0.20 in reaches it
  EXPECT_EQ(WeatherAlarmTest(rx.st, r), 12);

  const std::string program = FindProgram("decode_aprs");
  if (program.empty()) GTEST_SKIP() << "decode_aprs is not installed (Debian package \"direwolf\")";
  const std::string file = rx.tp.dir + "/wx.txt";
  std::ofstream(file) << "N0VEM-9>APRS:@201200z" << kOwnPosition << sent << "\n";
  std::string out;
  if (FILE* p = ::popen((program + " < " + file).c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  EXPECT_TRUE(Has(out, "direction 270")) << out;
  EXPECT_TRUE(Has(out, "temperature -5")) << out;
  EXPECT_TRUE(Has(out, "rain 0.20 in last hour")) << out;
  EXPECT_TRUE(Has(out, "humidity 71")) << out;
  EXPECT_TRUE(Has(out, "barometer 29.9")) << out;
}

// A new temperature or rain is a changed report: the next one follows soon.
TEST(OwnWeather, ANewTemperatureIsAChangedReport) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  rig.RunFor(30);
  Station& st = rig.st;
  st.tables.PosList[0] = text::Pad("N0VEM-9   201200 @201200/" + kOwnPosition + "_090/010g...t068r...", kRecordWidth);
  st.tx.NextPositionTime = Now(st);
  rig.RunFor(6);
  st.tx.NextPositionTime = Now(st);
  rig.RunFor(6);   // the same again: the period grows
  ASSERT_EQ(text::Mid(st.tx.lastPosit, 27), "_090/010g...t068r...");
  ASSERT_GT(st.tx.posInterval, 8);
  text::SetMid(st.tables.PosList[0], 59, "9", 1);   // 068 -> 069
  st.tx.NextPositionTime = Now(st);
  rig.RunFor(6);
  EXPECT_FLOAT_EQ(st.tx.posInterval, 8);
}

// A GPS on a weather station moves the position only: course, speed, notes
// and altitude would land on the wind, temperature and rain.
TEST(OwnWeather, TheGpsMovesOnlyThePosition) {
  const std::string fields = "_270/015g...t072r020p...h55b10123";
  const std::vector<std::string> fixes[] = {
      {Nmea("GPRMC,170512,A,4003.00,N,08254.00,W,023.5,045.0,201226,,")},
      {Nmea("GPGGA,170512,4003.00,N,08254.00,W,1,08,0.9,100.0,M,,,,"), Nmea("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K")},
      {Nmea("PGRMZ,1234,f,3"), Nmea("GPRMC,170512,A,4003.00,N,08254.00,W,023.5,045.0,201226,,")},
  };
  for (bool instrument : {false, true}) {
    for (const auto& fix : fixes) {
      RxStation rx;
      std::string& own = rx.st.tables.PosList[0];
      text::SetMid(own, 18, "@201200/" + kOwnPosition + fields, kRecordWidth - 17);
      rx.st.config.wxFlag = instrument ? -1 : 0;
      if (instrument) text::SetAt(own, kColSymbol, 'W');   // the instrument alone says so
      for (const std::string& s : fix) DecodeNmea(rx.st, s);
      EXPECT_EQ(text::Mid(own, 26, 18), "4003.00N/08254.00W") << fix[0];
      EXPECT_EQ(text::RTrim(text::Mid(own, 45)), fields.substr(1)) << fix[0] << own;
    }
  }
}

}  // namespace
