// The weather-instrument and DF-unit stand-ins.
#include "platform/device_sim.h"

#include <cctype>

#include "platform/tnc_sim.h"

namespace pf {

std::unique_ptr<DeviceSimPort> DeviceSimPort::Make(const std::string& text, const std::string& homeDir,
                                                   Clock& clock, std::string& error) {
  // The file and option forms are the TNC stand-in's; echo options make no sense here.
  SimTncOptions options;
  if (!ParseSimSpec(text, homeDir, options, error)) return nullptr;
  if (!options.echoCall.empty() || !options.gpsFile.empty() || options.spm) {
    error = "a device stand-in takes only fast, paced and loop";
    return nullptr;
  }
  if (options.capture.empty()) {
    error = "a device stand-in needs a file";
    return nullptr;
  }
  std::vector<CaptureLine> lines;
  if (!LoadCapture(options.capture, lines, error)) return nullptr;
  return std::make_unique<DeviceSimPort>(clock, std::move(lines), options.fast, options.loop);
}

bool DeviceSimPort::Open(int) {
  open_ = true;
  player_.Start();
  return true;
}

void DeviceSimPort::Pump() {
  if (!open_) return;
  // A fast capture played in a loop is always ready: keep a small backlog only.
  while (out_.size() < kBacklog && player_.Ready()) out_ += player_.Take() + "\r\n";
}

int DeviceSimPort::Waiting() {
  Pump();
  return static_cast<int>(out_.size());
}

std::string DeviceSimPort::Read(int max) {
  Pump();
  if (max <= 0) return {};
  std::string taken = out_.substr(0, static_cast<std::size_t>(max));
  out_.erase(0, taken.size());
  return taken;
}

double DeviceSimPort::SecondsUntilData() {
  if (!open_) return -1;
  Pump();
  // Characters the station leaves waiting do not wake it again; only new lines do.
  return player_.SecondsUntilReady();
}

}  // namespace pf
