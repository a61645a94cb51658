// The backup file's lines: the writer lays the working picture out as tagged
// lines ("c," view, "l," latest, "s,"/"t," messages, "p," positions, "a,"
// beacon texts, "r," mail, "h," heard rows) and the reader puts them back.
// The reader takes outside input: every count, index and width is bounded,
// and a damaged or cut-off file loads what it can.
#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "station/files/backup_format.h"
#include "station/station.h"

namespace {

constexpr int kHeardNameWidth = 10;    // "h," rows: callsign field
constexpr int kHeardValuesRead = 25;   // numbers taken from one "h," row at most
constexpr int kRowEnd = 990;           // a value this large or larger ends an "h," row
constexpr int kOutLineWidth = 82;      // "To " + addressee 9 + ":" + text 67 + "{" + number
constexpr int kInLineWidth = 76;       // sender 9 + ":" + text + "{" + number
constexpr int kMailWidth = 80;

// A record written as one line: trailing blanks dropped, and a stray line
// break inside a record (it came off the air) must not split the line.
std::string FileText(const std::string& record) {
  std::string s = text::RTrim(record);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

// The printed form of a number: a blank (or "-") before it, a blank after it.
std::string Printed(double v) { return text::Str(v) + " "; }

std::string HeardRow(const std::string& name, const StationTables& t, int slot) {
  std::string line = "h," + name + ",";
  for (int c = 1; c <= std::min(t.HourColumn, kHeardColumns - 1); ++c)
    line += Printed(t.HeardTable[c][slot]) + ",";
  return line + " 999";
}

// Numbers separated by commas or blanks; empty fields are skipped.
std::vector<double> Numbers(const std::string& s) {
  std::vector<double> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ',' || s[i] == ' ')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ',' && s[j] != ' ') ++j;
    if (j > i) out.push_back(text::Val(s.substr(i, j - i)));
    i = j;
  }
  return out;
}

// A heard count from the file: NaN, negative or huge values are held to 0..99.
int16_t HeardCount(double x) {
  if (!(x > 0)) return 0;
  return static_cast<int16_t>(x > kHeardCap ? kHeardCap : x);
}

// A map view from the file is taken only when it is a place on the globe.
bool SaneView(double lat, double lon, double range) {
  return std::isfinite(lat) && std::isfinite(lon) && std::isfinite(range) && std::fabs(lat) <= 90 &&
         std::fabs(lon) <= 180 && range > 0 && range <= 8192;
}

}  // namespace

std::vector<std::string> BackupLines(const Station& st) {
  const StationTables& t = st.tables;
  const MessageState& m = st.msg;
  std::vector<std::string> out;
  BackupView view = GetBackupView(st);
  out.push_back("c," + Printed(view.lat) + "," + Printed(view.lon) + "," + Printed(view.range));
  int latest = std::clamp(t.LatestCount, 0, kPosSlots - 1);
  for (int i = 0; i <= latest; ++i) out.push_back("l," + FileText(t.LatestList[i]));
  for (int i = 1; i <= std::min(m.outCount, MessageState::kMessageSlots - 1); ++i)
    out.push_back("s," + FileText(m.outMessages[i]));
  for (int i = 1; i <= std::min(m.inCount, MessageState::kMessageSlots - 1); ++i)
    out.push_back("t," + FileText(m.inMessages[i]));
  for (int i = 1; i <= std::clamp(t.StationCount, 0, kPosSlots - 1); ++i)
    out.push_back("p," + FileText(t.PosList[i]));
  for (int i = 1; i <= std::clamp(t.BeaconTextCount, 0, kPosSlots - 1); ++i)
    out.push_back("a," + FileText(t.BeaconTextList[i]));
  // All 23 mail rows, oldest first: from the row after the one written last.
  int row = std::clamp(m.mailRow, 0, MessageState::kMailRows);
  for (int k = 0; k < MessageState::kMailRows; ++k) {
    row = row >= MessageState::kMailRows ? 1 : row + 1;
    out.push_back("r," + FileText(m.mailLog[row]));
  }
  out.push_back(HeardRow("TIME      ", t, 0));
  for (int i = 1; i <= std::min(latest, kHeardRows - 1); ++i)
    out.push_back(HeardRow(text::Pad(text::Left(t.LatestList[i], kHeardNameWidth), kHeardNameWidth),
                           t, i));
  // A DOS end-of-file mark received in a packet would end the file at the
  // reload and lose every line after it; it is kept as a blank.
  for (std::string& line : out)
    for (char& c : line)
      if (c == '\x1a') c = ' ';
  return out;
}

// Outgoing lines a reload takes back, leaving room for two new messages.
constexpr int kBackupOutgoing = 8;

void ApplyBackupLines(Station& st, const std::vector<std::string>& lines, char mode) {
  StationTables& t = st.tables;
  MessageState& m = st.msg;
  float now = st.pf.clock.Timer();
  bool load = mode != 'A' || t.StationCount < 1 || t.LatestCount < 1;

  if (load) {
    // A backup keeps no raw headers: reloaded entries get a blank one, at the record width.
    for (int i = 1; i <= std::clamp(t.LatestCount, 0, kPosSlots - 1); ++i)
      t.HeaderList[i] = text::Spaces(kRecordWidth);
    for (int i = 1; i < kPosSlots; ++i) {
      t.LatestList[i].clear();
      t.PosList[i].clear();
      t.BeaconTextList[i].clear();
      t.MarkFlag[i] = 0;
    }
    // Counts of the old picture would reappear as the hour column advances.
    for (auto& column : t.HeardTable) column.fill(0);
    t.LatestCount = t.StationCount = t.BeaconTextCount = t.HourColumn = 0;
    t.HookedIndex = t.TrackedIndex = t.AlarmIndex = -1;
    t.AlarmRaised = t.AlarmHomed = false;
    m.mailRow = 0;
    for (auto& row : m.mailLog) row.clear();
    m.outCount = m.inCount = 0;
  }

  bool fromThisStation = false;
  int mailRead = 0;
  bool hourRowRead = false;
  int lastHeardSlot = 0;
  for (const std::string& line : lines) {
    int comma = text::Find(line, ",");
    std::string tag = text::Trim(comma ? text::Left(line, comma - 1) : line);
    std::string rest = comma ? text::Mid(line, comma + 1) : std::string();
    if (tag == "c") {
      std::vector<double> v = Numbers(rest);
      if (v.size() >= 3 && SaneView(v[0], v[1], v[2]))
        SetBackupView(st, {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
    } else if (tag == "l") {
      if (t.LatestCount >= kMaxStations) continue;
      int slot = ++t.LatestCount;
      t.LatestList[slot] = text::Pad(rest, kLatestWidth);
      t.HeaderList[slot] = text::Spaces(kRecordWidth);
      if (slot == 1 && text::Left(t.LatestList[1], 9) == text::Left(text::Pad(t.LatestList[0], 9), 9)) {
        t.LatestList[1].clear();
        t.LatestCount = 0;
        fromThisStation = true;
      }
    } else if (tag == "p") {
      if (t.StationCount >= kMaxStations) continue;
      int slot = ++t.StationCount;
      std::string rec = text::Pad(rest, kRecordWidth);
      // An object this station sent is restored but not sent again until taken over.
      if (text::At(rec, kColKind) == '+') text::SetAt(rec, kColKind, '*');
      t.PosList[slot] = rec;
      t.MarkFlag[slot] = 0;
      t.ObjectNextTime[slot] = 0;
      t.ObjectInterval[slot] = 8;
    } else if (tag == "a") {
      if (t.BeaconTextCount >= kPosSlots - 2) continue;
      t.BeaconTextList[++t.BeaconTextCount] = text::Pad(rest, kLatestWidth);
    } else if (tag == "r") {
      if (!load || mailRead >= MessageState::kMailRows) continue;
      m.mailLog[++mailRead] = text::Pad(rest, kMailWidth);
    } else if (tag == "s") {
      if (!load || !fromThisStation || m.outCount >= kBackupOutgoing) continue;
      int slot = ++m.outCount;
      m.outMessages[slot] = text::Left(rest, kOutLineWidth);
      // Pending messages resume their retries from the first interval.
      m.outNextTime[slot] = now - 1;
      m.outInterval[slot] = 8;
      if (text::At(rest, static_cast<int>(rest.size()) - 1) == '{') {
        int number = text::ValInt(text::Right(rest, 1));
        if (number >= 1 && number <= 9) m.messageNumber = number;
      }
    } else if (tag == "t") {
      if (!load || !fromThisStation || m.inCount + m.outCount >= MessageState::kMaxMessages) continue;
      int slot = ++m.inCount;
      m.inMessages[slot] = text::Left(rest, kInLineWidth);
      m.inDupes[slot] = 0;
    } else if (tag == "h") {
      if (!load) continue;
      // The name field is 10 characters wide as written; a shorter one ends at its comma.
      std::string name, values;
      if (text::At(rest, kHeardNameWidth + 1) == ',') {
        name = text::Left(rest, kHeardNameWidth);
        values = text::Mid(rest, kHeardNameWidth + 2);
      } else {
        int c = text::Find(rest, ",");
        name = c ? text::Left(rest, c - 1) : rest;
        values = c ? text::Mid(rest, c + 1) : std::string();
      }
      int slot = -1;
      if (!hourRowRead) {
        slot = 0;
        hourRowRead = true;
      } else {
        // The row belongs to the latest entry of that name (searched onwards
        // from the last one found), so counts follow their station even when
        // the backup's own entry became an ordinary one.
        std::string key = text::Pad(name, kHeardNameWidth);
        int n = std::min(t.LatestCount, kHeardRows - 1);
        for (int k = 1; k <= n && slot < 0; ++k) {
          int s = (lastHeardSlot + k - 1) % n + 1;
          if (text::Pad(text::Left(t.LatestList[s], kHeardNameWidth), kHeardNameWidth) == key) slot = s;
        }
        if (slot < 0) continue;
        lastHeardSlot = slot;
      }
      std::vector<double> v = Numbers(values);
      int col = 0;
      for (double x : v) {
        if (x >= kRowEnd) {
          t.HourColumn = std::min(col, kLastHourColumn);
          break;
        }
        if (col >= kHeardValuesRead) break;
        ++col;
        t.HeardTable[col][slot] = HeardCount(x);
      }
    }
  }
  if (load) m.mailRow = mailRead;
}
