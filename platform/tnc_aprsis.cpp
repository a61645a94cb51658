// The APRS-IS port: options, login, the server's lines as monitor lines and
// the gate for the station's own lines.
#include "platform/tnc_aprsis.h"

#include <cctype>
#include <cstdio>

#include "platform/serial_host.h"
#include "platform/text.h"

namespace pf {

namespace {

// Strips tabs as well as blanks, unlike text::Trim, which strips blanks only.
std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// A filter goes into the login line: no line ends, no control characters.
bool PrintableText(const std::string& s) {
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    // Bytes above 126 fail too, so accented or other UTF-8 text is refused. Empty text passes.
    if (u < 32 || u > 126) return false;
  }
  return true;
}

// "4000.00N" or "08300.00W" -> signed degrees (north and east positive, as
// the servers take them); false when the text is no position.
bool Degrees(const std::string& t, int degreeDigits, double& out) {
  // Besides the degrees there are two minute digits, a point, two decimals and the letter, six in
  // all: 8 characters for a latitude, 9 for a longitude.
  if (static_cast<int>(t.size()) != degreeDigits + 6) return false;
  for (int i = 0; i < degreeDigits + 5; ++i) {
    if (i == degreeDigits + 2) {
      if (t[static_cast<std::size_t>(i)] != '.') return false;
    } else if (!std::isdigit(static_cast<unsigned char>(t[static_cast<std::size_t>(i)]))) {
      return false;
    }
  }
  // The loop has checked each character, so neither conversion can throw. "4030.00N" gives 40 +
  // 30.00 / 60 = 40.5.
  double deg = std::stoi(t.substr(0, static_cast<std::size_t>(degreeDigits)));
  double min = std::stod(t.substr(static_cast<std::size_t>(degreeDigits), 5));
  if (min >= 60) return false;
  char h = t.back();
  double v = deg + min / 60;
  // The digit count decides which letters fit, so a latitude with E or W is refused. `out` is set
  // only on success.
  if (degreeDigits == 2 && (h == 'N' || h == 'S') && v <= 90) {
    out = h == 'S' ? -v : v;
    return true;
  }
  if (degreeDigits == 3 && (h == 'E' || h == 'W') && v <= 180) {
    out = h == 'W' ? -v : v;
    return true;
  }
  return false;
}

}  // namespace

// Splits "HOST:PORT@option,option" at the first '@', checks the address, then the options one by
// one. `o` is reset first; after a failure it may hold part of the settings, so use it only when
// this returns true.
bool ParseAprsIsSpec(const std::string& text, AprsIsOptions& o, std::string& error) {
  o = AprsIsOptions{};
  std::string address = text;
  std::string opts;
  std::size_t at = text.find('@');
  if (at != std::string::npos) {
    address = text.substr(0, at);
    opts = text.substr(at + 1);
  }
  // The last colon splits host from port, so "[::1]:14580" keeps the colons of its address; the
  // brackets come off below.
  std::size_t colon = address.rfind(':');
  if (colon != std::string::npos) {
    o.host = Trim(address.substr(0, colon));
    o.port = Trim(address.substr(colon + 1));
  }
  if (o.host.size() >= 2 && o.host.front() == '[' && o.host.back() == ']') o.host = o.host.substr(1, o.host.size() - 2);
  // The digit and length tests must come before stoi, which throws on text without a number or on
  // a value too large for int.
  if (o.host.empty() || !text::AllDigits(o.port) || o.port.size() > 5 || std::stoi(o.port) < 1 ||
      std::stoi(o.port) > 65535) {
    // `address` ends before the '@', so a passcode among the options does not show up in this
    // message.
    error = "expected aprsis:HOST:PORT, got \"aprsis:" + address + "\"";
    return false;
  }
  // The filter may hold "," itself only in no filter syntax the servers
  // know, so "," always separates options.
  std::size_t i = 0;
  // The last item sets i to size + 1, which ends the loop. Empty items, as in "tx,", are skipped.
  while (!opts.empty() && i <= opts.size()) {
    std::size_t j = opts.find(',', i);
    if (j == std::string::npos) j = opts.size();
    std::string item = Trim(opts.substr(i, j - i));
    i = j + 1;
    if (item.empty()) continue;
    std::size_t eq = item.find('=');
    std::string key = eq == std::string::npos ? item : item.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : Trim(item.substr(eq + 1));
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (key == "pass" && eq != std::string::npos) {
      // -1 is the receive-only code itself.
      if (value == "-1") continue;
      // "-1" was skipped above and leaves the passcode empty, so "pass=-1,tx" is refused at the
      // end.
      if (!text::AllDigits(value) || value.size() > 5 || std::stoi(value) > 32767) {
        error = "aprsis: the passcode must be a number from 0 to 32767";
        return false;
      }
      o.passcode = value;
    } else if (key == "filter" && eq != std::string::npos) {
      if (!PrintableText(value) || value.size() > 200) {
        error = "aprsis: filter holds characters a login cannot carry, or is too long";
        return false;
      }
      // Set for "filter=none" as well: the filter is then empty, but Send() will not put a range
      // filter in its place.
      o.filterGiven = true;
      std::string l = value;
      for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      o.filter = l == "none" ? "" : value;
    } else if (key == "tx" && eq == std::string::npos) {
      o.transmit = true;
    } else {
      // The item may be a mistyped passcode: name only the key.
      error = "aprsis: unknown option \"" + key + "\" (pass=, filter=, tx)";
      return false;
    }
  }
  // Tested after the loop so that tx and pass= may come in either order.
  if (o.transmit && o.passcode.empty()) {
    error = "aprsis: tx needs pass=";
    return false;
  }
  return true;
}

// Returns the line without its line end, which the caller adds. An empty passcode is sent as -1,
// receive only.
std::string AprsIsLogin(const std::string& call, const std::string& passcode, const std::string& filter) {
  std::string login = "user " + call + " pass " + (passcode.empty() ? "-1" : passcode) + " vers vemo 7.2a";
  if (!filter.empty()) login += " filter " + filter;
  return login;
}

// Builds a range filter around the position in a packet's text. "!4000.00N/08300.00W-" gives
// "r/40.00/-83.00/" and the default range; text without such a position gives an empty string.
std::string AprsIsRangeFilter(const std::string& info) {
  if (info.empty()) return {};
  std::size_t p;
  switch (info[0]) {
    case '!':
    case '=':
      p = 1;
      break;
    case '/':
    case '@':
      p = 8;  // after the time stamp
      break;
    default:
      return {};
  }
  // Eight characters of latitude, one symbol character and nine of longitude. The check also keeps
  // substr from throwing.
  if (info.size() < p + 18) return {};
  double lat = 0, lon = 0;
  if (!Degrees(info.substr(p, 8), 2, lat) || !Degrees(info.substr(p + 9, 9), 3, lon)) return {};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "r/%.2f/%.2f/%d", lat, lon, AprsIsPort::kDefaultRangeKm);
  return buffer;
}

// Data may arrive cut at any point, so `partial` carries an unfinished line over to the next call.
// In a CR LF pair the second character finds `partial` empty and adds nothing.
void AprsIsPort::Link::Receive(const std::string& bytes) {
  for (char c : bytes) {
    if (c == '\n' || c == '\r') {
      if (!overlong && !partial.empty()) {
        if (partial[0] == '#') {
          remark = Trim(partial.substr(1, kMaxRemark));
        } else {
          // When the queue is full the oldest line gives way to the newest.
          if (lines.size() >= kMaxQueue) lines.pop_front();
          lines.push_back(partial);
        }
      }
      partial.clear();
      overlong = false;
      continue;
    }
    if (overlong) continue;
    if (partial.size() >= kMaxLine) {
      // A line that is too long is dropped whole; `overlong` skips the rest of it up to the next
      // line end.
      partial.clear();
      overlong = true;
      continue;
    }
    partial += c;
  }
}

bool AprsIsPort::Link::Ready() {
  if (line.Waiting() > 0) Receive(line.Read());
  return !lines.empty();
}

std::string AprsIsPort::Link::Take() {
  // Empty lines are never queued, so an empty result means that nothing is waiting. New data is
  // read in Ready(), not here.
  if (lines.empty()) return {};
  std::string text = lines.front();
  lines.pop_front();
  return text;
}

void AprsIsPort::Link::Send(const std::string& monitorLine) {
  std::size_t colon = monitorLine.find(':');
  std::size_t gt = monitorLine.find('>');
  // The header must have its '>' before the first ':'; later ones belong to the packet's text.
  if (colon == std::string::npos || gt == std::string::npos || gt > colon) {
    ++withheld;
    return;
  }
  std::string info = monitorLine.substr(colon + 1);
  // The first own position found gives the default range filter.
  if (!options.filterGiven && filter.empty()) {
    // Done before the transmit check, so a receive-only port also gets its filter from the
    // station's own beacon. Before login it is only stored, and Service() sends it with the login
    // line.
    filter = AprsIsRangeFilter(info);
    if (!filter.empty() && loggedIn) line.Write("#filter " + filter + "\r\n");
  }
  if (options.passcode.empty() || !options.transmit || !loggedIn || !line.Problem().empty()) {
    ++withheld;
    return;
  }
  // The radio path means nothing on the internet: the server's own form.
  std::size_t comma = monitorLine.find(',', gt);
  // A comma counts only inside the header: "A>B,WIDE1-1:x,y" becomes "A>B,TCPIP*:x,y".
  std::size_t headEnd = comma != std::string::npos && comma < colon ? comma : colon;
  std::string text = monitorLine.substr(0, headEnd) + ",TCPIP*:" + info;
  // A line end inside the text would make the server see a second line.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  line.Write(text + "\r\n");
  ++sent;
}

// link_ works on *line_ itself, so line_ must be set up before it and outlive it.
AprsIsPort::AprsIsPort(std::unique_ptr<SerialPort> line, const AprsIsOptions& options, Clock& clock)
    : options_(options), line_(std::move(line)), link_(*line_, options_), tnc_(clock, &link_, &link_) {
  link_.filter = options_.filter;
}

bool AprsIsPort::Open(int baud) {
  // A new opening needs a new login, which Service() sends once the line is usable.
  link_.loggedIn = false;
  return line_->Open(baud);
}

void AprsIsPort::Service() {
  // A connection lost (or not yet made) needs a new login once it is back.
  if (!line_->Problem().empty() || !line_->IsOpen() || line_->Reconnects() != link_.loginGeneration)
    link_.loggedIn = false;
  // A changed Reconnects() shows a loss and recovery between two calls, when the line looks
  // healthy again but the server has had no login.
  if (link_.loggedIn || !line_->IsOpen() || !line_->Problem().empty()) return;
  const std::string& call = tnc_.MyCall();
  // Without a call there is nothing to log in with; each later call of Service() tries again.
  if (call.empty() || call == "NOCALL") return;
  line_->Write(AprsIsLogin(call, options_.passcode, link_.filter) + "\r\n");
  // Set as soon as the login is written; the server's answer is not waited for.
  link_.loggedIn = true;
  link_.loginGeneration = line_->Reconnects();
}

int AprsIsPort::Waiting() {
  // Service() comes first so that a lost login is noticed before lines are moved through tnc_. The
  // count is of tnc_'s output, not of raw bytes on the line.
  Service();
  tnc_.Pump();
  return static_cast<int>(tnc_.OutputSize());
}

std::string AprsIsPort::Read(int max) {
  // A negative max would turn into a huge size in the cast below.
  if (max <= 0) return {};
  Service();
  tnc_.Pump();
  return tnc_.TakeOutput(static_cast<std::size_t>(max));
}

void AprsIsPort::Write(const std::string& data) {
  Service();  // a connection just lost is no longer logged in
  tnc_.Input(data);
  // Run again because `data` may have changed the call, and the login can then go out at once.
  Service();
}

std::string AprsIsPort::Problem() const {
  line_->SetName(Name());
  return line_->Problem();
}

double AprsIsPort::SecondsUntilData() {
  Service();
  tnc_.Pump();
  std::size_t n = tnc_.OutputSize();
  // Output left unread must not wake the station again: 10 characters followed by 10 is not fresh,
  // 10 followed by 15 is.
  bool fresh = n > seen_;
  seen_ = n;
  if (fresh) return 0;
  return line_->SecondsUntilData();
}

std::string AprsIsPort::TakeRemark() {
  // Each remark is handed out once, and a newer one replaces one not yet taken.
  std::string r = link_.remark;
  link_.remark.clear();
  return r;
}

}  // namespace pf
