// The GPS as the station meets it: behind the DTR switch of the TNC port
// (HSP), passed by the TNC (SPM), on its own serial port (a pseudo-terminal
// here), and the outputs to a street-map program and the NMEA log.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/serial_host.h"
#include "platform/text.h"
#include "station/station.h"
#include "tests/station/gps/gps_helpers.h"
#include "tests/support/station_rig.h"

namespace {

const std::vector<std::string> kDrive = {
    Nmea("GPGGA,170001,4001.00,N,08301.00,W,1,08,0.9,200.0,M,,,,"),
    Nmea("GPVTG,090.0,T,,M,030.0,N,,K"),
    Nmea("GPGGA,170002,4001.10,N,08300.90,W,1,08,0.9,200.0,M,,,,"),
    Nmea("GPVTG,090.0,T,,M,031.0,N,,K"),
};

// The TNC stand-in on COM1 with a GPS playing `sentences`.
pf::SimTncPort& SimWithGps(Rig& rig, const std::vector<std::string>& sentences, bool spm,
                           const std::string& capture) {
  pf::SimTncOptions o;
  o.spm = spm;
  o.gpsSentences = sentences;
  auto port = std::make_unique<pf::SimTncPort>(rig.tp.clock, pf::ParseCapture(capture), o);
  rig.sim = port.get();
  rig.tp.ports.Set(1, std::move(port));
  return *rig.sim;
}

std::string OwnLat(Rig& rig) { return text::Mid(rig.st.tables.PosList[0], 26, 8); }

int Count(const std::string& log, const std::string& what) {
  int n = 0;
  for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
  return n;
}

TEST(GpsPorts, HspSwitchesDtrForEachFixAndKeepsTheTraffic) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = SimWithGps(rig, kDrive, false, "40 W8ABC>APRS:!4010.00N/08310.00W-Heard\n");
  rig.StartUp();
  rig.st.config.gpsTncFlag = rig.st.config.hspFlag = -1;
  rig.st.config.devicePeriod = 30;
  // The fix that falls due first after the switch (either of the drive's two).
  auto fix = [&] { return text::Mid(rig.st.tables.PosList[0], 26, 26); };
  ASSERT_TRUE(rig.RunUntil([&] { return fix() != "0000.00N/00000.00W" && fix().substr(0, 4) != "3957"; }, 20))
      << fix();
  EXPECT_TRUE(fix() == "4001.00N/08301.00W-090/030" || fix() == "4001.10N/08300.90W-090/031") << fix();
  EXPECT_TRUE(tnc.DtrOn());
  rig.RunFor(50);
  std::string log = tnc.LogText();
  EXPECT_EQ(Count(log, "DTR off"), 2) << log;
  EXPECT_EQ(Count(log, "DTR on"), 2) << log;
  EXPECT_GE(FindStation(rig.st, text::Pad("W8ABC", 10)), 1);          // traffic still decoded
  // No sentence went to the TNC while the switch listened to the GPS.
  for (const std::string& c : tnc.Commands()) EXPECT_EQ(c.find("$GP"), std::string::npos) << c;
}

TEST(GpsPorts, HspGivesUpOnAGpsWithoutAFix) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc =
      SimWithGps(rig, {Nmea("GPGGA,170001,,,,,0,00,,,,,,,"), "$GPRMC,garbage\x01\x02"}, false, "");
  rig.StartUp();
  rig.st.config.gpsTncFlag = rig.st.config.hspFlag = -1;
  std::string before = rig.st.tables.PosList[0];
  ASSERT_TRUE(rig.RunUntil([&] { return rig.ScreenHas(" HSP PORT TIME OUT..."); }, 20));
  EXPECT_EQ(text::Mid(rig.st.pf.screen.RowText(1), 60, 21), " HSP PORT TIME OUT...");   // whole, to column 80
  EXPECT_TRUE(tnc.DtrOn());
  EXPECT_EQ(rig.st.tables.PosList[0].substr(25, 18), before.substr(25, 18));
  // The next attempt comes one read period later.
  rig.RunFor(10);
  EXPECT_EQ(Count(tnc.LogText(), "DTR off"), 1);
}

TEST(GpsPorts, SpmTakesTheSentencesBetweenMonitoredLines) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = SimWithGps(rig, kDrive, true,
                                   "3 W8ABC>APRS:!4010.00N/08310.00W-Heard\n"
                                   "5 K8XYZ>APRS:!4020.00N/08320.00W-Heard\n");
  rig.StartUp();
  rig.st.config.gpsTncFlag = -1;
  ASSERT_TRUE(rig.RunUntil([&] { return text::Mid(rig.st.tables.PosList[0], 35, 9) == "08300.90W"; }, 30));
  EXPECT_EQ(text::Mid(rig.st.tables.PosList[0], 45, 7), "090/031");
  rig.RunFor(5);
  EXPECT_EQ(Count(tnc.LogText(), "DTR"), 0);
  EXPECT_GE(FindStation(rig.st, text::Pad("W8ABC", 10)), 1);
  EXPECT_GE(FindStation(rig.st, text::Pad("K8XYZ", 10)), 1);
}

// A serial GPS on the second port: the test writes into a pseudo-terminal.
struct PtyGps {
  PtyGps() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    ::grantpt(master);
    ::unlockpt(master);
    slave = ::ptsname(master);
  }
  ~PtyGps() { ::close(master); }
  void Send(const std::string& s) { EXPECT_EQ(::write(master, s.data(), s.size()), (ssize_t)s.size()); }
  int master = -1;
  std::string slave;
};

void UseAuxGps(Rig& rig, const std::string& path) {
  auto port = pf::MakeDevicePort(path, rig.tp.clock);
  port->SetName("COM2");
  ASSERT_TRUE(port->Open(4800));
  rig.tp.ports.Set(2, std::move(port));
  StationConfig& c = rig.st.config;
  c.gpsAuxFlag = -1;
  c.auxPortName = "COM2:";
  c.devicePeriod = 5;
  rig.st.core.auxCom = 2;
  rig.st.core.auxOpen = true;
}

TEST(GpsPorts, SerialGpsSurvivesGarbageFloodAndSilence) {
  PtyGps gps;
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  UseAuxGps(rig, gps.slave);
  // Binary garbage, a damaged sentence, then a good fix.
  gps.Send(std::string("\x00\xff\xfe garbage \x80\r\n", 16) +
           Nmea("GPRMC,170001,A,9901.00,N,08301.00,W,030,090,201226,,") + "\r\n" +
           Nmea("GPRMC,170001,A,4001.00,N,08301.00,W,030,090,201226,,") + "\r\n" +
           std::string(60, 'x') + "\r\n");
  ASSERT_TRUE(rig.RunUntil([&] { return OwnLat(rig) == "4001.00N"; }, 20))
      << AuxPort(rig.st)->Waiting() << " " << AuxPort(rig.st)->Problem() << rig.st.gps.lastGpsRead << " " << rig.st.gps.badSentences;
  // A flood: far more than a burst may hold; the newest fix still comes through.
  std::string flood;
  for (int i = 0; i < 60; ++i) flood += Nmea("GPRMC,170002,A,4002.00,N,08301.00,W,030,090,201226,,") + "\r\n";
  gps.Send(flood);
  ASSERT_TRUE(rig.RunUntil([&] { return OwnLat(rig) == "4002.00N"; }, 20));
  // Silence: the position stays, the status row says so, the loop runs on.
  long passes = 0;
  EXPECT_TRUE(rig.RunUntil([&] { ++passes; return rig.ScreenHas("NO GPS FIX"); }, 120));
  EXPECT_EQ(OwnLat(rig), "4002.00N");
  EXPECT_LT(passes, 2000);   // the idle wait sleeps: no spinning while nothing comes
}

TEST(GpsPorts, StreetMapSentencesAndFile) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  FakePort& aux = rig.Fake(2);
  aux.Open(4800);
  rig.st.core.auxCom = 2;
  rig.st.core.auxOpen = true;
  rig.st.config.streetMapFlag = -1;
  auto& t = rig.st.tables;
  t.PosList[0] = text::Pad("W8OWN     201200 @201705z4003.00N/08254.00W>045/023/VEMO/good RMC Fix/A=000328",
                           kRecordWidth);
  t.PosList[1] = text::Pad("VK2XYZ    201200 @201705z3355.12S/15112.34E-GGA/NUL/raw*/Last gps fix", kRecordWidth);
  t.PosList[2] = text::Pad("NOWHERE   201200 @******/0000.00N/00000.00W/000/000", kRecordWidth);
  t.StationCount = 2;
  WriteStreetsSentences(rig.st);
  const std::string utc = "17" + text::Mid(rig.tp.clock.TimeText(), 4, 2) + text::Mid(rig.tp.clock.TimeText(), 7, 2);
  EXPECT_EQ(aux.sent,
            "$GPGGA," + utc + ",4003.00,N,08254.00,W,1,,,000328,F,,,,\r\n"
            "$GPVTG,045,T,,M,023,N,,K\r\n");
  std::vector<std::string> lines;
  ASSERT_TRUE(rig.tp.files.ReadLines("STREETS.GPS", lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], " 40.05        -82.9          Type> W8OWN    ");
  EXPECT_EQ(lines[1], "-33.91867      151.2057      Type- VK2XYZ   ");
  // A hooked station in the southern hemisphere keeps its letters; no VTG without course.
  aux.sent.clear();
  t.HookedIndex = 1;
  WriteStreetsSentences(rig.st);
  EXPECT_EQ(aux.sent, "$GPGGA," + utc + ",3355.12,S,15112.34,E,1,,,,F,,,,\r\n");
}

TEST(GpsPorts, NmeaLogOpensWritesAndCloses) {
  Rig rig(TemplateDir());
  rig.Sim(1);
  rig.StartUp();
  rig.st.gps.nmeaLogOn = true;
  NmeaLogSwitched(rig.st);
  EXPECT_TRUE(rig.ScreenHas("OPENING NMEA FILE: LOGS\\NMEA1200.20"));
  std::string rmc = Nmea("GPRMC,170001,A,4001.00,N,08301.00,W,030,090,201226,,");
  DecodeNmea(rig.st, rmc);
  DecodeNmea(rig.st, Nmea("GPVTG,090.0,T,,M,030.0,N,,K"));   // only GGA and RMC are logged
  rig.st.gps.nmeaLogOn = false;
  NmeaLogSwitched(rig.st);
  EXPECT_TRUE(rig.ScreenHas(" CLOSING FILE LOGS\\NMEA1200.20"));
  DecodeNmea(rig.st, rmc);
  std::vector<std::string> lines;
  ASSERT_TRUE(rig.tp.files.ReadLines("LOGS\\NMEA1200.20", lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], text::Left(rig.st.tables.PosList[0], 10) + rmc);
}

}  // namespace

namespace {

TEST(GpsPorts, TheOwnReportOnTheAirFollowsTheGps) {
  Rig rig(TemplateDir());
  pf::SimTncPort& tnc = SimWithGps(rig, kDrive, true, "");
  rig.StartUp();
  rig.st.config.gpsTncFlag = -1;
  rig.st.config.deviceTxPeriod = 60;
  auto sentFix = [&] {
    for (const std::string& f : tnc.Transmitted())
      if (f.find("4001.00N/08301.00W") != std::string::npos || f.find("4001.10N/08300.90W") != std::string::npos)
        return true;
    return false;
  };
  EXPECT_TRUE(rig.RunUntil(sentFix, 400)) << tnc.LogText();
}

}  // namespace
