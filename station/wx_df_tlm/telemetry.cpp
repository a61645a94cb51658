// The telemetry screen (TLM): the newest "T#" beacons of the station that
// sent the newest one, decoded with the channel names, units, equations and
// bit senses of the definition messages seen for that station (or the
// defaults).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"
#include "station/station.h"
#include "station/stations/lists_draw.h"

namespace {

constexpr int kShown = 16;  // newest telemetry beacons listed

struct Definitions {
  std::string parm = "Analog1,Analog2,Anlog3,Anlog4,Reltv4,Digtl1,Digtl2,Digtl3,Dig4,Dig5";
  std::string unit = "units1,units2,units3,units4,unts5,on,on,on,on,on";
  std::string eqns = "0,1,0,0,1,0,0,1,0,0,1,0,0,1,0";
  std::string bits = "11111,DEFAULT TITLE";
};

// A definition text without trailing blanks and without a "{" message number.
std::string DefinitionValue(const std::string& raw) {
  std::string v = text::RTrim(raw);
  int brace = text::FindLast(v, "{");
  if (brace) v = text::RTrim(text::Left(v, brace - 1));
  return v;
}

void TakeDefinition(Definitions& d, const std::string& keyword, const std::string& value) {
  if (keyword == "PARM") d.parm = value;
  else if (keyword == "UNIT") d.unit = value;
  else if (keyword == "EQNS") d.eqns = value;
  else if (keyword == "BITS") d.bits = value;
}

// The definitions for the telemetry of `call` (its trimmed callsign, in
// capitals): definition messages are addressed to the station whose telemetry
// they name, whoever sends them. A MAIL row keeps the sender and as much of
// the addressee as fits its tag, so a row counts when its tag is the one a
// message from its sender to `call` gets.
Definitions FindDefinitions(const Station& st, const std::string& call) {
  Definitions d;
  if (call.empty()) return d;
  const auto& m = st.msg;
  // MAIL rows oldest first, so that a newer definition wins after the log wrapped.
  int row = std::clamp(m.mailRow, 0, MessageState::kMailRows);
  for (int k = 1; k <= MessageState::kMailRows; ++k) {
    row = row >= MessageState::kMailRows ? 1 : row + 1;
    const std::string& r = m.mailLog[row];
    const std::string tag = text::Upper(text::Left(r, 11));
    const int arrow = text::Find(tag, ">");
    if (!arrow || tag != MailTag(text::Left(tag, arrow - 1), call)) continue;
    TakeDefinition(d, text::Cols(r, 13, 16), DefinitionValue(text::Mid(r, 18)));
  }
  // Own outgoing definitions: addressee at columns 4-12, the text from column 14.
  for (int i = 1; i <= std::clamp(m.outCount, 0, MessageState::kMaxOutgoing); ++i) {
    const std::string& e = m.outMessages[i];
    if (text::Upper(text::Trim(text::Cols(e, 4, 12))) != call) continue;
    TakeDefinition(d, text::Cols(e, 14, 17), DefinitionValue(text::Mid(e, 19)));
  }
  return d;
}

bool IsTelemetry(const std::string& entry) {
  return text::Cols(entry, 18, 19) == "T#" && text::At(entry, 23) == ',';
}

// The callsign (trimmed, in capitals) of the newest telemetry beacon's sender;
// "" when the list holds none.
std::string NewestTelemetryCall(const Station& st) {
  const auto& t = st.tables;
  for (int i = std::clamp(t.BeaconTextCount, 0, kPosSlots - 1); i >= 1; --i)
    if (IsTelemetry(t.BeaconTextList[i])) return text::Upper(text::Trim(text::Left(t.BeaconTextList[i], 9)));
  return {};
}

std::vector<std::string> Fields(const std::string& s) {
  std::vector<std::string> out;
  int from = 1;
  for (;;) {
    int comma = text::Find(s, ",", from);
    if (!comma) {
      out.push_back(text::Mid(s, from));
      return out;
    }
    out.push_back(text::Cols(s, from, comma - 1));
    from = comma + 1;
  }
}

// Field `i` of a definition, the default's field when it is missing or empty.
std::string FieldOr(const std::vector<std::string>& have, const std::vector<std::string>& fallback, size_t i) {
  if (i < have.size() && !text::Trim(have[i]).empty()) return have[i];
  return i < fallback.size() ? fallback[i] : std::string();
}

// A value in `width` columns (one of them the blank after it); stars when it does not fit.
std::string ValueCell(double v, int width) {
  std::string s = std::isfinite(v) ? text::Num(v) : std::string();
  if (s.empty() || static_cast<int>(s.size()) > width - 1) s = std::string(width - 1, '*');
  return text::Pad(s, width);
}

constexpr std::array<int, 10> kWidth = {9, 9, 7, 7, 7, 7, 7, 7, 5, 5};

}  // namespace

void ShowTelemetry(Station& st, bool clear) {
  const Definitions defaults;
  // The screen belongs to the station of the newest telemetry beacon: only
  // its beacons are listed, with its own definitions.
  const std::string call = NewestTelemetryCall(st);
  const Definitions d = FindDefinitions(st, call);
  if (clear) {
    KeepMapPage(st);
    ClearScreen(st);
  }
  st.ui.screenName = "TLM";
  auto& scr = st.pf.screen;
  const int h = CellH(st);
  const int bottom = 22 * h - 1;
  scr.Box(0, 0, 639, bottom, 5);
  scr.Box(3, 3, 636, bottom - 3, 14);

  Put(st, 2, 3, text::Left(" APRS TELEMETRY FOR " + text::Mid(d.bits, 7), 64), 15);
  Put(st, 2, 67, text::Pad(call, 11), 14);
  const auto parm = Fields(d.parm), unit = Fields(d.unit), eqns = Fields(d.eqns);
  const auto parm0 = Fields(defaults.parm), unit0 = Fields(defaults.unit), eqns0 = Fields(defaults.eqns);
  std::string names = "SER TIME ", units = text::Spaces(9);
  for (size_t c = 0; c < 10; ++c) {
    names += text::Pad(text::Left(text::Trim(FieldOr(parm, parm0, c)), kWidth[c] - 1), kWidth[c]);
    units += text::Pad(c < 5 ? text::Left(text::Trim(FieldOr(unit, unit0, c)), kWidth[c] - 1) : "BIT", kWidth[c]);
  }
  Put(st, 4, 1, text::Pad(names, 80), 14);
  Put(st, 5, 1, text::Pad(units, 80), 14);
  Put(st, 6, 1, text::Pad("--- ---- -------- -------- ------ ------ ------ ------ ------ ------ ---- ----", 80), 7);

  std::array<double, 15> k{};
  for (size_t i = 0; i < k.size(); ++i) k[i] = text::Val(FieldOr(eqns, eqns0, i));
  const std::string senses = text::Left(text::Pad(d.bits, 5), 5);

  const auto& t = st.tables;
  int row = 7;
  for (int i = std::clamp(t.BeaconTextCount, 0, kPosSlots - 1); i >= 1 && row < 7 + kShown; --i) {
    const std::string& e = t.BeaconTextList[i];
    if (!IsTelemetry(e) || text::Upper(text::Trim(text::Left(e, 9))) != call) continue;
    std::string line = text::Cols(e, 20, 22) + " " + text::Cols(e, 13, 16) + " ";
    double reading = 0;
    for (int c = 1; c <= 5; ++c) {
      if (c <= 4) reading = text::Val(text::Mid(e, 4 * c + 20, 3));
      const double* q = &k[static_cast<size_t>(3 * (c - 1))];
      line += ValueCell(q[0] * reading * reading + q[1] * reading + q[2], kWidth[static_cast<size_t>(c - 1)]);
    }
    for (int b = 1; b <= 5; ++b) {
      const size_t c = static_cast<size_t>(b + 4);
      const bool active = text::At(e, b + 39) == senses[static_cast<size_t>(b - 1)];
      std::string label = active ? text::Trim(FieldOr(unit, unit0, c)) : std::string("...");
      line += text::Pad(text::Left(label, kWidth[c] - 1), kWidth[c]);
    }
    Put(st, row++, 1, text::Pad(line, 80), 11);
  }
  for (; row < 7 + kShown; ++row) Put(st, row, 1, text::Spaces(80));
  scr.Box(0, 0, 639, bottom, 5);
  scr.Box(3, 3, 636, bottom - 3, 14);
}
