// The TNC stand-in's GPS receiver.
#include "platform/tnc_gps.h"

#include <algorithm>
#include <fstream>

namespace pf {

namespace {

// Groups NMEA lines into fixes and plays one fix per period, going back to the first after the
// last. Nothing plays before Start(). After that, Ready(), Take(), SecondsUntilReady() and
// SkipDue() each go through Fill(), which loads the next fix into due_ only once the previous one
// has been taken or dropped.
bool StartsFix(const std::string& s) {
  return s.size() >= 6 && s[0] == '$' && (s.compare(3, 3, "GGA") == 0 || s.compare(3, 3, "RMC") == 0);
}

}  // namespace

GpsFeed::GpsFeed(Clock& clock, std::vector<std::string> sentences, double every)
    : elapsed_(clock), every_(every > 0 ? every : 1) {
  for (std::string& s : sentences) {
    // Lines ahead of the first GGA or RMC get a group of their own, so back() is valid; a GGA
    // followed directly by an RMC makes two fixes.
    if (fixes_.empty() || StartsFix(s)) fixes_.emplace_back();
    fixes_.back().push_back(std::move(s));
  }
}

bool GpsFeed::Load(const std::string& path, std::vector<std::string>& sentences, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read GPS file \"" + path + "\"";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    sentences.push_back(line);
  }
  return true;
}

void GpsFeed::Start() {
  if (started_) return;
  started_ = true;
  elapsed_.Restart();
  // The first fix comes after at most one second, even when the period is longer.
  nextAt_ = std::min(every_, 1.0);
}

void GpsFeed::Fill() {
  if (!started_ || fixes_.empty() || !due_.empty()) return;
  if (elapsed_.Seconds() < nextAt_) return;
  due_ = fixes_[next_];
  std::reverse(due_.begin(), due_.end());   // taken from the back
  next_ = (next_ + 1) % fixes_.size();
  ++played_;
  // Stepping from the due time, not from now, keeps slightly late polls from adding drift.
  nextAt_ += every_;
  // A station that was not listening does not get a backlog of old fixes.
  if (nextAt_ < elapsed_.Seconds()) nextAt_ = elapsed_.Seconds() + every_;
}

bool GpsFeed::Ready() {
  Fill();
  return !due_.empty();
}

std::string GpsFeed::Take() {
  Fill();
  if (due_.empty()) return {};
  std::string s = due_.back();
  due_.pop_back();
  return s;
}

double GpsFeed::SecondsUntilReady() {
  if (!started_ || fixes_.empty()) return -1;
  Fill();
  if (!due_.empty()) return 0;
  return std::max(0.0, nextAt_ - elapsed_.Seconds());
}

void GpsFeed::SkipDue() {
  Fill();
  due_.clear();
}

double GpsInterleave::SecondsUntilReady() {
  double a = gps_.SecondsUntilReady(), b = capture_.SecondsUntilReady();
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace pf
