// Files a user or another program may have damaged: the configuration, the
// map list, map files, PORTS.CFG, backups, TNC init files, help and README
// texts. Each damaged file is put into a fresh demo station, which starts,
// hears traffic and is driven through the screens that read the file; it
// must not crash and its tables must keep their shape.
//
// VEMO_DAMAGE_ALL=1 runs every damage on every line (slow; the sanitizer
// build is the one to run it on).
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fuzz/reception_invariants.h"
#include "platform/text.h"
#include "station/files/backup_format.h"
#include "tests/support/station_rig.h"

namespace {

std::vector<std::string> ReadTemplate(const std::string& dosName) {
  std::string path = std::string(VEMO_SOURCE_DIR) + "/stationdir/" + dosName;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string ReadWhole(const std::string& dosName) {
  std::string path = std::string(VEMO_SOURCE_DIR) + "/stationdir/" + dosName;
  for (char& c : path)
    if (c == '\\') c = '/';
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What a damaged line may hold instead of its own text.
std::vector<std::string> Damages() {
  std::string binary;
  for (int i = 0; i < 300; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
  return {"",
          "1e9999",
          "-1e9999,-1e9999,-1e9999,-1e9999,-1e9999,-1e9999",
          "99999999999,99999999999,99999999999,99999999999",
          "-99999,-99999,-99999,-99999,-99999,-99999",
          "0,0,0,0,0,0,0,0",
          "nan,NaN,inf,-inf",
          "\"unclosed,\"\",,,,",
          std::string(2000, 'X'),
          std::string(500, ','),
          binary};
}

// Keys that take the station through the screens that use what it read:
// the map at several ranges, the lists, the help and README viewers, F7.
const char* kTour =
    "{Wait 20}{PgUp}{PgDn}{PgDn}{Home}{Up}{Left}{Ctrl-Home}L{Down}{Enter}{Esc}H{Down}{Enter}{Esc}"
    "P{Down}{Enter}{Esc}A{PgDn}?N{PgDn}{PgDn}{Down}{PgDn}Q?FSTART.TXT{Enter}{PgDn}{PgDn}{Down}{PgDn}Q"
    "?D{PgDn}Q{F7}{F7}FLB{Enter}{Wait 5}L{PgDn}P{PgDn}H{Wait 20}{Esc}";

struct Outcome {
  std::string broke;
};

// A demo station with `dosName` replaced by `content`; runs the tour.
Outcome RunDamaged(const std::string& dosName, const std::string& content,
                   const std::string& commandLine = "") {
  Rig rig(TemplateDir());
  {
    std::string path = rig.tp.Path(dosName);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return {"cannot write " + dosName};
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  rig.Sim(1, ReadWhole("SYSTEM/DEMO.CAP"));
  rig.tp.files.shellCommand = "true";
  rig.tp.Keys(kTour);
  rig.StartUp(commandLine);
  std::string broke;
  rig.RunUntil(
      [&] {
        broke = CheckReceptionInvariants(rig.st);
        return !broke.empty() || rig.tp.keys.Exhausted();
      },
      900);
  if (broke.empty()) rig.RunFor(5);
  if (broke.empty()) broke = CheckReceptionInvariants(rig.st);
  return {broke};
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

bool All() {
  const char* v = std::getenv("VEMO_DAMAGE_ALL");
  return v && *v && *v != '0';
}

// Every line of a line-oriented file replaced by each damage (or, by
// default, a spread of line/damage pairs), the file cut short and lines
// lengthened.
void DamageEachLine(const std::string& dosName, std::vector<std::string> lines = {},
                    const std::string& commandLine = "") {
  if (lines.empty()) lines = ReadTemplate(dosName);
  ASSERT_FALSE(lines.empty()) << dosName;
  // Long files: the first lines, then a spread.
  const size_t spread = lines.size() > 60 ? lines.size() / 30 : 1;
  const std::vector<std::string> damages = Damages();
  std::vector<size_t> shown;  // damaged line numbers, from 0
  for (size_t n = 0; n < lines.size(); n += (n < 20 ? 1 : spread)) shown.push_back(n);
  // By default six line/damage pairs spread over the file, the first one
  // the first line emptied.
  const size_t pairs = shown.size() * damages.size();
  const size_t stride = All() ? 1 : std::max<size_t>(1, pairs / 6 + 1);
  for (size_t p = 0; p < pairs; p += stride) {
    const size_t n = shown[p / damages.size()], d = p % damages.size();
    std::vector<std::string> damaged = lines;
    damaged[n] = damages[d];
    Outcome o = RunDamaged(dosName, Join(damaged), commandLine);
    EXPECT_EQ(o.broke, "") << dosName << " line " << n + 1 << " damage " << d;
  }
  std::vector<size_t> cuts = {1};
  if (All()) cuts = {0, 1, lines.size() / 2, lines.size() - 1};
  for (size_t keep : cuts) {
    std::vector<std::string> cut(lines.begin(), lines.begin() + static_cast<long>(keep));
    EXPECT_EQ(RunDamaged(dosName, Join(cut), commandLine).broke, "") << dosName << " cut to " << keep;
  }
  std::vector<std::string> longer = lines;
  for (std::string& l : longer) l += std::string(300, '9');
  EXPECT_EQ(RunDamaged(dosName, Join(longer), commandLine).broke, "") << dosName << " long lines";
  std::string raw = Join(lines);
  EXPECT_EQ(RunDamaged(dosName, raw.substr(0, raw.size() / 3), commandLine).broke, "") << dosName << " torn";
}

TEST(DamagedFiles, Configuration) { DamageEachLine("CFIG71.VEM"); }
TEST(DamagedFiles, MapList) { DamageEachLine("MAPLIST.VEM"); }
TEST(DamagedFiles, PortSettings) { DamageEachLine("PORTS.CFG"); }
TEST(DamagedFiles, TncInitFile) { DamageEachLine("SYSTEM\\initTAPR.tnc"); }
TEST(DamagedFiles, MapFile) { DamageEachLine("MAPS\\OH.MAP"); }

// A backup of a station that heard the demo for a while, damaged, reloaded
// at start-up (/B) and from the FILE menu.
TEST(DamagedFiles, Backup) {
  std::vector<std::string> lines;
  {
    Rig rig(TemplateDir());
    rig.Sim(1, ReadWhole("SYSTEM/DEMO.CAP"));
    rig.StartUp();
    rig.RunFor(1200);
    lines = BackupLines(rig.st);
  }
  DamageEachLine("BAKS\\BACKUP.BK", lines, "/B");
}

TEST(DamagedFiles, HelpAndReadme) {
  DamageEachLine("SYSTEM\\SUMMARY.sys");
  DamageEachLine("README\\START.TXT");
}

}  // namespace
