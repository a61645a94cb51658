// The CFIG file: line, field and printed-number forms, and a file written by
// the station reading back to the same settings and the same text.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/station_rig.h"

namespace {

// Reads the file through the rig's own file system, so the rig must have been made with the
// template directory. EXPECT is used because ASSERT cannot stand in a function that returns a
// value; a failed read therefore gives a list without the lines the caller needs.
std::vector<std::string> TemplateLines(Rig& rig) {
  std::vector<std::string> lines;
  EXPECT_TRUE(rig.tp.files.ReadLines("\\CFIG71.VEM", lines));
  return lines;
}

// Numbers are printed the BASIC way, without a leading zero, so 0.5 becomes .5 and -7.5 stays as
// it is. Quotes around a text field and blanks around a number are part of the form and are
// compared exactly. L counts from 0, so L[6] is the seventh line of the file.
TEST(ConfigFile, LineFormsAsWritten) {
  Rig rig;
  Station& st = rig.st;
  // The tables hold records filled with blanks to a fixed width, 80 here and 120 for the latest
  // list, and the written line drops that filling.
  st.tables.PosList[0] = text::Pad("N0VEM     201200 @201200/3957.00N/08300.00W-", 80);
  st.tables.LatestList[0] = text::Pad("N0VEM     201200 @201200/VEMO 7.2a on line.", 120);
  st.config.mapLat = 39.95f;
  st.config.mapLon = 83;
  st.config.mapRange = 0.5f;
  st.config.timeZone = -5;
  st.config.magVar = -7.5f;
  st.config.auxBaud = "4800";
  st.config.mouseFlag = -1;
  st.core.maxTextRows = 43;
  std::vector<std::string> L = ConfigLines(st);
  ASSERT_EQ(L.size(), 43u);
  EXPECT_EQ(L[0], "N0VEM     201200 @201200/3957.00N/08300.00W-");  // trailing blanks gone
  EXPECT_EQ(L[2], "MAPLIST.USA");
  EXPECT_EQ(L[3], "\"COM1:\",\"TNC\"");
  EXPECT_EQ(L[5], "-1,\"9600\",0");
  EXPECT_EQ(L[6], "39.95,83,.5");
  EXPECT_EQ(L[7], " 1200 , Maximum time period between packets");
  EXPECT_EQ(L[8], " VIA RELAY");
  EXPECT_EQ(L[11], "0,0,\"4800\"");
  EXPECT_EQ(L[18], "-5,0,-1");
  EXPECT_EQ(L[22], "0,-7.5,0");
  EXPECT_EQ(L[23], "999,-99,99,99,0,1024");
  EXPECT_EQ(L[24], "\"RELAY\",43");
  EXPECT_EQ(L[25], "-1 ");
  EXPECT_EQ(L[27], "*");
  EXPECT_EQ(L[39], "0,0,0");
}

TEST(ConfigFile, FieldReadingRules) {
  Rig rig;
  // Starts from a complete valid file and changes single lines, so an error can come only from the
  // forms under test.
  std::vector<std::string> L = ConfigLines(rig.st);
  L[3] = "  \"COM2:\" , \"TNC\"  ";
  L[5] = " 0 , 1200 ,-1";     // an unquoted text field, blanks around it dropped
  // The number is read up to the comma, and the words after it are a remark for people.
  L[7] = "-600 , Maximum time period between packets";
  L[25] = " 0 ";
  L[2] = "\"MAPLIST.EUR\"";
  rig.st.core.maxTextRows = 43;
  ApplyConfigLines(rig.st, L);
  EXPECT_EQ(rig.st.core.lastErrorNumber, 0);
  EXPECT_EQ(rig.st.config.tncPortName, "COM2:");
  EXPECT_EQ(rig.st.config.tncPresent, 0);
  EXPECT_EQ(rig.st.config.tncBaud, "1200");
  EXPECT_EQ(rig.st.config.aux600Flag, -1);
  EXPECT_FLOAT_EQ(rig.st.config.maxPacketPeriod, -600);
  EXPECT_EQ(rig.st.config.mapListName, "MAPLIST.EUR");
}

// The line counts only if it names a row count that exists and that the adapter can show. Asking
// for 43 rows on a 25-row adapter leaves 25, and 30 is no screen mode, so the 43 already set
// stays.
TEST(ConfigFile, RowCountTheAdapterCannotShowIsNotTaken) {
  struct Case {
    int adapter;
    std::string line;
    int rows;
  } cases[] = {{43, "\"RELAY\",43", 43}, {25, "\"RELAY\",43", 25}, {43, "\"RELAY\",25", 25},
               {43, "\"RELAY\",30", 43}};
  for (const Case& c : cases) {
    Rig rig;
    // One field is the adapter's limit and the other the count in use. Both start the same, so the
    // result shows whether the line was taken or ignored.
    rig.st.core.adapterMaxRows = rig.st.core.maxTextRows = c.adapter;
    std::vector<std::string> L = ConfigLines(rig.st);
    L[24] = c.line;
    ApplyConfigLines(rig.st, L);
    EXPECT_EQ(rig.st.core.maxTextRows, c.rows) << c.adapter << " " << c.line;
  }
}

TEST(ConfigFile, MapListNameMustBeginMaplist) {
  Rig rig;
  std::vector<std::string> L = ConfigLines(rig.st);
  L[2] = "OHIO.LST";
  ApplyConfigLines(rig.st, L);
  EXPECT_EQ(rig.st.config.mapListName, "MAPLIST.USA");
}

// Settings are applied line by line as far as the file goes. Nine lines reach up to L[8], the
// path, and the later settings keep their defaults. Error 62 is BASIC's number for reading past
// the end of a file.
TEST(ConfigFile, ShortFileKeepsDefaultsAndReportsPastEnd) {
  Rig rig(TemplateDir());
  std::vector<std::string> L = TemplateLines(rig);
  L.resize(9);
  ApplyConfigLines(rig.st, L);
  EXPECT_EQ(rig.st.core.lastErrorNumber, 62);
  EXPECT_EQ(rig.st.config.unprotoPath, " VIA RELAY");  // line 9 was read
  EXPECT_EQ(rig.st.config.hfFlag, 0);
  EXPECT_FLOAT_EQ(rig.st.config.devicePeriod, 30);
}

TEST(ConfigFile, OwnRecordGetsTheCurrentStamp) {
  TestPlatformOptions o = TemplateDir();
  // Five past eight, so that the stamp made at start-up can differ from the one in the template.
  o.startSeconds = 8 * 3600 + 5 * 60;
  Rig rig(o);
  LoadConfig(rig.st, "\\CFIG71.VEM");
  RefreshStamps(rig.st);
  // Columns count from 1. The call fills columns 1 to 10 and the stamp digits 11 to 16, and those
  // six are replaced while everything from column 17 on stays as in the file.
  EXPECT_EQ(text::Mid(rig.st.tables.PosList[0], 11, 6),
            text::Left(rig.st.tables.ReceiptStamp, 6));
  // The record in the table is filled to 80 columns, so the same number of blanks is added to the
  // file line before comparing.
  EXPECT_EQ(text::Mid(rig.st.tables.PosList[0], 17), text::Mid(TemplateLines(rig)[0], 17) +
                                                         text::Spaces(80 - static_cast<int>(
                                                             TemplateLines(rig)[0].size())));
}

// Writing, reading and writing again must give the same text. A setting that is written but not
// read back shows up as its template or default value in the second text.
TEST(ConfigFile, WrittenFileReadsBackIdentically) {
  Rig rig(TemplateDir());
  Station& st = rig.st;
  LoadConfig(st, "\\CFIG71.VEM");
  ASSERT_EQ(st.core.lastErrorNumber, 0);
  // Change a setting on every kind of line.
  st.config.hfFlag = -1;
  st.config.unprotoPath = "";
  st.config.auxPortName = "COM2:";
  st.config.gpsAuxFlag = -1;
  st.config.devicePeriod = 12.25f;
  st.config.timeZone = 5.5f;
  st.config.alias = "ECHO/WIDE";
  st.config.savedPaths[12] = " VIA WIDE3-3";
  st.config.savedViews[3] = {41.5f, 81.75f, 32};
  // A value with many digits, to show that the printed form of a float is exact enough to read
  // back and print the same.
  st.config.surveyLat = 39.958333f;
  std::vector<std::string> first = ConfigLines(st);
  rig.Write("\\CFIG71.TST", first);
  // A second station with its own files, so nothing can be carried over in memory. The saved file
  // therefore has to be copied across by hand.
  Rig again(TemplateDir());
  std::vector<std::string> lines;
  ASSERT_TRUE(rig.tp.files.ReadLines("\\CFIG71.TST", lines));
  again.Write("\\CFIG71.TST", lines);
  LoadConfig(again.st, "\\CFIG71.TST");
  ASSERT_EQ(again.st.core.lastErrorNumber, 0);
  std::vector<std::string> second = ConfigLines(again.st);
  // Line 1 carries the time of reading in columns 11-16; the rest is the same text.
  text::SetMid(first[0], 11, "", 6);
  text::SetMid(second[0], 11, "", 6);
  EXPECT_EQ(first, second);
  EXPECT_FLOAT_EQ(again.st.config.devicePeriod, 12.25f);
  EXPECT_EQ(again.st.config.savedViews[3].range, 32);
  // An empty path must come back empty and not turn into the default " VIA RELAY".
  EXPECT_EQ(again.st.config.unprotoPath, "");
}

// The answer becomes the extension of the file name. A leading slash is dropped, and the rest is
// cut or filled to three characters, so MOBILE gives MOB and HF gives "HF " with a blank, which
// the name on the host does not have. Enter alone keeps the present name.
TEST(SaveConfig, ExtensionAnswers) {
  struct Case {
    std::string keys, name, hostFile;
  } cases[] = {
      {"{Enter}", "\\CFIG71.VEM", "CFIG71.VEM"},
      {"/gps{Enter}", "\\CFIG71.gps", "CFIG71.gps"},
      {"HF{Enter}", "\\CFIG71.HF ", "CFIG71.HF"},
      {"MOBILE{Enter}", "\\CFIG71.MOB", "CFIG71.MOB"},
  };
  for (const Case& c : cases) {
    Rig rig(TemplateDir());
    LoadConfig(rig.st, "\\CFIG71.VEM");
    // The view is moved after loading, so the saved line must come from the screen and not from
    // the file just read. Saving also makes this view the home view.
    rig.st.maps.centre = {40.25, 82.5};
    rig.st.maps.range = 16;
    // The keys are queued first, because SaveConfig asks for the extension while it runs.
    rig.tp.Keys(c.keys);
    SaveConfig(rig.st);
    EXPECT_EQ(rig.st.config.fileName, c.name) << c.keys;
    std::vector<std::string> lines;
    ASSERT_TRUE(rig.tp.files.ReadLines(c.hostFile, lines)) << c.keys;
    EXPECT_EQ(lines.size(), 43u);
    EXPECT_EQ(lines[6], "40.25,82.5,16") << c.keys;  // the view on the screen
    EXPECT_EQ(rig.st.maps.homeView.range, 16);
  }
}

TEST(SaveConfig, AFailedWriteKeepsTheOldFileAndSaysSo) {
  Rig rig(TemplateDir());
  LoadConfig(rig.st, "\\CFIG71.VEM");
  std::string before;
  ASSERT_TRUE(rig.tp.files.ReadAll("CFIG71.VEM", before));
  // Changes a setting so that a write that did go through would alter the file, and the comparison
  // below means something.
  rig.st.config.alias = "WIDE";
  // Makes the next write fail. The old file must then be intact byte for byte, and the message
  // must be on the screen.
  rig.tp.files.failWrites = 1;
  rig.tp.Keys("{Enter}");
  SaveConfig(rig.st);
  std::string after;
  ASSERT_TRUE(rig.tp.files.ReadAll("CFIG71.VEM", after));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(rig.ScreenHas("CONFIG NOT SAVED!"));
}

}  // namespace
