// The object editor's DF step: the DF symbol asks the DF bearing questions
// for the record being edited (an object, or the own station through My-pos).
#include <gtest/gtest.h>

#include "tests/station/transmit/objects_fixture.h"

namespace {

// INPUTS A at the cursor named EVENT, then the symbol menu's DF choice.
const std::string kDfObject = "IA{Enter}{Enter}EVENT{Enter}D";

TEST(ObjectsDf, TheDfSymbolAsksForTheBearingOfTheObject) {
  struct Case {
    const char* what;
    std::string keys;   // course, speed, DF questions, comment, time, confirmation
    const char* from44; // record from column 44, trailing blanks removed
  };
  const Case cases[] = {
      {"bearing, quality and frequency; the comment kept",
       "{Enter}{Enter}45{Enter}5146.52{Enter}{Enter}{Enter}y{Enter}",
       "\\000/000/045/905/BRG/QAL/  on 146.52"},
      {"a comment keeps the frequency just typed",
       "{Enter}{Enter}200M{Enter}{Enter}146.52{Enter}Fox hunt{Enter}{Enter}y{Enter}",
       "\\000/000/200/908/Fox hunt on 146.52"},
      {"course and speed of a moving DF station",
       "90{Enter}30{Enter}310{Enter}8{Enter}{Enter}{Enter}y{Enter}",
       "\\090/030/310/908/BRG/QAL/"},
      {"omni: a DFS report, the bearing fields cleared",
       "{Enter}{Enter}0{Enter}7{Enter}80{Enter}6{Enter}90{Enter}heard weak{Enter}{Enter}y{Enter}",
       "\\DFS7362/       /heard weak"},
      {"no bearing: none written, the old comment behind the fields",
       "{Enter}{Enter}{Enter}{Enter}{Enter}y{Enter}", "\\000/000/000/000/object"},
      {"bad quality key: no hits", "{Enter}{Enter}45{Enter}x{Enter}{Enter}{Enter}y{Enter}",
       "\\000/000/045/000/BRG/QAL/"},
  };
  for (const Case& c : cases) {
    ObjRig o;
    o.st().config.wxFlag = -1;
    o.Type(kDfObject + c.keys);
    const std::string rec = o.Rec("EVENT");
    EXPECT_EQ(text::RTrim(text::Mid(rec, 44)), c.from44) << c.what;
    EXPECT_EQ(o.Count(";EVENT    *201200/3957.00N/08300.00W" + std::string(c.from44)), 1) << c.what;
    // An object's bearing is not the own beam heading.
    EXPECT_EQ(o.st().wx.beamHeadingTime, 0) << c.what;
    EXPECT_EQ(o.st().config.wxFlag, -1) << c.what;
  }
}

TEST(ObjectsDf, AnObjectAlreadyDfKeepsItsFieldsAndComment) {
  ObjRig o;
  o.Type(kDfObject + "{Enter}{Enter}45{Enter}5{Enter}Fox{Enter}{Enter}y{Enter}");
  ASSERT_EQ(text::RTrim(text::Mid(o.Rec("EVENT"), 44)), "\\000/000/045/905/Fox");
  // Hook it and move it with Insert: Enter through every question.
  o.st().tables.HookedIndex = o.Slot("EVENT");
  o.Type("{Ins}{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}y{Enter}");
  EXPECT_EQ(text::RTrim(text::Mid(o.Rec("EVENT"), 44)), "\\000/000/045/905/Fox");
  // A new bearing from the editor replaces the old one.
  o.st().tables.HookedIndex = o.Slot("EVENT");
  o.Type("{Ins}{Enter}{Enter}{Enter}120{Enter}3{Enter}{Enter}{Enter}y{Enter}");
  EXPECT_EQ(text::RTrim(text::Mid(o.Rec("EVENT"), 44)), "\\000/000/120/903/BRG/QAL/");
}

TEST(ObjectsDf, TheOwnStationsBearingIsATemporaryBeamHeading) {
  ObjRig o;
  o.st().config.wxFlag = -1;
  o.Type("IM{Enter}{Enter}D{Enter}{Enter}90{Enter}6T{Enter}{Enter}{Enter}y{Enter}", 0.2);
  EXPECT_EQ(text::RTrim(text::Mid(o.st().tables.PosList[0], 44)), "\\000/000/090/906/BRG/QAL/");
  EXPECT_NE(o.st().wx.beamHeadingTime, 0);
  EXPECT_EQ(o.st().config.wxFlag, 0);
}

}  // namespace
