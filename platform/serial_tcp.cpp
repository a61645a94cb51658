// A COM port carried over TCP (a networked TNC or a serial server): the bytes
// of the line, nothing else. The connection is made without blocking; the
// modem lines do not travel, so DTR and RTS are kept but not sent and DSR
// always reads ready.
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/serial_host_port.h"

namespace pf {

namespace {

// Seconds a connection may take before the attempt counts as failed.
constexpr double kConnectSeconds = 10.0;

class TcpPort : public HostPort {
 public:
  TcpPort(std::string host, std::string port, Clock& clock)
      : HostPort(clock), host_(std::move(host)), port_(std::move(port)) {}

  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }

 protected:
  int OpenFd(int) override {
    // A name is looked up once and the addresses kept: a lookup can block
    // while the name server is unreachable, and a port that keeps retrying
    // must not stall the station each time.
    if (addresses_.empty()) Resolve();
    tried_ = 0;
    return ConnectNext();
  }

  bool FinishConnect() override {
    pollfd p{fd_, POLLOUT, 0};
    bool failed = false;
    if (::poll(&p, 1, 0) <= 0) {
      if (std::fabs(clock_.Timer() - connectStart_) < kConnectSeconds) return false;
      failed = true;
    } else {
      int err = 0;
      socklen_t len = sizeof err;
      failed = ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) < 0 || err != 0;
    }
    if (failed) {
      // "localhost" may name ::1 and 127.0.0.1 while the server listens on
      // one only: go on to the next address before giving up for a while.
      ::close(fd_);
      fd_ = ConnectNext();
      if (fd_ < 0) Lost();
      return false;
    }
    connecting_ = false;
    first_ = current_;  // reconnect to the address that answered first
    return true;
  }

  ssize_t WriteFd(const char* data, std::size_t size) override {
    // No SIGPIPE when the far end has gone: the error is handled as a loss.
    return ::send(fd_, data, size, MSG_NOSIGNAL);
  }

 private:
  struct Address {
    int family;
    sockaddr_storage addr;
    socklen_t length;
  };

  void Resolve() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found) != 0) return;
    for (addrinfo* a = found; a; a = a->ai_next) {
      if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
      Address address{a->ai_family, {}, static_cast<socklen_t>(a->ai_addrlen)};
      std::memcpy(&address.addr, a->ai_addr, a->ai_addrlen);
      addresses_.push_back(address);
    }
    ::freeaddrinfo(found);
  }

  // Starts a connection to the next address not yet tried in this round;
  // -1 when none is left.
  int ConnectNext() {
    while (tried_ < addresses_.size()) {
      current_ = (first_ + tried_++) % addresses_.size();
      const Address& a = addresses_[current_];
      int fd = ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) continue;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.length) == 0) {
        connecting_ = false;
        first_ = current_;
        return fd;
      }
      if (errno == EINPROGRESS) {
        connecting_ = true;
        connectStart_ = clock_.Timer();
        return fd;
      }
      ::close(fd);
    }
    return -1;
  }

  std::string host_, port_;
  std::vector<Address> addresses_;
  std::size_t first_ = 0;    // address tried first
  std::size_t current_ = 0;  // address being connected to
  std::size_t tried_ = 0;    // addresses tried in this round
  float connectStart_ = 0;  // seconds since midnight
};

}  // namespace

std::unique_ptr<SerialPort> MakeTcpPort(const std::string& host, const std::string& port, Clock& clock) {
  return std::make_unique<TcpPort>(host, port, clock);
}

}  // namespace pf
