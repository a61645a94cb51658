// The test platform: a fresh temporary station directory per test.
#include "tests/support/test_platform.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Gives a test platform its own directory, under TMPDIR or else /tmp, optionally filled from the
// template, and deletes it when the platform goes. Setup and script errors are recorded as test
// failures without throwing, so construction carries on after them.
std::string MakeTempDir(bool copyTemplate) {
  const char* tmp = std::getenv("TMPDIR");
  std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vemo-test-XXXXXX";
  // mkdtemp overwrites the X's in place, so it needs a writable copy ending in a null character.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    ADD_FAILURE() << "cannot make a temporary station directory from " << tmpl;
    return tmpl;
  }
  std::string dir = buf.data();
  if (copyTemplate) {
    std::filesystem::path src = std::filesystem::path(VEMO_SOURCE_DIR) / "stationdir";
    std::error_code ec;
    if (std::filesystem::is_directory(src, ec)) {
      std::filesystem::copy(src, dir, std::filesystem::copy_options::recursive, ec);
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
  if (!pf::ParseKeyScript(script, out, error)) ADD_FAILURE() << error;
  return out;
}

}  // namespace

// Members are built in the order the class declares them, which this list follows: the directory
// must exist before files uses it, the clock before keys, and view comes last because it gathers
// the others.
TestPlatform::TestPlatform(const TestPlatformOptions& o)
    : dir(MakeTempDir(o.stationDir)),
      clock(o.startSeconds, o.month, o.day, o.year),
      screen(o.caps),
      keys(clock, Parse(o.keys)),
      files(dir),
      view{clock, screen, keys, speaker, ports, files} {}

TestPlatform::~TestPlatform() {
  std::error_code ec;
  // The name check limits the recursive delete to paths carrying the test prefix, and the error
  // code keeps a failed delete from throwing out of the destructor.
  if (dir.find("vemo-test-") != std::string::npos) std::filesystem::remove_all(dir, ec);
}

std::string TestPlatform::ScreenText() const {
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
