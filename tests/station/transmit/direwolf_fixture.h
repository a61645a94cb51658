// Direwolf for the end-to-end tests: started as a child process without a
// sound card on a free local KISS TCP port, its output read through a pipe,
// and a started station attached to it as its KISS TNC.
#pragma once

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


inline std::string FindProgram(const std::string& name) {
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
inline int FreePort() {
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

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A station whose COM1 is Direwolf's KISS port, started with the own call
// N0VEM-9 and the path WIDE1-1,WIDE2-1 and attached; "" when it is ready,
// else what went wrong.
inline std::string AttachToDirewolf(Rig& rig, Direwolf& dw, const std::string& program) {
  const int port = FreePort();
  if (port <= 0) return "no free port";
  if (!dw.Start(program, rig.tp.dir, port)) return "direwolf did not start";
  if (!dw.WaitFor([](const std::string& t) { return Has(t, "Ready to accept KISS TCP client"); }, 15000))
    return dw.Text();
  std::string error;
  auto kiss = pf::MakePort("kiss:tcp:127.0.0.1:" + std::to_string(port), rig.tp.dir, rig.tp.clock, error);
  if (!kiss) return error;
  rig.tp.ports.Set(1, std::move(kiss));
  rig.StartUp();
  Station& st = rig.st;
  st.tables.PosList[0] = text::Pad("N0VEM-9   201200 @201200/3957.00N/08300.00W-Demo station", 80);
  text::SetMid(st.tables.LatestList[0], 1, "N0VEM-9  ", 9);
  st.config.unprotoPath = " VIA WIDE1-1,WIDE2-1";
  InitTnc(st);
  if (!dw.WaitFor([](const std::string& t) { return Has(t, "Attached to KISS TCP client"); }, 15000,
                  [&] { rig.RunFor(0.05); }))
    return dw.Text();
  return "";
}
