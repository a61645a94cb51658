// Today's report layouts brought into the one time-stamped layout the
// position store reads: Mic-E, "=" positions, base-91 compressed reports,
// "h" time stamps, ";" objects and ")" items (rewritten to come from the
// object, as old-form objects are), and third-party "}" packets (the inner
// packet handed back to be processed as heard).
#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

// The data-type characters of the protocol (the first of an information field).
constexpr const char* kDataTypes = "!\"#$%&'()*+,-./:;<=>?@T[\\]_`{}";

bool Uncompressed(char c) { return (c >= '0' && c <= '9') || c == ' '; }

// The normalised information field: data type, DDHHMM and zone, latitude,
// table, longitude, symbol, then course/speed and the rest as received.
std::string NormalisedInfo(char kind, const std::string& stamp, const ReportPosition& p) {
  std::string info;
  info.reserve(32 + p.fields.size() + p.comment.size());
  info.append(1, kind).append(stamp).append(p.lat).append(1, p.table).append(p.lon).append(1, p.symbol);
  info.append(p.fields).append(p.comment);
  return info;
}

}  // namespace

ReportLayout NormaliseReport(Station& st, std::string& line, std::string& derivedLine) {
  auto& rx = st.rx;
  auto& t = st.tables;
  const int E = rx.E;
  std::string_view info = rxtext::View(line, E + 1);
  if (info.empty()) return ReportLayout::Old;
  const char type = info[0];
  ReportPosition pos;
  char kind = type;
  std::string stamp = "******/";
  std::string name;   // object or item name
  bool killed = false;
  switch (type) {
    case '}': {
      std::string_view inner = info.substr(1);
      size_t gt = inner.find('>'), colon = inner.find(':');
      if (gt == std::string_view::npos || colon == std::string_view::npos || colon < gt)
        return ReportLayout::TextOnly;
      rx.pendingOuterHeader = text::Left(line, E);
      derivedLine.assign(inner);
      t.KindLabel = "3rd:";
      return ReportLayout::ThirdParty;
    }
    case '`':
    case '\'': {
      std::string_view dest = rxtext::View(line, rx.s + 2, E - 1);
      if (!MicEPosition(dest, info, pos)) return ReportLayout::TextOnly;
      kind = '!';
      break;
    }
    case '!':
    case '=': {
      if (info.size() < 2 || (type == '!' && Uncompressed(info[1]))) return ReportLayout::Old;
      if (!ReportPositionAt(info.substr(1), pos))
        return type == '=' ? ReportLayout::TextOnly : ReportLayout::Old;
      pos.comment.assign(info.substr(1 + pos.length));
      break;
    }
    case '/':
    case '@': {
      if (info.size() < 9 || (Uncompressed(info[8]) && info[7] != 'h')) return ReportLayout::Old;
      if (!ReportPositionAt(info.substr(8), pos)) return ReportLayout::Old;
      stamp = StampFromReport(info.substr(1, 7), UtcReceiptTime(st));
      pos.comment.assign(info.substr(8 + pos.length));
      break;
    }
    case ';': {
      // ";" name (9) "*" or "_" DDHHMMz position
      if (info.size() < 19 || (info[10] != '*' && info[10] != '_')) return ReportLayout::TextOnly;
      if (!ReportPositionAt(info.substr(18), pos)) return ReportLayout::TextOnly;
      name.assign(info.substr(1, 9));
      killed = info[10] == '_';
      stamp = StampFromReport(info.substr(11, 7), UtcReceiptTime(st));
      pos.comment.assign(info.substr(18 + pos.length));
      break;
    }
    case ')': {
      // ")" name (3 to 9, neither "!" nor "_" in it) "!" or "_" position
      size_t mark = info.find_first_of("!_", 1);
      if (mark == std::string_view::npos || mark < 4 || mark > 10) return ReportLayout::TextOnly;
      if (!ReportPositionAt(info.substr(mark + 1), pos)) return ReportLayout::TextOnly;
      name.assign(info.substr(1, mark - 1));
      killed = info[mark] == '_';
      pos.comment.assign(info.substr(mark + 1 + pos.length));
      break;
    }
    default: {
      // A position may follow a "!" within the first 40 characters of an
      // information field that starts with none of the data types; the
      // uncompressed form is found by the older recognition.
      // (Old-form objects and messages, with their mark at info 10, are not.)
      if (std::string_view(kDataTypes).find(type) != std::string_view::npos) return ReportLayout::Old;
      if (info.size() > 9 && (info[9] == '*' || info[9] == '_' || info[9] == ':')) return ReportLayout::Old;
      size_t bang = info.find('!');
      if (bang == std::string_view::npos || bang >= 40 || bang + 1 >= info.size() ||
          Uncompressed(info[bang + 1]) || !CompressedPosition(info.substr(bang + 1), pos))
        return ReportLayout::Old;
      kind = '!';
      pos.comment.assign(info.substr(bang + 1 + pos.length));
      break;
    }
  }

  rx.heardHeader.assign(line, 0, static_cast<size_t>(E));   // for the header list
  if (name.empty()) {
    line = text::Left(line, E) + NormalisedInfo(kind, stamp, pos);
    return ReportLayout::Normalised;
  }
  // An object or item: the line now comes from it, with the sender's header
  // behind its name; a kill becomes the "-" report of a killed object.
  std::string key = text::Pad(name, 10);
  std::string sender = text::Trim(rx.sourceKey);
  std::string header = text::Cols(line, rx.s + 1, E);   // ">", destination, path and colon
  line = key + header + NormalisedInfo(killed ? '-' : '*', stamp, pos) + text::Spaces(80);
  rx.E = static_cast<int>(key.size() + header.size());
  rx.heardSender = rx.sourceKey;
  rx.sourceKey = key;
  // The originator in the object's last record columns.
  text::SetMid(line, rx.E + 59, "<" + text::Right(sender, 3) + ">");
  if (killed && FindStation(st, key) < 0) return ReportLayout::KilledUnknown;
  return ReportLayout::Normalised;
}
