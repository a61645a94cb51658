// A clock for the serial-port tests that only moves when told to, so paced
// playback and retry intervals are tested without real waiting.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/clock.h"

namespace pf::testing {

class StepClock : public Clock {
 public:
  explicit StepClock(double secondsSinceMidnight = 12 * 3600.0) : seconds_(secondsSinceMidnight) {}
  float Timer() override { return static_cast<float>(seconds_); }
  std::string DateText() override { return "12-20-2026"; }
  std::string TimeText() override {
    int s = static_cast<int>(seconds_);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
  }
  int Day() override { return 20; }
  void Sleep(double seconds) override { Advance(seconds); }
  void SetTimeOfDay(int hour, int minute, int second) override { seconds_ = hour * 3600 + minute * 60 + second; }
  void SetDate(int, int, int) override {}
  bool IsVirtual() const override { return true; }

  void Advance(double seconds) { seconds_ = std::fmod(seconds_ + seconds, 86400.0); }

 private:
  double seconds_;
};

}  // namespace pf::testing
