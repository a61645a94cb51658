// Foreign report sources: DX-cluster traffic monitored on the channel
// (spots, announcements, the mail list, user locations), the NWS observation
// and position files, and ARNAV navigation bursts on the TNC port. Each one
// makes ordinary position records and LATEST entries.
//
// All of it is outside input: tables and files may be damaged, cut short,
// huge or binary. Lines that do not hold what their columns should are left
// out; nothing is written past a record's width; files are read up to
// kMaxForeignFileBytes and lines up to kMaxForeignLine characters.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/text.h"
#include "station/reception/reception.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

constexpr std::uintmax_t kMaxForeignFileBytes = 4u << 20;
constexpr int kMaxForeignLine = 256;
constexpr int kListFirstRow = 6;   // a list page's first row (slot BeaconTop)

double Random(Station& st) {
  st.rx.randomSeed = st.rx.randomSeed * 1103515245u + 12345u;
  return ((st.rx.randomSeed >> 8) & 0xFFFFFF) / 16777216.0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number text (optional sign, blanks around); false for anything else.
bool WholeNumber(const std::string& s, int& value) {
  std::string t = text::Trim(s);
  std::size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
  if (i >= t.size() || t.size() > 6 || !text::AllDigits(t.substr(i))) return false;
  value = std::stoi(t);
  return true;
}

// Reads a data file whole, within the size limit, lines cut to their limit.
bool ReadForeignFile(Station& st, const std::string& name, std::vector<std::string>& lines) {
  std::error_code ec;
  auto size = std::filesystem::file_size(st.pf.files.Resolve(name), ec);
  if (!ec && size > kMaxForeignFileBytes) {
    st.core.fileScratch = name;
    NoticeLine(st, " " + name + " is too large (over 4 MB): not read.", 12);
    return false;
  }
  if (!ReadTextFile(st, name, lines)) return false;
  for (std::string& l : lines)
    if (static_cast<int>(l.size()) > kMaxForeignLine) l.resize(kMaxForeignLine);
  return true;
}

void LoadPrefixes(Station& st) {
  ForeignState& f = st.rx.foreign;
  if (f.prefixesLoaded) return;
  f.prefixesLoaded = true;
  std::vector<std::string> lines;
  if (ReadForeignFile(st, "SYSTEM\\dxcalls.dat", lines)) f.prefixes = ParsePrefixTable(lines);
}

// The centre of a four-character Maidenhead square ("EN80"); longitude west positive.
bool GridCentre(const std::string& word, double& lat, double& lon) {
  if (word.size() != 4) return false;
  char a = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  char b = static_cast<char>(std::toupper(static_cast<unsigned char>(word[1])));
  if (a < 'A' || a > 'R' || b < 'A' || b > 'R' || !IsDigit(word[2]) || !IsDigit(word[3])) return false;
  double east = (a - 'A') * 20 - 180 + (word[2] - '0') * 2 + 1;
  lat = (b - 'A') * 10 - 90 + (word[3] - '0') + 0.5;
  lon = -east;
  return true;
}

std::string PositionText(double lat, double lon) {
  LatLonText t = EncodeLatLon(lat, lon);
  return "/" + t.lat + "/" + t.lon;
}

// A position record: key, receipt stamp, tag (8 columns from 18), the
// position without its leading "/", the comment from the symbol column.
std::string ForeignRecord(Station& st, const std::string& key, const std::string& tag,
                          const std::string& position, const std::string& comment) {
  std::string r = text::Pad(key, 10) + st.tables.ReceiptStamp + text::Pad(tag, 8) + text::Mid(position, 2) + comment;
  return text::Pad(text::Left(r, kRecordWidth), kRecordWidth);
}

// The US and Canadian call areas stand for their own table entries.
std::string PrefixKey(const std::string& text) {
  std::string pfx = text::Mid(text, 27, 2);
  char d = IsDigit(text::At(text, 29)) ? text::At(text, 29) : text::At(text, 28);
  if (pfx == "VE" || pfx == "VA") return std::string("*") + d;
  if ((pfx > "A9" && pfx < "AH") || (pfx > "K/" && pfx < "KH") || (pfx > "N/" && pfx < "NH") ||
      (pfx > "W/" && pfx < "WH"))
    return std::string("#") + d;
  return text::Mid(text, 27, 9);
}

// "User  " and "Locati": the cluster's answer to a location query.
void UserLocation(Station& st, const std::string& kind, const std::string& text, std::string& reportRecord) {
  ForeignState& f = st.rx.foreign;
  if (kind == "User  ") {
    int end = text::Find(text, " ", 16);
    std::string call = end > 0 ? text::Mid(text, 16, end - 16) : text::Mid(text, 16);
    f.userCall = call.empty() || call.size() > 10 ? "xxxx" : call;
    return;
  }
  if (f.userCall == "xxxx") return;
  std::string call = f.userCall;
  f.userCall = "xxxx";
  int b1 = text::Find(text, " ", 19);
  if (b1 == 0) return;
  int b2 = text::Find(text, " ", b1 + 7);
  if (b2 == 0) return;
  std::string latDeg = text::Mid(text, 16, 2), latMin = text::Mid(text, 19, 2);
  std::string lonDeg = text::Mid(text, b1 + 3, 3), lonMin = text::Mid(text, b1 + 7, 2);
  char ns = text::At(text, b1 + 1), ew = text::At(text, b2 + 1);
  if (!text::AllDigits(latDeg + latMin + lonDeg + lonMin) || (ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return;
  if (std::stoi(latDeg) > 90 || std::stoi(lonDeg) > 180 || std::stoi(latMin) > 59 || std::stoi(lonMin) > 59) return;
  std::string position = "/" + latDeg + latMin + ".  " + ns + "/" + lonDeg + lonMin + ".  " + ew;
  std::string key = text::Pad(call, 10);
  if (FindStation(st, key) < 0) AddStation(st, key);
  reportRecord = ForeignRecord(st, key, "*DXbase/", position, "? From Cluster Database");
  st.rx.positionUpdate = true;
}

// A cluster announcement ("To ALL de K1XYZ: ...") into the MAIL log, as if
// its information field began 10 characters before the ": ".
void DxAnnouncement(Station& st, const std::string& text, int de) {
  int colon = text::Find(text, ": ", 13);
  if (colon == 0 || colon >= de + 12 || colon <= de + 4) return;
  std::string to = text::Left(text, de - 1);
  std::string from = text::Left(text::Pad(text::Mid(text, de + 4, colon - de - 4), 10), 10);
  std::string body = text::Mid(text, colon);
  while (!body.empty() && body.back() == '\a') body.pop_back();
  StoreMail(st, from, to, body);
}

// A new spot where the operator looks: on the spot list at the row it took
// (only that row is drawn: the rest of the page stands), elsewhere two rows
// above the packet line with a red line under it. `index`: the slot the
// spot takes in the BeaconTextList.
void EchoDxSpot(Station& st, const std::string& lineText, int index) {
  pf::Screen& scr = st.pf.screen;
  scr.SetTextColour(7, 0);
  if (st.ui.screenName == "ALL") {
    // A hooked station's list has a layout of its own, and a row below the
    // page is not shown.
    if (st.tables.HookedIndex >= 0) return;
    int row = index - st.ui.beaconTop + kListFirstRow;
    if (row >= kListFirstRow && row <= kListFirstRow + kPageStep && row < 24 - MessageLineCount(st))
      scr.PrintAt(row, 1, text::Pad(text::Left(lineText, 80), 80));
    return;
  }
  int row = st.core.textRows - 2;
  scr.PrintAt(row, 1, text::Pad(text::Left(lineText, 79), 79));
  int y = row * st.core.cellHeight - 1;
  scr.Line(0, y, 639, y, 12);
}

}  // namespace

std::vector<DxPrefix> ParsePrefixTable(const std::vector<std::string>& lines) {
  std::vector<DxPrefix> out;
  for (const std::string& line : lines) {
    if (text::StartsWith(line, "END")) break;
    int c1 = text::Find(line, ","), c2 = c1 ? text::Find(line, ",", c1 + 1) : 0;
    if (c1 < 2 || c1 > 4 || c2 == 0) continue;
    DxPrefix p;
    p.prefix = text::Pad(text::Left(line, c1 - 1), 3);
    int next = text::Find(line, ",", c2 + 1);
    std::string lonText = next ? text::Mid(line, c2 + 1, next - c2 - 1) : text::Mid(line, c2 + 1);
    if (!WholeNumber(text::Mid(line, c1 + 1, c2 - c1 - 1), p.lat) || !WholeNumber(lonText, p.lon)) continue;
    if (std::abs(p.lat) > 90 || std::abs(p.lon) > 180 || p.prefix[0] == ' ') continue;
    out.push_back(p);
    if (static_cast<int>(out.size()) >= ForeignState::kPrefixCapacity) break;
  }
  return out;
}

std::string PrefixPosition(Station& st, const std::string& key) {
  LoadPrefixes(st);
  // The longest table prefix the key begins with; a key no prefix fits
  // gets no position.
  const DxPrefix* best = nullptr;
  int bestLength = 0;
  for (const DxPrefix& p : st.rx.foreign.prefixes) {
    int n = text::Find(p.prefix, " ");
    n = n == 0 ? 3 : n - 1;
    if (n > bestLength && static_cast<int>(key.size()) >= n && key.compare(0, static_cast<std::size_t>(n), p.prefix, 0,
                                                                        static_cast<std::size_t>(n)) == 0) {
      best = &p;
      bestLength = n;
    }
  }
  if (!best || best->lat == 0 || best->lon == 0) return {};
  // A random offset keeps the stations of one prefix from landing on one point.
  double lat = best->lat + std::floor(Random(st) * 5 - 2);
  double lon = best->lon + std::floor(Random(st) * 7 - 3);
  lat = std::clamp(lat, -89.0, 89.0);
  if (lon > 180) lon -= 360;
  if (lon < -180) lon += 360;
  std::string position = PositionText(lat, lon);
  text::SetMid(position, 6, "   ", 3);
  text::SetMid(position, 16, "   ", 3);
  return position;
}

bool CaptureDxMail(Station& st, const std::string& line) {
  if (!rxset::DxCluster(st) || text::At(line, 37) != '-' || text::Cols(line, 23, 24) != "  ") return false;
  StationTables& t = st.tables;
  int& count = st.ui.dxMailCount;
  count = std::clamp(count, 0, kMaxStations);
  std::string entry = text::Left(line + text::Spaces(34), kRecordWidth);
  for (int i = 1; i <= count; ++i)
    if (t.HeaderList[i] == entry) return true;
  if (count >= kMaxStations) {
    for (int i = 1; i < kMaxStations; ++i) t.HeaderList[i] = t.HeaderList[i + 1];
  } else {
    ++count;
  }
  t.HeaderList[count] = entry;
  return true;
}

void SortDxList(Station& st) {
  StationTables& t = st.tables;
  int count = std::clamp(st.ui.dxMailCount, 0, kMaxStations);
  std::sort(t.HeaderList.begin() + 1, t.HeaderList.begin() + 1 + count);
}

void DxClusterLine(Station& st, std::string& line, int E, std::string& text, const std::string& pathText,
                   std::string& reportRecord) {
  StationTables& t = st.tables;
  st.core.traceLabel = "In DXcluster";
  if (text::Mid(line, E + 46, 2) == "Z ") CaptureDxMail(st, line);
  int de = text::Find(text, " de ", 5);
  if (de > 0 && de < 11) DxAnnouncement(st, text, de);
  std::string kind = text::Left(text, 6);
  if (kind == "User  " || kind == "Locati") {
    UserLocation(st, kind, text, reportRecord);
    return;
  }
  bool spot = kind == "DX de ";
  if (!spot && kind != "To ALL" && kind != "To LOC" && kind != "WX de " && kind != "WWV de") return;

  st.rx.newText = false;   // the cluster line is no beacon of the station that relayed it
  std::string lineText = text::Left(text::Trim(text), 75);
  std::string userKey = text::Pad(text::Left(pathText, 10), 10);
  if (!text::Trim(userKey).empty() && FindLatest(st, userKey) < 0) {
    std::string label = t.KindLabel;
    t.KindLabel = "DX";
    AddLatest(st, userKey);
    t.KindLabel = label;
  }
  for (int i = std::min(t.BeaconTextCount, kPosSlots - 1); i >= 1; --i)
    if (text::RTrim(t.BeaconTextList[i]) == lineText) return;   // heard already, maybe for another user
  if (!spot) {
    AppendBeaconText(st, text::Pad(lineText, kLatestWidth));
    return;
  }

  int f = text::ValInt(text::Mid(text, 17, 3));
  int filter = st.config.dxSpotFilter;
  bool shown = filter == 0 || (filter == 1 && f < 30) || (filter == 2 && f > 26);
  // Shown before the CW announcement, which holds everything up.
  if (shown && t.BeaconTextCount < kBeaconTextCapacity - 1) EchoDxSpot(st, lineText, t.BeaconTextCount + 1);

  std::string key = text::Pad(text::RTrim(text::Mid(text, 27, 10)), 10);
  std::string comment;
  std::string position, tag = "*ByCall/";
  char symbol = text::Upper(text::Mid(text, 40, 4)) == "IOTA" ? 'i' : 'c';
  double lat, lon;
  if (text::At(text, 44) == ' ' && GridCentre(text::Mid(text, 40, 4), lat, lon)) {
    position = PositionText(lat, lon);
    tag = "*GridSq/";
  } else if (!text::Trim(key).empty()) {
    position = PrefixPosition(st, PrefixKey(text));
  }
  if (rxset::CwEnabled(st)) {
    std::string cw = text::RTrim(text::Mid(text, 27, 6));
    if (st.config.dxFreqCwFlag != 0) {
      if (text::At(text, 23) == '.') cw += " AT" + text::Mid(text, 17, 6);
      else if (text::At(text, 22) == '.') cw += " AT" + text::Mid(text, 17, 5);
      else if (text::At(text, 20) == '.') cw += " AT" + text::Mid(text, 17, 3) + "R" + text::Mid(text, 21, 3);
    }
    SendCw(st, cw);
  }
  comment = std::string(1, symbol) + text::Mid(text, 40, 36);
  AppendBeaconText(st, text::Pad(lineText, kLatestWidth));
  if (!position.empty() && !text::Trim(key).empty()) {
    if (FindStation(st, key) < 0) AddStation(st, key);
    reportRecord = ForeignRecord(st, key, tag, position, comment);
    st.rx.positionUpdate = true;
  }
}

void ShowPrefixes(Station& st) {
  if (!rxset::DxCluster(st)) return;
  st.core.traceLabel = "In DXall";
  LoadPrefixes(st);
  MapState& m = st.maps;
  MapGeometry(st);
  RecomputeCosLat(m);
  int cell = std::max(1, st.core.cellHeight);
  for (const DxPrefix& p : st.rx.foreign.prefixes) {
    double x = ProjectX(m, p.lon), y = ProjectY(m, p.lat);
    if (x < 8 || x > 616 || y < cell || y > 349 * m.v) continue;
    int col = static_cast<int>(x / 8) + 1, row = static_cast<int>(y / cell) + 1;
    std::string label = text::Trim(p.prefix);
    if (row < 1 || row > st.core.textRows || col > 79) continue;
    st.pf.screen.PrintAt(row, col, text::Left(label, 80 - col));
  }
}

void DxSpotFilter(Station& st) {
  std::string answer = text::Upper(text::Trim(
      PromptInput(st, "Select DX-spot filter for HF freqs, VHF freqs, or ALL freqs")));
  char c = answer.empty() ? 'A' : answer[0];
  st.config.dxSpotFilter = c == 'H' ? 1 : c == 'V' ? 2 : 0;
}

void SwitchDxMode(Station& st, bool on) {
  StationConfig& c = st.config;
  MapState& m = st.maps;
  StationTables& t = st.tables;
  if (!on) {
    // The slots held cluster mail, not packet headers: none of it may pass
    // for a header (or a heard-direct mark) afterwards.
    int last = std::clamp(std::max(t.LatestCount, st.ui.dxMailCount), 0, kPosSlots - 1);
    for (int i = 1; i <= last; ++i) t.HeaderList[i] = text::Spaces(kRecordWidth);
  }
  // The mail list and a user-location answer belong to one spell of the mode.
  st.ui.dxMailCount = 0;
  st.ui.dxMailTop = 0;
  st.rx.foreign.userCall = "xxxx";
  c.dxClusterFlag = on ? -1 : 0;
  st.tx.cwEnabled = on ? -1 : 0;
  c.ownBeaconsOnlyFlag = on ? 0 : -1;
  if (on) {
    m.centre = {15, 0};
    m.range = 8192;
  } else {
    MapView v = m.homeView;
    if (v.range <= 0) v = MapView{c.mapLat, c.mapLon, c.mapRange};
    if (v.range > 0) {
      m.centre = {v.lat, v.lon};
      m.range = v.range;
    }
  }
  m.cursor = m.centre;
  // The map in view changes at once; one kept on the second page is drawn
  // again before it is shown.
  if (st.ui.screenName == "MAP") RedrawMap(st);
  else m.redrawPending = true;
}

void LoadNwsPositions(Station& st) {
  StationTables& t = st.tables;
  int rows = st.core.textRows;
  st.pf.screen.PrintAt(rows, 1, text::Pad("Loading P-List with POSITIONS of all NWS stations in range...", 80));
  std::vector<std::string> lines;
  if (!ReadForeignFile(st, "SYSTEM\\NWSposns.dat", lines)) return;
  double range = std::clamp(static_cast<double>(st.maps.range), 32.0, 256.0);
  double lat = st.maps.cursor.lat, lon = st.maps.cursor.lon;
  double c = std::cos(st.maps.centre.lat / 57.29578);
  double dLat = range / 60, dLon = range / (60 * std::max(0.05, std::fabs(c)));
  // The file's positions are degrees and minutes (DDMM, DDDMM): the box is
  // written the same way, so the comparison is of like with like.
  auto ddmm = [](double v) {
    double a = std::fabs(v);
    int d = static_cast<int>(a);
    return (v < 0 ? -1 : 1) * (d * 100 + static_cast<int>((a - d) * 60));
  };
  int latLo = ddmm(lat - dLat), latHi = ddmm(lat + dLat), lonLo = ddmm(lon - dLon), lonHi = ddmm(lon + dLon);
  for (const std::string& line : lines) {
    std::string latText = text::Mid(line, 8, 4), lonText = text::Mid(line, 13, 5);
    std::string ident = text::RTrim(text::Left(line, 5));
    if (!text::AllDigits(latText) || !text::AllDigits(lonText) || text::Trim(ident).empty() || ident[0] == ' ') continue;
    int la = std::stoi(latText), lo = std::stoi(lonText);
    if (!(la > latLo && la < latHi && lo > lonLo && lo < lonHi)) continue;
    std::string name = text::Trim(text::Mid(line, 20));
    for (char& ch : name)
      if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = ' ';
    std::string key = text::Pad(ident, 10);
    std::string record = text::Pad(text::Left(key + t.ReceiptStamp + "*" + text::Left(t.ReceiptStamp, 6) + "/" +
                                                  latText + ".  N/" + lonText + ".  WW NWS in " + name,
                                              kRecordWidth),
                                   kRecordWidth);
    // A station loaded before is brought up to date, not listed twice.
    int slot = FindStation(st, key);
    if (slot <= 0) slot = AddStation(st, key);
    t.PosList[slot] = record;
    int latest = FindLatest(st, key);
    if (latest <= 0) latest = AddLatest(st, key);
    t.LatestList[latest] = text::Pad(text::Left(record, 25) + name, kLatestWidth);
  }
  BlankRow(st, rows);
}

void ReadNwsData(Station& st) {
  StationTables& t = st.tables;
  std::string answer = text::Trim(PromptInput(st, "Enter filename for NWS data if other than NWSDATA.TXT"));
  std::string name = answer.empty() ? "NWSDATA.TXT" : text::Upper(answer);
  int rows = st.core.textRows;
  st.pf.screen.PrintAt(rows, 1, text::Pad("Parsing NWS data for all stations in P-List...", 80));
  std::vector<std::string> lines;
  if (!ReadForeignFile(st, name, lines)) return;
  int first = 0;
  for (int i = 1; i <= t.StationCount && first == 0; ++i)
    if (text::At(t.PosList[i], kColSymbol) == 'W') first = i;
  int skipped = 0;
  for (const std::string& raw : lines) {
    if (first == 0) break;
    std::string line = raw;
    for (char& ch : line)
      if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = ' ';
    std::string ident = text::Left(line, 4);
    if (static_cast<int>(line.size()) < 13 || text::Trim(ident).size() < 3) continue;
    int slot = 0;
    for (int i = first; i <= t.StationCount && slot == 0; ++i)
      if (text::Left(t.PosList[i], 4) == ident) slot = i;
    if (slot == 0) continue;
    std::string obs = text::Mid(line, 13);
    int s1 = text::Find(obs, "/"), s2 = s1 ? text::Find(obs, "/", s1 + 1) : 0, s3 = s2 ? text::Find(obs, "/", s2 + 1) : 0;
    if (s1 < 4 || s3 == 0 || static_cast<int>(obs.size()) < s3 + 9) {
      ++skipped;   // cut short: the station stays as it was
      continue;
    }
    std::string pressure = text::Mid(obs, s1 - 3, 3);
    std::string after = text::Mid(obs, s3 + 1);
    int temp = 0, dew = 0, dir = 0, speed = 0;
    // Numbers compared as numbers: as text " 62" would sort above "130".
    bool good = WholeNumber(text::Mid(obs, s1 + 1, s2 - s1 - 1), temp) &&
                WholeNumber(text::Mid(obs, s2 + 1, s3 - s2 - 1), dew) && text::AllDigits(text::Left(after, 2)) &&
                text::AllDigits(text::Mid(after, 4, 2)) && temp <= 130 && dew <= 130 && temp >= -99 && dew >= -99;
    if (good) {
      dir = std::stoi(text::Left(after, 2)) * 10;
      speed = std::stoi(text::Mid(after, 4, 2));
      good = dir <= 360;
    }
    std::string& record = t.PosList[slot];
    record = text::Pad(text::Left(record, kRecordWidth), kRecordWidth);
    text::SetMid(record, 21, text::Mid(line, 8, 4), 4);
    if (good) {
      std::string wx = text::ZeroPad(dir, 3) + "/" + text::ZeroPad(speed, 3) + "/T" + text::ZeroPad(temp, 3) + "/D" +
                       text::ZeroPad(dew, 3) + "/B" + pressure + "/NWS data";
      text::SetMid(record, kColCourse, text::Pad(wx, 33), 33);
    } else {
      text::SetMid(record, kColCourse, text::Pad("NWS Wx garbled..." + text::Spaces(19), 36), 36);
    }
    for (int i = 1; i <= t.LatestCount; ++i) {
      if (text::Left(t.LatestList[i], 4) != ident) continue;
      std::string& entry = t.LatestList[i];
      entry = text::Pad(text::Left(text::Left(entry, 25) + text::Mid(line, 5, 3) + text::Mid(line, 13), kLatestWidth),
                        kLatestWidth);
      text::SetMid(entry, 21, text::Mid(record, 21, 4), 4);
      break;
    }
  }
  BlankRow(st, rows);
  if (skipped > 0) NoticeLine(st, " NWS data: " + text::Num(skipped) + " lines cut short were left out", 12);
}

std::string ParseArnav(Station& st, std::string& line, int E) {
  StationTables& t = st.tables;
  TimedStatusBox(st, " PARSING ARNAV DATA", 14, 11);
  char symbol = SsidSymbol(st, text::Left(t.PosList[0], 10));
  if (symbol == '/') symbol = '\'';
  PlainWait(st, 0.2f);
  auto hemi = [](char c, const char* allowed) { return c != 0 && std::string(allowed).find(c) != std::string::npos; };
  std::string lat, lon, course = "000", speed = "000", altitude, derived;
  if (text::At(line, E + 2) == 'A') {
    std::string v = text::Mid(line, E + 5, 2) + text::Mid(line, E + 8, 2) + "." + text::Mid(line, E + 10, 2);
    if (text::AllDigits(text::Left(v, 4)) && text::AllDigits(text::Mid(v, 6, 2)) && hemi(text::At(line, E + 3), "NS"))
      lat = v + text::At(line, E + 3);
  }
  pf::SerialPort* port = TncPort(st);
  auto waiting = [&] { return (port ? port->Waiting() : 0) + static_cast<int>(st.core.rxAssembly.size()); };
  for (int n = 0; n < 64 && waiting() >= 4; ++n) {
    ReadTncLine(st);
    std::string l = st.core.workLine;
    if (!l.empty() && l[0] == '\n') l.erase(0, 1);
    if (static_cast<int>(l.size()) > kMaxForeignLine) l.resize(kMaxForeignLine);
    char kind = text::At(l, 1);
    if (kind == 'A') {
      std::string v = text::Mid(l, 4, 2) + text::Mid(l, 7, 2) + "." + text::Mid(l, 9, 2);
      if (text::AllDigits(text::Left(v, 4)) && text::AllDigits(text::Mid(v, 6, 2)) && hemi(text::At(l, 2), "NS"))
        lat = v + text::At(l, 2);
    } else if (kind == 'B') {
      std::string v = text::Mid(l, 4, 3) + text::Mid(l, 8, 2) + "." + text::Mid(l, 10, 2);
      if (text::AllDigits(text::Left(v, 5)) && text::AllDigits(text::Mid(v, 7, 2)) && hemi(text::At(l, 2), "EW"))
        lon = v + text::At(l, 2);
    } else if (kind == 'C' || kind == 'D') {
      std::string v = text::Mid(l, 2, 3);
      if (v.find('-') != std::string::npos || !text::AllDigits(v)) v = "000";
      (kind == 'C' ? course : speed) = v;
    } else if (kind == 'W' && l.size() > 25) {
      std::string wlat = text::Mid(l, 10, 2) + text::Mid(l, 13, 2) + "." + text::Mid(l, 15, 2) + text::At(l, 8);
      std::string wlon = text::Mid(l, 20, 3) + text::Mid(l, 24, 2) + "." + text::Mid(l, 26, 2) + text::At(l, 18);
      std::string name = text::Trim(text::Mid(l, 2, 5));
      if (!name.empty() && name.find_first_of(">:,") == std::string::npos)
        derived = text::Mid(l, 2, 5) + ">APRS:!" + wlat + "/" + wlon + "oWayPoint";
    } else if (kind == '@' && text::At(l, 2) == 'b') {
      std::string v = text::Mid(l, 4, 5);
      if (text::AllDigits(v)) altitude = "/A=0" + v;
    }
  }
  // What is left of the burst (fewer than 4 characters) is dropped.
  PlainWait(st, 0.3f);
  if (port && port->Waiting() > 0) port->Read(200);
  st.core.rxAssembly.clear();
  // Without a fix the own station stays where it is (not at 0/0).
  const std::string& own = t.PosList[0];
  if (lat.empty()) lat = text::Mid(own, kColLat, 8);
  if (lon.empty()) lon = text::Mid(own, kColLon, 9);
  std::string report = t.ReportStamp + text::Pad(text::Left(lat, 8), 8) + "/" + text::Pad(text::Left(lon, 9), 9) +
                       std::string(1, symbol) + course + "/" + speed + altitude + "/ARNAV";
  line = text::Left(line, E) + report + "/ARNAV data";
  return derived;
}
