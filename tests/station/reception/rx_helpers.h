// A fresh station on the test platform with a known own record, and lines
// fed through reception as the receive loop hands them on.
#pragma once

#include <string>

#include "platform/text.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

// The own station of these tests, at 40N 83W.
inline constexpr const char* kOwnCall = "W8OWN";

struct RxStation {
  explicit RxStation(double startSeconds = 12 * 3600.0) : tp(Options(startSeconds)), st(tp.pf()) {
    st.tables.PosList[0] =
        text::Pad(std::string(text::Pad(kOwnCall, 10)) + "201200 " + "@******/4000.00N/08300.00W-",
                  kRecordWidth);
    st.tables.LatestList[0] = text::Pad(std::string(text::Pad(kOwnCall, 10)) + "201200 NEW", kLatestWidth);
    st.maps.centre = {40.0, 83.0};
    st.maps.range = 64;
    RefreshStamps(st);
  }
  static TestPlatformOptions Options(double startSeconds) {
    TestPlatformOptions o;
    o.startSeconds = startSeconds;
    return o;
  }
  // One received line, with the station updates it asks for.
  void Feed(const std::string& line) { ReceiveLine(st, line); }
  // The record of a station, trailing blanks removed ("" when not listed).
  std::string Record(const std::string& call) {
    int slot = FindStation(st, text::Pad(call, 10));
    return slot < 0 ? std::string() : text::RTrim(st.tables.PosList[slot]);
  }
  std::string Latest(const std::string& call) {
    int slot = FindLatest(st, text::Pad(call, 10));
    return slot < 0 ? std::string() : text::RTrim(st.tables.LatestList[slot]);
  }
  const std::string& Label() const { return st.tables.KindLabel; }

  TestPlatform tp;
  Station st;
};
