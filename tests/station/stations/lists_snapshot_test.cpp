// Pictures of every list screen at 25 and 43 rows, for looking at them as a
// user would. Written only when VEMO_SNAPSHOTS names a folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/keyboard.h"
#include "tests/station/stations/lists_fixture.h"

namespace {

// Draws each screen on a filled station and writes it as a PNG named after the screen and row
// count, such as latest_25.png. Shoot resets the screen mode and refills the lists before it calls
// the drawing function, so the passed keys act on known contents. One station serves all pictures,
// so what is not reset, such as the hooked slot and the beacon texts, carries over to later ones.
class ListsSnapshot : public ListsTest {
 protected:
  void Shoot(const std::string& name, int rows, const std::function<void()>& draw) {
    const char* dir = std::getenv("VEMO_SNAPSHOTS");
    // The skip returns from Shoot alone; Screens goes on to its next call, which skips in the same
    // way.
    if (!dir || !*dir) GTEST_SKIP() << "set VEMO_SNAPSHOTS to a folder to write the pictures";
    pf::LoadPcFonts();
    st.pf.screen.Clear();
    st.core.textRows = rows;
    st.core.cellHeight = rows == 43 ? 8 : 14;
    st.pf.screen.SetTextRows(rows);
    FillLatest(40);
    FillPosits(20);
    for (int i = 1; i <= 20; ++i)
      AppendBeaconText(st, text::Pad(Call(i) + "201150 beacon text number " + std::to_string(i), 120));
    st.tables.TrackedIndex = 2;
    st.tables.MarkFlag[4] = -1;
    // FillPosits rewrites whole records, so the kind characters in column 18 have to be set after
    // it.
    text::SetAt(st.tables.PosList[5], 18, '+');
    text::SetAt(st.tables.PosList[6], 18, '*');
    for (int i = 0; i < kViewRingUsed; ++i)
      st.core.viewRing[i] = "W3RAW" + std::to_string(i) + ">APRS,WIDE2-2:!3900.00N/07700.00W>raw line";
    draw();
    EXPECT_TRUE(st.pf.screen.WritePng(std::string(dir) + "/" + name + "_" + std::to_string(rows) +
                                      ".png"));
  }
};

TEST_F(ListsSnapshot, Screens) {
  for (int rows : {25, 43}) {
    Shoot("latest", rows, [&] { Key("L"); Key(pf::ExtendedKey(pf::scan::Down)); Key(pf::ExtendedKey(pf::scan::Down)); });
    Shoot("heard", rows, [&] { Key("H"); });
    Shoot("digis", rows, [&] { Key("D"); });
    Shoot("posits", rows, [&] { Key("P"); });
    Shoot("positsj", rows, [&] { ShowSelected(st, ">"); });
    Shoot("all", rows, [&] { Key("A"); });
    Shoot("view", rows, [&] { Key("V"); });
    Shoot("details", rows, [&] {
      st.tables.HookedIndex = 1;
      ShowStation(st, 1);
    });
    Shoot("modeline", rows, [&] {
      ModeLine(st);
      TopIndicators(st);
    });
  }
}

}  // namespace
