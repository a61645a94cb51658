// Direction finding: typed headings and bearings, PHG and DFS fields, the
// Doppler and home-built DF units, and what the map shows of DF reports
// (bearing lines, coverage discs, fade-point bisectors).
//
// Bearings and unit readings are outside input: a bearing is wrapped into
// 1..360, a unit's reading that is no number (or above 360) is not counted,
// digits written into a record are kept to one column each, and every line
// drawn is clipped to the picture.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/serial.h"
#include "platform/text.h"
#include "station/maps/draw_util.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

// Tests the characters, not their order: "1-2" passes, while "", "-" and "." fail for want of a
// digit.
bool Numeric(const std::string& s) {
  return !s.empty() && s.find_first_not_of("-+0123456789.") == std::string::npos &&
         s.find_first_of("0123456789") != std::string::npos;
}

// Columns 45-51 as course and speed, where a DF bearing or a heading goes:
// a record with a comment there gets "000/000" in front of it (else the
// comment's letters go out as the course). PHG and DFS fields stay.
void EnsureCourseSpeed(std::string& rec) {
  // "123/045" is left alone; a comment starting at column 45 moves seven columns right, behind the
  // inserted "000/000".
  const std::string field = text::Mid(rec, 45, 3);
  if (field == "PHG" || field == "DFS") return;
  if (Numeric(field) && text::At(rec, 48) == '/' && Numeric(text::Mid(rec, 49, 3))) return;
  rec = text::Pad(text::Left(rec, 44) + "000/000" + text::Mid(rec, 45), kRecordWidth);
}

// One key within `seconds`; empty when none came.
std::string TimedKey(Station& st, double seconds) {
  // Empty also means that a stop is due, so callers handle a stop like an unanswered prompt. With
  // fabs, a clock that drops back by `seconds` or more ends the wait instead of prolonging it.
  float start = Now(st);
  while (!StopDue(st) && std::fabs(Now(st) - start) < seconds) {
    if (st.pf.keys.KeyWaiting()) return text::Upper(st.pf.keys.ReadKey());
    st.pf.Idle(0.1);
  }
  return {};
}

void Bell(Station& st) { Beep(st, 800, 3); }

void PromptNotice(Station& st, const std::string& notice) {
  PromptBox(st);
  st.pf.screen.Print(notice);
}

}  // namespace

// "000" is the refusal, which callers test for; it can't be mistaken for north, since a typed 0 or
// 360 gives "360". A trailing R adds the vehicle heading, a trailing M the configured magnetic
// variation.
std::string ConvertBearing(Station& st, const std::string& typed) {
  std::string t = text::Trim(typed);
  if (t.empty()) return "000";
  char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(t.back())));
  std::string number = (kind == 'R' || kind == 'M') ? t.substr(0, t.size() - 1) : t;
  if (!Numeric(number)) return "000";
  double v = text::Val(number);
  double b;
  if (kind == 'R') {
    // A heading of 0 counts as not entered, so a relative bearing has nothing to be added to.
    if (st.wx.vehicleHeading == 0) {
      PromptNotice(st, "Current Vehicle HEADING is ZERO!  Use INPUT-HEADING command first!");
      Bell(st);
      return "000";
    }
    // With heading 350, "20R" gives 370, which the wrap below turns into "010".
    b = st.wx.vehicleHeading + v;
  } else if (kind == 'M') {
    b = v + st.config.magVar;
  } else {
    b = v;
  }
  // Must come before the rounding: lround has no defined result for infinity or NaN.
  if (!std::isfinite(b)) return "000";
  long whole = std::lround(std::fmod(b, 360.0));
  if (whole <= 0) whole += 360;   // north is 360; -45 is 315
  if (whole > 360) whole -= 360;
  return text::ZeroPad(whole, 3);
}

// An empty or refused answer changes nothing. The heading kept in vehicleHeading is what later "R"
// bearings and DF unit fixes are added to.
void EnterHeading(Station& st) {
  PromptBox(st);
  std::string a = text::Trim(PromptInput(st, "Your Vehicle heading (End with M for magnetic)"));
  if (a.empty()) return;
  std::string h = ConvertBearing(st, a);
  if (h == "000") return;
  std::string& own = st.tables.PosList[0];
  std::string field = text::Cols(own, 45, 47);
  // With a PHG or DFS field in the record the heading goes to vehicleHeading alone, because both
  // use columns 45-47.
  if (field != "PHG" && field != "DFS") {
    own = text::Pad(own, kRecordWidth);
    EnsureCourseSpeed(own);
    text::SetMid(own, 45, h, 3);
  }
  st.wx.vehicleHeading = static_cast<float>(text::Val(h));
}

// Mode 1 writes a PHG field, another mode a DFS field; they differ in the first digit, power or
// signal strength. Each answer is reduced to one digit, so the field keeps its eight columns.
void EnterPhgField(Station& st, int mode, std::string& rec) {
  long p = 3, h = 1, g = 3, d = 0;
  // An answer that is not numeric returns 0 with `given` false, which lets the caller keep its
  // preset digit.
  auto ask = [&](const std::string& prompt, bool& given) {
    std::string a = text::Trim(PromptInput(st, prompt));
    given = Numeric(a);
    return given ? text::Val(a) : 0.0;
  };
  bool given = false;
  if (mode == 1) {
    double watts = ask("Enter your transmitter power in watts (10)", given);
    // The digit is the square root of the watts, cut to a whole number: 10 W gives 3, and 81 W or
    // more gives 9.
    if (given) p = std::min(9L, static_cast<long>(std::sqrt(std::max(0.0, watts))));
  } else {
    double s = ask("Enter relative signal strength 0-9 (0 means not heard)", given);
    // `given` is not looked at here, so no answer means strength 0, not the preset 3.
    p = std::clamp(static_cast<long>(s), 0L, 9L);
  }
  double feet = ask("Enter your antenna Height-Above-Average-Terrain in feet (20)", given);
  // Each doubling above 10 feet adds one: 20 feet gives 1, 80 feet gives 3. Zero or less is caught
  // first because it has no logarithm.
  if (given) h = feet > 0 ? std::clamp(static_cast<long>(std::log2(feet / 10) + 0.5), 0L, 9L) : 0;
  double gain = ask("Enter your antenna GAIN in dB (3)", given);
  if (given) g = std::clamp(static_cast<long>(gain), 0L, 9L);
  double dir = ask("Enter the direction of your best horizon (0=omni, 360=north, etc)", given);
  // Steps of 45 degrees: 90 gives 2. The remainder is taken by 361 so that 360 stays 360 and gives
  // 8 for north, instead of falling to 0, which means omni.
  if (given) d = std::clamp(static_cast<long>(std::fmod(std::max(0.0, dir), 361.0) / 45 + 0.5), 0L, 8L);
  if (p < 0) p = 1;
  if (g < 1) g = 0;
  if (d < 1) d = 0;
  rec = text::Pad(rec, kRecordWidth);
  // A record with symbol 'l' gets no field, though the questions have been asked. Otherwise eight
  // columns are opened for the field, unless PHG, DFS or a course and speed already stands there
  // to be overwritten.
  if (text::At(rec, kColSymbol) != 'l') {
    std::string field = text::Cols(rec, 45, 47);
    if (field != "PHG" && field != "DFS" && text::At(rec, 48) != '/')
      rec = text::Pad(text::Left(rec, 44) + text::Spaces(8) + text::Mid(rec, 45), kRecordWidth);
    std::string digits = std::to_string(p) + std::to_string(h) + std::to_string(g) + std::to_string(d);
    text::SetMid(rec, 45, (mode == 1 ? "PHG" : "DFS") + digits + "/", 8);
  }
  BlankRow(st, st.core.textRows - 2);
}

void EnterPhg(Station& st) { EnterPhgField(st, 1, st.tables.PosList[0]); }

// True means `rec` holds a new bearing or DFS field. `rec` is padded even when the answer is
// empty, so a caller that may need the old text passes a copy.
bool EnterDfBearingField(Station& st, std::string& rec, bool own) {
  rec = text::Pad(rec, kRecordWidth);
  PromptBox(st);
  std::string a = text::Trim(PromptInput(st, "DF Bearing (0=OMNI, 360=N. End with R if Relative, M if Mag)"));
  if (a.empty()) return false;
  if (a == "0") {
    EnterPhgField(st, 0, rec);
    // Blanks columns 53-59, so DrawDfBearing finds no digits there and draws no line from an
    // earlier bearing.
    text::SetMid(rec, 52, "/       /", 9);
    return true;
  }
  std::string b = ConvertBearing(st, a);
  if (b != "000") {
    PromptBox(st);
    st.pf.screen.Print("Enter Quality (1 to 8) [8]? _");
    std::string k = TimedKey(st, 20);
    if (k.empty() || k == "\r") k = "8";   // no key, or Enter: the default shown
    // Quality 5 becomes "905". Another key gives "000", which DrawDfBearing does not draw.
    std::string nrq = (k.size() == 1 && k[0] >= '1' && k[0] <= '8') ? "90" + k : "000";
    text::SetAt(rec, kColSymbol, '\\');
    // Has to run before column 52 is written, so that a comment is first moved out of the course
    // and speed columns.
    EnsureCourseSpeed(rec);
    // Puts the bearing in columns 53-55 and the quality number in 57-59, where DrawDfBearing reads
    // them.
    text::SetMid(rec, 52, "/" + b + "/" + nrq + "/BRG/QAL/", kRecordWidth - 51);
    // Only the own beam heading is temporary (the hourly check cancels it in
    // the own record) and makes the own report due; an object's bearing
    // stays until it is edited and goes out by the object's own schedule.
    if (own) {
      PromptBox(st);
      st.pf.screen.Print("(P)ermanent  or  (T)emporary (canceled after 3 hrs)(T)? _");
      // Every answer but P, silence included, starts the three hours. The time is kept above 0
      // because 0 means that no temporary heading is running.
      if (TimedKey(st, 20) != "P") st.wx.beamHeadingTime = std::max(Now(st), 0.001f);
      st.tx.posInterval = 5;
      st.tx.NextPositionTime = Now(st);
    }
    std::string f = text::Trim(PromptInput(st, "What frequency"));
    if (!f.empty()) text::SetMid(rec, 70, " on " + f, kRecordWidth - 69);
    BlankRow(st, st.core.textRows - 2);
  }
  if (own && st.config.wxFlag != 0) {
    st.config.wxFlag = 0;
    Bell(st);
    PromptNotice(st, "Your WX reporting is NOW OFF.  You must ReSTART VEMO to resume WX reporting...");
    Bell(st);
  }
  return b != "000";
}

// The prompts work on a copy, so giving up leaves the own record as it was. A finished one goes
// through UpdateStation as the pending record of slot 0.
void EnterDfBearing(Station& st) {
  auto& t = st.tables;
  std::string rec = t.PosList[0];
  if (!EnterDfBearingField(st, rec, true)) return;
  t.CurrentIndex = 0;
  t.PendingRecord = rec;
  UpdateStation(st);
  if (rxset::MapShown(st)) PlotCur(st);
}

// Averages the waiting readings into one bearing and writes it into `rec`, a copy of the own
// record. On false the caller must not store `rec`.
bool DfUnitFix(Station& st, std::string& rec, float elapsed, pf::SerialPort* port) {
  rec = text::Pad(st.tables.PosList[0], kRecordWidth);
  if (!port) return false;
  while (port->Waiting() >= 254) port->Read(80);
  // A backlog of 254 bytes or more has just been cut down, so the fix rests on recent readings;
  // with under 8 bytes left, more get a second to arrive.
  if (port->Waiting() < 8) PlainWait(st, 1);
  WxDfTlmState& w = st.wx;
  // The unit's readings are relative to the vehicle, so without a heading they give no true
  // bearing.
  if (w.vehicleHeading == 0) {
    Bell(st);
    PromptNotice(st, "No Vehicle Heading. DF fix IGNORED.");
    return false;
  }
  // Sums of sines and cosines average across north: 350 and 10 come out as 0, where a plain mean
  // would give 180.
  double S = 0, C = 0;
  int n = 0;
  // At least 1, because the hit counts below are divided by it.
  double period = std::max(1.0f, st.config.devicePeriod);
  std::string data = port->Read();
  int nq;
  std::string source;
  if (st.config.dfFlag == 99) {
    // One number a line; a line still being sent (no line end yet) is left out.
    size_t end = data.find_last_of("\r\n");
    data = end == std::string::npos ? "" : data.substr(0, end);
    size_t start = 0;
    while (start <= data.size()) {
      size_t stop = data.find_first_of("\r\n", start);
      if (stop == std::string::npos) stop = data.size();
      std::string item = text::Trim(data.substr(start, stop - start));
      start = stop + 1;
      // Also drops the empty item between a CR and its LF.
      if (!Numeric(item)) continue;
      double v = text::Val(item);
      if (v < 0 || v >= 361) continue;
      // Turns compass degrees into radians counter-clockwise from east: 90 gives about 0.
      double a = 1.5706806 - v / 57.3;
      S += std::sin(a);
      C += std::cos(a);
      ++n;
    }
    nq = std::min(8, static_cast<int>(n * 4 / period));
    source = "DSInc DF";
  } else {
    for (char ch : data) {
      int code = static_cast<unsigned char>(ch);
      double a;
      // Sixteen steps of 22.5 degrees: 'D' is four steps, or 90. The lower-case letters run the
      // other way, from 'o' at 22.5 up to '`' at 360.
      if (code >= '@' && code <= 'O') a = 1.5706806 - (code - 64) * 0.39267015;
      else if (code >= '`' && code <= 'o') a = 1.5706806 - (112 - code) * 0.39267015;
      else continue;
      S += std::sin(a);
      C += std::cos(a);
      ++n;
    }
    nq = std::min(8, static_cast<int>(n / period));
    source = "QX7QX DF";
  }
  if (n == 0) return false;
  double mean = std::atan2(S, C) * 57.3;   // the readings' mean direction, counter-clockwise from east
  // Back to compass degrees; adding 720 keeps the value positive for fmod. A mean of 180, west,
  // gives 630 and so 270.
  long bearing = static_cast<long>(std::fmod(90 - mean + 720, 360.0));
  bearing += static_cast<long>(w.vehicleHeading);
  while (bearing > 360) bearing -= 360;
  // A sum of 0 is written as 1, since DrawDfBearing skips bearing 0.
  if (bearing <= 0) bearing = 1;
  // Measures agreement: equal readings give 8, two readings 90 degrees apart give 2/4 of 8, or 4.
  // The small addend keeps rounding from cutting a full 8 to 7.
  int cq = std::min(8, static_cast<int>((S * S + C * C) / (static_cast<double>(n) * n) * 8 + 1e-6));
  // Bearing 45 with 7 for hits and 8 for agreement reads "045/708".
  std::string fix = text::ZeroPad(bearing, 3) + "/" + std::to_string(nq) + "0" + std::to_string(cq);
  text::SetAt(rec, kColSymbol, '\\');
  EnsureCourseSpeed(rec);
  text::SetMid(rec, 52, "/" + fix + "/" + source, kRecordWidth - 51);
  st.pf.screen.PrintAt(1, 17, text::Spaces(34));
  st.pf.screen.PrintAt(1, 17, " DF Bearing/Hits-Quality = " + fix);
  st.pf.screen.Box(132, 0, 402, st.core.cellHeight, 13);
  // Makes the own report due at once, but not more often than deviceTxPeriod allows.
  if (elapsed > st.config.deviceTxPeriod) st.tx.NextPositionTime = Now(st) - 1;
  return true;
}

namespace {

// A DF unit's fix from `port` becomes the own record.
void ReadDfFrom(Station& st, pf::SerialPort* port) {
  // lastDfFix moves on success alone, so the elapsed time handed over counts from the last good
  // fix.
  float now = Now(st);
  std::string rec;
  if (DfUnitFix(st, rec, std::fabs(now - st.wx.lastDfFix), port)) {
    st.wx.lastDfFix = now;
    st.tables.PosList[0] = rec;
  }
}

}  // namespace

void ReadDfUnit(Station& st) { ReadDfFrom(st, AuxPort(st)); }

void DfSignalRead(Station& st) { ReadDfFrom(st, TncPort(st)); }

// Does nothing while no temporary heading runs or before 10800 seconds have passed. The notice
// covers columns 53-59 with letters, so DrawDfBearing stops drawing the line.
void CancelBeamHeading(Station& st) {
  WxDfTlmState& w = st.wx;
  if (w.beamHeadingTime == 0 || std::fabs(Now(st) - w.beamHeadingTime) <= 10800) return;
  text::SetMid(st.tables.PosList[0], 45, "Beam heading canceled after 3 hours", kRecordWidth - 44);
  w.beamHeadingTime = 0;
}

// `x` and `y` are the line's start on the flat picture; the far end is worked out from the
// position in the record.
void DrawDfBearing(Station& st, const std::string& r, double x, double y, int) {
  MapState& m = st.maps;
  if (m.features.headings == 0) return;
  std::string b = text::Cols(r, 53, 55), q = text::Cols(r, 57, 59);
  if (b.find_first_not_of("0123456789") != std::string::npos || b.size() != 3) return;
  if (q.find_first_not_of("0123456789") != std::string::npos || q.size() != 3) return;
  long bearing = std::atol(b.c_str()), nrq = std::atol(q.c_str());
  if (bearing <= 0 || bearing > 360 || nrq < 1) return;
  long digits = nrq % 100;
  // The last digits set how dense the line is, two of 16 pattern bits a step: 905 gives 0x03FF,
  // and 8 or more a solid line.
  uint16_t pattern = digits >= 8 ? 0xFFFF : static_cast<uint16_t>((1u << (2 * digits)) - 1);
  double length = std::min(8.0 * m.range, 512.0);
  PosFix fix = ParsePosition(r);
  double a = (90 - bearing) / 57.3;
  double endLat = fix.lat + std::sin(a) * length / 60;
  // Longitude grows westward here, hence the minus for a line running east. Dividing by cosLat
  // widens the step, as degrees of longitude are shorter away from the equator.
  double endLon = fix.lon - std::cos(a) / (m.cosLat * 60) * length;
  double ex = ProjectX(m, endLon), ey = ProjectY(m, endLat);
  if (m.perspective) {
    // The tilt keeps straight lines straight only above the bottom of the
    // flat picture, where it stops: the part of the line below is cut off
    // first, then both ends are tilted (the line runs towards the horizon).
    constexpr double kBottom = 360;
    if (y > kBottom && ey > kBottom) return;
    if (y > kBottom || ey > kBottom) {
      // Exactly one end is below the bottom here, so ey - y can't be 0. From y 300 to ey 420 the
      // cut is at f = 0.5.
      const double f = (kBottom - y) / (ey - y);
      const double cx = x + (ex - x) * f;
      if (y > kBottom) {
        x = cx;
        y = kBottom;
      } else {
        ex = cx;
        ey = kBottom;
      }
    }
    PerspectiveTransform(m, x, y);
    PerspectiveTransform(m, ex, ey);
  }
  MapLine(st.pf.screen, x, y, ex, ey, 14, pattern);
}

// 'N' plots strength 0, 'H' strengths 1 to 9, another letter both, with strength 0 last as level
// 10. The choice is stored before the drawable test, so DrawDfPlots can repeat it later.
void DfCoveragePlot(Station& st, char which) {
  MapState& m = st.maps;
  auto& t = st.tables;
  MapPageScope page(st);
  st.wx.coverageMode = which;
  st.wx.dfDisplay = true;
  if (!page.drawable) return;
  int first = which == 'N' ? 10 : 1, last = which == 'H' ? 9 : 10;
  m.plotMode = 2;
  for (int level = first; level <= last; ++level) {
    char strength = level == 10 ? '0' : static_cast<char>('0' + level);
    for (int i = 0; i <= t.StationCount; ++i) {
      std::string rec = t.PosList[i];
      if (text::Cols(rec, 45, 47) != "DFS" || text::At(rec, 48) != strength) continue;
      int mark = t.MarkFlag[i];
      DrwUnit(st, 0, rec, mark, "", strength - '0', 0);
    }
  }
  m.plotMode = 3;
}

void DrawDfPlots(Station& st) {
  if (st.wx.coverageMode != 0) DfCoveragePlot(st, st.wx.coverageMode);
}

// Joins each pair of fade points whose first six characters match and draws the perpendicular
// bisector of that line.
void FadingDfDisplay(Station& st) {
  MapState& m = st.maps;
  auto& t = st.tables;
  MapPageScope page(st);
  if (!page.drawable) return;
  pf::Screen& sc = st.pf.screen;
  auto fadePoint = [&](int i) { return text::At(t.PosList[i], 1) == '(' && text::At(t.PosList[i], 5) == ')'; };
  auto point = [&](int i, double& x, double& y) {
    PosFix f = ParsePosition(t.PosList[i]);
    x = ProjectX(m, f.lon);
    y = ProjectY(m, f.lat);
    // Rejects far-off positions before they are rounded to int for drawing.
    return std::fabs(x) < 1e5 && std::fabs(y) < 1e5;
  };
  double c = m.cosLat != 0 ? m.cosLat : 1;
  // Slot 0, the own record, is left out; `q` starts after `p`, so each pair is drawn once.
  for (int p = 1; p < t.StationCount; ++p) {
    double x1, y1;
    if (!fadePoint(p) || !point(p, x1, y1)) continue;
    if (x1 >= 0 && x1 < 640 && y1 >= 0 && y1 < sc.Height())
      sc.Circle(static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)), 8, 15);
    for (int q = p + 1; q <= t.StationCount; ++q) {
      double x2, y2;
      if (!fadePoint(q) || text::Left(t.PosList[q], 6) != text::Left(t.PosList[p], 6) || !point(q, x2, y2))
        continue;
      MapLine(sc, x1, y1, x2, y2, 9);
      double dx = x2 - x1, dy = y2 - y1;
      // Keeps the division in the slope below from having a zero divisor.
      if (dx == 0) dx = 0.001;
      double mx = x1 + dx / 2, my = y1 + dy / 2;
      if (mx >= 0 && mx < 640 && my >= 0 && my < sc.Height())
        sc.Circle(static_cast<int>(std::lround(mx)), static_cast<int>(std::lround(my)), 4, 10);
      // The slope less a quarter turn, with `c` evening out the horizontal scale: a level pair
      // gives about -90 degrees, a vertical bisector. It is drawn in two halves from the midpoint.
      double angle = std::atan(dy / (dx * c)) - 1.5707;
      double ex = std::cos(angle) * 200 / c, ey = std::sin(angle) * 200;
      MapLine(sc, mx, my, mx + ex, my + ey, 15, 0x0FF0);
      MapLine(sc, mx, my, mx - ex, my - ey, 15, 0x0FF0);
    }
  }
}
