// The command language of a TAPR-style TNC, as the station speaks it: control-C
// enters command mode and prints "cmd:", one-line commands (MYCALL, MYALIAS,
// UNPROTO ... VIA ..., BEACON, BTEXT, ECHO, AUTOLF, BKONDEL, anything else is
// accepted and kept), CONV or K returns to converse mode, where every line ended by a
// carriage return is sent as one unproto frame MYCALL>DEST,PATH:text.
//
// This module only interprets; where received frames come from (a capture
// player, a KISS TNC) and where sent frames go (a log, a KISS TNC) sits
// behind the two small interfaces below, so any frame backend can wear the
// same command language.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pf {

class Clock;

// Seconds since Restart(), built from the clock's seconds since midnight:
// passing midnight does not step it back, and a clock set backwards (GPS time
// lock) holds it still instead.
class ElapsedTime {
 public:
  explicit ElapsedTime(Clock& clock) : clock_(clock) {}
  void Restart();
  double Seconds();
  Clock& clock() { return clock_; }

 private:
  Clock& clock_;
  bool started_ = false;
  float last_ = 0;     // clock reading at the previous call, seconds since midnight
  double total_ = 0;   // seconds since Restart()
};

// Received frames, in monitor text form "SRC>DEST,DIGI*:info" (no line end).
class TncFrameSource {
 public:
  virtual ~TncFrameSource() = default;
  // True when a frame is ready now; Take() then returns it.
  virtual bool Ready() = 0;
  virtual std::string Take() = 0;
  // Take(), the frame put at the end of `out`: a source holding its frames as
  // text copies them straight there, with no string of their own between.
  virtual void TakeInto(std::string& out) {
    if (out.empty()) out = Take();
    else out += Take();
  }
  // Seconds until the next frame is ready (0 = now), negative when none is
  // expected.
  virtual double SecondsUntilReady() = 0;
  // Every frame this source will ever give has been taken.
  virtual bool Finished() const = 0;
};

// Frames to put on the air, in monitor text form "SRC>DEST,PATH:info".
class TncFrameSink {
 public:
  virtual ~TncFrameSink() = default;
  virtual void Send(const std::string& frame) = 0;
};

// One thing the station told the TNC, in the order it happened.
struct TncLogEntry {
  enum Kind { kControlC, kCommand, kFrame, kModem };
  Kind kind;
  std::string text;   // command line as sent, frame in monitor form, "DTR on" ...
  std::string time;   // clock time "HH:MM:SS" when it happened
};

// "12:00:05 ^C", "12:00:05 CMD MYCALL N0CALL", "12:00:07 TX N0CALL>APRS:>hi",
// "12:00:09 DTR off": one line of a transmit log.
std::string TncLogLine(const TncLogEntry& entry);

class TncCommandInterpreter {
 public:
  // `source` may be null (nothing is ever received).
  TncCommandInterpreter(Clock& clock, TncFrameSource* source, TncFrameSink* sink);

  // Characters the station wrote.
  void Input(const std::string& data);
  // Moves received frames that are due into the output (not in command mode,
  // nor for a moment after leaving it, nor beyond a small backlog).
  void Pump();
  std::size_t OutputSize() const { return out_.size(); }
  std::string TakeOutput(std::size_t max);
  // TakeOutput(), the characters put at the end of `to`; the output keeps
  // its buffer for the next ones.
  void TakeOutputInto(std::string& to, std::size_t max);
  // Seconds until new output appears (0 = now), negative when none is expected
  // before the station does something.
  double SecondsUntilOutput();
  // The source has nothing more and every character was taken.
  bool Finished() const;

  bool InCommandMode() const { return commandMode_; }
  const std::string& MyCall() const { return myCall_; }
  const std::string& MyAlias() const { return myAlias_; }
  const std::string& UnprotoDest() const { return unprotoDest_; }
  const std::vector<std::string>& UnprotoPath() const { return unprotoPath_; }
  // A setting given with any other command ("BEACON" -> "E 120"), empty if none.
  std::string Setting(const std::string& name) const;
  bool Echo() const { return echo_; }
  bool AutoLf() const { return autoLf_; }

  // Entries the station caused; the oldest are dropped beyond kLogCapacity.
  const std::deque<TncLogEntry>& Log() const { return log_; }
  // Records an event of the port itself (modem lines).
  void Note(TncLogEntry::Kind kind, const std::string& text);
  // Called for every new log entry as it happens (a transmit log file).
  void SetLogListener(std::function<void(const TncLogEntry&)> listener) {
    listener_ = std::move(listener);
  }

  static constexpr std::size_t kLogCapacity = 20000;
  // Longest converse line sent as one frame (the TNC's PACLEN); longer
  // lines go out in pieces of this many characters.
  static constexpr std::size_t kPacLen = 256;
  // Longest command line kept; the rest of the line is dropped.
  static constexpr std::size_t kMaxCommand = 256;
  // Received text is moved into the output while it holds fewer characters
  // than this, so it stays small when the station reads slowly.
  static constexpr std::size_t kBacklog = 64;
  // Seconds after leaving command mode before monitored frames flow again, so
  // the drain the station does after each exchange does not eat them.
  static constexpr double kSettleSeconds = 1.0;

 private:
  void EndLine();
  void Command(const std::string& line);
  void Transmit(const std::string& text);
  void Prompt(const std::string& answer);
  void Emit(const std::string& text) { out_ += text; }
  std::string Eol() const { return autoLf_ ? "\r\n" : "\r"; }
  void Record(TncLogEntry::Kind kind, const std::string& text);

  Clock& clock_;
  ElapsedTime elapsed_;
  TncFrameSource* source_;
  TncFrameSink* sink_;
  std::string out_;          // characters waiting for the station
  std::string line_;         // line being typed by the station
  bool commandMode_ = false;
  double settleUntil_ = 0;   // elapsed seconds
  std::string myCall_ = "NOCALL";
  std::string myAlias_;
  std::string unprotoDest_ = "CQ";
  std::vector<std::string> unprotoPath_;
  bool echo_ = false;
  bool lineEchoed_ = false;  // the carriage return of the line just ended was echoed
  bool autoLf_ = false;
  bool bkOnDel_ = true;      // echo a deletion as backspace-blank-backspace, else "\"
  std::map<std::string, std::string> settings_;
  std::deque<TncLogEntry> log_;
  std::function<void(const TncLogEntry&)> listener_;
};

}  // namespace pf
