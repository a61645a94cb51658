// The PC as one bundle: clock, screen, keyboard, speaker, serial ports and
// files. Station and editor code reach the host only through this.
#pragma once

#include <csignal>
#include <map>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/serial.h"
#include "platform/speaker.h"
#include "platform/window.h"

namespace pf {

struct Platform {
  Clock& clock;
  Screen& screen;
  Keyboard& keys;
  Speaker& speaker;
  PortBank& ports;
  Files& files;
  Window* window = nullptr;  // none when headless
  bool quitRequested = false;  // the window was closed
  bool windowKeys = true;      // false: keys typed in the window are ignored (scripted run)
  // Raised by the program's termination-signal handler; Refresh turns it
  // into quitRequested, so a killed station still quits the normal way.
  const volatile std::sig_atomic_t* stopSignal = nullptr;

  // Sleeps until a key or port data arrives, or `maxSeconds` pass. On the
  // virtual clock it moves time straight to the next key, the next line the
  // TNC stand-in will send, or `maxSeconds`, whichever comes first.
  void Idle(double maxSeconds);
  // Shows the visible page and takes in host events (at most ~60 Hz).
  void Refresh();
};

// Options for a platform.
struct PlatformOptions {
  std::string home = ".";                 // station directory
  bool headless = false;                  // no window, no audio
  bool virtualClock = false;
  double startSeconds = 12 * 3600.0;      // virtual clock start, since midnight
  std::string keyScript;                  // scripted keys (headless or not)
  bool keysFromScript = false;            // use the script instead of the window
  std::map<int, std::string> comOverrides;  // --comN SETTING
  AdapterCaps caps;
  bool mute = false;
  std::string title = "vemo";            // the window's title
};

// Owns every piece and hands out the Platform view.
class PlatformHost {
 public:
  PlatformHost() = default;
  // Builds the host platform; on failure returns nullptr and sets `error`.
  static std::unique_ptr<PlatformHost> Make(const PlatformOptions& options, std::string& error);
  Platform& pf() { return *view_; }

  std::unique_ptr<Clock> clock;
  std::unique_ptr<Screen> screen;
  std::unique_ptr<Keyboard> keys;
  std::unique_ptr<Speaker> speaker;
  std::unique_ptr<PortBank> ports;
  std::unique_ptr<Files> files;
  std::unique_ptr<Window> window;

 private:
  std::unique_ptr<Platform> view_;
};

}  // namespace pf
