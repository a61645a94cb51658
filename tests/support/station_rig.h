// A whole station for tests in one line: the test platform (virtual clock,
// scripted keys, recording speaker, temporary station directory) and a
// Station on it, with helpers to put the TNC stand-in on a port, write
// files, start up and run main-loop passes until a condition or a time.
//
//   Rig rig(TemplateDir());
//   pf::SimTncPort& tnc = rig.Sim(1, "0 N0CALL>APRS:>hello\n");
//   rig.StartUp();
//   rig.RunUntil([&] { return rig.st.core.rxLineCount > 0; }, 10);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/tnc_sim.h"
#include "station/station.h"
#include "tests/support/test_platform.h"

class FakePort;

// Test platform options starting from a copy of the station directory template.
inline TestPlatformOptions TemplateDir() {
  TestPlatformOptions o;
  o.stationDir = true;
  return o;
}

struct Rig {
  Rig() : Rig(TestPlatformOptions{}) {}
  explicit Rig(const TestPlatformOptions& options);

  // Puts the TNC stand-in on COM `n` playing `capture` (capture text, see
  // platform/tnc_capture.h); `options` as after "sim:FILE@" ("fast", "echo=RELAY").
  pf::SimTncPort& Sim(int n = 1, const std::string& capture = "", const std::string& options = "");
  // Puts a FakePort on COM `n`.
  FakePort& Fake(int n = 1);
  // Writes a text file (lines end CR LF) into the station directory.
  void Write(const std::string& dosName, const std::vector<std::string>& lines);
  // Runs StartUp with a station command line ("/B", "/XYZ").
  void StartUp(const std::string& commandLine = "");
  // Runs passes until `done` holds or `seconds` of clock time passed; true when done.
  bool RunUntil(const std::function<bool()>& done, double seconds);
  // Runs passes for `seconds` of clock time (or until the program ends).
  void RunFor(double seconds);
  // Text of a row of the drawing page (80 characters).
  std::string Row(int row) const { return tp.screen.RowText(row); }
  // True when any row shows `text`.
  bool ScreenHas(const std::string& text) const;
  // The stand-in's command lines, oldest first.
  std::vector<std::string> Commands() const;

  TestPlatform tp;
  Station st;
  pf::SimTncPort* sim = nullptr;
};

// A serial port whose received characters a test hands over exactly, and
// which keeps everything the station wrote.
class FakePort : public pf::SerialPort {
 public:
  bool Open(int baud) override {
    this->baud = baud;
    open = true;
    return true;
  }
  void Close() override { open = false; }
  bool IsOpen() const override { return open; }
  int Waiting() override { return static_cast<int>(incoming.size()); }
  std::string Read(int max = 1 << 20) override {
    std::string out = incoming.substr(0, static_cast<size_t>(max));
    incoming.erase(0, out.size());
    return out;
  }
  void Write(const std::string& data) override { sent += data; }
  void SetDtr(bool on) override { dtr = on; }
  void SetRts(bool on) override { rts = on; }
  bool Dsr() override { return dsr; }
  int Reconnects() const override { return reconnects; }

  std::string incoming;  // characters waiting to be read
  std::string sent;      // everything written
  bool open = false, dtr = false, rts = false, dsr = true;
  int baud = 0;
  int reconnects = 0;  // times the line "came back"
};
