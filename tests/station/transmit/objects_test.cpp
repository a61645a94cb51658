// Making objects through the headless station: at the map cursor with the
// editor's questions, from the own position, fade points, and the answers
// the prompts refuse.
#include <gtest/gtest.h>

#include "tests/station/transmit/objects_fixture.h"

namespace {

// The two bare Enters accept the latitude and longitude offered from the cursor. The keys stop
// after the name, so a test must append the editor's answers or nothing is finished.
const std::string kAdd = "IA{Enter}{Enter}EVENT{Enter}";  // INPUTS A at the cursor, named EVENT

TEST(Objects, EventAtTheCursorGoesOutAtOnceAsTyped) {
  ObjRig o;
  o.Type(kAdd + kDefaults);
  // Record layout the tests rely on: name in columns 1-10, time in 11-16, a mark in column 18, the
  // report from column 19 and its position from column 26.
  EXPECT_EQ(text::RTrim(o.Rec("EVENT")), "EVENT     201200 +201200/3957.00N/08300.00W/object");
  // The frame pads the name to nine characters, adds "*" and repeats the record from column 19.
  EXPECT_EQ(o.Sent(), std::vector<std::string>{";EVENT    *201200/3957.00N/08300.00W/object"});
  // The first transmission has already stretched the interval: 1.5 * 5 + 2 = 9.5 s.
  EXPECT_EQ(o.st().tables.ObjectInterval[o.Slot("EVENT")], 1.5f * 5 + 2) << "moved: 5 s, then grown once";
  // As --dump and --tx-log write them.
  EXPECT_GT(text::Find(TablesDump(o.st()), "\n1\tEVENT     201200 +201200/3957.00N/08300.00W/object\n"), 0);
  EXPECT_GT(text::Find(o.tnc->LogText(), " TX N0VEM>APRS,RELAY:;EVENT    *201200/3957.00N/08300.00W/object\n"), 0);
}

TEST(Objects, EditorAnswersLandInTheirColumns) {
  struct Case {
    const char* what;
    // A symbol picked from the menus takes no Enter of its own. An area object is asked for a
    // colour where the others are asked for course and speed, so its keys hold one Enter fewer
    // after the symbol.
    std::string keys;   // symbol, course, speed, comment, time, confirmation
    const char* from19; // record from column 19, trailing blanks removed
  };
  const Case cases[] = {
      {"symbol from the menus", "OC{Enter}{Enter}{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00Woobject"},
      {"course and speed", "{Enter}90{Enter}25{Enter}{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00W/090/025/object"},
      {"course alone keeps the comment whole", "{Enter}180{Enter}{Enter}{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00W/180/000/object"},
      {"comment with commas", "{Enter}{Enter}{Enter}Net check-in, 146.52{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00W/Net check-in, 146.52"},
      {"PHG comment", "{Enter}{Enter}{Enter}PHG5130 tower{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00W/PHG5130 tower"},
      {"zulu time", "{Enter}{Enter}{Enter}{Enter}191530z{Enter}y{Enter}",
       "191530z3957.00N/08300.00W/object"},
      {"short local time", "{Enter}{Enter}{Enter}{Enter}1530{Enter}y{Enter}",
       "001530/3957.00N/08300.00W/object"},
      {"same time", "{Enter}{Enter}{Enter}{Enter}S{Enter}y{Enter}",
       "201200/3957.00N/08300.00W/object"},
      {"area object: box, unfilled, default colour", "OABN{Enter}{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00Wl401/501 object"},
      {"area object: filled circle, colour 12", "OACY12{Enter}{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00Wl5011201 object"},
      {"non-digit course asked again", "{Enter}ab{Enter}45{Enter}{Enter}{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00W/045/000/object"},
      {"course above 360 asked again", "{Enter}361{Enter}360{Enter}7{Enter}{Enter}{Enter}y{Enter}",
       "201200/3957.00N/08300.00W/360/007/object"},
      {"bad time asked again", "{Enter}{Enter}{Enter}{Enter}12:30{Enter}201230z{Enter}y{Enter}",
       "201230z3957.00N/08300.00W/object"},
      {"confirmation asked again after another answer", "{Enter}{Enter}{Enter}{Enter}{Enter}x{Enter}y{Enter}",
       "201200/3957.00N/08300.00W/object"},
  };
  // Each case gets a fresh rig, because the name EVENT would be refused as already listed the
  // second time.
  for (const Case& c : cases) {
    ObjRig o;
    o.Type(kAdd + c.keys);
    EXPECT_EQ(text::RTrim(text::Mid(o.Rec("EVENT"), 19)), c.from19) << c.what;
    // Record and frame must carry the same text, and exactly one such frame may go out even when a
    // prompt was asked twice.
    EXPECT_EQ(o.Count(";EVENT    *" + std::string(c.from19)), 1) << c.what;
  }
}

TEST(Objects, RefusedAnswersChangeNothingAndAreAskedAgain) {
  struct Case {
    const char* what;
    std::string keys;
    // Only a typed answer that is refused rings. An empty name, Esc or "n" at the confirmation
    // ends the command silently.
    int bells;           // refusals heard
    const char* from26;  // position of the object made after the refusal, "" none
  };
  // A refused answer brings the prompt back, so these cases need Esc to leave the command.
  // Latitude and longitude are judged together, after both are answered: following 3999.00N and a
  // bare Enter, the next answer, 4001.5, is a latitude again.
  const std::string thenEsc = "{Esc}";
  const Case cases[] = {
      {"latitude with letters", "4001.5NN{Enter}{Enter}" + thenEsc, 1, ""},
      {"latitude above 90", "9100.00N{Enter}{Enter}" + thenEsc, 1, ""},
      {"minutes of 60", "3960.00N{Enter}{Enter}" + thenEsc, 1, ""},
      {"degrees without their leading zeros", "39.57{Enter}{Enter}" + thenEsc, 1, ""},
      {"latitude too long", "3957.000N{Enter}{Enter}" + thenEsc, 1, ""},
      {"longitude above 180", "{Enter}18100.00W{Enter}" + thenEsc, 1, ""},
      {"longitude of 200 degrees", "{Enter}20000.00W{Enter}" + thenEsc, 1, ""},
      {"longitude too long", "{Enter}08300.00WW{Enter}" + thenEsc, 1, ""},
      {"empty name", "{Enter}{Enter}{Enter}", 0, ""},
      {"Esc at the latitude", thenEsc, 0, ""},
      {"no at the confirmation", "{Enter}{Enter}EVENT{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}n{Enter}", 0, ""},
      {"Esc in the editor", "{Enter}{Enter}EVENT{Enter}{Enter}{Enter}{Esc}", 0, ""},
      {"name longer than 9", "{Enter}{Enter}EVENTHORIZON{Enter}" + thenEsc, 1, ""},
      {"name already listed", "{Enter}{Enter}N0VEM{Enter}" + thenEsc, 1, ""},
      {"bad latitude, then a good one", "3999.00N{Enter}{Enter}4001.5{Enter}{Enter}EVENT{Enter}" + std::string(kDefaults),
       1, "4001.50N/08300.00W"},
      {"hemisphere typed", "3357.25S{Enter}11530.50E{Enter}EVENT{Enter}" + std::string(kDefaults), 0,
       "3357.25S/11530.50E"},
  };
  for (const Case& c : cases) {
    ObjRig o;
    const std::string before = TablesDump(o.st());
    const int count = o.st().tables.StationCount;
    // Clears earlier bells so that the count covers this case's keys alone.
    o.tp().speaker.bells = 0;
    o.Type("IA" + c.keys);
    EXPECT_EQ(o.tp().speaker.bells, c.bells) << c.what;
    if (*c.from26 == 0) {
      EXPECT_EQ(o.st().tables.StationCount, count) << c.what;
      EXPECT_TRUE(o.Sent().empty()) << c.what;
    } else {
      // Latitude (8), slash (1) and longitude (9) make the 18 columns compared. A typed 4001.5 is
      // completed to 4001.50N.
      EXPECT_EQ(text::Mid(o.Rec("EVENT"), 26, 18), c.from26) << c.what;
    }
  }
}

TEST(Objects, OwnPositionObjectsAreNumberedAfterTheCallsignPrefix) {
  struct Case {
    const char* call;
    const char* prefix;
  };
  // The prefix is the last three characters of the call once the SSID is cut off: KB8XYZ-12 gives
  // XYZ, and K8A, with just three, is used whole.
  const Case prefixes[] = {{"N0VEM", "VEM"}, {"W8ABC-9", "ABC"}, {"KB8XYZ-12", "XYZ"},
                           {"KB8XYZ", "XYZ"}, {"K8A", "K8A"},   {"WA8LMF-1", "LMF"}};
  for (const Case& c : prefixes) {
    ObjRig o;
    // Padding to ten overwrites the whole name field, so no letters of the longer default call
    // remain behind a short one.
    text::SetMid(o.st().tables.PosList[0], 1, text::Pad(c.call, 10));
    EXPECT_EQ(ObjectNamePrefix(o.st()), c.prefix) << c.call;
  }
  ObjRig o;
  // U makes an object and sends it, S only saves it. Both draw on the same numbering, so the three
  // commands give VEM1, VEM2 and VEM3.
  o.Type("IU{Wait 1}IS{Wait 1}IU");
  const std::string own = text::Mid(o.st().tables.PosList[0], 19);
  // Column 18 tells the two kinds apart: "+" for an object that is sent, "*" for one that is only
  // saved. The report behind it is the own station's, unchanged.
  EXPECT_EQ(text::Mid(o.Rec("VEM1"), 18), "+" + own);
  EXPECT_EQ(text::Mid(o.Rec("VEM2"), 18), "*" + own);
  EXPECT_EQ(text::At(o.Rec("VEM3"), 18), '+');
  EXPECT_EQ(o.Count(";VEM1     *" + text::RTrim(own)), 1);
  EXPECT_EQ(o.Count(";VEM2     *" + text::RTrim(own)), 0) << "a saved one is not sent";
  EXPECT_EQ(o.Count(";VEM3     *" + text::RTrim(own)), 1);
}

TEST(Objects, OwnPositionObjectsSkipListedNamesAndNeedAPosition) {
  ObjRig o;
  // The name is blank-filled to the ten columns of the name field, as a listed record holds it.
  // With VEM1 taken, the next free number is 2.
  const int added = AddStation(o.st(), "VEM1      ");  // e.g. reloaded from a backup
  ASSERT_GT(added, 0);
  o.Type("IU");
  EXPECT_GT(o.Slot("VEM2"), 0);
  ObjRig unset;
  // All zeros in the position columns mean that no position is set. The command must then ring
  // once and add no record.
  text::SetMid(unset.st().tables.PosList[0], 26, "0000.00N/00000.00W");
  const int count = unset.st().tables.StationCount;
  unset.Type("IU");
  EXPECT_EQ(unset.st().tables.StationCount, count);
  EXPECT_EQ(unset.tp().speaker.bells, 1);
}

TEST(Objects, FadePointsCountPassesAndPoints) {
  ObjRig o;
  std::string keys;
  // Three points answered "n" stay in pass A as A1 to A3; the "y" below opens pass B at B1. Nine
  // bare Enters, which count as "n", then give B2 to B9 and finally B0.
  for (int i = 0; i < 3; ++i) keys += "{F5}n{Enter}";
  keys += "{F5}y{Enter}";
  for (int i = 0; i < 9; ++i) keys += "{F5}{Enter}";
  o.Type(keys);
  const std::string first = o.Rec("(VEM)A1");
  EXPECT_EQ(text::RTrim(first), "(VEM)A1   201200 +201200/3957.00N/08300.00Wo" "Fade point");
  EXPECT_GT(o.Slot("(VEM)A3"), 0);
  EXPECT_GT(o.Slot("(VEM)B1"), 0) << "Y starts the next pass at point 1";
  EXPECT_GT(o.Slot("(VEM)B9"), 0);
  EXPECT_GT(o.Slot("(VEM)B0"), 0) << "after point 9 comes point 0";
  EXPECT_EQ(o.Count(";(VEM)A1  *201200/3957.00N/08300.00WoFade point"), 1);
  // The same name again (the pass counter of the run wrapped) replaces the point.
  const int count = o.st().tables.StationCount;
  // With both counters back at zero the next point is (VEM)A1 again. Unlike a name typed at the
  // cursor, a listed fade point is not refused: its slot is reused, so the station count stays the
  // same.
  o.st().tx.objects.fadePass = 0;
  o.st().tx.objects.fadePoint = 0;
  o.Type("{F5}{Enter}");
  EXPECT_EQ(o.st().tables.StationCount, count);
}

}  // namespace
