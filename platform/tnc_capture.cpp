// Capture files: parsing the optional time offsets and playing the lines
// back on the clock, paced or as fast as they are taken.
#include "platform/tnc_capture.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pf {

namespace {

// The leading offset of a capture line: digits with at most one decimal
// point, then a blank or tab. A callsign is never all digits, so a monitor
// line cannot be mistaken for one.
bool SplitOffset(const std::string& line, double& offset, std::string& rest) {
  std::size_t i = 0;
  int digits = 0, points = 0;
  while (i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '.')) {
    if (line[i] == '.') ++points;
    else ++digits;
    ++i;
  }
  if (digits == 0 || points > 1 || i >= line.size() || (line[i] != ' ' && line[i] != '\t')) return false;
  offset = std::strtod(line.substr(0, i).c_str(), nullptr);
  std::size_t start = line.find_first_not_of(" \t", i);
  rest = start == std::string::npos ? "" : line.substr(start);
  return true;
}

}  // namespace

std::vector<CaptureLine> ParseCapture(const std::string& text) {
  std::vector<CaptureLine> lines;
  double at = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    double offset;
    std::string rest;
    if (SplitOffset(line, offset, rest)) {
      if (rest.empty()) continue;
      at = std::max(at, offset);
      lines.push_back({at, rest});
    } else {
      lines.push_back({at, line});
    }
  }
  return lines;
}

bool LoadCapture(const std::string& path, std::vector<CaptureLine>& lines, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read capture " + path;
    return false;
  }
  std::stringstream data;
  data << in.rdbuf();
  lines = ParseCapture(data.str());
  return true;
}

CapturePlayer::CapturePlayer(Clock& clock, std::vector<CaptureLine> lines, bool fast, bool loop)
    : elapsed_(clock), lines_(std::move(lines)), fast_(fast), loop_(loop) {}

void CapturePlayer::Start() {
  if (started_) return;
  started_ = true;
  elapsed_.Restart();
  base_ = 0;
}

void CapturePlayer::Inject(const std::string& text, double delaySeconds) {
  double at = Now() + std::max(0.0, delaySeconds);
  auto pos = std::upper_bound(injected_.begin(), injected_.end(), at,
                              [](double t, const Injected& e) { return t < e.at; });
  injected_.insert(pos, {at, text});
}

void CapturePlayer::Wrap() {
  if (next_ < lines_.size() || !loop_ || lines_.empty()) return;
  base_ += lines_.back().at + kLoopGap;
  if (fast_) base_ = 0;
  next_ = 0;
}

double CapturePlayer::NextCaptureAt() const {
  if (!started_ || next_ >= lines_.size()) return -1;
  return fast_ ? 0 : base_ + lines_[next_].at;
}

bool CapturePlayer::Ready() {
  if (!started_) return false;
  Wrap();
  double now = Now();
  if (!injected_.empty() && injected_.front().at <= now) return true;
  double next = NextCaptureAt();
  return next >= 0 && next <= now;
}

std::string CapturePlayer::Take() {
  double now = Now();
  double next = NextCaptureAt();
  bool captureDue = next >= 0 && next <= now;
  bool echoDue = !injected_.empty() && injected_.front().at <= now;
  // Of two due lines the one due first goes first; a tie goes to the echo,
  // which was heard the moment it fell due.
  if (echoDue && (!captureDue || injected_.front().at <= next)) {
    std::string text = injected_.front().text;
    injected_.pop_front();
    return text;
  }
  if (!captureDue) return {};
  ++played_;
  std::string text = lines_[next_++].text;
  Wrap();
  return text;
}

double CapturePlayer::SecondsUntilReady() {
  if (!started_) return -1;
  Wrap();
  double now = Now();
  double best = -1;
  double next = NextCaptureAt();
  if (next >= 0) best = std::max(0.0, next - now);
  if (!injected_.empty()) {
    double e = std::max(0.0, injected_.front().at - now);
    best = best < 0 ? e : std::min(best, e);
  }
  return best;
}

bool CapturePlayer::Finished() const {
  return started_ && next_ >= lines_.size() && (!loop_ || lines_.empty()) && injected_.empty();
}

}  // namespace pf
