// The COM ports: what stands behind each (port-settings file, command-line
// overrides) and the factory that turns a settings text into a port.
#include "platform/serial.h"

#include <cctype>
#include <fstream>

#include "platform/device_sim.h"
#include "platform/serial_gpsd.h"
#include "platform/serial_host.h"
#include "platform/tnc_aprsis.h"
#include "platform/tnc_kiss.h"
#include "platform/tnc_sim.h"

namespace pf {

namespace {

// Must equal the length of PortBank's ports_ and specs_ arrays, which the checks and loops below
// index by it.
constexpr int kPortCount = 4;

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for the negative values a signed char can hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "COM1".."COM4" in any case -> 1..4; 0 for anything else.
int ComNumber(const std::string& name) {
  std::string n = Lower(Trim(name));
  if (n.size() == 5 && n.back() == ':') n.pop_back();  // "COM1:" as the configuration writes it
  // The exact length keeps "COM10" from passing as COM1.
  if (n.size() != 4 || n.compare(0, 3, "com") != 0) return 0;
  int d = n[3] - '0';
  return d >= 1 && d <= kPortCount ? d : 0;
}

// A settings line as an error may show it: an APRS-IS passcode ("pass=")
// becomes "pass=*".
std::string Masked(const std::string& line) {
  std::string out = line;
  // Lowering keeps the length, so a position found in the copy is also right in `out`.
  std::string lower = Lower(out);
  for (std::size_t p = lower.find("pass="); p != std::string::npos; p = lower.find("pass=", p + 1)) {
    std::size_t end = out.find_first_of(", \t", p + 5);
    if (end == std::string::npos) end = out.size();
    out.replace(p + 5, end - p - 5, "*");
    // The replacement moves what follows: "pass=12345,x" shrinks to "pass=*,x". The copy is remade
    // so that later positions still match.
    lower = Lower(out);
  }
  return out;
}

}  // namespace

// The prefix is matched in the lowered copy, but the rest is cut from `s`, since file paths keep
// their case.
std::unique_ptr<SerialPort> MakePort(const std::string& setting, const std::string& homeDir, Clock& clock,
                                     std::string& error) {
  std::string s = Trim(setting);
  std::string lower = Lower(s);
  error.clear();
  if (lower.compare(0, 5, "kiss:") == 0) {
    std::string line = Trim(s.substr(5));
    std::string l = Lower(line);
    // Refusing a second "kiss:" here also keeps the call below from recursing more than one level.
    if (l.compare(0, 4, "sim:") == 0 || l.compare(0, 5, "kiss:") == 0) {
      error = "kiss: needs a device or tcp:HOST:PORT, got \"" + Masked(line) + "\"";
      return nullptr;
    }
    std::unique_ptr<SerialPort> inner = MakePort(line, homeDir, clock, error);
    if (!inner) return nullptr;
    return std::make_unique<KissTncPort>(std::move(inner), clock);
  }
  if (lower.compare(0, 7, "aprsis:") == 0) {
    AprsIsOptions options;
    if (!ParseAprsIsSpec(s.substr(7), options, error)) return nullptr;
    return std::make_unique<AprsIsPort>(MakeTcpPort(options.host, options.port, clock), options, clock);
  }
  if (lower.compare(0, 4, "sim:") == 0) {
    return SimTncPort::Make(s.substr(4), homeDir, clock, error);
  }
  if (lower.compare(0, 3, "wx:") == 0 || lower.compare(0, 3, "df:") == 0) {
    return DeviceSimPort::Make(s.substr(3), homeDir, clock, error);
  }
  // Bare "gpsd" has four characters; without the min, substr(5) would throw.
  if (lower.compare(0, 5, "gpsd:") == 0 || lower == "gpsd") {
    std::string host, port;
    if (!ParseGpsdSpec(Trim(s.substr(std::min<std::size_t>(5, s.size()))), host, port, error)) return nullptr;
    return std::make_unique<GpsdPort>(MakeTcpPort(host, port, clock));
  }
  if (lower.compare(0, 4, "tcp:") == 0) {
    std::string rest = s.substr(4);
    // Splitting at the last colon leaves those of an IPv6 address in the host: "[::1]:8001" gives
    // "[::1]" and "8001".
    std::size_t colon = rest.rfind(':');
    std::string host = colon == std::string::npos ? "" : rest.substr(0, colon);
    std::string port = colon == std::string::npos ? "" : rest.substr(colon + 1);
    // "[::1]:8001" for an IPv6 address.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // The length and digit tests come first so that std::stoi can neither throw nor overflow;
    // "99999" gets through them and fails on the range.
    bool numeric = !port.empty() && port.size() <= 5 &&
                   port.find_first_not_of("0123456789") == std::string::npos && std::stoi(port) > 0 &&
                   std::stoi(port) < 65536;
    if (host.empty() || !numeric) {
      error = "expected tcp:HOST:PORT, got \"" + Masked(s) + "\"";
      return nullptr;
    }
    return MakeTcpPort(host, port, clock);
  }
  if (!s.empty() && s[0] == '/') return MakeDevicePort(s, clock);
  error = "unknown port setting \"" + Masked(s) + "\"";
  return nullptr;
}

// Gathers the wanted settings from the file, lays the overrides on top, then builds the ports. A
// bad line or port adds to the error text and the others still go ahead.
std::string PortBank::Configure(const std::string& settingsFile, const std::string& homeDir,
                                const std::map<int, std::string>& overrides, Clock& clock) {
  std::string wanted[kPortCount];
  std::string errors;
  auto addError = [&errors](const std::string& e) { errors += (errors.empty() ? "" : "; ") + e; };

  std::ifstream in(settingsFile);
  std::string line;
  int number = 0;
  while (in && std::getline(in, line)) {
    ++number;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    std::size_t eq = t.find('=');
    int n = eq == std::string::npos ? 0 : ComNumber(t.substr(0, eq));
    if (n == 0) {
      addError(settingsFile + " line " + std::to_string(number) + ": expected COM1 to COM4 = setting: \"" +
               Masked(t) + "\"");
      continue;
    }
    std::string value = t.substr(eq + 1);
    // A "#" after a blank starts a remark: "COM1 = /dev/ttyUSB0   # the TNC".
    for (std::size_t h = value.find('#'); h != std::string::npos; h = value.find('#', h + 1)) {
      // Any other "#" stays part of the value, as in "/dev/a#1".
      if (h > 0 && (value[h - 1] == ' ' || value[h - 1] == '\t')) {
        value.erase(h);
        break;
      }
    }
    // A later line for the same port replaces the earlier one.
    wanted[n - 1] = Trim(value);
    // "COM2 = # later" ends up here; "none" is the way to leave a port out without an error.
    if (wanted[n - 1].empty()) {
      addError(settingsFile + " line " + std::to_string(number) + ": no setting for COM" + std::to_string(n));
    }
  }
  for (const auto& [n, setting] : overrides) {
    if (n < 1 || n > kPortCount) {
      addError("no port COM" + std::to_string(n));
      continue;
    }
    // An empty override also wins: the port is then absent, with no error.
    wanted[n - 1] = Trim(setting);
  }

  for (int i = 0; i < kPortCount; ++i) {
    // The old port goes before its successor is made, so a device it held is closed by then.
    // Pointers obtained from Com() end here.
    ports_[i].reset();
    specs_[i].clear();
    if (wanted[i].empty() || Lower(wanted[i]) == "none") continue;
    std::string error;
    std::unique_ptr<SerialPort> port = MakePort(wanted[i], homeDir, clock, error);
    if (!port) {
      addError("COM" + std::to_string(i + 1) + ": " + error);
      continue;
    }
    Set(i + 1, std::move(port));
    // Must follow Set(), which clears the stored text.
    specs_[i] = wanted[i];
  }
  return errors;
}

// The bank keeps ownership; the pointer holds until Set() or Configure() replaces that port.
SerialPort* PortBank::Com(int n) const {
  if (n < 1 || n > kPortCount) return nullptr;
  return ports_[n - 1].get();
}

// A null `port` makes the COM absent; with a number out of range the port handed in is destroyed.
void PortBank::Set(int n, std::unique_ptr<SerialPort> port) {
  if (n < 1 || n > kPortCount) return;
  if (port) port->SetName("COM" + std::to_string(n));
  ports_[n - 1] = std::move(port);
  specs_[n - 1].clear();
}

// Empty for a port that is absent, could not be made, or was put in directly through Set().
std::string PortBank::Setting(int n) const {
  if (n < 1 || n > kPortCount) return {};
  return specs_[n - 1];
}

}  // namespace pf
