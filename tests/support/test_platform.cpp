// The test platform: a fresh temporary station directory per test.
#include "tests/support/test_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "platform/text.h"

namespace {

namespace fsys = std::filesystem;

// The map files a map list names (upper case).
std::set<std::string> ListedMaps(const fsys::path& list) {
  std::ifstream in(list, std::ios::binary);
  std::set<std::string> names;
  std::string line;
  bool begun = false;
  while (std::getline(in, line)) {
    // Lines ending in CR LF keep their CR after getline, so it is dropped before the line is
    // searched.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!begun) {
      // Everything up to and including the marker line is skipped; names are taken only from the
      // lines after it.
      begun = text::Find(line, "* BEGIN *") > 0;
      continue;
    }
    // Positions count from 1 and 0 means not found. In "AB.MAP,1" the comma is at 7, so the first
    // 6 characters, "AB.MAP", become the name. A line without a comma, or starting with one, gives
    // none.
    const int comma = text::Find(line, ",");
    if (comma > 1) names.insert(text::Upper(text::Trim(text::Left(line, comma - 1))));
  }
  // A list that cannot be opened yields an empty set, not an error.
  return names;
}

// Copies the template; of its maps (there are many regional ones) only those
// the US lists name unless `allMaps`.
void CopyTemplate(const fsys::path& src, const std::string& dir, bool allMaps, std::error_code& ec) {
  for (const auto& e : fsys::directory_iterator(src, ec)) {
    if (e.path().filename() != "MAPS" || allMaps) {
      fsys::copy(e.path(), fsys::path(dir) / e.path().filename(), fsys::copy_options::recursive, ec);
      if (ec) return;
      continue;
    }
    std::set<std::string> keep = ListedMaps(src / "MAPLIST.USA");
    // The set is the union of both lists, so a map named by either one is copied.
    for (const std::string& n : ListedMaps(src / "MAPLIST.VEM")) keep.insert(n);
    fsys::create_directory(fsys::path(dir) / "MAPS", ec);
    for (const auto& m : fsys::directory_iterator(e.path(), ec)) {
      const std::string name = text::Upper(m.path().filename().string());
      // Only .MAP files are filtered. Anything else in MAPS is copied regardless, and names are
      // compared in upper case because ListedMaps returns them so.
      if (text::Upper(m.path().extension().string()) == ".MAP" && !keep.count(name)) continue;
      fsys::copy(m.path(), fsys::path(dir) / "MAPS" / m.path().filename(), fsys::copy_options::recursive, ec);
      if (ec) return;
    }
  }
}

std::string MakeTempDir(bool copyTemplate, bool allMaps) {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vemo-test-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a null character;
  // the finished name is read back from it.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    // ADD_FAILURE marks the test failed but does not stop it, so a path still has to be returned.
    ADD_FAILURE() << "cannot make a temporary station directory from " << tmpl;
    return tmpl;
  }
  std::string dir = buf.data();
  if (copyTemplate) {
    std::filesystem::path src = std::filesystem::path(VEMO_SOURCE_DIR) / "stationdir";
    std::error_code ec;
    if (std::filesystem::is_directory(src, ec)) {
      CopyTemplate(src, dir, allMaps, ec);
      if (ec) ADD_FAILURE() << "cannot copy " << src << ": " << ec.message();
    } else {
      ADD_FAILURE() << "no station directory template at " << src;
    }
  }
  return dir;
}

std::vector<pf::ScriptEntry> Parse(const std::string& script) {
  std::vector<pf::ScriptEntry> out;
  std::string error;
  // A bad script fails the test without ending it; whatever the parser left in the result is still
  // returned.
  if (!pf::ParseKeyScript(script, out, error)) ADD_FAILURE() << error;
  return out;
}

}  // namespace

// Members are built in the order the header declares them: keys needs the clock, files needs dir,
// and view comes last because it is made from all the others. Keep that order when adding a
// member.
TestPlatform::TestPlatform(const TestPlatformOptions& o)
    : dir(MakeTempDir(o.stationDir, o.allMaps)),
      clock(o.startSeconds, o.month, o.day, o.year),
      screen(o.caps),
      keys(clock, Parse(o.keys)),
      files(dir),
      view{clock, screen, keys, speaker, ports, files} {}

TestPlatform::~TestPlatform() {
  std::error_code ec;
  // The name check keeps the recursive removal to directories made by MakeTempDir, and the error
  // code keeps a failed removal from throwing out of the destructor.
  if (dir.find("vemo-test-") != std::string::npos) std::filesystem::remove_all(dir, ec);
}

std::string TestPlatform::ScreenText() const {
  // Rows are numbered from 1, and the last one gets a newline too.
  std::string all;
  for (int r = 1; r <= screen.TextRows(); ++r) all += screen.RowText(r) + "\n";
  return all;
}

bool TestPlatform::ScreenShows(const std::string& text) const {
  for (int r = 1; r <= screen.TextRows(); ++r)
    if (screen.RowText(r).find(text) != std::string::npos) return true;
  return false;
}

void TestPlatform::Keys(const std::string& script) { keys.Append(Parse(script)); }
