// The lost-and-reopen cycle and the buffered, non-blocking I/O shared by the
// host serial device and the TCP port.
#include "platform/serial_host_port.h"

#include <errno.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>

#include "platform/clock.h"

namespace pf {

HostPort::~HostPort() { CloseFd(); }

void HostPort::CloseFd() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  connecting_ = false;
  seen_ = 0;
}

bool HostPort::Open(int baud) {
  CloseFd();
  wanted_ = true;
  wasUp_ = false;
  fatal_.clear();
  pending_.clear();
  early_.clear();
  baud_ = baud;
  lastAttempt_ = clock_.Timer();
  reason_.clear();
  fd_ = OpenFd(baud);
  if (fd_ < 0) return false;
  if (!connecting_) Up();
  return true;
}

void HostPort::Up() {
  if (wasUp_) ++reconnects_;
  wasUp_ = true;
  Opened();
}

void HostPort::Close() {
  wanted_ = false;
  CloseFd();
  pending_.clear();
  early_.clear();
}

void HostPort::Lost() {
  CloseFd();
  pending_.clear();  // commands meant for the old connection would arrive out of place
  lastAttempt_ = clock_.Timer();
}

bool HostPort::Service() {
  if (!wanted_ || !fatal_.empty()) return false;
  if (fd_ < 0) {
    if (std::fabs(clock_.Timer() - lastAttempt_) < kRetrySeconds) return false;
    lastAttempt_ = clock_.Timer();
    reason_.clear();
    fd_ = OpenFd(baud_);
    if (fd_ < 0) return false;
    if (!connecting_) Up();
  }
  if (connecting_) {
    if (!FinishConnect()) return false;
    Up();
  }
  Flush();
  return fd_ >= 0;
}

ssize_t HostPort::WriteFd(const char* data, std::size_t size) { return ::write(fd_, data, size); }

void HostPort::Flush() {
  while (fd_ >= 0 && !pending_.empty()) {
    ssize_t n = WriteFd(pending_.data(), pending_.size());
    if (n > 0) {
      pending_.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      Lost();
    }
  }
}

int HostPort::Waiting() {
  if (!Service()) return static_cast<int>(early_.size());
  pollfd p{fd_, POLLIN, 0};
  // poll also hands the kernel's pending input to the line discipline, so the
  // count below is current.
  if (::poll(&p, 1, 0) < 0) return 0;
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) < 0) n = 0;
  if (n == 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
    Lost();
    return 0;
  }
  if (n == 0 && (p.revents & POLLIN)) {
    // Readable with nothing to count: end of file on a socket or a hung-up
    // device, or a character that came just now; the read tells which.
    char c;
    ssize_t r = ::read(fd_, &c, 1);
    if (r == 1) early_ += c;
    else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) Lost();
  }
  return n + static_cast<int>(early_.size());
}

std::string HostPort::Read(int max) {
  std::string data;
  if (max <= 0) return data;
  data = early_.substr(0, static_cast<std::size_t>(max));
  early_.erase(0, data.size());
  if (!Service()) return data;
  char buffer[4096];
  while (static_cast<int>(data.size()) < max) {
    std::size_t want = std::min(sizeof buffer, static_cast<std::size_t>(max) - data.size());
    ssize_t n = ::read(fd_, buffer, want);
    if (n > 0) {
      data.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    Lost();  // end of file (hang-up, peer closed) or an error (EIO, ENXIO ...)
    break;
  }
  return data;
}

void HostPort::Write(const std::string& data) {
  if (!wanted_ || !fatal_.empty()) return;
  Service();
  if (fd_ < 0) return;  // lost: what the station sends now goes nowhere, as on a dead line
  pending_ += data;
  if (pending_.size() > kMaxPending) pending_.erase(0, pending_.size() - kMaxPending);
  if (!connecting_) Flush();
}

std::string HostPort::Problem() const {
  if (!fatal_.empty()) return fatal_;
  if (!wanted_) return {};
  if (fd_ >= 0 && !connecting_) return {};
  if (fd_ >= 0 && connecting_ && !wasUp_) return {};  // first connection still being made
  if (!reason_.empty()) return reason_;
  return Name() + (wasUp_ ? " lost, retrying" : " down, retrying");
}

double HostPort::SecondsUntilData() {
  int n = Waiting();
  bool fresh = n > seen_;
  seen_ = n;
  return fresh ? 0 : -1;
}

}  // namespace pf
