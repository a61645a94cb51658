// Fuzz target: what the devices on the serial ports send. The first byte
// chooses the device and its settings, the rest is split into lines at CR or
// LF: NMEA sentences from the own GPS (the auxiliary port's reader, the
// replay conversion and the GGA-body test of a received packet), with the
// clock moving on between lines so pending fixes commit; U-II weather
// readings (the instrument reader, the weather line, the alarm test, remote
// readings); DF unit output (both unit kinds), typed bearings and the DF
// drawing of a record made from the line. After every line the tables keep
// their shape and the own position stays a valid position.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_platform.h"
#include "fuzz/reception_invariants.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "station/station.h"

namespace {

// A position text the station could have written: digits, a point, a hemisphere.
bool ValidPosition(const std::string& r) {
  PosFix f = ParsePosition(r);
  return f.lat >= -90 && f.lat <= 90 && f.lon >= -180 && f.lon <= 180;
}

void Fail(int line, const std::string& why) {
  std::fprintf(stderr, "broken after line %d: %s\n", line, why.c_str());
  std::abort();
}

void GpsLine(Station& st, const std::string& line, uint8_t modes) {
  DecodeNmea(st, line);
  ReplayNmeaLine(st, line);
  std::string packet = "K8XYZ>APRS:" + line;
  if (TestGgaBody(st, packet, 11)) ReceiveLine(st, packet);
  if (modes & 0x10) ReceiveLine(st, "W8ABC>GPS:" + line);
  static_cast<pf::VirtualClock&>(st.pf.clock).Advance((modes & 0x20) ? 2.5 : 0.3);
  CommitPendingGps(st);
}

// The line as the unit's output on a port.
class LinePort : public pf::SerialPort {
 public:
  bool Open(int) override { return true; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  int Waiting() override { return static_cast<int>(data.size()); }
  std::string Read(int max = 1 << 20) override {
    std::string out = data.substr(0, static_cast<size_t>(max));
    data.erase(0, out.size());
    return out;
  }
  void Write(const std::string&) override {}
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  std::string data;
};

void WeatherLineIn(Station& st, const std::string& line) {
  std::string report = DecodeUiiReading(st, line);
  // A station of its own (the list never holds one call twice).
  std::string rec = text::Pad("WX0FUZ    " + text::Mid(st.tables.PosList[0], 11, 33) + (report.empty() ? line : report),
                              kRecordWidth);
  rec.resize(kRecordWidth);
  // Shown from a list slot, as for a station heard.
  int slot = FindStation(st, "WX0FUZ    ");
  if (slot < 1 && st.tables.StationCount < kMaxStations) slot = ++st.tables.StationCount;
  if (slot < 1) slot = 1;
  st.tables.PosList[slot] = rec;
  WeatherLine(st, slot);
  WeatherAlarmTest(st, rec);
  ReceiveLine(st, "WX8OH>APRS:*" + line);
  ReceiveLine(st, "WX8OH>APRS:@201200z4000.00N/08300.00W_" + line);
}

void DfLineIn(Station& st, const std::string& line, uint8_t modes) {
  st.config.dfFlag = (modes & 0x10) ? 99 : -1;
  st.config.devicePeriod = static_cast<float>(1 + (modes & 7));
  st.wx.vehicleHeading = static_cast<float>((modes & 0x20) ? 0 : 123);
  LinePort port;
  port.data = line + "\r\n";
  std::string rec;
  if (DfUnitFix(st, rec, 5, &port)) st.tables.PosList[0] = rec;
  ConvertBearing(st, line);
  std::string drawn = text::Pad(text::Left(st.tables.PosList[0], 43) + "\\" + line, kRecordWidth);
  drawn.resize(kRecordWidth);
  DrawDfBearing(st, drawn, 320, 175, 14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh platform each time (its clock moves on with the lines), so an
  // input found failing fails again on its own.
  FuzzPlatform host(FuzzDirectory("vemo-devfuzz"));
  Station st(host.view);
  SetOwnStation(st);
  uint8_t modes = size > 0 ? data[0] : 0;
  st.gps.ggaFlag = (modes & 1) ? -1 : 0;
  st.gps.timeSyncFlag = (modes & 2) ? -1 : 0;
  st.tx.qrtFlag = (modes & 4) ? -1 : 0;
  st.config.pcClockUtcFlag = (modes & 8) ? -1 : 0;
  std::string line;
  int lines = 0;
  for (size_t pos = 1; pos <= size && lines < 300; ++pos) {
    if (pos == size || data[pos] == '\r' || data[pos] == '\n') {
      if (!line.empty()) {
        ++lines;
        switch (modes >> 6) {
          case 0: GpsLine(st, line, modes); break;
          case 1: WeatherLineIn(st, line); break;
          case 2: DfLineIn(st, line, modes); break;
          default:
            GpsLine(st, line, modes);
            WeatherLineIn(st, line);
            DfLineIn(st, line, modes);
        }
        std::string why = CheckReceptionInvariants(st);
        if (!why.empty()) Fail(lines, why);
        if (!ValidPosition(st.tables.PosList[0])) Fail(lines, "own position " + st.tables.PosList[0]);
      }
      line.clear();
    } else {
      line += static_cast<char>(data[pos]);
    }
  }
  return 0;
}
