// Weather: the U-II instrument on the auxiliary port (and its raw readings
// from other stations), the weather display line, the manual entry, the
// alarm test and its settings screen, and the next-weather-station key.
//
// Weather values arrive from devices and from the air: a reading with
// characters that are no hexadecimal digits is shown, not decoded; the alarm
// test takes only well-formed numbers in their own columns and never raises
// an alarm from values no weather has (a temperature outside -80..180 F, a
// wind above 250 mph).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/serial.h"
#include "platform/text.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

constexpr char kDegree = '\xF8';      // the degree sign of the PC character set
constexpr int kWxLineWidth = 43;      // row 1 from column 17 up to the status box

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Three characters for a temperature: "072", "-15", and minus five as
// " -5" (typed) or "-05" (the instrument's form).
std::string TempText(long f, bool typed = true) {
  if (f >= 0) return text::ZeroPad(std::min(f, 999L), 3);
  std::string t = "-" + text::Right("000" + std::to_string(std::min(-f, 99L)), 2);
  if (typed && t[1] == '0') t = " -" + t.substr(2);
  return t;
}

// A whole number in exactly these columns: digits, optionally led by blanks
// and a minus sign. False for anything else.
bool FieldNumber(const std::string& r, int from, int to, long& value) {
  std::string f = text::Trim(text::Cols(r, from, to));
  if (f.empty() || static_cast<int>(text::Cols(r, from, to).size()) != to - from + 1) return false;
  size_t start = f[0] == '-' ? 1 : 0;
  if (start == f.size() || f.find_first_not_of("0123456789", start) != std::string::npos) return false;
  value = std::atol(f.c_str());
  return true;
}

void SetPositDue(Station& st) { st.tx.NextPositionTime = Now(st); }

// First column after a tag letter among today's weather fields, which follow
// wind direction and speed from column 52 ("_ddd/sssgGGGtTTTrRRR..."); 0 when
// the tag is not there.
int FieldColumn(const std::string& r, char tag) {
  int col = 52;
  while (col <= 80) {
    const char c = text::At(r, col);
    if (c == tag) return col + 1;
    if (c == 'g' || c == 't' || c == 's' || c == 'r' || c == 'p' || c == 'P' || c == 'L' || c == 'l' || c == '#')
      col += 4;
    else if (c == 'h') col += 3;
    else if (c == 'b') col += 6;
    else return 0;
  }
  return 0;
}

// First column of the temperature in a weather record: "/Tttt" at column
// 53, or today's "t" field; 0 when there is none.
int TemperatureColumn(const std::string& r) {
  if (text::At(r, 53) == 'T') return 54;
  return FieldColumn(r, 't');
}

// One weather value as a tagged field of `width` digits, or dots when it is
// not known (negative).
std::string Field(char tag, long value, int width) {
  if (value < 0) return tag + std::string(static_cast<size_t>(width), '.');
  const long top = width == 5 ? 99999 : width == 3 ? 999 : 99;
  return tag + text::ZeroPad(std::min(value, top), width);
}

constexpr long kUnknown = -1;
constexpr long kNoTemperature = -1000;

// The weather fields from column 44 as they go on the air: wind direction
// and speed, gust, temperature, rain last hour, last 24 hours and since
// midnight (only where known), humidity and pressure.
std::string WeatherFields(long dir, long speed, long gust, long temp, long rainHour, long rainDay,
                          long rainMidnight, long humidity, long pressure) {
  std::string f = "_" + text::ZeroPad(dir, 3) + "/" + text::ZeroPad(std::clamp(speed, 0L, 999L), 3);
  f += Field('g', gust, 3);
  f += temp == kNoTemperature ? std::string("t...") : "t" + TempText(std::clamp(temp, -99L, 999L), false);
  f += Field('r', rainHour, 3) + Field('p', rainDay, 3);
  if (rainMidnight >= 0) f += Field('P', rainMidnight, 3);
  if (humidity >= 0) humidity = std::clamp(humidity, 1L, 100L) % 100;   // 100 % is "h00"
  f += Field('h', humidity, 2) + Field('b', pressure, 5);
  return f;
}

// Relative humidity in percent from temperature and dew point in F.
long HumidityFromDewPoint(double tempF, double dewF) {
  auto magnus = [](double f) {
    const double c = (f - 32) / 1.8;
    return 17.625 * c / (243.04 + c);
  };
  return std::lround(100 * std::exp(magnus(dewF) - magnus(tempF)));
}

}  // namespace

std::string DecodeUiiReading(Station& st, const std::string& line) {
  if (line.size() != 15) return {};
  auto digit = [&](int col) { return Hex(line[static_cast<size_t>(col - 1)]); };
  for (int col : {3, 4, 5, 6, 7, 12, 13, 14, 15})
    if (digit(col) < 0) return {};
  WxDfTlmState& w = st.wx;
  int dir = static_cast<int>(digit(3) * 22.5);
  if (dir == 0) dir = 360;
  long speed = digit(4) * 16 + digit(5);
  if (line[1] == '#') speed = static_cast<long>(speed / 1.6);
  long temp = digit(6) * 16 + digit(7) - 56;
  long counter = ((digit(12) * 16 + digit(13)) * 16 + digit(14)) * 16 + digit(15);
  long rainHour = kUnknown, rainDay = kUnknown;
  std::string raw;
  int gauge = st.config.rainGaugeUnit;
  if (gauge == 99) {
    raw = "#" + text::ZeroPad(counter % 1000, 3);   // the raw counter, for setting the gauge up
  } else if (gauge > 0) {
    counter = static_cast<long>(100.0 / gauge * counter);
    std::string clock = st.pf.clock.TimeText();
    int slot = text::At(clock, 4) - '0';
    int hour = text::ValInt(text::Left(clock, 2));
    if (slot < 0 || slot > 5) slot = 0;
    if (hour < 0 || hour > 23) hour = 0;
    const bool starting = w.rainSlot == 9;
    if (starting) {
      w.rainMinute.fill(counter);
      w.rainHour.fill(counter);
      w.rainSlot = slot;
      w.rainHourSlot = hour;
    }
    long lastHour = counter - w.rainMinute[static_cast<size_t>(slot)];
    long lastDay = counter - w.rainHour[static_cast<size_t>(hour)];
    if (lastHour < 0 || lastDay < 0) {
      w.rainSlot = 9;   // the counter fell: the instrument was reset
    } else {
      // The rings just started say nothing yet about the hour and day gone.
      if (!starting) {
        rainHour = lastHour;
        rainDay = lastDay;
      }
      if (slot != w.rainSlot) {
        w.rainMinute[static_cast<size_t>(w.rainSlot)] = counter;
        w.rainSlot = slot;
      }
      if (hour != w.rainHourSlot) {
        w.rainHour[static_cast<size_t>(w.rainHourSlot)] = counter;
        w.rainHourSlot = hour;
      }
    }
  }
  std::string report =
      WeatherFields(dir, speed, kUnknown, temp, rainHour, rainDay, kUnknown, kUnknown, kUnknown) + raw;
  return report;
}

void ReadWxStation(Station& st) {
  pf::SerialPort* aux = AuxPort(st);
  if (!aux) return;
  std::string& buf = st.core.auxAssembly;
  buf += aux->Read();
  if (buf.size() <= 19) return;
  st.pf.screen.PrintAt(1, 17, "     Getting WX station data      ");
  // Only the last complete line counts.
  size_t end = buf.find_last_of("\r\n");
  if (end == std::string::npos) {
    if (buf.size() > 256) buf.clear();   // no line end in sight: garbage
    return;
  }
  std::string lines = buf.substr(0, end);
  buf.erase(0, end + 1);
  std::string line;
  size_t from = lines.size();
  while (line.empty() && from > 0) {
    size_t start = lines.find_last_of("\r\n", from - 1);
    start = start == std::string::npos ? 0 : start + 1;
    line = lines.substr(start, from - start);
    from = start == 0 ? 0 : start - 1;
  }
  if (line.empty()) return;
  std::string report = DecodeUiiReading(st, line);
  if (report.empty()) {
    ++st.wx.badDeviceLines;
    std::string shown;
    for (char c : text::Left(line, 40))
      shown += static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~' ? '.' : c;
    st.pf.screen.PrintAt(1, 17, text::Pad(shown, 40));
    st.pf.screen.Box(128, 0, 128 + 8 * 40, st.core.cellHeight, 13);
    return;
  }
  auto& t = st.tables;
  std::string& own = t.PosList[0];
  text::SetMid(own, kColSymbol, report, kRecordWidth - kColSymbol + 1);
  if (!rxset::On(st.config.gridSquareFlag)) text::SetMid(own, 19, text::Mid(t.ReportStamp, 2, 7), 7);
  WeatherLine(st, 0);
  long speed = text::ValInt(text::Mid(report, 6, 3));
  bool changed = text::Mid(report, 10) != text::Mid(st.wx.previousReport, 10);
  bool windy = st.config.windAlarm != 0 && speed > st.config.windAlarm;
  if ((changed || windy) && std::fabs(st.tx.NextPositionTime - Now(st)) > st.config.deviceTxPeriod)
    SetPositDue(st);
  st.wx.previousReport = report;
}

void RemoteWeather(Station& st, const std::string& line, int E, std::string& reportRecord) {
  auto& t = st.tables;
  t.KindLabel = "WX:";
  // The information field with its colon: a reading in the instrument's form.
  std::string info = text::Mid(line, E, 15);
  // Rain rings belong to the own instrument: a remote reading is read without them.
  int gauge = st.config.rainGaugeUnit;
  st.config.rainGaugeUnit = 0;
  std::string report = DecodeUiiReading(st, info);
  st.config.rainGaugeUnit = gauge;
  if (report.empty()) return;
  int slot = FindStation(st, st.rx.sourceKey);
  if (slot <= 0 || text::At(t.PosList[slot], kColSymbol) != '_') return;
  std::string rec = t.PosList[slot];
  text::SetMid(rec, 11, t.ReceiptStamp + t.ReportStamp, 15);
  // Up to the rain of the last 24 hours: the instrument's reading has no more.
  text::SetMid(rec, kColSymbol, text::Left(report, 24), 25);
  text::SetMid(rec, 69, "remote) ", 12);
  reportRecord = text::Pad(rec, kRecordWidth);
  t.CurrentIndex = slot;
  st.rx.positionUpdate = true;
}

std::string WeatherText(Station& st, const std::string& r) {
  if (text::Cols(r, 45, 47) == "NWS") return text::Mid(r, 52, 30);
  bool metric = st.wx.metricDisplay;
  auto temperature = [&](int from) {
    std::string f = text::Cols(r, from, from + 2);
    if (!metric) return f + kDegree;
    return text::Num(std::floor(text::Val(f) * 0.555 - 17.26)) + kDegree;
  };
  std::string out = text::Cols(r, 45, 47) + ":";
  if (metric) out += text::Num(std::floor(text::Val(text::Cols(r, 49, 51)) * 1.61 + 0.5)) + " KPH ";
  else out += text::Cols(r, 50, 51) + " MPH ";
  const int tc = TemperatureColumn(r);
  const bool known = tc && text::Cols(r, tc, tc + 2).find_first_of("0123456789") != std::string::npos;
  out += (known ? temperature(tc) : std::string("---") + kDegree) + (metric ? "C " : "F ");
  char tag = text::At(r, 58);
  const int rc = FieldColumn(r, 'r');
  if (rc && text::Cols(r, rc, rc + 2).find_first_not_of("0123456789") == std::string::npos) {
    out += std::string(1, text::At(r, rc)) + "." + text::Cols(r, rc + 1, rc + 2) + " in";
  } else if (tag == 'D') {
    out += "Dp " + temperature(59);
  } else if (tag == 'R') {
    out += std::string(1, text::At(r, 59)) + "." + text::At(r, 60);
    if (text::At(r, 61) != '/') out += text::At(r, 61);
    out += " in";
  } else {
    out += text::Spaces(7);
  }
  return out;
}

void WeatherLine(Station& st, int slot) {
  auto& t = st.tables;
  if (slot < 0 || slot > t.StationCount) return;
  const std::string& r = t.PosList[slot];
  std::string shown;
  for (char c : " " + text::Left(r, 9) + WeatherText(st, r))
    shown += (static_cast<unsigned char>(c) < ' ' || c == '\x7f') ? '.' : c;
  shown = text::Left(shown, kWxLineWidth);
  st.pf.screen.PrintAt(1, 17, shown);
  st.pf.screen.Box(128, 0, 128 + 8 * static_cast<int>(shown.size()), st.core.cellHeight, 9);
}

int WeatherAlarmTest(Station& st, const std::string& r) {
  const StationConfig& c = st.config;
  PosFix fix = ParsePosition(r);
  double reach = c.alarmRange / 60.0;
  if (std::fabs(fix.lat - st.maps.centre.lat) >= reach || std::fabs(fix.lon - st.maps.centre.lon) >= reach)
    return 0;
  long v = 0;
  const int tc = TemperatureColumn(r);
  if (tc && FieldNumber(r, tc, tc + 2, v) && v >= -80 && v <= 180 && (v >= c.highTempAlarm || v < c.lowTempAlarm))
    return 12;
  if (text::At(r, 48) == '/' && c.windAlarm != 0 && FieldNumber(r, 49, 51, v) && v >= 0 && v <= 250 &&
      v >= c.windAlarm)
    return 12;
  int rain = text::Find(r, "R", 57);
  if (rain > 57 && rain < 64 && text::At(r, rain - 1) == '/' && FieldNumber(r, rain + 1, rain + 2, v) &&
      v >= 0 && v >= c.rainAlarm)
    return 12;
  // Today's rain of the last hour is in hundredths, the limit in tenths.
  const int rc = FieldColumn(r, 'r');
  if (rc && FieldNumber(r, rc, rc + 2, v) && v >= 0 && v >= c.rainAlarm * 10) return 12;
  return 0;
}

void WxStationColour(Station& st, const std::string& record, int& colour) {
  if (WeatherAlarmTest(st, record) == 12) {
    colour = 12;
    return;
  }
  long t = 0;
  const int tc = TemperatureColumn(record);
  if (tc && FieldNumber(record, tc, tc + 2, t) && t >= -80 && t <= 32) colour = 11;
}

void NextWxStation(Station& st) {
  auto& t = st.tables;
  int& slot = st.wx.nextWxSlot;
  for (int i = slot + 1; i <= t.StationCount; ++i) {
    char sym = text::At(t.PosList[i], kColSymbol);
    if (sym == '_' || sym == 'W') {
      slot = i;
      t.HookedIndex = -1;
      ShowStation(st, i);
      WeatherLine(st, i);
      return;
    }
  }
  slot = -1;
}

void WxAlarmScreen(Station& st) {
  StationConfig& c = st.config;
  int row = st.core.textRows - 3;
  auto show = [&](int a, int b, int d, int e) {
    std::string line = text::Pad(" WEATHER ALARMS: " + text::Num(c.highTempAlarm), a - 1);
    line = text::Pad(line + text::Num(c.lowTempAlarm), b - 1);
    line = text::Pad(line + text::Num(c.rainAlarm), d - 1);
    line = text::Pad(line + text::Num(c.windAlarm), e - 1);
    line = text::Pad(line + text::Num(c.alarmRange), 80);
    st.pf.screen.PrintAt(row, 1, line);
    FrameRows(st, row, row, 11);
  };
  show(25, 31, 37, 43);
  std::string k = MenuPrompt(st, "Change settings: HighT, LowT, Rain, Wind, rAnge, CLEAR-alarm, ZeroRn");
  struct Setting {
    const char* key;
    const char* prompt;
    float* value;
    float low, high;
  } settings[] = {
      {"H", "High TEMP limit", &c.highTempAlarm, -99, 999},
      {"L", "Low TEMP limit", &c.lowTempAlarm, -99, 999},
      {"R", "Rain limit in 10ths", &c.rainAlarm, 0, 99},
      {"W", "Wind alarm threshold", &c.windAlarm, 0, 999},
      {"A", "Range in miles", &c.alarmRange, 1, 99999},
  };
  for (const Setting& s : settings) {
    if (k != s.key) continue;
    std::string answer = text::Trim(PromptInput(st, std::string("Enter ") + s.prompt));
    if (s.value == &c.windAlarm && answer == "888") {
      // Not a threshold: the diagnostic switch for program faults.
      st.core.errorTrapOff = !st.core.errorTrapOff;
      NoticeLine(st, st.core.errorTrapOff
                         ? " Error trapping OFF: a fault ends VEMO at once (lists kept).  888 again: ON "
                         : " Error trapping ON again. ",
                 12);
      continue;
    }
    if (!answer.empty()) {
      double v = text::Val(answer);
      // A number out of reason is refused rather than silencing or flooding the alarm.
      if (answer.find_first_not_of("-+0123456789. ") == std::string::npos && v >= s.low && v <= s.high)
        *s.value = static_cast<float>(v);
    }
  }
  if (k == "C") st.tables.AlarmRaised = false;
  if (k == "Z") st.wx.rainSlot = 9;
  show(28, 37, 43, 49);
}

void EnterWx(Station& st) {
  auto& t = st.tables;
  WxDfTlmState& w = st.wx;
  auto ask = [&](const std::string& prompt) { return text::Trim(PromptInput(st, prompt)); };
  auto numeric = [](const std::string& s) {
    return !s.empty() && s.find_first_not_of("-+0123456789.") == std::string::npos;
  };
  // 1. Direction: above 360 (as a number) or not a number counts as empty.
  std::string a = ask("Enter Wind direction");
  long dir = numeric(a) ? static_cast<long>(text::Val(a)) : 0;
  if (dir < 0 || dir > 360) dir = 0;
  // 2. Speed.
  a = ask("Enter Wind speed in MPH (end with K if KPH)");
  double speed = 0;
  if (!a.empty() && (a.back() == 'K' || a.back() == 'k')) {
    w.metricDisplay = true;
    a.pop_back();
    speed = std::floor(text::Val(a) / 1.61 + 0.5);
  } else {
    speed = text::Val(a);
  }
  speed = std::clamp(std::floor(speed), 0.0, 999.0);
  // 3. Temperature.
  auto degrees = [&](std::string s, bool& given) {
    given = false;
    if (!s.empty() && (s.back() == 'C' || s.back() == 'c')) {
      w.metricDisplay = true;
      s.pop_back();
    }
    if (!numeric(s)) return 0.0;
    given = true;
    double v = text::Val(s);
    if (w.metricDisplay) v = std::floor(v * 1.8 + 32.5);
    return std::clamp(std::floor(v), -99.0, 999.0);
  };
  bool tempGiven = false, dewGiven = false;
  double temp = degrees(ask("Enter Temperature in F (end with C if Celsius)"), tempGiven);
  // 4. Dew point: goes out as the humidity it gives with the temperature.
  double dew = degrees(ask("Enter DewPoint"), dewGiven);
  long humidity = tempGiven && dewGiven && dew < temp ? HumidityFromDewPoint(temp, dew) : kUnknown;
  // 5. Rain in tenths (hundredths on the air), or snow in inches.
  a = ask("Enter Rain (10ths) in the last hour (If SNOW then INCHES & end with S)");
  long rain = kUnknown;
  std::string snow;
  if (!a.empty()) {
    const bool isSnow = a.back() == 'S' || a.back() == 's';
    if (isSnow) a.pop_back();
    long v = numeric(a) ? std::clamp(static_cast<long>(text::Val(a)), 0L, 99L) : 0;
    if (isSnow) snow = "s" + text::ZeroPad(v, 3);
    else rain = v * 10;
  }
  // 6. Pressure: the last three digits of the tenths of millibars are taken
  // within 950.0 to 1049.9 mbar; a whole value (800.0 to 1100.0 mbar) as it is.
  a = ask("Barometric Pressure in tenths of Millibars (last 3 digits)");
  long pressure = kUnknown;
  if (!a.empty()) {
    long v = numeric(a) ? std::max(0L, static_cast<long>(text::Val(a))) : 0;
    if (v >= 8000 && v <= 11000) pressure = v;
    else pressure = v % 1000 < 500 ? 10000 + v % 1000 : 9000 + v % 1000;
  }
  // 7. The own record.
  std::string& own = t.PosList[0];
  text::SetMid(own, kColSymbol,
               WeatherFields(dir, static_cast<long>(speed), kUnknown,
                             tempGiven ? static_cast<long>(temp) : kNoTemperature, rain, kUnknown, kUnknown,
                             humidity, pressure) +
                   snow,
               kRecordWidth - kColSymbol + 1);
  st.config.ownWxEnteredFlag = -1;
  // 8. Free conditions into the beacon text.
  a = PromptInput(st, "Enter any other WX conditions");
  std::string& beacon = t.LatestList[0];
  beacon = text::Pad(text::Left(beacon, 10) + t.ReceiptStamp + "@" + text::Mid(t.ReportStamp, 2, 6) + "/" +
                         text::Left(a, kLatestWidth - 26),
                     kLatestWidth);
  // 9. Both go out soon and then every 15 s while new.
  st.tx.posInterval = 15;
  st.tx.beaconPeriod = 15;
  st.tx.NextPositionTime = Now(st);
  st.tx.NextStatusTime = Now(st);
  BlankRow(st, st.core.textRows - 2);
  WeatherLine(st, 0);
  t.CurrentIndex = 0;
  t.PendingRecord = own;
  UpdateStation(st);
}
