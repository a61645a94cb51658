// A GPS through gpsd: the port setting "gpsd:HOST:PORT" ("gpsd:" alone is
// localhost:2947, "gpsd:HOST" takes port 2947) connects to the daemon, asks it
// for its raw NMEA stream (?WATCH={"enable":true,"nmea":true}) and hands the
// sentences to the station exactly as a serial GPS would, one a line ending
// CR LF. gpsd's own JSON reports are left out, and so are lines too long for
// a sentence. gpsd greets every new connection with its VERSION report; the
// watch is asked for again each time, so a restarted daemon (or one that was
// not up yet) is picked up by the TCP port's reconnecting every 2 s. The
// station's writes are not passed on: gpsd takes commands, not NMEA.
#pragma once

#include <memory>
#include <string>

#include "platform/serial.h"

namespace pf {

class Clock;

// Reads the text after "gpsd:" into host and port; false and an error text
// when it is not HOST[:PORT].
bool ParseGpsdSpec(const std::string& text, std::string& host, std::string& port, std::string& error);

class GpsdPort : public SerialPort {
 public:
  explicit GpsdPort(std::unique_ptr<SerialPort> connection) : link_(std::move(connection)) {}

  bool Open(int baud) override;
  void Close() override { link_->Close(); }
  bool IsOpen() const override { return link_->IsOpen(); }
  int Waiting() override;
  std::string Read(int max = 1 << 20) override;
  void Write(const std::string&) override {}
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  std::string Problem() const override { return link_->Problem(); }
  double SecondsUntilData() override;
  int WaitFd() const override { return link_->WaitFd(); }
  int Reconnects() const override { return link_->Reconnects(); }

  // Lines of gpsd's longer than this are dropped (NMEA allows 82 characters).
  static constexpr std::size_t kMaxLine = 200;
  // Sentences waiting for the station beyond this many characters are dropped, oldest first.
  static constexpr std::size_t kMaxWaiting = 8192;
  static constexpr const char* kWatch = "?WATCH={\"enable\":true,\"nmea\":true}\n";

  long WatchesSent() const { return watches_; }

 private:
  void Pull();

  std::unique_ptr<SerialPort> link_;
  std::string partial_;   // a line of gpsd's not ended yet
  std::string out_;       // sentences for the station
  bool skipping_ = false; // inside an over-long line
  std::size_t seen_ = 0;  // characters waiting when SecondsUntilData() last looked
  long watches_ = 0;
  int reconnects_ = 0;    // the link's reconnections already seen
};

}  // namespace pf
