// Maidenhead grid-square reports: four- and six-character locators (and the
// meteor-scatter beacon form) turned into a position text and the symbol
// and text that follow it, spread by callsign so that stations in one
// square do not sit on one point.
#include <cctype>
#include <cmath>

#include "platform/text.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {
int Code(char c) { return static_cast<unsigned char>(c); }
}  // namespace

GridSquare parseGdSq(Station& st, const std::string& line, int start, std::string_view sourceKey) {
  st.core.traceLabel = "Inside parseGdSq";
  char L[7];
  for (int k = 1; k <= 6; ++k)
    L[k] = static_cast<char>(std::toupper(static_cast<unsigned char>(text::At(line, start + 1 + k))));
  int c1 = Code(text::At(sourceKey, 1)), c2 = Code(text::At(sourceKey, 2));
  int c3 = Code(text::At(sourceKey, 3)), c4 = Code(text::At(sourceKey, 4));
  double lon = 1480.0 - 20.0 * Code(L[1]);
  double lat = 10.0 * Code(L[2]) - 740.0;
  bool valid = false;
  if (std::isdigit(static_cast<unsigned char>(L[3])) && std::isdigit(static_cast<unsigned char>(L[4]))) {
    lon -= 2.0 * (L[3] - '0');
    lat += L[4] - '0';
    valid = true;
  }
  GridSquare g;
  bool six = text::At(line, start + 8) == ']' || AllPacketsFlag(st);
  if (six) {
    lon = lon - 5.0 * (Code(L[5]) - 65) / 60.0 - 0.02;
    lat = lat + 2.5 * (Code(L[6]) - 65) / 60.0 + 0.01;
    lon -= (c3 + c4 - 110) / 1200.0;
    lat += (c1 + c2 - 110) / 2400.0;
    if (text::At(line, start + 9) == '^' && static_cast<int>(line.size()) == start + 11) {
      int beam = Code(text::At(line, start + 10)) - 48;
      if (beam > 16) beam -= 7;
      int power = Code(text::At(line, start + 11)) - 48;
      int heading = (beam >= 1 && beam <= 36) ? 10 * beam : 0;
      int watts = (power >= 1 && power <= 9) ? 10 * power * power : 0;
      g.suffix = "?" + text::ZeroPad(heading, 3) + "/" + text::ZeroPad(watts, 3) +
                 " watts Meteor Scatter!";
    } else {
      g.suffix = "?" + text::Mid(line, start + 9);
    }
  } else {
    lon = lon - 0.5 - (c3 + c4 - 96) / 32.0;
    lat += (c1 + c2 - 110) / 96.0;
    g.suffix = "q" + text::Mid(line, start + 7);
  }
  if (valid && std::fabs(lat) < 90 && std::fabs(lon) < 180) {
    LatLonText t = EncodeLatLon(lat, lon);
    g.position = "/" + t.lat + "/" + t.lon;
    if (six) {
      text::SetAt(g.position, 8, ' ');    // tenths of a minute kept
      text::SetAt(g.position, 18, ' ');
    } else {
      text::SetMid(g.position, 6, ".  ");  // whole minutes kept
      text::SetMid(g.position, 16, ".  ");
    }
    if (rxset::CwEnabled(st)) SendCw(st, text::Mid(line, start + 2, 4));
  } else {
    g.position.clear();
    g.suffix = "c";
  }
  st.core.traceLabel = "GS done";
  return g;
}
