// Backups: name rules, the writer/reader round trip in load and append mode,
// lists longer than their limits, damaged files, and the failed write that
// must leave the previous backup whole.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/text.h"
#include "station/files/backup_format.h"
#include "station/files/files.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

namespace {

// A different ten-column call for each index: 7 gives "K007-7" and 12 gives "K012-2", each padded
// with blanks.
std::string Call(int i) { return text::Pad("K" + text::ZeroPad(i, 3) + "-" + std::to_string(i % 10), 10); }

// A station whose every saved table is full.
void FillTables(Station& st, const std::string& ownCall) {
  StationTables& t = st.tables;
  t.PosList[0] = text::Pad(text::Pad(ownCall, 10) + "201200 @201200/3900.00N/08600.00W-", 80);
  t.LatestList[0] = text::Pad(text::Pad(ownCall, 10) + "201200 =3900.00N/08600.00W-own", 120);
  t.LatestCount = kMaxStations;
  t.StationCount = kMaxStations;
  for (int i = 1; i <= kMaxStations; ++i) {
    // The remainder keeps the minutes below 60, so entry 61 gets 201101 and not a time that does
    // not exist.
    t.LatestList[i] = text::Pad(Call(i) + "2011" + text::ZeroPad(i % 60, 2) + " !3901.00N/08601.00W>latest, text " +
                                    std::to_string(i),
                                120);
    t.PosList[i] = text::Pad(Call(i) + "2011" + text::ZeroPad(i % 60, 2) + " !******/3901.00N/08601.00W>090/010 c" +
                                 std::to_string(i),
                             80);
  }
  // 79 beacon texts is a full list; the overflow test below offers 100 and keeps as many.
  t.BeaconTextCount = 79;
  for (int i = 1; i <= 79; ++i) t.BeaconTextList[i] = text::Pad(Call(i) + " beacon, number " + std::to_string(i), 120);
  t.HourColumn = kLastHourColumn;
  for (int c = 1; c <= kLastHourColumn; ++c) {
    // Row 0 holds the hour of each column: column 1 gets 4 and column 21 wraps to 0. The counts
    // below come from column times row, so a value that lands in the wrong place shows up.
    t.HeardTable[c][0] = static_cast<int16_t>((c + 3) % 24);
    for (int s = 1; s <= kMaxStations; ++s) t.HeardTable[c][s] = static_cast<int16_t>((c * s) % 100);
  }
  MessageState& m = st.msg;
  m.outCount = 3;
  m.outMessages[1] = "To K001-1   :hello     {1";
  m.outMessages[2] = "To K002-2   :*ACK* there{2";
  m.outMessages[3] = "WD K003-3   :via path  {3";
  m.inCount = 2;
  m.inMessages[1] = "K004-4   :hi to you{7";
  m.inMessages[2] = "K005-5   :no number";
  for (int r = 1; r <= MessageState::kMailRows; ++r) m.mailLog[r] = text::Pad("K1>K2      mail row " + std::to_string(r), 80);
  // The mail log is a ring and this is its newest row. The oldest is therefore row 8, and the
  // round trip test relies on that order.
  m.mailRow = 7;
  // These values have exact binary forms, so printing and reading them back loses nothing.
  st.maps.centre.lat = 39.5;
  st.maps.centre.lon = 86.25;
  st.maps.range = 32;
}

void ExpectSameTables(const Station& a, const Station& b) {
  const StationTables& x = a.tables;
  const StationTables& y = b.tables;
  // The counts are asserted first because the loops below use those of x to index y as well.
  ASSERT_EQ(x.LatestCount, y.LatestCount);
  ASSERT_EQ(x.StationCount, y.StationCount);
  ASSERT_EQ(x.BeaconTextCount, y.BeaconTextCount);
  ASSERT_EQ(x.HourColumn, y.HourColumn);
  // Compared without trailing blanks, since the file does not keep the padding. This list starts
  // at element 0, the own entry, while the position list starts at 1.
  for (int i = 0; i <= x.LatestCount; ++i) EXPECT_EQ(text::RTrim(x.LatestList[i]), text::RTrim(y.LatestList[i])) << i;
  for (int i = 1; i <= x.StationCount; ++i) EXPECT_EQ(text::RTrim(x.PosList[i]), text::RTrim(y.PosList[i])) << i;
  for (int i = 1; i <= x.BeaconTextCount; ++i)
    EXPECT_EQ(text::RTrim(x.BeaconTextList[i]), text::RTrim(y.BeaconTextList[i])) << i;
  for (int c = 1; c <= x.HourColumn; ++c)
    for (int s = 0; s <= x.LatestCount; ++s) EXPECT_EQ(x.HeardTable[c][s], y.HeardTable[c][s]) << c << "," << s;
  EXPECT_FLOAT_EQ(a.maps.centre.lat, b.maps.centre.lat);
  EXPECT_FLOAT_EQ(a.maps.centre.lon, b.maps.centre.lon);
  EXPECT_FLOAT_EQ(a.maps.range, b.maps.range);
}

TEST(BackupNames, PlacementAndExtension) {
  struct Case {
    const char* typed;
    const char* save;    // the file SaveBackup writes
    const char* reload;  // the file ReloadBackup reads
  };
  const Case cases[] = {
      {"BACKUP.BK", "BAKS\\BACKUP.BK", "BAKS\\BACKUP.BK"},
      {"FREQ146", "BAKS\\FREQ146.BK", "BAKS\\FREQ146.BK"},
      {"14.2", "BAKS\\14.2", "BAKS\\14.2"},
      {"C:OLD", "C:OLD.BK", "C:OLD.BK"},
      {"\\TOP", "\\TOP.BK", "\\TOP.BK"},
      {"..\\UP", "..\\UP.BK", "..\\UP"},      // "." from the second character on counts for reload
      {".X", "BAKS\\.X.BK", "BAKS\\.X.BK"},
      {"A.", "BAKS\\A..BK", "BAKS\\A."},      // the dot of save is looked for from the third character
  };
  for (const Case& c : cases) {
    // Two steps: the name function adds .BK where it is missing, then BackupPath puts BAKS in
    // front unless the name has a place of its own. "C:OLD" becomes "C:OLD.BK" and stays on its
    // drive.
    EXPECT_EQ(BackupPath(BackupSaveName(c.typed)), c.save) << c.typed;
    EXPECT_EQ(BackupPath(BackupReloadName(c.typed)), c.reload) << c.typed;
  }
}

TEST(BackupNames, ReloadAnswers) {
  struct Case {
    const char* answer;
    bool hf;
    const char* name;
  };
  // The prefix is added as long as the name fits the eight characters of DOS: FREQ1452 and
  // HF704100 have just eight. With one more digit the answer is used bare, as in 14520.BK and
  // 7041000.BK.
  const Case cases[] = {
      {"146", false, "FREQ146.BK"}, {"704", true, "HF704.BK"},   {"14.2", false, "14.2"},
      {"b", false, "BACKUP.BK"},    {"14520", false, "14520.BK"}, {"1452", false, "FREQ1452.BK"},
      {"704100", true, "HF704100.BK"}, {"7041000", true, "7041000.BK"}, {"event", false, "EVENT.BK"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReloadAnswerName(c.answer, c.hf), c.name) << c.answer;
}

TEST(BackupNames, DefaultSaveName) {
  TestPlatform tp;
  Station st(tp.pf());
  // The stamp ends in a blank, which must not get into the file name.
  st.tables.ReceiptStamp = "201234 ";
  EXPECT_EQ(DefaultBackupName(st), "BK201234.BK");
  st.files.rememberedBackup = "FREQ146.BK";
  EXPECT_EQ(DefaultBackupName(st), "FREQ146.BK");
}

TEST(BackupFormat, LinesInOrderWithPrintedNumbers) {
  TestPlatform tp;
  Station st(tp.pf());
  st.tables.PosList[0] = text::Pad("N0CALL", 80);
  st.tables.LatestList[0] = text::Pad("N0CALL    201200 own", 120);
  st.tables.LatestList[1] = text::Pad("W1AW      201201 hi", 120);
  st.tables.LatestCount = 1;
  st.tables.PosList[1] = text::Pad("W1AW      201201 !******/4142.00N/07243.00W-", 80);
  st.tables.StationCount = 1;
  st.tables.HourColumn = 2;
  // Row 0 of each column is its hour and row 1 belongs to W1AW. These four values make up the two
  // h lines at the end.
  st.tables.HeardTable[1][0] = 11;
  st.tables.HeardTable[2][0] = 12;
  st.tables.HeardTable[1][1] = 3;
  st.tables.HeardTable[2][1] = 0;
  st.maps.centre = {39.5, 86.25};
  st.maps.range = 64;
  std::vector<std::string> lines = BackupLines(st);
  // One view line, two latest entries, one position, 23 mail rows and two heard rows, 29 in all.
  // The mail rows are written even when empty, so the heard rows start at index 27. Beacon and
  // message lines are missing because their counts are zero.
  ASSERT_EQ(lines.size(), 1u + 2 + 1 + 23 + 2);
  EXPECT_EQ(lines[0], "c, 39.5 , 86.25 , 64 ");
  EXPECT_EQ(lines[1], "l,N0CALL    201200 own");
  EXPECT_EQ(lines[2], "l,W1AW      201201 hi");
  EXPECT_EQ(lines[3], "p,W1AW      201201 !******/4142.00N/07243.00W-");
  EXPECT_EQ(lines[4], "r,");
  // Numbers are printed with a blank on both sides, and 999 closes the row. The reader needs that
  // mark to know how many hour columns there are.
  EXPECT_EQ(lines[27], "h,TIME      , 11 , 12 , 999");
  EXPECT_EQ(lines[28], "h,W1AW      , 3 , 0 , 999");
}

TEST(BackupRoundTrip, FullListsReloadToTheSameTables) {
  TestPlatform tp;
  Station saved(tp.pf());
  FillTables(saved, "N0CALL");
  std::vector<std::string> lines = BackupLines(saved);

  Station loaded(tp.pf());
  // The loading station needs the same call at element 0. Otherwise the backup would count as a
  // foreign one and its messages would be left out.
  loaded.tables.PosList[0] = saved.tables.PosList[0];
  loaded.tables.LatestList[0] = saved.tables.LatestList[0];
  ApplyBackupLines(loaded, lines, 'L');
  ExpectSameTables(saved, loaded);
  // This station's own backup: its messages come back, the mail log in its order.
  EXPECT_EQ(loaded.msg.outCount, 3);
  EXPECT_EQ(loaded.msg.outMessages[3], saved.msg.outMessages[3]);
  // Matches the {3 of the last outgoing message, so numbering carries on from there and does not
  // start over.
  EXPECT_EQ(loaded.msg.messageNumber, 3);
  EXPECT_EQ(loaded.msg.inCount, 2);
  EXPECT_EQ(loaded.msg.inMessages[2], saved.msg.inMessages[2]);
  EXPECT_EQ(loaded.msg.mailRow, 23);
  EXPECT_EQ(text::RTrim(loaded.msg.mailLog[1]), text::RTrim(saved.msg.mailLog[8]));   // oldest first
  EXPECT_EQ(text::RTrim(loaded.msg.mailLog[23]), text::RTrim(saved.msg.mailLog[7]));  // newest last

  // Written again, the reloaded tables give the same file.
  EXPECT_EQ(BackupLines(loaded).size(), lines.size());
  std::vector<std::string> again = BackupLines(loaded);
  for (size_t i = 0; i < lines.size(); ++i)
    if (!text::StartsWith(lines[i], "r,")) {
      EXPECT_EQ(again[i], lines[i]) << i;
    }
}

TEST(BackupSave, WritesEveryLineIntoBaks) {
  TestPlatform tp;
  ASSERT_TRUE(tp.files.MakeDir("BAKS"));
  Station saved(tp.pf());
  FillTables(saved, "N0CALL");
  EXPECT_TRUE(SaveBackup(saved, "BACKUP.BK"));   // an empty answer keeps the default
  std::vector<std::string> lines;
  ASSERT_TRUE(tp.files.ReadLines("BAKS\\BACKUP.BK", lines));
  EXPECT_EQ(lines, BackupLines(saved));
}

TEST(BackupRoundTrip, AppendAddsToTheLists) {
  TestPlatform tp;
  Station other(tp.pf());
  FillTables(other, "N0CALL");
  // The tables stay full and only the counts are cut. The writer must stop at the counts, or far
  // more than five stations would be appended.
  other.tables.LatestCount = other.tables.StationCount = 5;
  other.tables.BeaconTextCount = 4;
  std::vector<std::string> lines = BackupLines(other);

  Station st(tp.pf());
  st.tables.PosList[0] = other.tables.PosList[0];
  st.tables.LatestList[0] = other.tables.LatestList[0];
  st.tables.LatestList[1] = text::Pad("W1AW      201100 hello", 120);
  st.tables.LatestCount = 1;
  st.tables.PosList[1] = text::Pad("W1AW      201100 !******/4142.00N/07243.00W-", 80);
  st.tables.StationCount = 1;
  st.tables.BeaconTextList[1] = text::Pad("W1AW beacon", 120);
  st.tables.BeaconTextCount = 1;
  st.tables.HourColumn = 1;
  // A value the backup does not have at this place (it holds 1 there), so overwriting it would be
  // noticed.
  st.tables.HeardTable[1][1] = 42;
  st.msg.mailLog[4] = text::Pad("mine", 80);
  st.msg.mailRow = 4;

  ApplyBackupLines(st, lines, 'A');
  // Appended, the backup's own entry (element 0) is an ordinary entry after ours.
  EXPECT_EQ(st.tables.LatestCount, 1 + 6);
  EXPECT_EQ(text::Left(st.tables.LatestList[1], 4), "W1AW");
  // Our own single entry stays first, then comes the backup's element 0, so the others move by
  // two: its entry 1 lands at 3. With its five stations that makes 1 + 6.
  EXPECT_EQ(text::Left(st.tables.LatestList[2], 6), "N0CALL");
  EXPECT_EQ(st.tables.LatestList[3], other.tables.LatestList[1]);
  // Position lines do not include the backup's element 0, so here the shift is only one and entry
  // 5 lands at 6.
  EXPECT_EQ(st.tables.StationCount, 1 + 5);
  EXPECT_EQ(text::Left(st.tables.PosList[1], 4), "W1AW");
  EXPECT_EQ(st.tables.PosList[6], other.tables.PosList[5]);
  EXPECT_EQ(st.tables.BeaconTextCount, 1 + 4);
  // Mail, message and heard rows are not appended; the mail pointer stays.
  EXPECT_EQ(st.tables.HourColumn, 1);
  EXPECT_EQ(st.tables.HeardTable[1][1], 42);
  // Row 3 now belongs to K001-1, which had a count of 1 in the backup. It stays at zero because
  // heard rows are not taken in append mode.
  EXPECT_EQ(st.tables.HeardTable[1][3], 0);
  EXPECT_EQ(st.msg.outCount, 0);
  EXPECT_EQ(st.msg.mailRow, 4);
  EXPECT_EQ(text::RTrim(st.msg.mailLog[4]), "mine");
}

TEST(BackupRoundTrip, AppendToEmptyListsLoads) {
  TestPlatform tp;
  Station saved(tp.pf());
  FillTables(saved, "N0CALL");
  Station st(tp.pf());
  st.tables.LatestList[0] = saved.tables.LatestList[0];
  st.tables.LatestList[1] = text::Pad("W1AW", 120);
  st.tables.LatestCount = 1;   // the position list is empty: append acts as load
  ApplyBackupLines(st, BackupLines(saved), 'A');
  EXPECT_EQ(st.tables.LatestCount, kMaxStations);
  // The W1AW entry put in above has been replaced, not kept in front as a real append would do.
  EXPECT_EQ(st.tables.LatestList[1], saved.tables.LatestList[1]);
  EXPECT_EQ(st.msg.outCount, 3);
  EXPECT_EQ(st.tables.HourColumn, kLastHourColumn);
}

TEST(BackupReload, ForeignBackupKeepsItsOwnEntryAndNoMessages) {
  TestPlatform tp;
  Station other(tp.pf());
  FillTables(other, "W9XYZ");
  // Only the latest list is cut, to three entries. The foreign station's own entry is counted with
  // them after loading, which gives four.
  other.tables.LatestCount = 3;
  Station st(tp.pf());
  st.tables.LatestList[0] = text::Pad("N0CALL    201200 own", 120);
  ApplyBackupLines(st, BackupLines(other), 'L');
  // The own entry of the loading station survives. The call in the first l line is different, so
  // that line becomes entry 1.
  EXPECT_EQ(text::RTrim(st.tables.LatestList[0]), "N0CALL    201200 own");
  ASSERT_EQ(st.tables.LatestCount, 4);
  EXPECT_EQ(st.tables.LatestList[1], other.tables.LatestList[0]);
  EXPECT_EQ(st.tables.LatestList[4], other.tables.LatestList[3]);
  // Messages belong to the station that wrote them, so a different call at the head of the backup
  // leaves both lists empty.
  EXPECT_EQ(st.msg.outCount, 0);
  EXPECT_EQ(st.msg.inCount, 0);
  // Heard counts stay with their stations although the entries moved down one.
  for (int c = 1; c <= kLastHourColumn; ++c) {
    EXPECT_EQ(st.tables.HeardTable[c][1], 0);
    // Rows follow the call, not the old index. In column 5 the backup has 5 for its row 1, and
    // that 5 must now be in row 2. Row 1 is the foreign station itself, which has no counts.
    EXPECT_EQ(st.tables.HeardTable[c][2], other.tables.HeardTable[c][1]);
    EXPECT_EQ(st.tables.HeardTable[c][4], other.tables.HeardTable[c][3]);
  }
}

TEST(BackupReload, OwnObjectsComeBackNotTransmitted) {
  TestPlatform tp;
  Station st(tp.pf());
  st.tables.LatestList[0] = text::Pad("N0CALL", 120);
  // The first line holds our own call, so this is an own backup. Of the three kinds only the plus
  // sign changes, to an asterisk; an underscore and an at sign come back as they were.
  ApplyBackupLines(st,
                   {"l,N0CALL", "l,W1AW", "p,OBJ1      201200 +201200/3900.00N/08600.00W;",
                    "p,OBJ2      201200 _201200/3900.00N/08600.00W;", "p,W1AW      201200 @201200/3900.00N/08600.00W-"},
                   'L');
  ASSERT_EQ(st.tables.StationCount, 3);
  EXPECT_EQ(text::At(st.tables.PosList[1], kColKind), '*');
  EXPECT_EQ(text::At(st.tables.PosList[2], kColKind), '_');
  EXPECT_EQ(text::At(st.tables.PosList[3], kColKind), '@');
  // The restored object also gets an interval, which the p line does not carry.
  EXPECT_EQ(st.tables.ObjectInterval[1], 8);
}

TEST(BackupReload, MoreRecordsThanTheListsHold) {
  TestPlatform tp;
  Station st(tp.pf());
  st.tables.LatestList[0] = text::Pad("N0CALL", 120);
  std::vector<std::string> lines = {"l,N0CALL"};
  for (int i = 1; i <= 100; ++i) lines.push_back("l," + Call(i) + "latest");
  for (int i = 1; i <= 100; ++i) lines.push_back("p," + Call(i) + "201200 !******/3900.00N/08600.00W-");
  for (int i = 1; i <= 100; ++i) lines.push_back("a,beacon " + std::to_string(i));
  for (int i = 1; i <= 40; ++i) lines.push_back("r,mail " + std::to_string(i));
  for (int i = 1; i <= 30; ++i) lines.push_back("s,To K001-1   :msg{" + std::to_string(i % 9 + 1));
  for (int i = 1; i <= 30; ++i) lines.push_back("t,K001-1   :msg");
  lines.push_back("h,TIME      " + std::string(",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27"));
  for (int i = 1; i <= 100; ++i) lines.push_back("h," + Call(i) + ", 5 , 6 , 999");
  ApplyBackupLines(st, lines, 'L');
  EXPECT_EQ(st.tables.LatestCount, kMaxStations);
  EXPECT_EQ(st.tables.StationCount, kMaxStations);
  EXPECT_EQ(text::Left(st.tables.PosList[kMaxStations], 10), Call(kMaxStations));
  EXPECT_EQ(text::Trim(st.tables.PosList[kMaxStations + 1]), "");
  EXPECT_EQ(st.tables.BeaconTextCount, 79);
  EXPECT_EQ(st.msg.mailRow, MessageState::kMailRows);
  EXPECT_EQ(st.msg.outCount, 8);  // a reload takes back at most 8 outgoing lines
  EXPECT_EQ(st.msg.inCount + st.msg.outCount, MessageState::kMaxMessages);
  // An hour row without its end mark sets no hour column; the station rows do.
  EXPECT_EQ(st.tables.HourColumn, 2);
  EXPECT_EQ(st.tables.HeardTable[25][0], 25);
  EXPECT_EQ(st.tables.HeardTable[1][kMaxStations], 5);
}

TEST(BackupReload, DamagedFilesLoadWhatTheyCanAndNeverCrash) {
  TestPlatform tp;
  ASSERT_TRUE(tp.files.MakeDir("BAKS"));
  Station saved(tp.pf());
  FillTables(saved, "N0CALL");
  std::vector<std::string> lines = BackupLines(saved);
  std::string whole;
  for (const std::string& l : lines) whole += l + "\r\n";

  // Cut anywhere: the lists hold what came before the cut.
  std::mt19937 rng(7);
  for (int k = 0; k < 200; ++k) {
    // The cut is always short of the full length and may be 0, which leaves an empty text. The
    // damage loop checks for that, since a remainder by zero is undefined.
    size_t cut = rng() % whole.size();
    std::string part = whole.substr(0, cut);
    // Random damage: flipped bytes, odd tags, huge numbers.
    for (int d = 0; d < 5 && !part.empty(); ++d) part[rng() % part.size()] = static_cast<char>(rng() % 256);
    // Added after the damage, so these lines arrive whole in each round: counts and coordinates
    // too large, negative or not numbers, a latitude of 95, an unknown tag, and tags with nothing
    // behind them.
    part += "\r\nh,W,99999,-5,1e30,1e999,nan, 999\r\nc,1e40,-1e40,nan\r\nc,95,10,64\r\nx,unknown\r\n,\r\nl\r\nh\r\n";
    tp.files.WriteAll("BAKS\\CUT.BK", part);
    std::vector<std::string> read;
    ASSERT_TRUE(tp.files.ReadLines("BAKS\\CUT.BK", read));
    Station st(tp.pf());
    st.tables.LatestList[0] = saved.tables.LatestList[0];
    ApplyBackupLines(st, read, 'L');
    EXPECT_LE(st.tables.LatestCount, kMaxStations);
    EXPECT_LE(st.tables.StationCount, kMaxStations);
    EXPECT_LE(st.tables.BeaconTextCount, 79);
    EXPECT_LE(st.tables.HourColumn, kLastHourColumn);
    EXPECT_GE(st.tables.HourColumn, 0);
    // Later code addresses fields by column, so even a record from a torn line has to be filled up
    // to its 80 characters.
    for (int i = 1; i <= st.tables.StationCount; ++i) EXPECT_EQ(st.tables.PosList[i].size(), 80u);
    // A view that is no place on the globe is not taken.
    EXPECT_LE(std::fabs(st.maps.centre.lat), 90);
    EXPECT_LE(std::fabs(st.maps.centre.lon), 180);
    EXPECT_GT(st.maps.range, 0);
    // Looks at the whole table, not only the columns in use. The added row has 99999, which does
    // not fit an int16_t, and -5, so both must be brought into range before they are stored.
    for (auto& col : st.tables.HeardTable)
      for (int16_t v : col) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, kHeardCap);
      }
  }
}

TEST(BackupSave, AFailedWriteKeepsTheOldFile) {
  TestPlatform tp;
  ASSERT_TRUE(tp.files.MakeDir("BAKS"));
  Station st(tp.pf());
  FillTables(st, "N0CALL");
  ASSERT_TRUE(SaveBackup(st, "BACKUP.BK"));
  std::string before;
  ASSERT_TRUE(tp.files.ReadAll("BAKS\\BACKUP.BK", before));

  st.tables.StationCount = 1;   // a different picture, whose write fails
  // One failing write is enough. The old file must keep its bytes, so the new text cannot have
  // been written over it directly.
  tp.files.failWrites = 1;
  EXPECT_FALSE(SaveBackup(st, "BACKUP.BK"));
  std::string after;
  ASSERT_TRUE(tp.files.ReadAll("BAKS\\BACKUP.BK", after));
  EXPECT_EQ(after, before);
  // No temporary file is left behind.
  for (const std::string& name : tp.files.List("BAKS\\*.*")) EXPECT_EQ(text::Upper(name), "BACKUP.BK") << name;
}

TEST(BackupSave, MissingBaksWritesNothing) {
  TestPlatform tp;   // an empty station directory: no BAKS
  Station st(tp.pf());
  // SaveBackup does not create the missing directory. It returns false and leaves the path error
  // in lastErrorNumber.
  EXPECT_FALSE(SaveBackup(st, "BACKUP.BK"));
  EXPECT_EQ(st.core.lastErrorNumber, err::kPathNotFound);
  EXPECT_FALSE(tp.files.Exists("BAKS\\BACKUP.BK"));
}

}  // namespace
