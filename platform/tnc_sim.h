// The TNC stand-in: a serial port with a TAPR-style TNC behind it that plays
// a capture of monitored traffic (see tnc_capture.h for the file form) and
// takes the station's commands and transmissions (tnc_commands.h), keeping a
// log of both in order, for tests and for a transmit log.
//
// Settings text (what follows "sim:" in the port-settings file or after a
// --comN option):
//   FILE                     play FILE paced: each line when its offset has
//                            passed since the port was opened
//   FILE@fast                every line as soon as the station has read the
//                            one before (a small backlog is kept ready)
//   FILE@OPT,OPT...          options, any order:
//     fast | paced           as above (paced is the default)
//     loop                   start the capture again after its last line
//     echo=CALL              hear each of the station's own frames back as
//                            repeated by digipeater CALL: "N0CALL>APRS,CALL*:..."
//                            (CALL takes the place of the first path entry)
//     delay=SECONDS          how long after sending the echo is heard (1 s)
//     gps=FILE               a GPS receiver playing the NMEA sentences of FILE
//                            (see tnc_gps.h). Without "spm" it sits behind the
//                            shared-port DTR switch: its sentences come instead
//                            of the TNC's lines while DTR is low
//     gpsevery=SECONDS       one fix every SECONDS (1 s)
//     spm                    the TNC passes the GPS sentences itself, between
//                            monitored lines, whatever DTR says
//   An empty FILE ("sim:" or "sim:@echo=RELAY") plays nothing.
// Relative FILE names resolve against the station directory, matching the
// case of existing folders and files as DOS would ("SYSTEM\DEMO.CAP").
//
// The TNC starts in converse mode as MYCALL NOCALL, UNPROTO CQ, echo and
// AUTOLF off. Monitored lines are printed only in converse mode and from one
// second after the TNC returns to it, so the drain after each command exchange
// does not eat them; none are lost meanwhile, they wait. Lines end with a
// carriage return (and a line feed after "AUTOLF ON"). Drained() holds once
// every capture line (and every echo) was printed and read.
//
// The log holds control-C, command lines and transmitted frames in order,
// and changes of DTR and RTS; LogText() gives one line each:
//   12:00:05 ^C
//   12:00:05 CMD MYCALL N0CALL
//   12:00:07 TX N0CALL>APRS,RELAY:>hello
//   12:00:09 DTR off
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "platform/tnc_capture.h"
#include "platform/tnc_commands.h"
#include "platform/tnc_gps.h"

namespace pf {

struct SimTncOptions {
  std::string capture;     // host path of the capture; empty plays nothing
  bool fast = false;
  bool loop = false;
  std::string echoCall;    // empty: no echo
  double echoDelay = 1.0;  // seconds
  std::string gpsFile;     // host path of the GPS sentences; empty: no GPS
  double gpsEvery = 1.0;   // seconds between fixes
  bool spm = false;        // the TNC passes the GPS sentences
  std::vector<std::string> gpsSentences;  // loaded from gpsFile by Make
};

// Reads the settings text after "sim:". False and an error text when an
// option is not understood.
bool ParseSimSpec(const std::string& text, const std::string& homeDir, SimTncOptions& options,
                  std::string& error);

// The echo of `frame` ("SRC>DEST,PATH:info") as heard after digipeater `call`.
std::string EchoOf(const std::string& frame, const std::string& call);

class SimTncPort : public SerialPort {
 public:
  SimTncPort(Clock& clock, std::vector<CaptureLine> lines, const SimTncOptions& options);
  // Plays the capture text, each line read as it falls due (the port Make
  // builds; the tag keeps `{}` for a capture meaning no lines).
  struct FromText {};
  SimTncPort(Clock& clock, CaptureText capture, const SimTncOptions& options, FromText);
  // Builds the port from a settings text after "sim:"; nullptr and an error
  // text when the text or the capture file is bad.
  static std::unique_ptr<SimTncPort> Make(const std::string& text, const std::string& homeDir,
                                          Clock& clock, std::string& error);

  bool Open(int baud) override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  int Waiting() override;
  std::string Read(int max = 1 << 20) override;
  // The TNC's output goes straight across: neither side needs a new buffer.
  void ReadInto(std::string& to, int max = 1 << 20) override;
  void Write(const std::string& data) override;
  void SetDtr(bool on) override;
  void SetRts(bool on) override;
  bool Dsr() override { return dsr_; }
  // Seconds until new characters arrive: 0 while a backlog waits to be read,
  // else the time to the next capture line or echo; negative when nothing more
  // comes without the station acting (command mode, capture at its end).
  double SecondsUntilData() override;
  bool Drained() const override;

  // For tests and the transmit log.
  bool DtrOn() const { return dtr_; }
  GpsFeed& Gps() { return gps_; }
  bool RtsOn() const { return rts_; }
  void SetDsr(bool on) { dsr_ = on; }
  int Baud() const { return baud_; }
  TncCommandInterpreter& Tnc() { return tnc_; }
  const TncCommandInterpreter& Tnc() const { return tnc_; }
  CapturePlayer& Player() { return player_; }
  const std::deque<TncLogEntry>& Log() const { return tnc_.Log(); }
  // The frames the station transmitted, oldest first.
  std::vector<std::string> Transmitted() const;
  // The command lines the station sent in command mode, oldest first.
  std::vector<std::string> Commands() const;
  // The whole log, one TncLogLine per line.
  std::string LogText() const;
  void SetLogListener(std::function<void(const TncLogEntry&)> listener) {
    tnc_.SetLogListener(std::move(listener));
  }

 private:
  SimTncPort(CapturePlayer player, Clock& clock, const SimTncOptions& options);

  class EchoSink : public TncFrameSink {
   public:
    EchoSink(CapturePlayer& player, std::string call, double delay)
        : player_(player), call_(std::move(call)), delay_(delay) {}
    void Send(const std::string& frame) override;

   private:
    CapturePlayer& player_;
    std::string call_;
    double delay_;
  };

  CapturePlayer player_;
  EchoSink sink_;
  GpsFeed gps_;
  GpsInterleave merged_;
  bool hasGps_ = false, spm_ = false;
  bool gpsSwitched_ = false;   // the DTR switch connects the GPS to the port
  std::string gpsOut_;         // GPS characters waiting while switched
  TncCommandInterpreter tnc_;
  bool open_ = false;
  int baud_ = 0;
  bool dtr_ = false, rts_ = false, dsr_ = true;
};

}  // namespace pf
