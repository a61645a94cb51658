// A headless station with filled lists, for the list-screen and key tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/text.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

// Builds a station on the test platform with its own entry in slot 0 of both lists, and drives it
// by keys. The fill helpers write slots 1 to n straight into the tables and set the count, without
// going through reception. Tests then press keys and read the text rows back.
class ListsTest : public ::testing::Test {
 protected:
  ListsTest() : st(tp.pf()) {
    st.core.textRows = 25;
    st.core.cellHeight = 14;
    st.tables.PosList[0] = text::Pad("N0CALL    201200 @201200/3900.00N/07700.00W-own station", 80);
    st.tables.LatestList[0] = text::Pad("N0CALL    201200 own beacon", 120);
  }

  // LATEST entries 1..n named K1AAA, K1AAB ... with a header and a heard count.
  void FillLatest(int n) {
    auto& t = st.tables;
    t.LatestCount = n;
    t.HourColumn = 3;
    // Columns 1 to 3 are labelled 10, 11 and 12, so column 3 is the current hour.
    for (int c = 1; c <= 3; ++c) t.HeardTable[c][0] = static_cast<int16_t>(9 + c);
    for (int i = 1; i <= n; ++i) {
      t.LatestList[i] = text::Pad(Call(i) + "201159 text of " + Call(i), 120);
      t.HeaderList[i] = text::Pad(std::string(i % 2 ? "*" : " ") + text::Trim(Call(i)) +
                                      ">APRS,WIDE2-1:", 80);
      t.HeardTable[3][i] = static_cast<int16_t>(i);
    }
  }

  // Position records 1..n named W2AAA ...
  void FillPosits(int n) {
    auto& t = st.tables;
    t.StationCount = n;
    for (int i = 1; i <= n; ++i)
      t.PosList[i] = text::Pad(PosCall(i) + "201158 @201158/3900.00N/07700.00W>posit " +
                                   std::to_string(i), 80);
  }

  static std::string Call(int i) {
    std::string c = "K1AA";
    // The letter wraps after 26 and a digit keeps names distinct: 26 gives K1AAZ, 27 K1AAA1, 40
    // K1AAN1.
    c += static_cast<char>('A' + (i - 1) % 26);
    if (i > 26) c += static_cast<char>('0' + (i - 1) / 26);
    return text::Pad(c, 10);
  }
  static std::string PosCall(int i) {
    return text::Pad("W2P" + text::ZeroPad(i, 2), 10);
  }

  std::string Row(int r) { return st.pf.screen.RowText(r); }
  // Bypasses the keyboard queue; a command that reads further keys needs Keys() instead.
  void Key(const std::string& key) { RunKey(st, key); }
  void Keys(const std::string& script) {
    tp.Keys(script);
    while (tp.keys.KeyWaiting() || tp.keys.SecondsUntilKey() > 0) {
      if (!tp.keys.KeyWaiting()) {
        // A key that is due later only arrives once the platform has idled up to its time.
        st.pf.Idle(tp.keys.SecondsUntilKey());
        continue;
      }
      DispatchKey(st);
    }
  }

  // Declared before st, which is built from tp.pf() and must be destroyed first.
  TestPlatform tp;
  Station st;
};
