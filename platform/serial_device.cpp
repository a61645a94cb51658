// A host serial device (/dev/ttyUSB0, /dev/ttyS0, a pseudo-terminal) through
// termios: raw 8N1, no flow control, modem status ignored (CLOCAL), reads
// that never block; DTR and RTS through the modem-control ioctls.
#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/serial_host_port.h"

namespace pf {

namespace {

struct Speed {
  int baud;
  speed_t code;
};
constexpr Speed kSpeeds[] = {{50, B50},       {75, B75},       {110, B110},     {134, B134},
                             {150, B150},     {200, B200},     {300, B300},     {600, B600},
                             {1200, B1200},   {1800, B1800},   {2400, B2400},   {4800, B4800},
                             {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},
                             {115200, B115200}, {230400, B230400}};

class DevicePort : public HostPort {
 public:
  DevicePort(std::string path, Clock& clock) : HostPort(clock), path_(std::move(path)) {}

  void SetDtr(bool on) override {
    dtr_ = on ? 1 : 0;
    ApplyLine(TIOCM_DTR, on);
  }
  void SetRts(bool on) override {
    rts_ = on ? 1 : 0;
    ApplyLine(TIOCM_RTS, on);
  }
  bool Dsr() override {
    int status = 0;
    // A device without modem lines (a pseudo-terminal) reads as ready.
    if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &status) < 0) return true;
    return (status & TIOCM_DSR) != 0;
  }

 protected:
  int OpenFd(int baud) override {
    const Speed* speed = nullptr;
    for (const Speed& s : kSpeeds)
      if (s.baud == baud) speed = &s;
    if (!speed) {
      fatal_ = Name() + " bad baud " + std::to_string(baud);
      return -1;
    }
    int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      // Worth saying: the cure (group "dialout", or the device's mode) is
      // not to wait.
      if (errno == EACCES || errno == EPERM) reason_ = Name() + " not permitted";
      return -1;
    }
    termios t;
    if (::tcgetattr(fd, &t) < 0) {
      ::close(fd);
      fatal_ = Name() + " not serial";
      return -1;
    }
    ::cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // One character minimum, so an empty non-blocking read says EAGAIN and a
    // read of nothing means the device hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speed->code);
    ::cfsetospeed(&t, speed->code);
    if (::tcsetattr(fd, TCSANOW, &t) < 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  void Opened() override {
    // A reopened device gets back the lines the station had set.
    if (dtr_ >= 0) ApplyLine(TIOCM_DTR, dtr_ == 1);
    if (rts_ >= 0) ApplyLine(TIOCM_RTS, rts_ == 1);
  }

 private:
  void ApplyLine(int bit, bool on) {
    // Devices without modem lines refuse; the setting is kept regardless.
    if (fd_ >= 0) ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
  }

  std::string path_;
  int dtr_ = -1, rts_ = -1;  // -1 not set by the station, else 0/1
};

}  // namespace

std::unique_ptr<SerialPort> MakeDevicePort(const std::string& path, Clock& clock) {
  return std::make_unique<DevicePort>(path, clock);
}

}  // namespace pf
