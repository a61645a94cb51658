// GPS port sharing and timing: the HSP switch on the TNC port's DTR line, the
// commit of a fix that waited in vain for its VTG, F8, the NMEA log, a GPS
// gone silent, and the position outputs to a street-map program (sentences on
// the second port, the STREETS.GPS file).
#include <cmath>
#include <vector>

#include "platform/serial.h"
#include "platform/text.h"
#include "station/maps/draw_util.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

constexpr float kHspWindow = 2.2f;     // seconds the GPS has for a complete fix after the switch
constexpr float kPendingLife = 2.3f;   // seconds a lone GGA/GLL fix waits for its VTG
constexpr float kSilentPeriods = 3;    // read periods without a fix before the GPS counts as silent
constexpr int kPdcFigureWidth = 6;     // columns of each PDC error figure
constexpr int kPdcMarkX = 130;         // the PDC mark's left edge: under "PDC ", row 2
constexpr int kPdcRingRadius = 12;     // around a corrected station, clear of its symbol

bool GpsConfigured(const Station& st) {
  return rxset::On(st.config.gpsAuxFlag) || rxset::GpsMode(st);
}

// The UTC time "hhmmss" from the PC clock and the time zone.
std::string UtcTime(Station& st) {
  std::string clock = st.pf.clock.TimeText();
  int hour = text::ValInt(text::Mid(clock, 1, 2));
  if (!rxset::PcClockUtc(st)) hour -= static_cast<int>(rxset::TimeZone(st));
  hour = ((hour % 24) + 24) % 24;
  return text::ZeroPad(hour, 2) + text::Mid(clock, 4, 2) + text::Mid(clock, 7, 2);
}

// The station the street-map program follows: tracked, else hooked, else our own.
int StreetsSlot(const Station& st) {
  const auto& t = st.tables;
  if (t.TrackedIndex >= 0 && t.TrackedIndex <= t.StationCount) return t.TrackedIndex;
  if (t.HookedIndex >= 0 && t.HookedIndex <= t.StationCount) return t.HookedIndex;
  return 0;
}

}  // namespace

void CommitPendingGps(Station& st) {
  GpsState& g = st.gps;
  float now = Now(st);
  if (g.pendingStation >= 0 && std::fabs(now - g.pendingTime) > kPendingLife) {
    auto& t = st.tables;
    t.CurrentIndex = g.pendingStation;
    t.PendingRecord = g.pendingRecord;
    g.pendingStation = -1;
    g.pendingRecord.clear();
    if (t.CurrentIndex <= t.StationCount) UpdateStation(st);
  }
  // A GPS that stopped talking: say so once, until the next fix.
  if (GpsConfigured(st) && g.offGps == 0) {
    if (g.silentFrom < 0) g.silentFrom = now;
    float period = std::max(st.config.devicePeriod, 10.0f) * kSilentPeriods;
    bool silent = std::fabs(now - g.silentFrom) > period;
    if (silent && !g.silentShown) {
      StatusBox(st, " NO GPS FIX...", 12);
      g.silentShown = true;
    } else if (!silent) {
      g.silentShown = false;
    }
  }
}

void GpsErrorCheck(Station& st, std::string& record, int slot) {
  GpsState& g = st.gps;
  const StationConfig& c = st.config;
  PosFix fix = ParsePosition(record);
  pf::Screen& sc = st.pf.screen;
  if (slot == 0) {
    if (c.surveyLat == 0 && c.surveyLon == 0) return;   // no reference entered
    g.pdcLonError = (g.pdcLonError + c.surveyLon - fix.lon) / 2;
    g.pdcLatError = (g.pdcLatError + c.surveyLat - fix.lat) / 2;
    double cosLat = std::cos(st.maps.centre.lat / 57.2958);
    if (std::fabs(g.pdcLonError) > 0.0008 || std::fabs(g.pdcLatError) > 0.0008 / std::max(cosLat, 0.01)) {
      sc.PrintAt(1, 21, " WARNING!  GPS err > 100 YDS");
      Beep(st, 1200, 4);
      Beep(st, 2200, 5);
      Beep(st, 700, 4);
      // A wild reading must not pull every other station with it.
      if (std::fabs(g.pdcLonError) > 0.002) g.pdcLonError = 0;
      if (std::fabs(g.pdcLatError) > 0.002) g.pdcLatError = 0;
    }
    if (rxset::MapShown(st)) {
      MapPageScope page(st);
      if (!page.drawable) return;
      sc.PrintAt(1, 17, "PDC ");
      double lonUnits = g.pdcLonError / 0.00016, latUnits = g.pdcLatError / 0.00016;
      if (std::fabs(lonUnits) > 10 || std::fabs(latUnits) > 10) {
        sc.PrintAt(2, 17, text::Pad(text::Str(std::round(latUnits)), kPdcFigureWidth));
        sc.PrintAt(3, 17, text::Pad(text::Str(std::round(lonUnits)), kPdcFigureWidth));
        g.pdcNumbersShown = true;
      } else {
        // Within tolerance: the figures give way to a small green mark.
        if (g.pdcNumbersShown) {
          sc.PrintAt(2, 17, text::Spaces(kPdcFigureWidth));
          sc.PrintAt(3, 17, text::Spaces(kPdcFigureWidth));
          g.pdcNumbersShown = false;
        }
        int y = st.core.cellHeight + st.core.cellHeight / 2;
        sc.FillBox(kPdcMarkX, y - 2, kPdcMarkX + 4, y + 2, 10);
      }
    }
    return;
  }
  // Another station's GPS position, corrected by the error measured here and
  // marked on the map with a small circle where it now stands.
  double lat = fix.lat + g.pdcLatError, lon = fix.lon + g.pdcLonError;
  LatLonText p = EncodeLatLon(lat, lon);
  text::SetMid(record, kColLat, p.lat, 8);
  text::SetMid(record, kColLon, p.lon, 9);
  if (rxset::MapShown(st)) {
    MapPageScope page(st);
    if (!page.drawable) return;
    MapState& m = st.maps;
    double x = ProjectX(m, lon), y = ProjectY(m, lat);
    PerspectiveMap(m, x, y);
    if (x >= 0 && x < sc.Width() && y >= 0 && y < sc.Height())
      sc.Circle(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), kPdcRingRadius, 10);
  }
}

void HspSwitch(Station& st) {
  GpsState& g = st.gps;
  pf::SerialPort* tnc = TncPort(st);
  if (!tnc || g.offGps != 0) return;
  float now = Now(st);
  if (!g.tncDtrLow) {
    if (std::fabs(now - g.lastGoodFix) > st.config.devicePeriod) {
      StatusBox(st, " Toggling for NMEA...", 10);
      tnc->SetDtr(false);
      g.tncDtrLow = true;
      g.hspToggleTime = now;
      ClearGpsPortFlags(st);
    }
  } else if (std::fabs(now - g.hspToggleTime) > kHspWindow) {
    StatusBox(st, " HSP PORT TIME OUT...", 12);
    tnc->SetDtr(true);
    tnc->SetRts(true);
    g.tncDtrLow = false;
    g.lastGoodFix = now;   // the next attempt one read period later
  }
}

void MakeDevicesDue(Station& st) {
  float due = Now(st) - st.config.devicePeriod - 1;
  st.gps.lastGoodFix = due;
  st.wx.lastDeviceRead = due;
}

void NmeaLogSwitched(Station& st) {
  GpsState& g = st.gps;
  if (g.nmeaLogOn) {
    const std::string& stamp = st.tables.ReceiptStamp;
    g.logName = "LOGS\\NMEA" + text::Mid(stamp, 3, 4) + "." + text::Left(stamp, 2);
    if (!st.pf.files.IsDir("LOGS")) st.pf.files.MakeDir("LOGS");
    st.pf.screen.PrintAt(st.core.textRows - 1, 2, "OPENING NMEA FILE: " + g.logName);
  } else if (!g.nmeaLogOn && !g.logName.empty()) {
    st.pf.screen.PrintAt(st.core.textRows - 1, 2, " CLOSING FILE " + g.logName);
    g.logName.clear();
  }
}

void WriteStreetsSentences(Station& st, int slot) {
  auto& t = st.tables;
  if (st.config.streetMapFlag == 0 || slot < 0 || slot > t.StationCount) return;
  if (slot == StreetsSlot(st)) {
    pf::SerialPort* aux = AuxPort(st);
    const std::string& r = t.PosList[slot];
    PosFix fix = ParsePosition(r);
    if (aux && (fix.lat != 0 || fix.lon != 0)) {
      std::string alt;
      int a = text::Find(r, "/A=", kColSymbol + 1);
      if (a > 0) alt = text::Mid(r, a + 3, 6);
      // The hemisphere letters go out as the record has them (a street map of
      // the southern or eastern hemisphere must not be mirrored).
      aux->Write("$GPGGA," + UtcTime(st) + "," + text::Cols(r, 26, 32) + "," + text::At(r, 33) + "," +
                 text::Cols(r, 35, 42) + "," + text::At(r, 43) + ",1,,," + alt + ",F,,,,\r\n");
      // Only a real course and speed (not "GGA/NUL" or "VTG/ERR") make a VTG.
      auto digits = [](const std::string& f) { return f.find_first_not_of("0123456789") == std::string::npos; };
      if (text::At(r, 48) == '/' && text::At(r, 52) == '/' && digits(text::Cols(r, 45, 47)) &&
          digits(text::Cols(r, 49, 51))) {
        PlainWait(st, 0.2f);
        aux->Write("$GPVTG," + text::Cols(r, 45, 47) + ",T,,M," + text::Cols(r, 49, 51) + ",N,,K\r\n");
      }
    }
  }
  WriteStreetsFile(st);
}

void WriteStreetsSentences(Station& st) { WriteStreetsSentences(st, StreetsSlot(st)); }

void WriteStreetsFile(Station& st) {
  auto& t = st.tables;
  st.pf.screen.PrintAt(1, 18, " *** outputing STREETS.GPS *** ");
  std::vector<std::string> lines;
  for (int i = std::max(0, t.StationCount - 49); i <= t.StationCount; ++i) {
    PosFix fix = ParsePosition(t.PosList[i]);
    if (fix.lat == 0 || fix.lon == 0) continue;
    lines.push_back(text::Pad(text::Str(fix.lat), 14) + text::Pad(text::Str(-fix.lon), 14) + " Type" +
                    std::string(1, text::At(t.PosList[i], kColSymbol)) + " " + text::Left(t.PosList[i], 9));
  }
  st.pf.files.WriteLines("STREETS.GPS", lines);
}
