// The NMEA sentence decoder: the own GPS (on its own port or sharing the TNC
// port) and the raw sentences other stations put in their packets become
// position records in the time-stamped layout. GGA and GLL fixes wait a
// moment for their VTG; RMC is applied at once.
//
// NMEA is outside input: a sentence whose "*hh" checksum does not match, one
// with control or 8-bit characters, an out-of-range or malformed position, a
// GGA without a fix, a void RMC or GLL never moves a station.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/text.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

constexpr int kMaxSentence = 100;   // NMEA allows 82; longer is garbage
constexpr float kVtgWindow = 2.2f;  // seconds a pending fix waits for its VTG

std::vector<std::string> SplitFields(const std::string& s) {
  std::vector<std::string> f;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    f.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return f;
}

const std::string& FieldAt(const std::vector<std::string>& f, size_t i) {
  static const std::string empty;
  return i < f.size() ? f[i] : empty;
}

// "ddmm.mm..." (degDigits degree digits): the record text of `width`
// characters (first characters, zeros added), false when malformed or out of range.
bool PositionText(const std::string& f, int degDigits, int maxDeg, std::string& out) {
  size_t dot = f.find('.');
  std::string whole = f.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : f.substr(dot + 1);
  if (static_cast<int>(whole.size()) != degDigits + 2 || !text::AllDigits(whole)) return false;
  if (!frac.empty() && !text::AllDigits(frac)) return false;
  int deg = std::atoi(whole.substr(0, static_cast<size_t>(degDigits)).c_str());
  double minutes = text::Val(f.substr(static_cast<size_t>(degDigits)));
  if (minutes >= 60 || deg > maxDeg || (deg == maxDeg && minutes > 0)) return false;
  frac = (frac + "00").substr(0, 2);
  out = whole + "." + frac;
  return true;
}

// A course or speed field as 3 digits; empty when missing or not a sensible number.
std::string ThreeDigits(const std::string& f, double max) {
  if (f.empty()) return {};
  size_t dot = f.find('.');
  std::string whole = f.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : f.substr(dot + 1);
  if (!text::AllDigits(whole) || (!frac.empty() && !text::AllDigits(frac))) return {};
  double v = text::Val(f);
  if (!(v >= 0) || v > max) return {};
  return text::ZeroPad(static_cast<long>(v), 3);   // the whole units, as the first 3 characters give them
}

int DaysInMonthOf(int month, int year) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return days[month - 1];
}

bool OwnGps(int slot, int E) { return slot == 0 && E <= 4; }

// On the VIEW screen: a short underline in colour 3 on the row the line was
// printed on, so the operator sees the GPS decoder took it.
void ViewMarker(Station& st) {
  if (st.ui.screenName != "VIEW") return;
  int y = (st.core.textRows - 1) * st.core.cellHeight - 1;
  st.pf.screen.Line(8, y, 120, y, 3);
}

// The time field: "@" + day + hhmm + "z", or "*******/" when missing. Arms
// and runs the time lock for the own GPS.
std::string TimeField(Station& st, const std::string& f, bool own) {
  if (f.size() < 4 || !text::AllDigits(f.substr(0, 4))) return "*******/";
  int hour = std::atoi(f.substr(0, 2).c_str());
  int minute = std::atoi(f.substr(2, 2).c_str());
  if (hour > 23 || minute > 59) return "*******/";
  int day = text::ValInt(text::Left(st.tables.ReceiptStamp, 2));
  if (!rxset::PcClockUtc(st) && !rxset::HfMode(st)) {
    // The PC keeps local time: the UTC day of the GPS may be the next or the previous one.
    std::string date = st.pf.clock.DateText();
    int month = text::ValInt(text::Mid(date, 1, 2));
    int year = text::ValInt(text::Mid(date, 7, 4));
    float local = static_cast<float>(hour) + rxset::TimeZone(st);
    if (local < 0) {
      day += 1;
      if (day > DaysInMonthOf(month, year)) day = 1;
    } else if (local >= 24) {
      day -= 1;
      if (day < 1) day = DaysInMonthOf(month == 1 ? 12 : month - 1, year);
    }
  }
  GpsState& g = st.gps;
  if (own && (g.timeSyncFlag != 0 || g.timeSyncWaiting) && f.size() >= 6 && text::AllDigits(f.substr(0, 6))) {
    int second = std::atoi(f.substr(4, 2).c_str());
    if (second < 60) {
      g.timeSyncFlag = 0;
      g.timeSyncWaiting = false;
      int pcHour = text::ValInt(text::Left(st.pf.clock.TimeText(), 2));
      st.pf.clock.SetTimeOfDay(pcHour, minute, second);
      st.pf.screen.PrintAt(1, 17, " * PC now locked to GPS mins *");
      Beep(st, 1000, 2);
    }
  }
  return "@" + text::ZeroPad(day, 2) + f.substr(0, 4) + "z";
}

// Latitude and longitude fields as the 18-character record text, empty on an error.
std::string LatLonField(const std::string& lat, const std::string& ns, const std::string& lon,
                        const std::string& ew) {
  std::string a, b;
  if (!PositionText(lat, 2, 90, a) || !PositionText(lon, 3, 180, b)) return {};
  if ((ns != "N" && ns != "S") || (ew != "E" && ew != "W")) return {};
  return a + ns + "/" + b + ew;
}

void BadLatLon(Station& st, const std::string& sentence) {
  st.pf.screen.PrintAt(1, 17, " BAD NMEA L/L: " + text::Left(sentence, 19));
  FrameRows(st, 1, 1, 12);
}

void LogNmea(Station& st, const std::string& key, const std::string& sentence) {
  GpsState& g = st.gps;
  if (!g.nmeaLogOn) return;
  if (g.logName.empty()) NmeaLogSwitched(st);
  if (!g.logName.empty()) st.pf.files.AppendLine(g.logName, key + sentence);
}

std::string Altitude(const std::string& value, const std::string& unit) {
  if (value.empty()) return {};
  char* end = nullptr;
  double v = std::strtod(value.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v)) return {};
  if (unit == "M" || unit == "m") v *= 3.2804;
  if (std::fabs(v) > 99999) return {};   // no aircraft flies there; garbage
  return "/A=" + text::ZeroPad(static_cast<long>(v), 6);
}

}  // namespace

bool NmeaChecksumOk(const std::string& sentence) {
  size_t star = sentence.rfind('*');
  if (star == std::string::npos) return true;   // receivers that send none are accepted
  std::string hex = text::Trim(sentence.substr(star + 1));
  if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
      !std::isxdigit(static_cast<unsigned char>(hex[1])))
    return false;
  size_t from = sentence.find('$');
  if (from == std::string::npos || from > star) return false;
  unsigned sum = 0;
  for (size_t i = from + 1; i < star; ++i) sum ^= static_cast<unsigned char>(sentence[i]);
  return sum == std::strtoul(hex.c_str(), nullptr, 16);
}

void ClearGpsPortFlags(Station& st) { st.gps.completeFix = false; }

void DecodeNmea(Station& st, std::string& line, int E, const std::string& sourceKey,
                std::string& reportRecord) {
  auto& t = st.tables;
  GpsState& g = st.gps;
  st.core.traceLabel = "In NMEA";
  std::string sentence = text::Mid(line, E + 1);
  while (!sentence.empty() && (sentence.back() == '\r' || sentence.back() == '\n' || sentence.back() == ' '))
    sentence.pop_back();
  bool clean = sentence.size() <= static_cast<size_t>(kMaxSentence) && text::StartsWith(sentence, "$");
  for (char c : sentence)
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') clean = false;
  if (!clean || !NmeaChecksumOk(sentence)) {
    ++g.badSentences;
    st.core.traceLabel = "Finished NMEA";
    return;
  }
  const std::string original = sentence;
  if (size_t star = sentence.rfind('*'); star != std::string::npos) sentence.erase(star);

  std::string tag = E > 4 ? "/raw*" : "/VEMO";
  std::string key = text::Pad(sourceKey, 10);
  std::string label = t.KindLabel;
  int slot = FindStation(st, key);
  if (slot < 0) slot = AddStation(st, key);
  if (label == "LN2:") t.KindLabel = label;
  if (slot < 0) {
    st.core.traceLabel = "Finished NMEA";
    return;
  }
  bool own = OwnGps(slot, E);
  // A weather station keeps its wind, temperature and rain in the columns a
  // moving station uses for course, speed and notes: the own GPS then moves
  // the position only.
  const bool keepWx = own && (st.config.wxFlag != 0 || text::At(t.PosList[0], kColSymbol) == '_');
  char symbol = SsidSymbol(st, key);
  t.CurrentIndex = slot;
  std::string id = text::Mid(sentence, 4, 3);
  if (t.KindLabel != "LN2:") t.KindLabel = id + ":";
  std::vector<std::string> f = SplitFields(sentence);
  float now = Now(st);
  bool ggaOn = g.ggaFlag != 0;
  bool pendingHere = g.pendingStation == slot;

  // Altitude sentences write the altitude into the station's record directly.
  if (id == "RMZ" || id == "RMA" || text::Mid(sentence, 7, 3) == "GLB") {
    std::string alt = Altitude(FieldAt(f, 1), FieldAt(f, 2));
    if (!alt.empty() && !keepWx) text::SetMid(t.PosList[slot], 70, alt, 9);
    ViewMarker(st);
    st.core.traceLabel = "Finished NMEA";
    return;
  }

  std::string time, position, course = "GGA/NUL", note, alt;
  bool isFix = false, immediate = false;
  if (id == "GGA" && (ggaOn || !pendingHere)) {
    if (ggaOn) {
      int row = st.core.textRows - 2;
      st.pf.screen.PrintAt(row, 1, text::Pad(" GGA DATA:  " + text::Mid(sentence, 8), 80));
    }
    if (own) {
      st.wx.vehicleHeading = 0;   // until the VTG says where we are heading
      // The own GPS sends its VTG right behind the GGA: a moment on the
      // platform clock lets it arrive. Sentences inside packets carry their
      // second line with them, and waiting on each would hold up reception.
      PlainWait(st, 0.2f);
      now = Now(st);
    }
    time = TimeField(st, FieldAt(f, 1), own);
    position = LatLonField(FieldAt(f, 2), FieldAt(f, 3), FieldAt(f, 4), FieldAt(f, 5));
    const std::string& quality = FieldAt(f, 6);
    if (position.empty() || quality == "0") {
      note = "/Bad Lat/Long";
      if (own && position.empty()) BadLatLon(st, sentence);
    } else {
      isFix = true;
      note = quality == "1" ? "/good GGA FIX" : "/Last gps fix";
      if (f.size() <= 6) note = "/PACCOMM  3.1";
      else alt = Altitude(FieldAt(f, 9), FieldAt(f, 10));
    }
    LogNmea(st, key, original);
  } else if (id == "GLL" && !ggaOn && !pendingHere) {
    course = "GLL/NUL";
    time = t.ReportStamp;
    position = LatLonField(FieldAt(f, 1), FieldAt(f, 2), FieldAt(f, 3), FieldAt(f, 4));
    if (position.empty() || FieldAt(f, 6) == "V") {
      if (own && position.empty()) BadLatLon(st, sentence);
    } else {
      isFix = true;
      note = "/Last GLL fix";
      if (text::Mid(sentence, 2, 2) == "LC") {
        note = "/Last LOR fix";
        t.KindLabel = "LOR:";
      }
    }
  } else if (id == "VTG") {
    if (g.pendingStation >= 0) g.completeFix = true;
    if (pendingHere && std::fabs(now - g.pendingTime) < kVtgWindow) {
      // Older receivers send "$GPVTG,cog,mag,knots,kmh" without the unit letters.
      bool units = FieldAt(f, 2) == "T";
      std::string c = ThreeDigits(FieldAt(f, 1), 360);
      std::string s = ThreeDigits(FieldAt(f, units ? 5 : 3), 999);
      std::string cs = c.empty() || s.empty() ? "VTG/ERR" : c + "/" + s;
      // A moving own vehicle: its course is the heading DF bearings are relative to.
      if (own && !c.empty() && !s.empty() && s > "004") st.wx.vehicleHeading = static_cast<float>(text::Val(c));
      if (own && st.tx.qrtFlag != 0) cs = text::Left(cs, 4) + "QRT";
      if (!keepWx) text::SetMid(g.pendingRecord, 45, cs, 7);
      st.rx.gpsSecondLine = true;
    }
  } else if (id == "RMC" && !ggaOn) {
    g.completeFix = true;
    time = TimeField(st, FieldAt(f, 1), own);
    position = LatLonField(FieldAt(f, 3), FieldAt(f, 4), FieldAt(f, 5), FieldAt(f, 6));
    if (position.empty() || FieldAt(f, 2) != "A") {
      if (own && position.empty()) BadLatLon(st, sentence);
    } else {
      isFix = true;
      immediate = true;
      std::string s = ThreeDigits(FieldAt(f, 7), 999);
      std::string c = ThreeDigits(FieldAt(f, 8), 360);
      course = c.empty() || s.empty() ? "NUL/NUL" : c + "/" + s;
      if (own && !c.empty() && !s.empty() && s > "004") st.wx.vehicleHeading = static_cast<float>(text::Val(c));
      note = "/good RMC Fix";
    }
    LogNmea(st, key, original);
  }

  if (isFix) {
    if (own && st.tx.qrtFlag != 0) course = text::Left(course, 4) + "QRT";
    std::string rec = key + text::Pad(t.ReceiptStamp, 7) + text::Pad(time, 8) + position +
                      std::string(1, symbol) + text::Pad(course, 7) + tag + note + alt;
    rec = text::Pad(rec, kRecordWidth);
    if (keepWx) rec = text::Left(rec, kColSymbol - 1) + text::Mid(text::Pad(t.PosList[0], kRecordWidth), kColSymbol);
    // The own station keeps the symbol table it chose.
    if (slot == 0 && text::At(t.PosList[0], kColTable) != ' ')
      text::SetAt(rec, kColTable, text::At(t.PosList[0], kColTable));
    if (g.receiverOption != 0) GpsErrorCheck(st, rec, slot);
    if (immediate) {
      if (pendingHere) {
        g.pendingStation = -1;   // the newer fix replaces the waiting one
        g.pendingRecord.clear();
      }
      reportRecord = rec;
      st.rx.positionUpdate = true;
      t.UpdatePending = true;
    } else {
      if (g.pendingStation >= 0) {
        st.core.deferred = DeferredUpdate{now == 0 ? 0.001f : now, g.pendingStation, g.pendingRecord};
        g.applyDeferredNow = true;
      }
      g.pendingStation = slot;
      g.pendingRecord = rec;
      g.pendingTime = now;
    }
    if (own) g.lastGoodFix = g.silentFrom = now;
    st.core.newUserGuide = 0;
    StatusBox(st, " Got good " + id + " fix...", 10);
  } else if (id == "GGA" || id == "GLL" || id == "RMC") {
    ++g.badSentences;
  }

  if (rxset::On(st.config.hspFlag) && g.completeFix && own && g.tncDtrLow) {
    StatusBox(st, " Got complete " + id + " fix...", 10);
    if (pf::SerialPort* tnc = TncPort(st)) {
      tnc->SetDtr(true);
      tnc->SetRts(true);
    }
    g.tncDtrLow = false;
    g.lastGoodFix = now;
    DrainTnc(st);
  }
  t.CurrentIndex = slot;
  ViewMarker(st);
  st.core.traceLabel = "Finished NMEA";
}

bool DecodeNmea(Station& st, const std::string& received) {
  auto& t = st.tables;
  std::string line = received;
  while (!line.empty() && static_cast<unsigned char>(line[0]) < ' ') line.erase(0, 1);
  if (!text::StartsWith(line, "$")) return false;
  ClearGpsPortFlags(st);
  st.rx.positionUpdate = false;
  st.rx.gpsSecondLine = false;
  st.gps.applyDeferredNow = false;
  t.CurrentIndex = 0;
  std::string key = text::Left(t.PosList[0], 10);
  std::string report;
  DecodeNmea(st, line, 0, key, report);
  if (st.gps.applyDeferredNow) {
    st.gps.applyDeferredNow = false;
    if (st.core.deferred.target >= 0) ApplyDeferredUpdate(st);
  }
  if (st.rx.gpsSecondLine && st.gps.pendingStation >= 0) {
    st.rx.gpsSecondLine = false;
    t.CurrentIndex = st.gps.pendingStation;
    t.PendingRecord = st.gps.pendingRecord;
    st.gps.pendingStation = -1;
    UpdateStation(st);
  }
  if (st.rx.positionUpdate) {
    st.rx.positionUpdate = false;
    t.CurrentIndex = 0;
    t.PendingRecord = report;
    UpdateStation(st);
  }
  return st.gps.completeFix;
}

bool TestGgaBody(Station&, std::string& line, int E) {
  auto info = [&](int k) { return text::At(line, E + k); };
  if (info(1) == '$' || (info(7) != ',' && info(7) != '.')) return false;
  int first = text::Find(line, ",", E + 7);
  int offset = first >= E + 7 && first <= E + 10 ? first - (E + 7) : 0;
  int ns = text::Find(line, ",", E + 12);
  if (ns == 0 || ns > E + 17 + offset) return false;
  std::string h = text::Mid(line, ns, 3);
  if (h != ",N," && h != ",S,") return false;
  int ew = text::Find(line, ",", ns + 8);
  if (ew == 0 || ew > E + 30 + offset) return false;
  h = text::Mid(line, ew, 3);
  if (h != ",W," && h != ",E,") return false;
  line.insert(static_cast<size_t>(E), "$GPGGA,");
  return true;
}

std::string ReplayNmeaLine(Station& st, const std::string& received) {
  GpsState& g = st.gps;
  std::string sentence = text::RTrim(received);
  while (!sentence.empty() && (sentence.back() == '\r' || sentence.back() == '\n')) sentence.pop_back();
  if (!text::StartsWith(sentence, "$") || !NmeaChecksumOk(sentence)) return {};
  if (size_t star = sentence.rfind('*'); star != std::string::npos) sentence.erase(star);
  std::vector<std::string> f = SplitFields(sentence);
  std::string id = text::Mid(sentence, 4, 3);
  std::string time, position;
  if (id == "GGA") {
    time = TimeField(st, FieldAt(f, 1), false);
    position = LatLonField(FieldAt(f, 2), FieldAt(f, 3), FieldAt(f, 4), FieldAt(f, 5));
  } else if (id == "VTG") {
    bool units = FieldAt(f, 2) == "T";
    std::string c = ThreeDigits(FieldAt(f, 1), 360), s = ThreeDigits(FieldAt(f, units ? 5 : 3), 999);
    g.replayCourse = c.empty() || s.empty() ? "VTG/ERR" : c + "/" + s;
    return {};
  } else if (id == "RMC") {
    time = TimeField(st, FieldAt(f, 1), false);
    if (FieldAt(f, 2) != "A") return {};
    position = LatLonField(FieldAt(f, 3), FieldAt(f, 4), FieldAt(f, 5), FieldAt(f, 6));
    std::string s = ThreeDigits(FieldAt(f, 7), 999), c = ThreeDigits(FieldAt(f, 8), 360);
    g.replayCourse = c.empty() || s.empty() ? "NUL/NUL" : c + "/" + s;
  }
  if (position.empty()) return {};
  return text::Spaces(10) + text::Pad(st.tables.ReceiptStamp, 7) + text::Pad(time, 8) + position +
         "/" + g.replayCourse;
}
