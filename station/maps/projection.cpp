// Latitude/longitude to map pixels: the scale, the longitude factor for the
// PC's non-square pixels, the tilted perspective view, and the position
// texts of the cursor (degrees and minutes, and the British national grid).
#include <cmath>

#include "platform/text.h"
#include "station/maps/maps.h"
#include "station/station.h"

namespace {
constexpr double kDegPerRad = 57.296;
constexpr double kPixelAspect = 1.3714286;   // 480/350: a 640x350 pixel is taller than wide
}  // namespace

void MapGeometry(Station& s) {
  MapState& m = s.maps;
  m.y0 = s.core.mapCentreY;
  m.v = s.core.vScale;
  m.cellH = s.core.cellHeight;
}

double MapScale(const MapState& m) { return 10000.0 / m.range; }
double LonFactor(const MapState& m) { return kPixelAspect * m.cosLat; }
void RecomputeCosLat(MapState& m) { m.cosLat = std::cos(m.centre.lat / kDegPerRad); }

double ProjectX(const MapState& m, double lon) {
  return 320 + (m.centre.lon - lon) * MapScale(m) * LonFactor(m);
}

double ProjectY(const MapState& m, double lat) {
  return m.y0 + (m.centre.lat - lat) * MapScale(m) * m.v;
}

void PerspectiveTransform(const MapState& m, double& x, double& y) {
  // The bottom row stays, the top is pulled in towards the centre line: a
  // view from behind the south edge, looking north.
  const double p = 700 * m.v;
  const double q = m.v * p * 350 / 4;
  const double k = 320 / m.y0;
  if (y > 360) y = 360;
  const double yp = q / (p - y) + m.y0;
  x = 640 - yp * k + (yp - m.y0) * x / m.y0;
  y = yp;
}

void PerspectiveMap(const MapState& m, double& x, double& y) {
  if (m.perspective) PerspectiveTransform(m, x, y);
}

void FormatLatLon(double lat, double lon, std::string& latText, std::string& lonText) {
  // Minutes are cut to hundredths; a hair of slack keeps 38.05 from reading
  // 02.99 through binary rounding.
  auto part = [](double value, int degDigits, char pos, char neg) {
    const char hemi = value < 0 ? neg : pos;
    const double a = std::fabs(value);
    int deg = static_cast<int>(std::floor(a));
    long hundredths = static_cast<long>(std::floor((a - deg) * 6000 + 1e-6));
    if (hundredths >= 6000) {  // only through the slack
      hundredths -= 6000;
      ++deg;
    }
    return text::ZeroPad(deg % (degDigits == 2 ? 100 : 1000), degDigits) +
           text::ZeroPad(hundredths / 100, 2) + "." + text::ZeroPad(hundredths % 100, 2) + hemi;
  };
  latText = part(lat, 2, 'N', 'S');
  lonText = part(lon, 3, 'W', 'E');
}

bool NationalGrid(double lat, double lon, int& easting, int& northing, std::string& letters) {
  if (lat < 49 || lat > 60 || lon < -2 || lon > 8) return false;
  // Transverse Mercator on the Airy 1830 ellipsoid, lengths in hectometres.
  const double aF0 = 63750.203125, bF0 = 63537.2265625;
  const double e2 = 0.006670539733, n = 0.0016732203;
  const double pi = 3.1415927;
  const double E0 = 4000, N0 = -1000;
  const double phi0 = 49 * pi / 180, lam0 = -2 * pi / 180;
  const double phi = lat * pi / 180, lam = -lon * pi / 180;   // east positive here
  const double sinp = std::sin(phi), cosp = std::cos(phi), tanp = std::tan(phi);
  const double nu = aF0 / std::sqrt(1 - e2 * sinp * sinp);
  const double rho = aF0 * (1 - e2) / std::pow(1 - e2 * sinp * sinp, 1.5);
  const double eta2 = nu / rho - 1;
  const double dp = phi - phi0, sp = phi + phi0;
  const double M = bF0 * ((1 + n + 1.25 * n * n + 1.25 * n * n * n) * dp -
                          (3 * n + 3 * n * n + 21.0 / 8 * n * n * n) * std::sin(dp) * std::cos(sp) +
                          (15.0 / 8 * n * n + 15.0 / 8 * n * n * n) * std::sin(2 * dp) * std::cos(2 * sp) -
                          35.0 / 24 * n * n * n * std::sin(3 * dp) * std::cos(3 * sp));
  const double t2 = tanp * tanp, t4 = t2 * t2;
  const double c3 = cosp * cosp * cosp, c5 = c3 * cosp * cosp;
  const double I = M + N0;
  const double II = nu / 2 * sinp * cosp;
  const double III = nu / 24 * sinp * c3 * (5 - t2 + 9 * eta2);
  const double IIIA = nu / 720 * sinp * c5 * (61 - 58 * t2 + t4);
  const double IV = nu * cosp;
  const double V = nu / 6 * c3 * (nu / rho - t2);
  const double VI = nu / 120 * c5 * (5 - 18 * t2 + t4 + 14 * eta2 - 58 * t2 * eta2);
  const double P = lam - lam0;
  const double P2 = P * P;
  const double N = I + II * P2 + III * P2 * P2 + IIIA * P2 * P2 * P2;
  const double E = E0 + IV * P + V * P * P2 + VI * P * P2 * P2;
  easting = static_cast<int>(E + 0.5);
  northing = static_cast<int>(N + 0.5);
  static const std::string kLetters = "     VWXYZQRSTULMNOPFGHJKABCDE";
  auto floorDiv = [](int v, int d) { return static_cast<int>(std::floor(static_cast<double>(v) / d)); };
  auto r = [](int v) {
    int k = static_cast<int>(std::lround((v - 500) / 1000.0));
    return ((k % 5) + 5) % 5;
  };
  const int first = 5 * (floorDiv(northing, 5000) + 2) + floorDiv(easting, 5000) + 3;
  const int second = 5 * (r(northing) + 1) + r(easting) + 1;
  letters.clear();
  letters += (first >= 1 && first <= 30) ? kLetters[first - 1] : '?';
  letters += (second >= 1 && second <= 30) ? kLetters[second - 1] : '?';
  return true;
}
