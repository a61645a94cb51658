// A KISS TNC (a hardware TNC in KISS mode, or a sound-card modem program
// offering KISS over TCP) made to look like a TAPR-style TNC in converse
// mode: the station's commands go to the same command interpreter the
// stand-in uses, its converse lines leave as AX.25 UI frames in KISS framing,
// and received UI frames come back as monitor lines "SRC>DEST,DIGI*:info".
//
// Settings text: "kiss:" followed by the line it runs on, as for any port:
//   COM1 = kiss:/dev/ttyUSB0          KISS on a serial device
//   COM1 = kiss:tcp:localhost:8001    KISS over TCP
// The TNC must already be in KISS mode; only port 0 of a multi-port TNC is
// used. Frames other than UI frames (connected-mode traffic) are not shown.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/serial.h"
#include "platform/tnc_commands.h"

namespace pf {

// AX.25 UI command frame (addresses, control, PID, info; no flags, no FCS)
// from a monitor line; false when a callsign cannot be carried (more than 6
// characters before the SSID, SSID above 15, more than 8 digipeaters).
bool EncodeUiFrame(const std::string& monitorLine, std::string& frame);
// Monitor line from an AX.25 frame; false when it is no UI frame or is
// malformed. The last digipeater that has repeated the frame carries "*".
bool DecodeUiFrame(const std::string& frame, std::string& monitorLine);

// KISS framing: FEND, command byte 0 (data, port 0), the escaped frame, FEND.
std::string KissWrap(const std::string& frame);

// Collects KISS frames from a byte stream.
class KissDecoder {
 public:
  // Adds received bytes; complete data frames of port 0 join Frames().
  void Add(const std::string& bytes);
  std::deque<std::string>& Frames() { return frames_; }

  // Longest frame kept; a longer run without a frame end is dropped.
  static constexpr std::size_t kMaxFrame = 1024;

 private:
  std::string current_;
  bool inFrame_ = false;
  bool escape_ = false;
  bool overflow_ = false;
  std::deque<std::string> frames_;
};

class KissTncPort : public SerialPort {
 public:
  KissTncPort(std::unique_ptr<SerialPort> line, Clock& clock);

  bool Open(int baud) override { return line_->Open(baud); }
  void Close() override { line_->Close(); }
  bool IsOpen() const override { return line_->IsOpen(); }
  int Waiting() override;
  std::string Read(int max = 1 << 20) override;
  void Write(const std::string& data) override { tnc_.Input(data); }
  void SetDtr(bool on) override { line_->SetDtr(on); }
  void SetRts(bool on) override { line_->SetRts(on); }
  bool Dsr() override { return line_->Dsr(); }
  std::string Problem() const override;
  double SecondsUntilData() override;
  int WaitFd() const override { return line_->WaitFd(); }
  int Reconnects() const override { return line_->Reconnects(); }

  TncCommandInterpreter& Tnc() { return tnc_; }
  // Frames the station sent that AX.25 cannot carry (bad callsign or path).
  int Refused() const { return link_.refused; }
  // Frames waiting for the link (a TCP connection still being made or lost
  // and retrying), and frames given up because too many waited.
  int FramesWaiting() const { return static_cast<int>(link_.waiting.size()); }
  int NotSent() const { return link_.dropped; }
  static constexpr std::size_t kMaxWaiting = 32;

 private:
  struct Link : TncFrameSource, TncFrameSink {
    explicit Link(SerialPort& line) : line(line) {}
    bool Ready() override;
    std::string Take() override;
    double SecondsUntilReady() override { return Ready() ? 0 : -1; }
    bool Finished() const override { return false; }
    void Send(const std::string& monitorLine) override;
    void Flush();  // hands the waiting frames to the line once it is up

    SerialPort& line;
    KissDecoder decoder;
    std::deque<std::string> lines;    // decoded monitor lines
    std::deque<std::string> waiting;  // KISS-wrapped frames not yet written
    int refused = 0;
    int dropped = 0;
  };

  std::unique_ptr<SerialPort> line_;
  Link link_;
  TncCommandInterpreter tnc_;
  std::size_t seen_ = 0;  // output waiting when SecondsUntilData() last looked
};

}  // namespace pf
