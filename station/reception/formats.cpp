// Report layouts: the latitude/longitude text encoder every position goes
// through, the position store that labels and files a recognised report,
// and the rewrites of old-form objects and AMTOR beacons into the ordinary
// time-stamped layout.
#include <cmath>

#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

// Degrees text (zero padded to `width`, last `width` digits kept) and the
// minutes "MM.mm" truncated to hundredths, never rounded up to 60.
std::string DegreesMinutes(double value, int width) {
  double whole = std::floor(value);
  double minutes = (value - whole) * 60.0;
  long hundredths = static_cast<long>(std::floor(minutes * 100.0 + 1e-6));
  if (hundredths > 5999) hundredths = 5999;
  if (hundredths < 0) hundredths = 0;
  long degrees = static_cast<long>(whole);
  if (degrees < 0 || width < 1) {
    std::string deg = text::ZeroPad(degrees, width);
    deg = text::Right(deg, width);
    return deg + text::ZeroPad(hundredths / 100, 2) + "." + text::ZeroPad(hundredths % 100, 2);
  }
  // The last `width` digits of the degrees, then MM.mm.
  std::string r(static_cast<size_t>(width) + 5, '0');
  for (int i = width - 1; i >= 0; --i, degrees /= 10) r[static_cast<size_t>(i)] = static_cast<char>('0' + degrees % 10);
  const long mm = hundredths / 100, hh = hundredths % 100;
  char* p = r.data() + width;
  p[0] = static_cast<char>('0' + mm / 10);
  p[1] = static_cast<char>('0' + mm % 10);
  p[2] = '.';
  p[3] = static_cast<char>('0' + hh / 10);
  p[4] = static_cast<char>('0' + hh % 10);
  return r;
}

double Bounded(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 99999) return 99999;
  if (v < -99999) return -99999;
  return v;
}

}  // namespace

LatLonText EncodeLatLon(double lat, double lon) {
  lat = Bounded(lat);
  lon = Bounded(lon);
  // South and east are written from the magnitude, so an exact whole negative
  // degree reads "12 00.00" rather than "11 60.00".
  LatLonText t;
  t.lat = DegreesMinutes(std::fabs(lat), 2) + (lat >= 0 ? "N" : "S");
  t.lon = DegreesMinutes(std::fabs(lon), 3) + (lon >= 0 ? "W" : "E");
  return t;
}

void StorePosition(Station& st, const std::string& line, const std::string& timePrefix,
                   const std::string& sourceKey, std::string& text, int E, int commentOffset,
                   int alarmCode) {
  auto& t = st.tables;
  st.rx.newText = false;
  int slot = FindStation(st, sourceKey);
  // The report's data-type character is info 1 of the line (E is the colon
  // the report's layout counts from).
  if (text::At(line, E + 1) == '-' && slot < 0) {
    t.KindLabel = "Kll:";
    return;
  }
  // Slot 0 is the own station: only master and slave mode take reports for
  // it (an object named like the own callsign never moves it).
  if (slot == 0 && !rxset::MasterOrSlave(st)) {
    t.KindLabel = "My:";
    return;
  }
  st.rx.positionUpdate = true;
  t.UpdatePending = true;
  t.KindLabel = "Pos:";
  const std::string_view rest = text::MidView(line, E + commentOffset);
  rxtext::Lent lent(st.rx.spareComment);
  std::string& comment = lent.text;
  comment.append(timePrefix).append(rest);
  int n = static_cast<int>(line.size()) - E - commentOffset + 1;
  if (n < 0) n = 0;
  if (slot < 0) slot = AddStation(st, sourceKey);
  if (alarmCode == 12) t.AlarmIndex = slot;
  if (slot == 0) WeatherLine(st, 0);
  int latest = FindLatest(st, sourceKey);
  if (latest > 0) {
    std::string& rec = t.LatestList[latest];
    std::string_view held = rxtext::RTrimView(rec);
    if (held.size() >= 3 && held.substr(held.size() - 3) == "NEW") {
      text = comment;
      st.rx.newText = true;
    }
    if (rxtext::RightView(held, n) == rxtext::RightView(comment, n))
      rec.replace(10, 6, t.ReceiptStamp, 0, 6);
  }
}

void ConvertOldObject(Station& st, std::string& line, int s, int& E, std::string& sourceKey) {
  if (text::At(line, E + 26) != '/') return;
  std::string objectKey = text::Pad(text::Mid(line, E + 1, 9), 9) + " ";
  FindStation(st, objectKey);
  std::string sender = sourceKey;
  sourceKey = objectKey;
  // From here the LATEST entry in hand is the object's own (or none), so a
  // report that then fails the layout check never writes the sender's.
  FindLatest(st, objectKey);
  std::string header = text::Mid(line, s + 1, E - s);   // ">", destination, path and colon
  line = objectKey + header + text::Mid(line, E + 10) + text::Spaces(80);
  E = static_cast<int>(objectKey.size() + header.size());
  if (static_cast<int>(line.size()) > E + 64) {
    std::string who = text::Trim(sender);
    text::SetMid(line, E + 59, "<" + text::Right(who, 3) + ">");
  }
}

void ConvertAmtorBeacon(std::string& line) {
  std::string header = text::Trim(text::Cols(line, 9, 14)) + "-" + text::At(line, 15) + ">APRS:";
  char form = text::At(line, 16);
  // Field columns of the two forms: "/" carries a time stamp, "!" none.
  int latCol, nsCol, lonCol, ewCol;
  std::string prefix;
  if (form == '/') {
    std::string stamp = text::Cols(line, 17, 22);
    bool digits = stamp.size() == 6;
    for (char c : stamp)
      if (c > '9') digits = false;
    if (digits) prefix = "@" + stamp + "z";
    latCol = 24, nsCol = 31, lonCol = 32, ewCol = 40;
  } else if (form == '!') {
    latCol = 17, nsCol = 24, lonCol = 25, ewCol = 33;
  } else {
    line = header + text::Mid(line, 17);
    return;
  }
  char ns = text::At(line, nsCol), ew = text::At(line, ewCol);
  bool nsKnown = ns == '\'' || ns == ',';
  bool ewKnown = ew == ')' || ew == '(';
  if (nsKnown && ewKnown) {
    std::string body = text::Cols(line, latCol, nsCol - 1) + (ns == '\'' ? "N/" : "S/") +
                       text::Mid(line, lonCol);
    text::SetAt(body, 18, ew == ')' ? 'E' : 'W');
    if (prefix.empty()) prefix = "!";
    line = header + prefix + body;
  } else {
    line = header + prefix + text::Mid(line, latCol);
  }
}
