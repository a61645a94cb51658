// The platform bundle: idle waits that sleep on the host (or jump the
// virtual clock straight to the next event) and the window refresh.
#include "platform/platform.h"

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pf {
namespace {

// The smallest step a virtual idle takes, so a loop that idles while
// waiting for something always sees time move.
constexpr double kMinVirtualStep = 0.001;  // seconds
// The longest a real idle sleeps: in the window's event wait while serial
// ports must be looked at too (the window cannot wait on them), and
// without a window, where only ports and the clock can wake the program.
constexpr double kMaxWindowPortSlice = 0.05;  // seconds
constexpr double kMaxWindowSlice = 1.0;       // seconds
constexpr double kMaxHeadlessSlice = 0.5;     // seconds

}  // namespace

void Platform::Idle(double maxSeconds) {
  if (!(maxSeconds > 0)) maxSeconds = 0;
  if (clock.IsVirtual()) {
    // Nothing happens between events on a virtual clock, so go straight to
    // the next one: a scripted key or a line the TNC stand-in will send.
    double step = maxSeconds;
    double key = keys.SecondsUntilKey();
    if (key >= 0) step = std::min(step, key);
    for (int n = 1; n <= 4; ++n) {
      SerialPort* port = ports.Com(n);
      if (!port) continue;
      double data = port->SecondsUntilData();
      if (data >= 0) step = std::min(step, data);
    }
    step = std::max(step, kMinVirtualStep);
    static_cast<VirtualClock&>(clock).Advance(step);
    Refresh();
    return;
  }

  Refresh();
  if (keys.KeyWaiting() || quitRequested) return;
  double slice = std::min(maxSeconds, window ? kMaxWindowSlice : kMaxHeadlessSlice);
  std::vector<pollfd> fds;
  for (int n = 1; n <= 4; ++n) {
    SerialPort* port = ports.Com(n);
    if (!port) continue;
    double data = port->SecondsUntilData();
    if (data == 0) return;  // something to read already
    if (data > 0) slice = std::min(slice, data);
    int fd = port->WaitFd();
    if (fd >= 0) fds.push_back({fd, POLLIN, 0});
  }
  // Sleep in the kernel until a port has input or the slice is over; the
  // window is looked at again at least every slice.
  int timeoutMs = static_cast<int>(std::ceil(slice * 1000));
  if (timeoutMs < 1) timeoutMs = 1;
  if (window) {
    // Asleep in the window's event wait; ports with data are looked at
    // between short waits.
    if (!fds.empty()) {
      if (::poll(fds.data(), fds.size(), 0) > 0) return;
      slice = std::min(slice, kMaxWindowPortSlice);
    }
    window->WaitEvents(screen, slice);
  } else if (fds.empty()) {
    clock.Sleep(timeoutMs / 1000.0);
  } else {
    ::poll(fds.data(), fds.size(), timeoutMs);
  }
  Refresh();
}

void Platform::Refresh() {
  if (stopSignal && *stopSignal) quitRequested = true;
  if (!window) return;
  window->Present(screen);
  if (windowKeys) {
    window->Pump(keys, quitRequested);
  } else {
    Keyboard ignored;
    window->Pump(ignored, quitRequested);
  }
}

}  // namespace pf
