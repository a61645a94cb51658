// End to end through a real KISS TNC: the station connects to Direwolf's KISS
// TCP port and transmits its beacon, its position and a ping; Direwolf's own
// output must show each frame with the station's source, path and
// information field, and its hex dump the command bits of AX.25.
// Direwolf runs without a sound card (audio to and from "null") on a free
// local port; the test starts and stops it itself.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <fstream>
#include <functional>
#include <random>

#include "platform/serial.h"
#include "platform/tnc_kiss.h"
#include "platform/text.h"
#include "tests/support/station_rig.h"

extern char** environ;

namespace {

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// A local TCP port below 49152 that nothing listens on now.
int FreePort() {
  std::mt19937 gen(static_cast<unsigned>(::getpid()));
  std::uniform_int_distribution<int> pick(20000, 49000);
  for (int attempt = 0; attempt < 200; ++attempt) {
    int port = pick(gen);
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (ok) return port;
  }
  return -1;
}

// Direwolf as a child process; its output read through a pipe.
class Direwolf {
 public:
  bool Start(const std::string& program, const std::string& dir, int port) {
    const std::string conf = dir + "/direwolf.conf";
    std::ofstream(conf) << "ADEVICE null null\nCHANNEL 0\nMYCALL N0VEM-9\nMODEM 1200\nAGWPORT 0\nKISSPORT "
                        << port << "\n";
    int fds[2];
    if (::pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> args = {program, "-c", conf, "-t", "0", "-d", "p", "-a", "0"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
    return rc == 0;
  }
  ~Direwolf() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  // Reads what Direwolf printed until `done` holds or `ms` milliseconds of
  // waiting on its output passed; `step` runs between reads.
  bool WaitFor(const std::function<bool(const std::string&)>& done, int ms,
               const std::function<void()>& step = {}) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (done(text_)) return true;
      if (step) step();
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        char buf[4096];
        ssize_t n = ::read(out_, buf, sizeof buf);
        if (n > 0) text_.append(buf, static_cast<std::size_t>(n));
        else if (n == 0) break;  // it ended
      }
    }
    return done(text_);
  }
  const std::string& Text() const { return text_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string text_;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Direwolf, BeaconPositAndPingLeaveAsAx25UiFrames) {
  const std::string program = FindProgram("direwolf");
  if (program.empty()) GTEST_SKIP() << "direwolf is not installed (Debian package \"direwolf\"): KISS end-to-end test skipped";
  const int port = FreePort();
  ASSERT_GT(port, 0);

  Rig rig(TemplateDir());
  Direwolf dw;
  ASSERT_TRUE(dw.Start(program, rig.tp.dir, port));
  ASSERT_TRUE(dw.WaitFor([](const std::string& t) { return Has(t, "Ready to accept KISS TCP client"); }, 15000))
      << dw.Text();

  std::string error;
  auto kiss = pf::MakePort("kiss:tcp:127.0.0.1:" + std::to_string(port), rig.tp.dir, rig.tp.clock, error);
  ASSERT_TRUE(kiss) << error;
  rig.tp.ports.Set(1, std::move(kiss));
  rig.StartUp();
  Station& st = rig.st;
  st.tables.PosList[0] = text::Pad("N0VEM-9   201200 @201200/3957.00N/08300.00W-Demo station", 80);
  text::SetMid(st.tables.LatestList[0], 1, "N0VEM-9  ", 9);
  st.config.unprotoPath = " VIA WIDE1-1,WIDE2-1";
  InitTnc(st);
  ASSERT_TRUE(dw.WaitFor([](const std::string& t) { return Has(t, "Attached to KISS TCP client"); }, 15000,
                         [&] { rig.RunFor(0.05); }))
      << dw.Text();

  rig.RunFor(8);  // the start-up beacon and position
  rig.tp.Keys("OP");
  rig.RunFor(2);
  const std::string head = "N0VEM-9>APRS,WIDE1-1,WIDE2-1:";
  auto all = [&](const std::string& t) {
    return Has(t, head + "@") && Has(t, "/VEMO 7.2a on line.") && Has(t, "3957.00N/08300.00W-Demo station") &&
           Has(t, head + "Ping! (test pkt VIA WIDE1-1,WIDE2-1)");
  };
  EXPECT_TRUE(dw.WaitFor(all, 20000, [&] { rig.RunFor(0.05); })) << dw.Text();
  const std::string& out = dw.Text();
  if (std::getenv("VEMO_SHOW_DIREWOLF")) std::cout << out;
  EXPECT_TRUE(Has(out, "[0L] " + head)) << out;
  // Current AX.25 command bits, the SSIDs, a UI frame without layer 3.
  EXPECT_TRUE(Has(out, "dest    APRS    0 c/r=1")) << out;
  EXPECT_TRUE(Has(out, "source  N0VEM   9 c/r=0")) << out;
  EXPECT_TRUE(Has(out, "digi 1  WIDE1   1   h=0")) << out;
  EXPECT_TRUE(Has(out, "digi 2  WIDE2   1   h=0")) << out;
  EXPECT_TRUE(Has(out, "U frame UI: p/f=0, No layer 3")) << out;
  auto* p = dynamic_cast<pf::KissTncPort*>(rig.tp.ports.Com(1));
  if (p) {
    EXPECT_EQ(p->FramesWaiting(), 0);
    EXPECT_EQ(p->NotSent(), 0);
  }
}

}  // namespace
