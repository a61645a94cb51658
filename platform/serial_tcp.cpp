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
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
      fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
      if (fd < 0) continue;
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
        connecting_ = false;
      } else if (errno == EINPROGRESS) {
        connecting_ = true;
        connectStart_ = clock_.Timer();
      } else {
        ::close(fd);
        fd = -1;
      }
    }
    ::freeaddrinfo(found);
    return fd;
  }

  bool FinishConnect() override {
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 0) <= 0) {
      if (std::fabs(clock_.Timer() - connectStart_) >= kConnectSeconds) Lost();
      return false;
    }
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) < 0 || err != 0) {
      Lost();
      return false;
    }
    connecting_ = false;
    return true;
  }

  ssize_t WriteFd(const char* data, std::size_t size) override {
    // No SIGPIPE when the far end has gone: the error is handled as a loss.
    return ::send(fd_, data, size, MSG_NOSIGNAL);
  }

 private:
  std::string host_, port_;
  float connectStart_ = 0;  // seconds since midnight
};

}  // namespace

std::unique_ptr<SerialPort> MakeTcpPort(const std::string& host, const std::string& port, Clock& clock) {
  return std::make_unique<TcpPort>(host, port, clock);
}

}  // namespace pf
