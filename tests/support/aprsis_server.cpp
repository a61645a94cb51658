// The APRS-IS test server: a thread that sleeps in poll() on the listening
// socket, the client and a wake-up pipe.
#include "tests/support/aprsis_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// Loops because send may take only part of the text. A failed send drops the rest silently, and
// MSG_NOSIGNAL turns a client that has gone into an error return instead of a SIGPIPE that would
// end the test program.
void SendAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

AprsIsTestServer::AprsIsTestServer(std::vector<std::string> capture) : capture_(std::move(capture)) {
  listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listen_, 4);
  // The port was left 0 at bind, so the kernel picked a free one; it is read back here for port_.
  socklen_t len = sizeof a;
  ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
  // Started last, because Run uses listen_ and wake_ at once.
  thread_ = std::thread([this] { Run(); });
}

AprsIsTestServer::~AprsIsTestServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // stop_ is set before the byte is written, so whichever loop wakes up finds it. The join must
  // come before the closes, as the thread still polls these descriptors.
  if (wake_[1] >= 0) (void)!::write(wake_[1], "s", 1);
  thread_.join();
  for (int fd : {listen_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

std::vector<std::string> AprsIsTestServer::Logins() {
  std::lock_guard<std::mutex> lock(mutex_);
  return logins_;
}

std::vector<std::string> AprsIsTestServer::Received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

void AprsIsTestServer::Drop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    drop_ = true;
  }
  (void)!::write(wake_[1], "d", 1);
}

// Calls done without holding the mutex, so it may use Logins() or Received(), which lock it
// themselves.
bool AprsIsTestServer::WaitFor(const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(seconds));
  while (true) {
    std::uint64_t seen;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Noted before done runs: a change arriving between the check and the wait makes generation_
      // differ, so the wait returns at once and no wake-up is lost.
      seen = generation_;
    }
    if (done()) return true;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!changed_.wait_until(lock, end, [&] { return generation_ != seen; })) {
      lock.unlock();
      return done();
    }
  }
}

void AprsIsTestServer::Run() {
  while (true) {
    pollfd p[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(p, 2, 10000) < 0) return;
    if (p[1].revents) {
      char c;
      (void)!::read(wake_[0], &c, 1);
      std::lock_guard<std::mutex> lock(mutex_);
      drop_ = false;  // nobody to drop
      if (stop_) return;
    }
    if (p[0].revents & POLLIN) {
      int client = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      // Clients are served one at a time on this thread; others wait in the listen queue.
      if (client >= 0) Serve(client);
      std::lock_guard<std::mutex> lock(mutex_);
      // Serve may have read the wake-up byte already, so without this check the loop would poll on
      // and the destructor's join would hang.
      if (stop_) return;
    }
  }
}

void AprsIsTestServer::Serve(int client) {
  SendAll(client, "# vemo test server 1.0\r\n");
  std::string partial;
  bool loggedIn = false;
  while (true) {
    pollfd p[2] = {{client, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // Unlike in Run, a timeout ends the loop: ten quiet seconds close the connection.
    if (::poll(p, 2, 10000) <= 0) break;
    if (p[1].revents) {
      char c;
      (void)!::read(wake_[0], &c, 1);
      std::lock_guard<std::mutex> lock(mutex_);
      drop_ = false;
      break;  // stop or drop: either way this client goes
    }
    char buffer[1024];
    ssize_t n = ::read(client, buffer, sizeof buffer);
    if (n <= 0) break;
    // A read can end mid-line or hold several lines; the unfinished tail stays in partial for the
    // next read.
    partial.append(buffer, static_cast<std::size_t>(n));
    std::size_t end;
    while ((end = partial.find('\n')) != std::string::npos) {
      std::string line = partial.substr(0, end);
      partial.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::lock_guard<std::mutex> lock(mutex_);
      if (!loggedIn && line.compare(0, 5, "user ") == 0) {
        loggedIn = true;
        logins_.push_back(line);
        std::size_t a = 5, b = line.find(' ', a);
        // "user N0CALL pass -1" gives a = 5, b = 11 and the call "N0CALL", answered as unverified.
        // With no second space the rest of the line is the call.
        std::string call = line.substr(a, b == std::string::npos ? std::string::npos : b - a);
        bool verified = line.find(" pass -1") == std::string::npos;
        std::string reply = "# logresp " + call + (verified ? " verified" : " unverified") + ", server TEST\r\n";
        for (const std::string& l : capture_) reply += l + "\r\n";
        SendAll(client, reply);
      } else if (loggedIn) {
        // Lines before the login are not recorded, though they still wake the waiters.
        received_.push_back(line);
      }
      ++generation_;
      changed_.notify_all();
    }
  }
  ::close(client);
  std::lock_guard<std::mutex> lock(mutex_);
  ++generation_;
      changed_.notify_all();
}
