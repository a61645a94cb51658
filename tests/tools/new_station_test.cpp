// vemo-new-station with a position: the configuration holds the call, the
// position and the map list of the region; bad input makes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fsys = std::filesystem;

// A missing file gives an empty vector, so callers must check the size before indexing.
std::vector<std::string> Lines(const fsys::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> out;
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    out.push_back(l);
  }
  return out;
}

// The directory is quoted for the shell, but args is pasted in bare so that the shell splits it
// into separate arguments; a value with special characters must bring its own quotes.
int RunNewStation(const fsys::path& dir, const std::string& args) {
  const std::string cmd = "sh '" + std::string(VEMO_BINARY_DIR) + "/tools/vemo-new-station-source' '" + dir.string() +
                          "' " + args + " >/dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  // system returns a wait status, not the exit code; a shell that did not exit normally counts as
  // -1, which matches no expected code.
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

}  // namespace

// Decimal degrees become degrees and minutes in the record: 50.11 is 50 degrees and 0.11 * 60 =
// 6.60 minutes, hence 5006.60N. Cases without a call expect N0CALL.
TEST(NewStation, PositionPicksTheRegionsMapList) {
  struct Case {
    const char* args;
    const char* list;
    const char* record;   // the start of the own record
  } cases[] = {
      {"50.11 8.68 dl1abc-9", "MAPLIST.EUR", "DL1ABC-9  201200 @201200/5006.60N/00840.80E-"},
      {"33.87S 151.21E VK2XX", "MAPLIST.OCE", "VK2XX     201200 @201200/3352.20S/15112.60E-"},
      {"-23.55 -46.63", "MAPLIST.SAU", "N0CALL    201200 @201200/2333.00S/04637.80W-"},
      {"29.76 -95.37 W5XYZ", "MAPLIST.USA", "W5XYZ     201200 @201200/2945.60N/09522.20W-"},
      {"43.65 -79.38 VE3AAA", "MAPLIST.NAM", "VE3AAA    201200 @201200/4339.00N/07922.80W-"},
      {"61.2 -149.9", "MAPLIST.USA", "N0CALL    201200 @201200/6112.00N/14954.00W-"},
      {"-17.8 178.0", "MAPLIST.OCE", "N0CALL    201200 @201200/1748.00S/17800.00E-"},
      {"19.43N 99.13W", "MAPLIST.NAM", "N0CALL    201200 @201200/1925.80N/09907.80W-"},
  };
  // The process id keeps test runs going on at the same time out of each other's directory.
  const fsys::path base = fsys::temp_directory_path() / ("vemo-ns-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Starting without the directory ensures a configuration from the previous case cannot satisfy
    // this one.
    fsys::remove_all(base);
    ASSERT_EQ(RunNewStation(base, c.args), 0);
    const std::vector<std::string> cfig = Lines(base / "CFIG71.VEM");
    // Fatal on purpose, since the checks below index the first three lines.
    ASSERT_GE(cfig.size(), 43u);
    // rfind with position 0 matches only at the start, making this a prefix test.
    EXPECT_EQ(cfig[0].rfind(c.record, 0), 0u) << cfig[0];
    EXPECT_EQ(cfig[2], c.list);
    EXPECT_TRUE(fsys::exists(base / c.list));
    // The call is padded to ten columns, as in "DL1ABC-9" plus two spaces, so ten characters cover
    // it whole.
    EXPECT_EQ(cfig[1].substr(0, 10), cfig[0].substr(0, 10));   // the beacon under the same call
  }
  fsys::remove_all(base);
}

TEST(NewStation, BadInputMakesNothing) {
  const fsys::path base = fsys::temp_directory_path() / ("vemo-ns-bad-" + std::to_string(::getpid()));
  // Among these, 91 lies past the pole, 181 past the date line, and "50N -8W" has both a sign and
  // a letter. The inner quotes let the semicolon reach the script instead of ending the command.
  for (const char* args : {"91 10", "10 181", "50", "50 8 TOOLONGCALL", "50N -8W", "abc def", "50 8 'A;B'"}) {
    SCOPED_TRACE(args);
    fsys::remove_all(base);
    EXPECT_EQ(RunNewStation(base, args), 2);
    EXPECT_FALSE(fsys::exists(base));
  }
  // Without a position the new-user setup runs: no configuration.
  fsys::remove_all(base);
  ASSERT_EQ(RunNewStation(base, ""), 0);
  EXPECT_FALSE(fsys::exists(base / "CFIG71.VEM"));
  // The map list shows that the directory was really filled, so the absent configuration is not
  // just the result of nothing having run.
  EXPECT_TRUE(fsys::exists(base / "MAPLIST.USA"));
  fsys::remove_all(base);
}
