// Clock backends: the host's local time of day (with an offset the GPS time
// lock can set) and a virtual clock that moves only when told to, stepping
// the date when it passes midnight.
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace pf {
namespace {

// Supplies time of day and date from two clocks that share the same text formatting. RealClock
// never changes the host's clock: its setters adjust offset_, which every reading adds to the host
// time. VirtualClock holds its own seconds and date, and Advance carries full days into the date.
// Both Timer methods return a float from 0 up to but not including 86400.
constexpr double kDay = 86400.0;

// Host wall-clock time in seconds since the epoch, with fractions.
double HostNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::tm LocalTm(double epochSeconds) {
  // Floor, not truncation, so times before the epoch also round down: -0.5 becomes -1.
  std::time_t t = static_cast<std::time_t>(std::floor(epochSeconds));
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string DateOf(int month, int day, int year) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", month, day, year);
  return buf;
}

std::string TimeOf(int hour, int minute, int second) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

// Century years need divisibility by 400: 2000 is a leap year, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeap(year)) return 29;
  // Adding 12 before the remainder keeps month 0 from giving a negative index; it wraps to
  // December.
  return kDays[(month - 1 + 12) % 12];
}

}  // namespace

// ---- RealClock ----

float RealClock::Timer() {
  double whole = HostNow() + offset_;
  std::tm tm = LocalTm(whole);
  // std::tm holds whole seconds only, so the fraction is taken separately and added back.
  double frac = whole - std::floor(whole);
  double t = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + frac;
  if (t >= kDay) t = 0;  // leap second
  float f = static_cast<float>(t);
  // Single precision can round 86399.99 up to 86400; keep 0 <= t < 86400.
  if (f >= 86400.0f) f = 0;
  return f;
}

std::string RealClock::DateText() {
  std::tm tm = LocalTm(HostNow() + offset_);
  return DateOf(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

std::string RealClock::TimeText() {
  std::tm tm = LocalTm(HostNow() + offset_);
  // A leap second is shown as 59, keeping the text within a normal minute.
  return TimeOf(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
}

int RealClock::Day() { return LocalTm(HostNow() + offset_).tm_mday; }

void RealClock::Sleep(double seconds) {
  if (seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void RealClock::SetTimeOfDay(int hour, int minute, int second) {
  double now = HostNow() + offset_;
  std::tm tm = LocalTm(now);
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Makes mktime work out whether daylight saving applies at the new time instead of reusing the
  // current flag.
  tm.tm_isdst = -1;
  std::time_t wanted = std::mktime(&tm);
  if (wanted == static_cast<std::time_t>(-1)) return;
  double frac = now - std::floor(now);
  // Shifts by whole seconds and keeps the running fraction. At 10:00:00.4, setting 10:00:05 adds 5
  // and the clock reads 10:00:05.4.
  offset_ += static_cast<double>(wanted) - (now - frac);
}

void RealClock::SetDate(int month, int day, int year) {
  if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900) return;
  double now = HostNow() + offset_;
  std::tm tm = LocalTm(now);
  // Only the date fields change, so the local time of day carries over to the new date.
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_year = year - 1900;
  tm.tm_isdst = -1;
  std::time_t wanted = std::mktime(&tm);
  if (wanted == static_cast<std::time_t>(-1)) return;
  double frac = now - std::floor(now);
  offset_ += static_cast<double>(wanted) - (now - frac);
}

// ---- VirtualClock ----

VirtualClock::VirtualClock(double secondsSinceMidnight, int month, int day, int year)
    : seconds_(0), month_(month), day_(day), year_(year) {
  seconds_ = std::fmod(secondsSinceMidnight, kDay);
  // fmod keeps the sign of its input, so -3600 is lifted to 82800, or 23:00.
  if (seconds_ < 0) seconds_ += kDay;
}

float VirtualClock::Timer() {
  float f = static_cast<float>(seconds_);
  // A value such as 86399.999 rounds to 86400 as a float.
  if (f >= 86400.0f) f = 0;
  return f;
}

std::string VirtualClock::DateText() { return DateOf(month_, day_, year_); }

std::string VirtualClock::TimeText() {
  int s = static_cast<int>(std::floor(seconds_));
  // For 3725 seconds this gives 1, 62 % 60 = 2 and 5: "01:02:05".
  return TimeOf(s / 3600, s / 60 % 60, s % 60);
}

int VirtualClock::Day() { return day_; }

void VirtualClock::SetTimeOfDay(int hour, int minute, int second) {
  // Hours past 24 wrap without moving the date: hour 25 becomes 01:00 on the same day.
  seconds_ = std::fmod(hour * 3600.0 + minute * 60.0 + second, kDay);
  if (seconds_ < 0) seconds_ += kDay;
}

void VirtualClock::SetDate(int month, int day, int year) {
  // The day is checked against the given month and year, so 29 February 2023 is ignored and the
  // old date stays.
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(month, year)) return;
  month_ = month;
  day_ = day;
  year_ = year;
}

void VirtualClock::Advance(double seconds) {
  // Time never runs backwards here; zero, negative and NaN steps are ignored.
  if (!(seconds > 0)) return;
  elapsed_ += seconds;
  seconds_ += seconds;
  // One pass per midnight crossed, so a long step visits each date in turn. Two days from midnight
  // on 28 February 2023 pass 1 March and end on 2 March.
  while (seconds_ >= kDay) {
    seconds_ -= kDay;
    if (++day_ > DaysIn(month_, year_)) {
      day_ = 1;
      if (++month_ > 12) {
        month_ = 1;
        ++year_;
      }
    }
  }
}

}  // namespace pf
