// An object and its kill through a real KISS TNC: Direwolf must send each as
// one frame carrying exactly the station's information field, and Direwolf's
// own APRS decoder must read it as that object, alive and then killed, at
// its position.
#include <cstdio>

#include "tests/station/transmit/direwolf_fixture.h"

namespace {

// The frame Direwolf shows as sent ("[0L] " + frame) that contains `info`, "" none.
std::string SentFrame(const std::string& out, const std::string& info) {
  const int at = text::Find(out, info);
  if (at == 0) return "";
  const int start = text::FindLast(text::Left(out, at), "[0L] ");
  if (start == 0) return "";
  const int end = text::Find(out, "\n", at);
  std::string frame = text::Mid(out, start + 5, (end ? end : static_cast<int>(out.size()) + 1) - start - 5);
  while (!frame.empty() && (frame.back() == '\r' || frame.back() == ' ')) frame.pop_back();
  return frame;
}

// What Direwolf's decode_aprs prints for one monitor line, colour codes removed.
std::string Decoded(const std::string& program, const std::string& dir, const std::string& frame) {
  const std::string in = dir + "/frame.txt";
  std::ofstream(in) << frame << "\n";
  std::string out;
  if (FILE* p = ::popen((program + " < " + in + " 2>&1").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  std::string plain;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\x1b') {
      while (i < out.size() && !std::isalpha(static_cast<unsigned char>(out[i]))) ++i;
      continue;
    }
    plain += out[i];
  }
  return plain;
}

TEST(Direwolf, AnObjectAndItsKillDecodeAsThatObjectAtItsPosition) {
  const std::string program = FindProgram("direwolf");
  const std::string decoder = FindProgram("decode_aprs");
  if (program.empty() || decoder.empty())
    GTEST_SKIP() << "direwolf is not installed (Debian package \"direwolf\"): KISS end-to-end test skipped";
  Rig rig(TemplateDir());
  Direwolf dw;
  ASSERT_EQ(AttachToDirewolf(rig, dw, program), "");
  rig.RunFor(8);
  rig.tp.Keys("IA{Enter}{Enter}EVENT{Enter}{Enter}{Enter}{Enter}Field day{Enter}{Enter}y{Enter}");
  const std::string alive = ";EVENT    *201200/3957.00N/08300.00W/Field day";
  ASSERT_TRUE(dw.WaitFor([&](const std::string& t) { return Has(t, alive); }, 20000, [&] { rig.RunFor(0.05); }))
      << dw.Text();
  const int slot = FindStation(rig.st, "EVENT     ");
  ASSERT_GT(slot, 0);
  KillObject(rig.st, slot);
  const std::string killed = ";EVENT    _201200/3957.00N/08300.00W/Field day";
  ASSERT_TRUE(dw.WaitFor([&](const std::string& t) { return Has(t, killed); }, 20000, [&] { rig.RunFor(0.05); }))
      << dw.Text();

  const std::string head = "N0VEM-9>APRS,WIDE1-1,WIDE2-1:";
  EXPECT_EQ(SentFrame(dw.Text(), alive), head + alive) << dw.Text();
  EXPECT_EQ(SentFrame(dw.Text(), killed), head + killed) << dw.Text();
  const std::string a = Decoded(decoder, rig.tp.dir, head + alive);
  EXPECT_TRUE(Has(a, "Object, \"EVENT\"")) << a;
  EXPECT_FALSE(Has(a, "Killed")) << a;
  EXPECT_TRUE(Has(a, "N 39 57.0000, W 083 00.0000")) << a;
  EXPECT_TRUE(Has(a, "Field day")) << a;
  const std::string k = Decoded(decoder, rig.tp.dir, head + killed);
  EXPECT_TRUE(Has(k, "Killed Object, \"EVENT\"")) << k;
}

}  // namespace
