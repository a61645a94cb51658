// DOS names in the station directory: resolution, whole-file reads, atomic
// writes that survive a failure, pattern lists and the shell.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_platform.h"

namespace fs = std::filesystem;

namespace {

// Parent folders are made first, because an ofstream does not create them. Binary mode keeps CR,
// LF and 0x1A bytes as typed, which the line ending tests depend on.
void Touch(const std::string& path, const std::string& data = "x") {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

// Reads the bytes straight from the host, past the class under test, so a wrong line ending on
// disk shows up. A file that can't be opened gives an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// Resolve is checked as text, by the host path it returns. Parts that exist take the spelling
// found on disk, and parts that don't exist keep the typed case.
TEST(Files, ResolvesDosNamesInsideTheStationDirectory) {
  TestPlatform tp;
  const std::string h = tp.dir;
  Touch(h + "/SYSTEM/Restore.tnc");
  Touch(h + "/maps/Ohio.MAP");
  Touch(h + "/CFIG71.VEM");
  fs::create_directories(h + "/BAKS");
  struct Case {
    const char* dos;
    std::string host;
  };
  // In baks\new.bk the folder matches BAKS on disk, while new.bk does not exist and stays in lower
  // case. NOSUCH\File.Txt has no match at all, so only its separator changes.
  const Case cases[] = {
      {"SYSTEM\\RESTORE.TNC", h + "/SYSTEM/Restore.tnc"},  // any case, backslashes
      {"system/restore.TNC", h + "/SYSTEM/Restore.tnc"},
      {"\\CFIG71.VEM", h + "/CFIG71.VEM"},                  // root of the drive
      {"C:\\cfig71.vem", h + "/CFIG71.VEM"},
      {"c:cfig71.vem", h + "/CFIG71.VEM"},
      {"MAPS\\OHIO.MAP", h + "/maps/Ohio.MAP"},
      {"\\MAPS\\.\\ohio.map", h + "/maps/Ohio.MAP"},
      {"BAKS\\NEW.BK", h + "/BAKS/NEW.BK"},                 // a new file keeps its case
      {"baks\\new.bk", h + "/BAKS/new.bk"},
      {"NOSUCH\\File.Txt", h + "/NOSUCH/File.Txt"},
      {"CFIG71.", h + "/CFIG71"},                           // an empty extension
      {"SYSTEM\\\\restore.tnc", h + "/SYSTEM/Restore.tnc"},
      {"..\\other.txt", h + "/../other.txt"},                // climbing is only as typed
      {"/etc/hostname", "/etc/hostname"},                    // a host path, as typed
  };
  for (const Case& c : cases) EXPECT_EQ(tp.files.Resolve(c.dos), c.host) << c.dos;
  EXPECT_TRUE(tp.files.Exists("system\\RESTORE.TNC"));
  EXPECT_TRUE(tp.files.IsDir("Maps"));
  EXPECT_FALSE(tp.files.IsDir("CFIG71.VEM"));
  EXPECT_FALSE(tp.files.Exists("SYSTEM\\NONE.TNC"));
}

TEST(Files, ReadsLinesInEveryEndingForm) {
  TestPlatform tp;
  // CR LF, a lone LF and a lone CR all count as one line ending. The two CR LF pairs after "four"
  // therefore give one empty line, and "six" counts although nothing ends it.
  Touch(tp.dir + "/A.TXT", "one\r\ntwo\nthree\rfour\r\n\r\nsix");
  // The 0x1A byte, the DOS end-of-text mark, stops the reading. "junk" is dropped and no empty
  // third line appears.
  Touch(tp.dir + "/B.TXT", "x\r\ny\r\n\x1ajunk");
  Touch(tp.dir + "/E.TXT", "");
  std::vector<std::string> lines;
  ASSERT_TRUE(tp.files.ReadLines("a.txt", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
  // The vector still holds the six lines of A.TXT here, so an exact match also proves that
  // ReadLines replaces the old contents instead of adding to them.
  ASSERT_TRUE(tp.files.ReadLines("B.TXT", lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"x", "y"}));
  ASSERT_TRUE(tp.files.ReadLines("E.TXT", lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(tp.files.ReadLines("MISSING.TXT", lines));
  EXPECT_FALSE(tp.files.ReadLines("\\", lines));  // a folder is not a file
  std::string all;
  ASSERT_TRUE(tp.files.ReadAll("A.TXT", all));
  // ReadAll changes nothing: 18 letters plus 8 ending bytes make 26.
  EXPECT_EQ(all.size(), 26u);
}

TEST(Files, WritesLinesWithCrLfAndAppends) {
  TestPlatform tp;
  ASSERT_TRUE(tp.files.WriteLines("OUT.TXT", {"a", "", "b"}));
  EXPECT_EQ(Slurp(tp.dir + "/OUT.TXT"), "a\r\n\r\nb\r\n");
  // The lower-case name must find OUT.TXT. On a host that tells case apart, a plain open would
  // start a second file and leave this one a line short.
  ASSERT_TRUE(tp.files.AppendLine("out.txt", "c"));
  EXPECT_EQ(Slurp(tp.dir + "/OUT.TXT"), "a\r\n\r\nb\r\nc\r\n");
  ASSERT_TRUE(tp.files.AppendLine("LOG.TXT", "new"));
  EXPECT_EQ(Slurp(tp.dir + "/LOG.TXT"), "new\r\n");
  // Writing does not create a missing folder, but MakeDir below creates both levels of its path in
  // one call.
  EXPECT_FALSE(tp.files.WriteLines("NOFOLDER\\X.TXT", {"a"}));
  ASSERT_TRUE(tp.files.MakeDir("HSTS\\DEEP"));
  EXPECT_TRUE(tp.files.IsDir("hsts\\deep"));
  ASSERT_TRUE(tp.files.WriteAll("hsts\\deep\\t.hst", "z"));
  EXPECT_TRUE(tp.files.Remove("HSTS\\DEEP\\T.HST"));
  EXPECT_FALSE(tp.files.Exists("HSTS\\DEEP\\T.HST"));
}

TEST(Files, FailedWriteLeavesTheOldFileWhole) {
  TestPlatform tp;
  ASSERT_TRUE(tp.files.WriteLines("BACKUP.BK", {"old 1", "old 2"}));
  // The next two writes fail: WriteLines uses up one and AppendLine the other. The third write
  // goes through without any reset.
  tp.files.failWrites = 2;
  EXPECT_FALSE(tp.files.WriteLines("BACKUP.BK", {"new"}));
  EXPECT_FALSE(tp.files.AppendLine("BACKUP.BK", "more"));
  EXPECT_EQ(Slurp(tp.dir + "/BACKUP.BK"), "old 1\r\nold 2\r\n");
  EXPECT_TRUE(tp.files.WriteLines("BACKUP.BK", {"new"}));  // the disk has room again
  EXPECT_EQ(Slurp(tp.dir + "/BACKUP.BK"), "new\r\n");
  // No temporary files are left behind.
  int n = 0;
  // Each regular file adds one, so a total of 1 means BACKUP.BK is alone in the directory.
  for (auto& e : fs::directory_iterator(tp.dir)) n += e.is_regular_file();
  EXPECT_EQ(n, 1);
}

TEST(Files, RewriteKeepsTheFilesPermissions) {
  TestPlatform tp;
  ASSERT_TRUE(tp.files.WriteAll("P.TXT", "a"));
  // Owner-only rights differ from what a new file commonly gets. A rewrite that puts a new file in
  // place of the old one must carry them over, or the second WriteAll would change them.
  fs::permissions(tp.dir + "/P.TXT", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(tp.files.WriteAll("P.TXT", "b"));
  EXPECT_EQ(fs::status(tp.dir + "/P.TXT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(Files, ListMatchesDosPatternsInAnyCase) {
  TestPlatform tp;
  for (const char* n : {"BAKS/BACKUP.BK", "BAKS/old.bk", "BAKS/NOTE.TXT", "BAKS/B1.BK",
                        "BAKS/B22.BK", "BAKS/README", "TK201230.HST", "tk201231.hst", "X.HSTX"})
    Touch(tp.dir + "/" + n);
  // The folder's name fits *.BK, so only a check of the entry's type keeps it out of the results.
  fs::create_directories(tp.dir + "/BAKS/SUB.BK");  // folders are not listed
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // Results are bare names sorted without regard to case, which puts old.bk before README. A ?
  // stands for one character, so B?.BK takes B1.BK but not B22.BK. *.* also takes README, which
  // has no dot, and *. takes only names without an extension.
  const Case cases[] = {
      {"BAKS\\*.BK", {"B1.BK", "B22.BK", "BACKUP.BK", "old.bk"}},
      {"baks\\*.bk", {"B1.BK", "B22.BK", "BACKUP.BK", "old.bk"}},
      {"BAKS\\B?.BK", {"B1.BK"}},
      {"BAKS\\B*", {"B1.BK", "B22.BK", "BACKUP.BK"}},
      {"BAKS\\*.*", {"B1.BK", "B22.BK", "BACKUP.BK", "NOTE.TXT", "old.bk", "README"}},
      {"BAKS\\*.", {"README"}},
      {"*.HST", {"TK201230.HST", "tk201231.hst"}},
      {"\\TK2012??.HST", {"TK201230.HST", "tk201231.hst"}},
      {"NOSUCH\\*.*", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(tp.files.List(c.pattern), c.names) << c.pattern;
}

TEST(Files, ShellRunsInTheStationDirectory) {
  TestPlatform tp;
  // The relative name here.txt lands in the shell's working directory, and the exit code 3 must
  // come back as RunShell's result.
  tp.files.shellCommand = "pwd > here.txt; exit 3";
  EXPECT_EQ(tp.files.RunShell(), 3);
  std::vector<std::string> lines;
  ASSERT_TRUE(tp.files.ReadLines("HERE.TXT", lines));
  ASSERT_EQ(lines.size(), 1u);
  // Both sides are made canonical because pwd may spell the same folder differently, for example
  // when a symbolic link is on the path.
  EXPECT_EQ(fs::canonical(lines[0]), fs::canonical(tp.dir));
}

TEST(Files, StationDirectoryTemplateCopies) {
  if (!fs::is_directory(std::string(VEMO_SOURCE_DIR) + "/stationdir"))
    GTEST_SKIP() << "no stationdir template in this tree yet";
  TestPlatform tp({.stationDir = true});
  EXPECT_TRUE(tp.files.IsDir("SYSTEM"));
}
