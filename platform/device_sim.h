// Stand-ins for the devices a station can have on its auxiliary port when
// the hardware is not there: a U-II weather instrument ("wx:FILE") or a DF
// unit ("df:FILE"). Both play a small text file in the form of the TNC
// stand-in's captures (tnc_capture.h: an optional time offset in seconds, a
// blank, then the line): each line goes out as the device would send it,
// followed by CR LF. For the weather instrument a line is one 15-character
// reading; for a Doppler DF unit one bearing number; for the home-built DF
// unit a run of its direction characters ("@" to "O", "`" to "o").
//
//   COM2 = wx:SYSTEM/WXDEMO.DAT           paced: each line at its offset
//   COM2 = df:SYSTEM/DFDEMO.DAT@fast      all lines at once
//   COM2 = wx:SYSTEM/WXDEMO.DAT@loop      from the start again after the end
//
// Options after "@", comma separated: paced (default), fast, loop. What the
// station writes to the device is dropped; DSR reads ready.
#pragma once

#include <memory>
#include <string>

#include "platform/serial.h"
#include "platform/tnc_capture.h"

namespace pf {

class DeviceSimPort : public SerialPort {
 public:
  DeviceSimPort(Clock& clock, std::vector<CaptureLine> lines, bool fast, bool loop)
      : player_(clock, std::move(lines), fast, loop) {}
  // From the text after "wx:" or "df:"; nullptr and an error text when bad.
  static std::unique_ptr<DeviceSimPort> Make(const std::string& text, const std::string& homeDir,
                                             Clock& clock, std::string& error);

  bool Open(int) override;
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  int Waiting() override;
  std::string Read(int max = 1 << 20) override;
  void Write(const std::string&) override {}
  void SetDtr(bool) override {}
  void SetRts(bool) override {}
  bool Dsr() override { return true; }
  double SecondsUntilData() override;
  bool Drained() const override { return player_.Started() && player_.Finished() && out_.empty(); }

  // Lines are taken from the file while fewer characters than this wait, so a
  // station that does not read holds a small backlog, not the whole file.
  static constexpr std::size_t kBacklog = 1024;

 private:
  void Pump();

  CapturePlayer player_;
  std::string out_;
  bool open_ = false;
};

}  // namespace pf
