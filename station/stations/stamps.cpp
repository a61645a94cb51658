// Time stamps of the records (receipt and report stamps with the HF time-zone
// shift) and the two position readers every user of a record shares.
#include <cmath>

#include "platform/text.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

int DaysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1-12, as from an unreadable date, must not index the table; it counts as 31
  // days.
  if (month < 1 || month > 12) return 31;
  // 2000 is a leap year, 1900 is not.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

struct Date {
  int day, month, year;
};

// Meant for steps of one day, since it crosses at most one month end: 1 March 2024 stepped by -1
// gives day 0, then 29 February.
Date StepDay(Date d, int by) {
  d.day += by;
  if (d.day < 1) {
    d.month = d.month <= 1 ? 12 : d.month - 1;
    if (d.month == 12) --d.year;
    d.day = DaysInMonth(d.month, d.year);
  } else if (d.day > DaysInMonth(d.month, d.year)) {
    d.day = 1;
    d.month = d.month >= 12 ? 1 : d.month + 1;
    if (d.month == 1) ++d.year;
  }
  return d;
}

}  // namespace

// Returns minutes past midnight with the UTC day of the month and its two neighbours.
UtcNow UtcReceiptTime(Station& st) {
  const std::string clock = st.pf.clock.TimeText();   // "HH:MM:SS"
  const std::string date = st.pf.clock.DateText();    // "MM-DD-YYYY"
  Date d{st.pf.clock.Day(), text::ValInt(text::Mid(date, 1, 2)), text::ValInt(text::Mid(date, 7, 4))};
  int minutes = text::ValInt(text::Mid(clock, 1, 2)) * 60 + text::ValInt(text::Mid(clock, 4, 2));
  if (!rxset::PcClockUtc(st)) {
    const float zone = rxset::TimeZone(st);
    // The zone is UTC's offset to local time, so it is subtracted: 20:30 at -5 is 1230 + 300 =
    // 1530 minutes, which becomes 01:30 on the next day. Requiring less than 24 hours means one
    // day step below is enough; other values leave the clock unshifted.
    if (std::isfinite(zone) && std::fabs(zone) < 24) minutes -= static_cast<int>(std::lround(zone * 60));
  }
  if (minutes < 0) {
    minutes += 1440;
    d = StepDay(d, -1);
  } else if (minutes >= 1440) {
    minutes -= 1440;
    d = StepDay(d, 1);
  }
  return UtcNow{minutes, d.day, StepDay(d, -1).day, StepDay(d, 1).day};
}

void RefreshStamps(Station& st) {
  auto& t = st.tables;
  std::string clock = st.pf.clock.TimeText();   // "HH:MM:SS"
  int day = st.pf.clock.Day();
  int hour = text::ValInt(text::Mid(clock, 1, 2));
  int minute = text::ValInt(text::Mid(clock, 4, 2));
  // On HF with a local PC clock the stamps are UTC: shift by the zone, stepping
  // the day across the month's ends by the calendar of the PC date.
  if (rxset::HfMode(st) && !rxset::PcClockUtc(st)) {
    hour -= static_cast<int>(rxset::TimeZone(st));
    std::string date = st.pf.clock.DateText();   // "MM-DD-YYYY"
    int month = text::ValInt(text::Mid(date, 1, 2));
    int year = text::ValInt(text::Mid(date, 7, 4));
    if (hour < 0) {
      hour += 24;
      day -= 1;
      // From January it looks back to December of the year before.
      if (day < 1) day = DaysInMonth(month == 1 ? 12 : month - 1, month == 1 ? year - 1 : year);
    } else if (hour >= 24) {
      hour -= 24;
      day += 1;
      // The stamp carries no month, so only the day needs to wrap.
      if (day > DaysInMonth(month, year)) day = 1;
    }
  }
  t.CurrentHour = hour;
  std::string digits = text::ZeroPad(day, 2) + text::ZeroPad(hour, 2) + text::ZeroPad(minute, 2);
  // Seven characters, day, hour, minute and a blank; OrderLists sorts on the six digits.
  t.ReceiptStamp = digits + " ";
  bool utc = rxset::PcClockUtc(st) || rxset::HfMode(st);
  t.ReportStamp = "@" + digits + (utc ? "z" : "/");
}

// Key and stamp fill columns 1-17, so the template begins at 18. RefreshStamps must have run, or
// the record carries an old stamp.
std::string NewStationRecord(const Station& st, std::string_view key) {
  return text::Pad(std::string(text::Pad(key, 10)) + st.tables.ReceiptStamp +
                       std::string(kNewStationTemplate),
                   kRecordWidth);
}

// Degrees come out as decimals with north and west positive: "4530.00N" gives 45 + 30 / 60 = 45.5,
// and "07215.00E" gives -72.25.
PosFix ParsePosition(std::string_view record) {
  PosFix p;
  p.flag = text::At(record, kColKind);
  p.symbol = text::At(record, kColSymbol);
  p.lat = text::Val(text::ColsView(record, 26, 27)) + text::Val(text::ColsView(record, 28, 32)) / 60.0;
  char ns = text::At(record, 33);
  if (ns == 'S' || ns == 's') p.lat = -p.lat;
  p.lon = text::Val(text::ColsView(record, 35, 37)) + text::Val(text::ColsView(record, 38, 42)) / 60.0;
  char ew = text::At(record, 43);
  if (ew == 'E' || ew == 'e') p.lon = -p.lon;
  return p;
}
