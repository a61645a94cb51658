// A GPS through the real gpsd: gpsfake (Debian package gpsd-clients) runs its
// own gpsd on a free local port and replays a short drive; the station, with
// "gpsd:" on its GPS port, follows it. Skipped only where the packages are
// not installed.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "platform/serial_gpsd.h"
#include "platform/text.h"
#include "tests/station/gps/gps_helpers.h"
#include "tests/support/station_rig.h"

namespace {

bool GpsdInstalled() { return ::access("/usr/sbin/gpsd", X_OK) == 0 && ::access("/usr/bin/gpsfake", X_OK) == 0; }

int FreePort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

// The drive: 16 fixes going north along 83 W, one a second.
std::vector<std::string> DriveLatitudes() {
  std::vector<std::string> lats;
  for (int i = 0; i < 16; ++i) {
    char lat[16];
    std::snprintf(lat, sizeof lat, "40%05.2f", 1.0 + 0.25 * i);
    lats.push_back(lat);
  }
  return lats;
}

std::string WriteDrive(const std::string& dir) {
  std::string path = dir + "/drive.nmea";
  std::ofstream out(path);
  int i = 0;
  for (const std::string& lat : DriveLatitudes()) {
    char t[16];
    std::snprintf(t, sizeof t, "1700%02d", i++);
    out << Nmea(std::string("GPRMC,") + t + ",A," + lat + ",N,08300.00,W,015.0,000.0,201226,,") << "\r\n";
  }
  return path;
}

// gpsfake in its own process group, stopped with it.
struct Gpsfake {
  Gpsfake(const std::string& log, int port, bool once) {
    pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      std::string p = std::to_string(port);
      std::vector<const char*> argv = {"gpsfake", "-q", "-c", "0.25", "-P", p.c_str()};
      if (once) argv.push_back("-1");
      argv.push_back(log.c_str());
      argv.push_back(nullptr);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      ::execv("/usr/bin/gpsfake", const_cast<char* const*>(argv.data()));
      ::_exit(127);
    }
    ::setpgid(pid, pid);
  }
  ~Gpsfake() { Stop(); }
  void Stop() {
    if (pid <= 0) return;
    ::kill(-pid, SIGKILL);   // gpsfake and its gpsd
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  pid_t pid = -1;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Gpsd, TheOwnPositionFollowsAReplayedDrive) {
  if (!GpsdInstalled()) GTEST_SKIP() << "gpsd and gpsfake are not installed (Debian packages gpsd, gpsd-clients)";
  TestPlatform tp(TemplateDir());
  // The configuration: a GPS on COM2, read every second.
  std::vector<std::string> cfg;
  ASSERT_TRUE(tp.files.ReadLines("CFIG71.VEM", cfg));
  cfg[10] = "-1,\"COM2:\"";
  cfg[11] = "0,0,\"4800\"";
  cfg[16] = "1,540";
  ASSERT_TRUE(tp.files.WriteLines("CFIG71.VEM", cfg));
  int port = FreePort();
  Gpsfake fake(WriteDrive(tp.dir), port, true);
  std::string dump = tp.dir + "/dump.txt";
  std::string cmd = std::string(VEMO_BINARY_DIR) + "/station/vemo --headless --home " + tp.dir +
                    " --com1 sim: --com2 gpsd:127.0.0.1:" + std::to_string(port) + " --run-for 9 --dump " +
                    dump + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string tables = Slurp(dump);
  // The own record ends near the end of the drive, and the track memory holds the way there.
  std::vector<std::string> lats = DriveLatitudes();
  size_t own = tables.find("0\tN0VEM");
  ASSERT_NE(own, std::string::npos) << tables;
  std::string ownLat = tables.substr(own + 2 + 25, 7);
  int at = -1;
  for (size_t i = 0; i < lats.size(); ++i)
    if (lats[i] == ownLat) at = static_cast<int>(i);
  EXPECT_GE(at, 10) << tables.substr(own, 90);
  int seen = 0;
  for (const std::string& lat : lats)
    if (tables.find(lat + "N/08300.00W") != std::string::npos) ++seen;
  EXPECT_GE(seen, 4) << tables;
}

TEST(Gpsd, TheGpsdPortAsksForNmeaAgainAfterGpsdComesBack) {
  if (!GpsdInstalled()) GTEST_SKIP() << "gpsd and gpsfake are not installed (Debian packages gpsd, gpsd-clients)";
  TestPlatform tp;
  int port = FreePort();
  std::string log = WriteDrive(tp.dir);
  std::string error;
  auto made = pf::MakePort("gpsd:127.0.0.1:" + std::to_string(port), tp.dir, tp.clock, error);
  ASSERT_TRUE(made) << error;
  auto* gpsd = static_cast<pf::GpsdPort*>(made.get());
  // Reads sentences for at most `seconds` of real time, waiting on the socket.
  auto sentences = [&](double seconds) {
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end && got.find("$GPRMC") == std::string::npos) {
      got += gpsd->Read();
      tp.pf().Idle(0.05);
      if (int fd = gpsd->WaitFd(); fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 50);
      }
      tp.clock.Advance(0.1);   // lets the port's retry time come (2 s of clock time)
    }
    return got;
  };
  {
    Gpsfake fake(log, port, false);
    ASSERT_TRUE(gpsd->Open(4800));
    std::string got = sentences(10);
    EXPECT_NE(got.find("$GPRMC,1700"), std::string::npos) << got;
    EXPECT_EQ(got.find('{'), std::string::npos) << got;   // no JSON reaches the station
    EXPECT_EQ(gpsd->WatchesSent(), 1);
  }
  // gpsd went away; the port says so (sentences still buffered may come
  // first) and comes back with it.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       gpsd->Problem().empty() && std::chrono::steady_clock::now() < end;)
    sentences(0.2);
  EXPECT_FALSE(gpsd->Problem().empty());
  Gpsfake again(log, port, false);
  std::string got = sentences(15);
  EXPECT_NE(got.find("$GPRMC,1700"), std::string::npos);
  EXPECT_EQ(gpsd->WatchesSent(), 2);
  EXPECT_TRUE(gpsd->Problem().empty());
}

TEST(Gpsd, PortSettings) {
  struct Case {
    std::string text, host, port;
    bool ok;
  } cases[] = {
      {"", "localhost", "2947", true},          {"gps.lan", "gps.lan", "2947", true},
      {"10.0.0.5:3000", "10.0.0.5", "3000", true}, {"[::1]:2947", "::1", "2947", true},
      {"host:99999", "", "", false},             {"host:abc", "", "", false},
      {"a b:1", "", "", false},
  };
  for (const Case& c : cases) {
    std::string host, port, error;
    EXPECT_EQ(pf::ParseGpsdSpec(c.text, host, port, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}

}  // namespace
