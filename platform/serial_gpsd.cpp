// The gpsd port: a TCP connection to gpsd carrying its raw NMEA stream.
#include "platform/serial_gpsd.h"

namespace pf {

bool ParseGpsdSpec(const std::string& text, std::string& host, std::string& port, std::string& error) {
  host = "localhost";
  port = "2947";
  std::string rest = text;
  if (rest.empty()) return true;
  std::size_t colon = rest.rfind(':');
  std::size_t bracket = rest.rfind(']');
  if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
    port = rest.substr(colon + 1);
    rest = rest.substr(0, colon);
  }
  if (rest.size() >= 2 && rest.front() == '[' && rest.back() == ']') rest = rest.substr(1, rest.size() - 2);
  if (!rest.empty()) host = rest;
  bool numeric = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos &&
                 std::stoi(port) > 0 && std::stoi(port) < 65536;
  if (!numeric || host.find_first_of(" \t/") != std::string::npos) {
    error = "expected gpsd:HOST:PORT, got \"gpsd:" + text + "\"";
    return false;
  }
  return true;
}

bool GpsdPort::Open(int baud) {
  partial_.clear();
  out_.clear();
  skipping_ = false;
  return link_->Open(baud);
}

void GpsdPort::Pull() {
  if (link_->Reconnects() != reconnects_) {
    // A new connection: what was left of a line belongs to the old one.
    reconnects_ = link_->Reconnects();
    partial_.clear();
    skipping_ = false;
  }
  if (link_->Waiting() <= 0) return;
  std::string data = link_->Read();
  for (char c : data) {
    if (c != '\n') {
      if (skipping_) continue;
      if (partial_.size() >= kMaxLine) {
        partial_.clear();
        skipping_ = true;
        continue;
      }
      partial_ += c;
      continue;
    }
    if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
    if (!skipping_) {
      if (partial_.rfind("$", 0) == 0) {
        out_ += partial_ + "\r\n";
      } else if (partial_.find("\"class\":\"VERSION\"") != std::string::npos) {
        // A new connection (the first, or after gpsd came back): ask for the sentences.
        link_->Write(kWatch);
        ++watches_;
      }
    }
    partial_.clear();
    skipping_ = false;
  }
  if (out_.size() > kMaxWaiting) {
    std::size_t cut = out_.find('\n', out_.size() - kMaxWaiting);
    out_.erase(0, cut == std::string::npos ? out_.size() : cut + 1);
  }
}

int GpsdPort::Waiting() {
  Pull();
  return static_cast<int>(out_.size());
}

std::string GpsdPort::Read(int max) {
  Pull();
  if (max <= 0) return {};
  std::string taken = out_.substr(0, static_cast<std::size_t>(max));
  out_.erase(0, taken.size());
  return taken;
}

double GpsdPort::SecondsUntilData() {
  // Only new sentences wake an idle station: ones it leaves unread (fewer
  // than it waits for) must not wake it again and again.
  double link = link_->SecondsUntilData();
  Pull();
  bool fresh = out_.size() > seen_;
  seen_ = out_.size();
  return fresh ? 0 : link;
}

}  // namespace pf
