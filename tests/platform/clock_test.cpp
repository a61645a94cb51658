// The clocks: the virtual clock's midnight wrap and date steps, and the real
// clock's texts and its offset for a set time.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

TEST(VirtualClock, TextsAndTimer) {
  pf::VirtualClock c(3723.5, 1, 2, 2026);
  EXPECT_FLOAT_EQ(c.Timer(), 3723.5f);
  EXPECT_EQ(c.TimeText(), "01:02:03");
  EXPECT_EQ(c.DateText(), "01-02-2026");
  EXPECT_EQ(c.Day(), 2);
  EXPECT_TRUE(c.IsVirtual());
}

TEST(VirtualClock, MidnightWrapsTimerAndStepsTheDate) {
  struct Case {
    int month, day, year;
    const char* next;
  };
  const Case cases[] = {{12, 20, 2026, "12-21-2026"}, {1, 31, 2026, "02-01-2026"},
                        {2, 28, 2026, "03-01-2026"},  {2, 28, 2028, "02-29-2028"},
                        {2, 29, 2028, "03-01-2028"},  {12, 31, 2026, "01-01-2027"},
                        {4, 30, 2026, "05-01-2026"},  {2, 28, 2100, "03-01-2100"}};
  for (const Case& k : cases) {
    pf::VirtualClock c(86399, k.month, k.day, k.year);
    c.Advance(1.5);
    EXPECT_NEAR(c.Timer(), 0.5, 1e-4);
    EXPECT_EQ(c.TimeText(), "00:00:00");
    EXPECT_EQ(c.DateText(), k.next) << k.month << "/" << k.day << "/" << k.year;
    EXPECT_NEAR(c.Elapsed(), 1.5, 1e-9);
  }
  pf::VirtualClock c(0, 12, 30, 2026);
  c.Advance(3 * 86400 + 60);
  EXPECT_EQ(c.DateText(), "01-02-2027");
  EXPECT_EQ(c.TimeText(), "00:01:00");
}

TEST(VirtualClock, TimerStaysBelowADay) {
  pf::VirtualClock c(86399.9999);
  EXPECT_LT(c.Timer(), 86400.0f);
  c.Sleep(-5);  // going back is not a thing a clock does
  EXPECT_EQ(c.Elapsed(), 0);
}

TEST(VirtualClock, SetTimeAndDate) {
  pf::VirtualClock c;
  c.SetTimeOfDay(23, 59, 58);
  c.SetDate(2, 28, 2026);
  EXPECT_EQ(c.TimeText(), "23:59:58");
  c.SetDate(2, 30, 2026);  // no such day: kept
  EXPECT_EQ(c.DateText(), "02-28-2026");
  c.Advance(2);
  EXPECT_EQ(c.DateText(), "03-01-2026");
}

TEST(RealClock, TextsHaveThePcForm) {
  pf::RealClock c;
  EXPECT_TRUE(std::regex_match(c.DateText(), std::regex(R"(\d\d-\d\d-\d{4})"))) << c.DateText();
  EXPECT_TRUE(std::regex_match(c.TimeText(), std::regex(R"(\d\d:\d\d:\d\d)"))) << c.TimeText();
  float t = c.Timer();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, 86400);
  EXPECT_GE(c.Day(), 1);
  EXPECT_LE(c.Day(), 31);
  EXPECT_FALSE(c.IsVirtual());
}

TEST(RealClock, SetTimeKeepsAnOffset) {
  pf::RealClock c;
  c.SetTimeOfDay(3, 4, 5);
  float t = c.Timer();
  EXPECT_NEAR(t, 3 * 3600 + 4 * 60 + 5, 2.0);
  c.SetDate(7, 4, 2030);
  EXPECT_EQ(c.DateText(), "07-04-2030");
  EXPECT_NEAR(c.Timer(), t, 2.0);  // setting the date keeps the time of day
  pf::RealClock other;  // the host clock itself is untouched
  EXPECT_NE(other.DateText(), "07-04-2030");
}
