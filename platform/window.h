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

// A pointing device over the picture: where it last was, in picture pixels,
// and the buttons pressed since the last look.
struct MouseState {
  int x = -1, y = -1;
  bool moved = false, left = false, right = false;
};

// Picture pixel (x, y) under window pixel (wx, wy) of a `windowW` x `windowH`
// window showing a picture `pictureH` lines high; false on the black border.
bool WindowToPicture(int wx, int wy, int windowW, int windowH, int pictureH, int& x, int& y);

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
  // What the pointing device did since the last call; false when nothing.
  virtual bool TakeMouse(MouseState& state) {
    (void)state;
    return false;
  }
};

// An SDL window, or nullptr with `error` set (no display: the error says so
// and tells how to run headless).
std::unique_ptr<Window> MakeSdlWindow(std::string& error, const std::string& title = "vemo");

}  // namespace pf
