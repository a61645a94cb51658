// The PC clock as the station sees it: seconds since midnight in single
// precision, the date and time texts, and waits. The real clock reads the
// host's local time; the virtual clock only moves when someone waits, so a
// test of a 1200 s period takes no real time at all.
#pragma once

#include <string>

namespace pf {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight, 0 <= t < 86400.
  virtual float Timer() = 0;
  // "MM-DD-YYYY" and "HH:MM:SS", as the PC prints them.
  virtual std::string DateText() = 0;
  virtual std::string TimeText() = 0;
  // Day of the month 1..31 (for the day digits of time stamps).
  virtual int Day() = 0;
  // Sleeps for `seconds` (the real clock) or moves time on (the virtual one).
  virtual void Sleep(double seconds) = 0;
  // Sets the time of day / the date (GPS time lock). The real clock keeps an
  // offset from the host clock rather than changing the host's.
  virtual void SetTimeOfDay(int hour, int minute, int second) = 0;
  virtual void SetDate(int month, int day, int year) = 0;
  virtual bool IsVirtual() const = 0;
};

class RealClock : public Clock {
 public:
  float Timer() override;
  std::string DateText() override;
  std::string TimeText() override;
  int Day() override;
  void Sleep(double seconds) override;
  void SetTimeOfDay(int hour, int minute, int second) override;
  void SetDate(int month, int day, int year) override;
  bool IsVirtual() const override { return false; }

 private:
  double offset_ = 0;  // seconds added to the host clock by SetTimeOfDay/SetDate
};

class VirtualClock : public Clock {
 public:
  // Starts at `secondsSinceMidnight` on `day`-`month`-`year`.
  explicit VirtualClock(double secondsSinceMidnight = 12 * 3600.0, int month = 12, int day = 20,
                        int year = 2026);
  float Timer() override;
  std::string DateText() override;
  std::string TimeText() override;
  int Day() override;
  void Sleep(double seconds) override { Advance(seconds); }
  void SetTimeOfDay(int hour, int minute, int second) override;
  void SetDate(int month, int day, int year) override;
  bool IsVirtual() const override { return true; }

  // Moves time on; passing midnight wraps Timer() to 0 and steps the date.
  void Advance(double seconds);
  // Total seconds advanced since construction (monotonic).
  double Elapsed() const { return elapsed_; }

 private:
  double seconds_;  // since midnight
  double elapsed_ = 0;
  int month_, day_, year_;
};

}  // namespace pf
