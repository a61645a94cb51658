// Moving characters between a pseudo-terminal master and the TNC stand-in.
#include "platform/tnc_pty.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace pf {

// Bridges a non-blocking pseudo-terminal master and the simulated port. Create() must succeed
// before Pump() can move anything. Pump() first drains the station's bytes into the port, then
// carries the port's output back through pending_, which holds what the pseudo-terminal has not
// yet accepted. A caller waits by SecondsUntilData() for timed output, or for writability while
// pending_ holds characters.
bool PtyTnc::Create(std::string& error) {
  Close();
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) < 0 || ::unlockpt(master_) < 0) {
    error = std::string("cannot make a pseudo-terminal: ") + std::strerror(errno);
    Close();
    return false;
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    error = "cannot name the pseudo-terminal";
    Close();
    return false;
  }
  slavePath_ = name;
  // On Linux, reading the master fails with EIO once no slave descriptor is open. Keeping this one
  // open means Pump() meets EAGAIN instead when the station closes the device.
  slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t;
  if (slave_ < 0 || ::tcgetattr(slave_, &t) < 0) {
    error = "cannot open " + slavePath_;
    Close();
    return false;
  }
  ::cfmakeraw(&t);
  ::tcsetattr(slave_, TCSANOW, &t);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

void PtyTnc::Close() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
  slave_ = master_ = -1;
  pending_.clear();
}

bool PtyTnc::Pump() {
  if (master_ < 0) return false;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      if (!sim_->IsOpen()) sim_->Open(9600);
      sim_->Write(std::string(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return false;
  }
  for (;;) {
    // Refilled only when empty, so characters keep their order: if 300 of 1024 are written, the
    // other 724 go before anything newer is read.
    if (pending_.empty() && sim_->IsOpen() && sim_->Waiting() > 0) pending_ = sim_->Read(kChunk);
    if (pending_.empty()) break;
    ssize_t n = ::write(master_, pending_.data(), pending_.size());
    if (n > 0) {
      pending_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;  // the station is behind
    return false;
  }
  return true;
}

double PtyTnc::SecondsUntilData() {
  if (!pending_.empty()) return -1;  // waiting for the station to read, not for time
  if (!sim_->IsOpen()) return -1;
  return sim_->SecondsUntilData();
}

}  // namespace pf
