// KISS framing and AX.25 UI frames to and from monitor lines, and the port
// that puts the TNC command language in front of a KISS TNC.
#include "platform/tnc_kiss.h"

#include <cctype>
#include <vector>

namespace pf {

namespace {

constexpr unsigned char kFend = 0xC0;
constexpr unsigned char kFesc = 0xDB;
constexpr unsigned char kTfend = 0xDC;
constexpr unsigned char kTfesc = 0xDD;
constexpr unsigned char kUiControl = 0x03;  // unnumbered information, poll/final off
constexpr unsigned char kNoLayer3 = 0xF0;   // PID: no layer-3 protocol
constexpr int kAddressBytes = 7;            // six callsign characters and the SSID byte
constexpr int kMaxDigis = 8;
constexpr unsigned char kHighBit = 0x80;    // H bit of a digipeater, C bit of destination and source
constexpr unsigned char kLast = 0x01;       // address-extension bit: last address

// "W1AW-9" into its seven address bytes; false when AX.25 cannot carry it.
// `high` is the H bit of a digipeater or the C bit of destination and source.
bool EncodeAddress(const std::string& text, bool high, bool last, std::string& out) {
  std::string call = text;
  int ssid = 0;
  std::size_t dash = call.find('-');
  if (dash != std::string::npos) {
    std::string digits = call.substr(dash + 1);
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    ssid = std::stoi(digits);
    call = call.substr(0, dash);
  }
  if (call.empty() || call.size() > 6 || ssid > 15) return false;
  for (char c : call)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  for (int i = 0; i < 6; ++i) {
    char c = i < static_cast<int>(call.size()) ? static_cast<char>(std::toupper(static_cast<unsigned char>(call[i]))) : ' ';
    out += static_cast<char>(static_cast<unsigned char>(c) << 1);
  }
  unsigned char s = static_cast<unsigned char>(0x60 | (ssid << 1));
  if (high) s |= kHighBit;
  if (last) s |= kLast;
  out += static_cast<char>(s);
  return true;
}

// Reads seven bytes, so the caller must have checked the length. The padding blanks are dropped
// and SSID 0 is not written: "W1AW-0" comes back as "W1AW".
std::string DecodeAddress(const unsigned char* a) {
  std::string call;
  for (int i = 0; i < 6; ++i) {
    char c = static_cast<char>(a[i] >> 1);
    if (c != ' ') call += c;
  }
  int ssid = (a[6] >> 1) & 0x0F;
  if (ssid) call += "-" + std::to_string(ssid);
  return call;
}

}  // namespace

bool EncodeUiFrame(const std::string& line, std::string& frame) {
  std::size_t colon = line.find(':');
  std::size_t gt = line.find('>');
  if (colon == std::string::npos || gt == std::string::npos || gt > colon) return false;
  std::string source = line.substr(0, gt);
  std::vector<std::string> rest;
  std::string head = line.substr(gt + 1, colon - gt - 1);
  std::size_t i = 0;
  while (i <= head.size()) {
    std::size_t j = head.find(',', i);
    if (j == std::string::npos) j = head.size();
    rest.push_back(head.substr(i, j - i));
    i = j + 1;
  }
  if (rest.empty() || static_cast<int>(rest.size()) - 1 > kMaxDigis) return false;
  // A "*" marks the digipeaters up to it as having repeated the frame.
  int repeatedUpTo = 0;
  for (std::size_t d = 1; d < rest.size(); ++d) {
    if (!rest[d].empty() && rest[d].back() == '*') {
      rest[d].pop_back();
      repeatedUpTo = static_cast<int>(d);
    }
  }
  frame.clear();
  bool noDigis = rest.size() == 1;
  // A command frame (AX.25 2.0): C bit set in the destination, clear in the source.
  if (!EncodeAddress(rest[0], true, false, frame)) return false;   // destination first
  if (!EncodeAddress(source, false, noDigis, frame)) return false;
  for (std::size_t d = 1; d < rest.size(); ++d) {
    if (!EncodeAddress(rest[d], static_cast<int>(d) <= repeatedUpTo, d + 1 == rest.size(), frame)) return false;
  }
  frame += static_cast<char>(kUiControl);
  frame += static_cast<char>(kNoLayer3);
  frame += line.substr(colon + 1);
  return true;
}

bool DecodeUiFrame(const std::string& frame, std::string& line) {
  const auto* b = reinterpret_cast<const unsigned char*>(frame.data());
  std::size_t n = frame.size();
  std::size_t end = 0;  // bytes of addresses
  while (true) {
    if (end + kAddressBytes > n) return false;
    end += kAddressBytes;
    if (b[end - 1] & kLast) break;
    if (end / kAddressBytes >= 2 + kMaxDigis) return false;
  }
  int count = static_cast<int>(end / kAddressBytes);
  if (count < 2 || end + 2 > n) return false;
  if ((b[end] & ~0x10) != kUiControl) return false;  // UI, with or without poll/final
  line = DecodeAddress(b + kAddressBytes) + ">" + DecodeAddress(b);
  int lastRepeated = -1;
  for (int d = 2; d < count; ++d)
    if (b[d * kAddressBytes + 6] & kHighBit) lastRepeated = d;
  for (int d = 2; d < count; ++d) {
    line += "," + DecodeAddress(b + d * kAddressBytes);
    if (d == lastRepeated) line += "*";
  }
  line += ":" + frame.substr(end + 2);
  return true;
}

// Escaping keeps kFend out of the contents, so it can only mean a frame boundary: a data byte C0
// goes out as DB DC, and DB as DB DD.
std::string KissWrap(const std::string& frame) {
  std::string out;
  out += static_cast<char>(kFend);
  out += '\0';  // data frame, port 0
  for (char c : frame) {
    auto u = static_cast<unsigned char>(c);
    if (u == kFend) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfend);
    } else if (u == kFesc) {
      out += static_cast<char>(kFesc);
      out += static_cast<char>(kTfesc);
    } else {
      out += c;
    }
  }
  out += static_cast<char>(kFend);
  return out;
}

// The state lives in members, so a frame, or even an escape pair, may be split over several calls.
void KissDecoder::Add(const std::string& bytes) {
  for (char c : bytes) {
    auto u = static_cast<unsigned char>(c);
    if (u == kFend) {
      // Frame end: keep a data frame of port 0 (command byte 0), drop others.
      if (inFrame_ && !overflow_ && current_.size() > 1 && current_[0] == '\0') frames_.push_back(current_.substr(1));
      // One kFend both ends a frame and opens the next, so neighbours may share it. Repeated ones
      // leave an empty frame, which the size test above drops.
      current_.clear();
      inFrame_ = true;
      escape_ = overflow_ = false;
      continue;
    }
    // Bytes before the first kFend are the tail of a frame whose start was missed.
    if (!inFrame_) continue;
    if (escape_) {
      escape_ = false;
      if (u == kTfend) c = static_cast<char>(kFend);
      else if (u == kTfesc) c = static_cast<char>(kFesc);
    } else if (u == kFesc) {
      escape_ = true;
      continue;
    }
    // The frame is only marked here; the kFend that ends it discards it whole, so no cut-off frame
    // gets through.
    if (current_.size() >= kMaxFrame) {
      overflow_ = true;
      continue;
    }
    current_ += c;
  }
}

bool KissTncPort::Link::Ready() {
  Flush();
  if (line.Waiting() > 0) decoder.Add(line.Read());
  while (!decoder.Frames().empty()) {
    std::string text;
    if (DecodeUiFrame(decoder.Frames().front(), text)) lines.push_back(text);
    decoder.Frames().pop_front();
  }
  return !lines.empty();
}

std::string KissTncPort::Link::Take() {
  if (lines.empty()) return {};
  std::string text = lines.front();
  lines.pop_front();
  return text;
}

void KissTncPort::Link::Send(const std::string& monitorLine) {
  std::string frame;
  if (!EncodeUiFrame(monitorLine, frame)) {
    ++refused;
    return;
  }
  waiting.push_back(KissWrap(frame));
  if (waiting.size() > kMaxWaiting) {
    waiting.pop_front();
    ++dropped;
  }
  Flush();
}

void KissTncPort::Link::Flush() {
  if (waiting.empty() || !line.LinkUp()) return;
  while (!waiting.empty()) {
    line.Write(waiting.front());
    waiting.pop_front();
  }
}

// The one link serves the interpreter as both source and sink. It is built on *line_, so line_ has
// to be initialized before link_, and link_ has to live as long as tnc_.
KissTncPort::KissTncPort(std::unique_ptr<SerialPort> line, Clock& clock)
    : line_(std::move(line)), link_(*line_), tnc_(clock, &link_, &link_) {}

int KissTncPort::Waiting() {
  link_.Flush();
  tnc_.Pump();
  return static_cast<int>(tnc_.OutputSize());
}

std::string KissTncPort::Read(int max) {
  // A negative max would turn into a huge size_t below and take the whole output.
  if (max <= 0) return {};
  tnc_.Pump();
  return tnc_.TakeOutput(static_cast<std::size_t>(max));
}

std::string KissTncPort::Problem() const {
  line_->SetName(Name());
  std::string problem = line_->Problem();
  auto add = [&problem](const std::string& note) { problem += (problem.empty() ? "" : "; ") + note; };
  if (!link_.waiting.empty()) add(std::to_string(link_.waiting.size()) + " frames waiting");
  if (link_.dropped > 0) add(std::to_string(link_.dropped) + " not sent");
  if (link_.refused > 0) add(std::to_string(link_.refused) + " bad calls");
  return problem;
}

double KissTncPort::SecondsUntilData() {
  tnc_.Pump();
  // Only new output counts: lines the station leaves unread must not wake
  // an idle wait again and again.
  std::size_t n = tnc_.OutputSize();
  bool fresh = n > seen_;
  // Updated on every call, also downward, so the next comparison is with the amount left at this
  // call.
  seen_ = n;
  if (fresh) return 0;
  return line_->SecondsUntilData();
}

}  // namespace pf
