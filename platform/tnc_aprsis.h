// An APRS-IS server (the internet feed of APRS) made to look like a
// TAPR-style TNC: the station's commands go to the same command interpreter
// the stand-in uses, each line the server sends becomes a monitor line
// "SRC>DEST,PATH:info", and the station's converse lines may go to the
// server.
//
// Settings text:
//   COM1 = aprsis:HOST:PORT                      receive only, filter around
//                                                the own position
//   COM1 = aprsis:HOST:PORT@pass=12345           with a passcode (still
//                                                receive only)
//   COM1 = aprsis:HOST:PORT@pass=12345,tx        ... and the station's own
//                                                lines go to the server
//   COM1 = aprsis:HOST:PORT@filter=r/40/-83/50   a server-side filter of one's
//                                                own ("filter=none": no filter)
// Options may come in any order, separated by ",".
//
// On every connection, once the station has set MYCALL, the port logs in:
//   user CALL pass CODE vers vemo 7.2a filter F
// CODE is -1 (receive only) without a passcode. Without a filter option the
// filter is a range of kDefaultRangeKm around the own position, taken from
// the station's own position report the first time one passes through the
// port (sent as "#filter ..." then); before that there is none.
//
// Server lines starting "#" are remarks (greeting, login answer, keep-alive):
// never decoded, the newest kept for the status row (Remark()). Lines longer
// than kMaxLine are dropped whole. The station's own lines go to the server
// only with a passcode and the "tx" option, after the login, with the path
// "TCPIP*"; otherwise they are withheld (counted). The passcode is a secret:
// it is never part of a Problem() or error text nor of the transmit log.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/serial.h"
#include "platform/tnc_commands.h"

namespace pf {

struct AprsIsOptions {
  std::string host;
  std::string port;
  std::string passcode;   // digits; empty: receive only
  bool transmit = false;  // send the station's own lines (needs a passcode)
  bool filterGiven = false;
  std::string filter;     // with filterGiven: the filter as given (empty: none)
};

// Reads the settings text after "aprsis:". False and an error text (which
// never holds the passcode) when it is not understood.
bool ParseAprsIsSpec(const std::string& text, AprsIsOptions& options, std::string& error);

// The login line (without its line end) for `call`; `filter` empty: none.
std::string AprsIsLogin(const std::string& call, const std::string& passcode, const std::string& filter);

// The default filter around the position of an own report's information
// field ("!4000.00N/08300.00W-..."), e.g. "r/40.00/-83.00/100"; empty when it
// holds no plain position.
std::string AprsIsRangeFilter(const std::string& info);

class AprsIsPort : public SerialPort {
 public:
  AprsIsPort(std::unique_ptr<SerialPort> line, const AprsIsOptions& options, Clock& clock);

  bool Open(int baud) override;
  void Close() override { line_->Close(); }
  bool IsOpen() const override { return line_->IsOpen(); }
  int Waiting() override;
  std::string Read(int max = 1 << 20) override;
  void Write(const std::string& data) override;
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  std::string Problem() const override;
  double SecondsUntilData() override;
  int WaitFd() const override { return line_->WaitFd(); }
  int Reconnects() const override { return line_->Reconnects(); }
  bool LinkUp() override { return line_->LinkUp(); }

  // The newest server remark without its "#" ("logresp N0CALL unverified,
  // server T2TEST"), cut to kMaxRemark characters, or empty; taking it
  // clears it.
  std::string TakeRemark() override;
  TncCommandInterpreter& Tnc() { return tnc_; }
  int Withheld() const { return link_.withheld; }
  int Sent() const { return link_.sent; }
  bool LoggedIn() const { return link_.loggedIn; }

  static constexpr std::size_t kMaxLine = 512;
  static constexpr std::size_t kMaxQueue = 200;
  static constexpr std::size_t kMaxRemark = 78;
  static constexpr int kDefaultRangeKm = 100;

 private:
  struct Link : TncFrameSource, TncFrameSink {
    Link(SerialPort& line, const AprsIsOptions& options) : line(line), options(options) {}
    bool Ready() override;
    std::string Take() override;
    double SecondsUntilReady() override { return Ready() ? 0 : -1; }
    bool Finished() const override { return false; }
    void Send(const std::string& monitorLine) override;
    void Receive(const std::string& bytes);

    SerialPort& line;
    const AprsIsOptions& options;
    std::string partial;          // received text after the last line end
    bool overlong = false;        // the line being gathered is too long: drop it
    std::deque<std::string> lines;
    std::string remark;
    bool loggedIn = false;
    int loginGeneration = -1;     // Reconnects() of the connection logged in on
    std::string filter;           // the filter in force (given, or found)
    int withheld = 0;
    int sent = 0;
  };
  void Service();

  AprsIsOptions options_;
  std::unique_ptr<SerialPort> line_;
  Link link_;
  TncCommandInterpreter tnc_;
  std::size_t seen_ = 0;
};

}  // namespace pf
