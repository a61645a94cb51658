// Compressed reports: a latitude carried in the six destination characters
// and longitude, course and speed in the information field, rewritten into
// the ordinary time-stamped layout; and the symbol a station gets for one.
#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {
// Goes through unsigned char so that a byte above 127 stays positive where char is signed.
int Code(char c) { return static_cast<unsigned char>(c); }
}  // namespace

// Later choices override earlier ones: the table entry for the number after the dash (9 takes the
// ninth character), then a beacon text, then the symbol of record 0 when the key is found there.
char SsidSymbol(Station& st, std::string_view sourceKey) {
  const std::string& table = st.maps.ssidSymbols;
  int dash = text::Find(sourceKey, "-");
  int n = text::ValInt(text::Mid(sourceKey, dash + 1, 2));
  char symbol = (n > 0 && n <= static_cast<int>(table.size())) ? table[static_cast<size_t>(n - 1)] : '/';
  // A beacon text beginning "{" symbol "}" chooses the symbol itself.
  auto& t = st.tables;
  // The lookup can move the shared index, so the caller's selection is put back afterwards.
  int saved = t.LatestIndex;
  int latest = FindLatest(st, sourceKey);
  if (latest > 0 && text::At(t.LatestList[latest], 18) == '{' && text::At(t.LatestList[latest], 20) == '}')
    symbol = text::At(t.LatestList[latest], 19);
  t.LatestIndex = saved;
  int savedCurrent = t.CurrentIndex;
  if (FindStation(st, sourceKey) == 0) symbol = text::At(t.PosList[0], kColSymbol);
  t.CurrentIndex = savedCurrent;
  return symbol;
}

// Rewrites `line` in place for DispatchReport, which then carries on with it as an ordinary
// report. The header keeps its E columns, so E still marks where the information field starts.
void Caprs(Station& st, std::string_view dest, std::string& line, int E) {
  st.core.traceLabel = "inCaprs";
  int v[7] = {0};
  for (int k = 1; k <= 6; ++k) {
    v[k] = Code(text::At(dest, k)) - 48;
    // '0' to '8' give 0 to 8 and the letters carry on from there: 'A' is 65 - 48 - 8 = 9.
    if (v[k] > 8) v[k] -= 8;
    if (v[k] < 0) v[k] = 0;
  }
  int w[14] = {0};
  for (int k = 8; k <= 13; ++k) {
    w[k] = Code(text::At(line, E + k - 6)) - 64;
    if (w[k] < 0) w[k] = 0;
  }
  st.core.traceLabel = "Starting C1";
  int ns = v[1] / 16;
  if (ns == 0) ns = -1;
  v[1] -= 16 * ns;
  int ew = v[1] / 8;
  if (ew == 0) ew = -1;
  v[1] -= 8 * ew;
  int lonHundreds = v[1] / 4;
  int r = v[1] - 4 * lonHundreds;
  // Both tens digits share one number: v[2] = 5 with r = 1 makes 37, so latTens is 3 and lonTens
  // 7.
  v[2] += 32 * r;
  int latTens = v[2] / 10;
  int lonTens = v[2] - 10 * latTens;
  // The 16 bit of v[3] belongs to the minutes: v[3] = 20 and v[4] = 7 give 4 degrees and 39
  // minutes.
  int a = v[3] / 16;
  int latUnits = v[3] - 16 * a;
  int latMinutes = v[4] + 32 * a;
  int b = v[5] / 16;
  int lonUnits = v[5] - 16 * b;
  int lonMinutes = v[6] + 32 * b;
  int current = w[8] / 32;   // 0: an old fix
  int latHigh = (w[8] >> 1) & 1;
  int lonHigh = w[8] & 1;
  // w[9] lends six bits and w[8] the seventh: 11 with latHigh set is 75 hundredths.
  int latHundredths = w[9] + 64 * latHigh;
  int lonHundredths = w[10] + 64 * lonHigh;
  // w[11] = 22, w[12] = 11 and w[13] = 35 give course 200 + 64 + 11 = 275 and speed 35 * 10 = 350.
  int c100 = w[11] / 8;
  int c64 = (w[11] >> 2) & 1;
  bool times10 = ((w[11] >> 1) & 1) != 0;
  int s64 = w[11] & 1;
  int course = w[12] + 100 * c100 + 64 * c64;
  int speed = w[13] + 64 * s64;
  if (times10) speed *= 10;
  // Garbage can read as more than three digits; the record's columns stay put.
  course = std::min(course, 999);
  speed = std::min(speed, 999);
  double lat = (10.0 * latTens + latUnits + (latHundredths / 100.0 + latMinutes) / 60.0) * ns;
  double lon =
      (100.0 * lonHundreds + 10.0 * lonTens + lonUnits + (lonHundredths / 100.0 + lonMinutes) / 60.0) * ew;
  st.core.traceLabel = "Starting to build packet";
  LatLonText pos = EncodeLatLon(lat, lon);
  auto& t = st.tables;
  int savedCurrent = t.CurrentIndex;
  // A sender without a numbered station slot gets '.'.
  char symbol = FindStation(st, st.rx.sourceKey) > 0 ? SsidSymbol(st, st.rx.sourceKey) : '.';
  t.CurrentIndex = savedCurrent;
  st.core.traceLabel = "Assembling...";
  // The added blanks guarantee that columns 11-20 exist for the old-fix mark, which overwrites any
  // comment text there.
  std::string comment = text::Mid(line, E + 8) + text::Spaces(21);
  if (current == 0) text::SetMid(comment, 11, " (old fix)");
  std::string built;
  built.reserve(static_cast<size_t>(std::max(E, 0)) + t.ReportStamp.size() + 32 + comment.size());
  built.append(std::string_view(line).substr(0, static_cast<size_t>(std::max(E, 0)))).append(t.ReportStamp).append(pos.lat).append(1, '/');
  built.append(pos.lon).append(1, symbol).append(text::ZeroPad(course, 3)).append(1, '/');
  built.append(text::ZeroPad(speed, 3)).append("/APRSc ").append(comment);
  line = std::move(built);
  st.core.traceLabel = "Finished Caprs";
}
