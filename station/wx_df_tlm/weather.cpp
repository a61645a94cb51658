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

// First column of the temperature in a weather record: "/Tttt" at column
// 53, or today's "t" field among those after wind direction and speed
// ("_ddd/sssgGGGtTTTrRRR..."); 0 when there is none.
int TemperatureColumn(const std::string& r) {
  if (text::At(r, 53) == 'T') return 54;
  int col = 52;
  while (col <= 80) {
    const char c = text::At(r, col);
    if (c == 't') return col + 1;
    if (c == 'g' || c == 's' || c == 'r' || c == 'p' || c == 'P' || c == 'L' || c == 'l' || c == '#') col += 4;
    else if (c == 'h') col += 3;
    else if (c == 'b') col += 6;
    else return 0;
  }
  return 0;
}

}  // namespace

std::string DecodeUiiReading(Station& st, const std::string& line) {
  if (line.size() != 15) return {};
  auto digit = [&](int col) { return Hex(line[static_cast<size_t>(col - 1)]); };
  for (int col : {3, 4, 5, 6, 7, 12, 13, 14, 15})
    if (digit(col) < 0) return {};
  WxDfTlmState& w = st.wx;
  int dir = static_cast<int>(digit(3) * 22.5);
  std::string dirText = dir == 0 ? "360" : text::ZeroPad(dir, 3);
  long speed = digit(4) * 16 + digit(5);
  if (line[1] == '#') speed = static_cast<long>(speed / 1.6);
  long temp = digit(6) * 16 + digit(7) - 56;
  std::string report = "_" + dirText + "/" + text::ZeroPad(speed, 3) + "/T" + TempText(temp, false);
  long counter = ((digit(12) * 16 + digit(13)) * 16 + digit(14)) * 16 + digit(15);
  int gauge = st.config.rainGaugeUnit;
  if (gauge == 99) {
    report += "/r" + text::ZeroPad(counter % 10000, 4);
  } else if (gauge > 0) {
    counter = static_cast<long>(100.0 / gauge * counter);
    std::string clock = st.pf.clock.TimeText();
    int slot = text::At(clock, 4) - '0';
    int hour = text::ValInt(text::Left(clock, 2));
    if (slot < 0 || slot > 5) slot = 0;
    if (hour < 0 || hour > 23) hour = 0;
    if (w.rainSlot == 9) {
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
      if (lastHour > 0) report += "/R" + text::ZeroPad(std::min(lastHour, 999L), 3);
      if (lastHour > 0 && lastDay > 0) report += "/P" + text::ZeroPad(std::min(lastDay, 999L), 3);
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
  text::SetMid(own, kColSymbol, report + "/U-II(auto)", kRecordWidth - kColSymbol + 1);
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
  text::SetMid(rec, kColSymbol, report, 25);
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
  out += (tc ? temperature(tc) : std::string("---") + kDegree) + (metric ? "C " : "F ");
  char tag = text::At(r, 58);
  if (tag == 'D') {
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
  std::string fields = "_" + text::ZeroPad(dir, 3);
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
  fields += "/" + text::ZeroPad(static_cast<long>(speed), 3);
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
  bool given = false;
  double temp = degrees(ask("Enter Temperature in F (end with C if Celsius)"), given);
  fields += "/T" + TempText(static_cast<long>(temp));
  // 4.-6. Dew point, rain or snow, pressure.
  std::string more;
  double dew = degrees(ask("Enter DewPoint"), given);
  if (given && dew < temp) more += "/D" + TempText(static_cast<long>(dew));
  a = ask("Enter Rain (10ths) in the last hour (If SNOW then INCHES & end with S)");
  std::string rain;
  if (!a.empty()) {
    std::string tag = "/R";
    if (a.back() == 'S' || a.back() == 's') {
      tag = "/S";
      a.pop_back();
    }
    long v = numeric(a) ? std::clamp(static_cast<long>(text::Val(a)), 0L, 99L) : 0;
    rain = tag + text::ZeroPad(v, 2);
  }
  a = ask("Barometric Pressure in tenths of Millibars (last 3 digits)");
  if (!a.empty()) {
    long v = numeric(a) ? std::max(0L, static_cast<long>(text::Val(a))) % 1000 : 0;   // the last 3 digits
    more += "/B" + text::ZeroPad(v, 3);
  }
  more += rain;
  // 7. The own record.
  std::string& own = t.PosList[0];
  text::SetMid(own, kColSymbol, fields, 13);
  text::SetMid(own, 57, more + "/WX rept", kRecordWidth - 56);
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
