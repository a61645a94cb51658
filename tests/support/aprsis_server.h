// A small APRS-IS server for tests, on a free port of the loopback interface:
// greets each client with a "#" remark, takes its login line, answers with
// "# logresp CALL verified|unverified, server TEST", then plays its capture
// lines (one per line, line ends added) and records everything the client
// sends after the login. One client at a time; Drop() hangs up on it, as a
// server restart would. All waiting is on sockets and bounded in time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class AprsIsTestServer {
 public:
  explicit AprsIsTestServer(std::vector<std::string> capture = {});
  ~AprsIsTestServer();
  AprsIsTestServer(const AprsIsTestServer&) = delete;
  AprsIsTestServer& operator=(const AprsIsTestServer&) = delete;

  int Port() const { return port_; }
  // Login lines received, one per connection, oldest first.
  std::vector<std::string> Logins();
  // Lines received after a login (without line ends), oldest first.
  std::vector<std::string> Received();
  // Hangs up on the present client.
  void Drop();
  // Waits (at most `seconds` of real time) until `done` holds, asking it
  // again whenever the server received something or a client went.
  bool WaitFor(const std::function<bool()>& done, double seconds = 5);

 private:
  void Run();
  void Serve(int client);

  std::vector<std::string> capture_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};  // a pipe: stop or drop
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> logins_;
  std::vector<std::string> received_;
  bool stop_ = false;
  bool drop_ = false;
  std::uint64_t generation_ = 0;  // counts what arrived
  std::thread thread_;
};
