// The PC serial ports COM1..COM4 as the station uses them: opened at a speed
// with 8 data bits, no parity, one stop bit and the handshake lines ignored;
// a count of waiting characters; reads and writes; the DTR and RTS lines set
// and DSR read. What stands behind each COM name (a host serial device, a TCP
// connection, the built-in TNC stand-in) comes from the port-settings file.
//
// Port-settings file "PORTS.CFG" in the station directory, one line a port:
//   COM1 = sim:SYSTEM/DEMO.CAP        TNC stand-in playing a capture, paced
//   COM1 = sim:SYSTEM/DEMO.CAP@fast   ... as fast as the station reads
//   COM2 = /dev/ttyUSB0               a host serial device
//   COM3 = tcp:localhost:8001         a TCP connection (serial server, TNC)
//   COM3 = kiss:/dev/ttyUSB1          a KISS TNC (or kiss:tcp:HOST:PORT), shown
//                                     to the station as a TAPR-style TNC
//   COM2 = gpsd:localhost:2947        a GPS through gpsd (see serial_gpsd.h);
//                                     "gpsd:" alone is localhost:2947
//   COM2 = wx:SYSTEM/WXDEMO.DAT       a weather-instrument or DF-unit stand-in
//   COM2 = df:SYSTEM/DFDEMO.DAT@fast  playing a file (see device_sim.h)
//   COM3 = aprsis:HOST:PORT           an APRS-IS server, shown to the station as a
//                                     TAPR-style TNC (options: platform/tnc_aprsis.h)
//   COM4 = none                       absent
// COM names are taken in any case, blanks around "=" are optional. Blank lines
// and lines starting with "#" are ignored, as is the rest of a line from a "#"
// that follows a blank. A COM name not listed is absent.
// The stand-in's options are described in platform/tnc_sim.h.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace pf {

class Clock;

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens (or reopens) at `baud`. False when it cannot be opened now.
  virtual bool Open(int baud) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Characters waiting to be read.
  virtual int Waiting() = 0;
  // Reads up to `max` waiting characters; never blocks.
  virtual std::string Read(int max = 1 << 20) = 0;
  // Read(), the characters put at the end of `to`.
  virtual void ReadInto(std::string& to, int max = 1 << 20) { to += Read(max); }
  virtual void Write(const std::string& data) = 0;
  virtual void SetDtr(bool on) = 0;
  virtual void SetRts(bool on) = 0;
  virtual bool Dsr() = 0;
  // Empty while healthy; otherwise a short text for the status row
  // ("COM1 lost, retrying"). A lost port keeps trying to reopen itself.
  virtual std::string Problem() const { return {}; }
  // True while the port cannot be used but keeps trying to open itself (a
  // device not plugged in yet, a lost connection); false when open, closed
  // by the station, or refused for good.
  virtual bool Retrying() const { return false; }
  // Seconds until characters will be waiting (0 = now, negative = unknown or
  // never); lets a virtual-clock run skip ahead to the next received line.
  virtual double SecondsUntilData() { return Waiting() > 0 ? 0 : -1; }
  // A host file descriptor to sleep on while idle, or -1.
  virtual int WaitFd() const { return -1; }
  // How often the port came back after being lost; when it changes, the
  // device behind it may have restarted and want initialising again.
  virtual int Reconnects() const { return 0; }
  // The TNC stand-in has played all of its capture and the station has read it.
  virtual bool Drained() const { return false; }
  // A remark of the far end for the status row (an APRS-IS server's login
  // answer), empty when there is none new; taking it clears it.
  virtual std::string TakeRemark() { return {}; }
  // Written characters reach the device now (false while a connection is
  // still being made or the port is lost and retrying).
  virtual bool LinkUp() { return IsOpen(); }

  // The name the port goes by in Problem() texts ("COM1"); PortBank sets it.
  void SetName(const std::string& name) { name_ = name; }
  const std::string& Name() const { return name_; }

 protected:
  std::string name_ = "port";
};

// Makes a port from a settings text ("sim:FILE", "sim:FILE@fast", "tcp:H:P",
// a device path). Relative file names resolve against `homeDir`.
// Returns nullptr and an error text for a text it does not understand.
std::unique_ptr<SerialPort> MakePort(const std::string& setting, const std::string& homeDir,
                                     Clock& clock, std::string& error);

// The four COM ports.
class PortBank {
 public:
  // Reads the port-settings file; `overrides` (from the command line) win.
  // Returns an error text, empty when fine (a missing file is fine).
  std::string Configure(const std::string& settingsFile, const std::string& homeDir,
                        const std::map<int, std::string>& overrides, Clock& clock);
  // Port 1..4, nullptr when absent.
  SerialPort* Com(int n) const;
  void Set(int n, std::unique_ptr<SerialPort> port);
  std::string Setting(int n) const;

 private:
  std::unique_ptr<SerialPort> ports_[4];
  std::string specs_[4];
};

}  // namespace pf
