// The host window that shows the station's visible page: a 4:3 picture
// fitted to the window without blends, resizable, F11 toggles full screen. Key presses in
// the window become PC key texts in the keyboard's queue; closing the window
// asks the program to quit the way its own quit key does.
#pragma once

#include <memory>
#include <string>

namespace pf {

class Screen;
class Keyboard;

class Window {
 public:
  virtual ~Window() = default;
  // Shows the visible page if it changed (at most about 60 times a second).
  virtual void Present(const Screen& screen) = 0;
  // Moves host events into the keyboard queue; sets `quit` when the window
  // was closed.
  virtual void Pump(Keyboard& keys, bool& quit) = 0;
  // Sleeps until a host event comes or `maxSeconds` pass; sooner when a
  // changed picture is waiting to be shown.
  virtual void WaitEvents(const Screen& screen, double maxSeconds) = 0;
};

// An SDL window, or nullptr with `error` set (no display: the error says so
// and tells how to run headless).
std::unique_ptr<Window> MakeSdlWindow(std::string& error, const std::string& title = "vemo");

}  // namespace pf
