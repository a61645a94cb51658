// Serial ports backed by the host: a serial device through termios, or a TCP
// connection to a networked TNC or serial server. Both survive the far end
// going away (a USB adapter pulled, a server restarted): Problem() says so
// and the port tries to reopen itself every kRetrySeconds of clock time.
// Problem() texts are short enough for the status box:
//   "COM1 lost, retrying"   it worked and failed (unplugged, hung up, closed)
//   "COM1 down, retrying"   it has not opened yet (no device, no server)
//   "COM1 not permitted"    the user may not open the device (still retried)
//   "COM1 bad baud 1234"    a speed the host cannot set (not retried)
//   "COM1 not serial"       the path is no serial device (not retried)
#pragma once

#include <memory>
#include <string>

#include "platform/serial.h"

namespace pf {

class Clock;

// Seconds of clock time between attempts to reopen a lost port.
constexpr double kRetrySeconds = 2.0;

std::unique_ptr<SerialPort> MakeDevicePort(const std::string& path, Clock& clock);
std::unique_ptr<SerialPort> MakeTcpPort(const std::string& host, const std::string& port, Clock& clock);

}  // namespace pf
