// What the host serial device and the TCP port share: a non-blocking file
// descriptor, a queue for writes the host could not take yet, and the
// lost-and-reopen cycle. A port that fails (read or write error, hang-up,
// end of file) closes, says so in Problem() and tries to open again every
// kRetrySeconds of clock time, from whichever call the station makes next.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/serial.h"
#include "platform/serial_host.h"

namespace pf {

class HostPort : public SerialPort {
 public:
  explicit HostPort(Clock& clock) : clock_(clock) {}
  ~HostPort() override;

  bool Open(int baud) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  int Waiting() override;
  std::string Read(int max = 1 << 20) override;
  void Write(const std::string& data) override;
  std::string Problem() const override;
  bool Retrying() const override { return wanted_ && fatal_.empty() && fd_ < 0; }
  // 0 when characters came in since the last call, else -1: characters the
  // station leaves unread (fewer than it waits for) must not wake an idle
  // wait again and again. WaitFd() is -1 while such characters wait, for the
  // same reason; the idle then sleeps its slice and asks again.
  double SecondsUntilData() override;
  int WaitFd() const override { return fd_ >= 0 && !connecting_ && seen_ == 0 ? fd_ : -1; }
  int Reconnects() const override { return reconnects_; }
  bool LinkUp() override { return Service() && !connecting_; }

  // Writes waiting for the host beyond this many characters are dropped.
  static constexpr std::size_t kMaxPending = 65536;

 protected:
  // Opens the descriptor, non-blocking; -1 when it cannot now. May set
  // `connecting_` (the descriptor becomes usable later) or `fatal_` (a
  // setting that no retry will cure, with its text).
  virtual int OpenFd(int baud) = 0;
  // Called while `connecting_`: true once finished (clearing it), false while
  // still in progress; calls Lost() on failure.
  virtual bool FinishConnect() { return true; }
  // Called after every successful opening (to set the modem lines again).
  virtual void Opened() {}
  virtual ssize_t WriteFd(const char* data, std::size_t size);
  // The descriptor failed: close it and wait to retry.
  void Lost();

  Clock& clock_;
  int fd_ = -1;
  bool connecting_ = false;
  std::string fatal_;   // a lasting fault: no retries
  std::string reason_;  // why the last opening failed, when worth saying; still retried

 private:
  // Reopens a lost port when the retry time has come; finishes a connect.
  // False while the port cannot be used.
  bool Service();
  void Flush();
  void CloseFd();
  // The descriptor is usable (opened, or connected).
  void Up();

  bool wanted_ = false;     // the station opened the port and has not closed it
  bool wasUp_ = false;      // it has worked since it was opened
  int reconnects_ = 0;      // times it came back after working and failing
  int baud_ = 9600;
  float lastAttempt_ = 0;   // seconds since midnight of the last attempt to open
  std::string pending_;     // written but not yet taken by the host
  std::string early_;       // read while counting, not yet handed to the station
  int seen_ = 0;            // characters waiting when SecondsUntilData() last looked
};

}  // namespace pf
