// The platform bundle: idle waits that sleep on the host (or jump the
// virtual clock straight to the next event) and the window refresh.
#include "platform/platform.h"

#include <poll.h>

#include <algorithm>
#include <vector>

namespace pf {
namespace {

// The smallest step a virtual idle takes, so a loop that idles while
// waiting for something always sees time move.
constexpr double kMinVirtualStep = 0.001;  // seconds
// The longest a real idle sleeps before looking at the window again.
constexpr double kMaxRealSlice = 0.010;  // seconds

}  // namespace

void Platform::Idle(double maxSeconds) {
  if (maxSeconds < 0) maxSeconds = 0;
  if (clock.IsVirtual()) {
    double step = maxSeconds;
    double key = keys.SecondsUntilKey();
    if (key >= 0) step = std::min(step, key);
    step = std::max(step, kMinVirtualStep);
    static_cast<VirtualClock&>(clock).Advance(step);
    return;
  }
  Refresh();
  if (keys.KeyWaiting() || quitRequested) return;
  double slice = std::min(maxSeconds, kMaxRealSlice);
  std::vector<pollfd> fds;
  int timeoutMs = static_cast<int>(slice * 1000 + 0.5);
  if (timeoutMs < 1) timeoutMs = 1;
  if (fds.empty()) {
    clock.Sleep(timeoutMs / 1000.0);
  } else {
    ::poll(fds.data(), fds.size(), timeoutMs);
  }
  Refresh();
}

void Platform::Refresh() {
  if (!window) return;
  window->Present(screen);
  window->Pump(keys, quitRequested);
}

}  // namespace pf
