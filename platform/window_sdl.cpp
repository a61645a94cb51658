// The SDL window: shows the visible page as a 4:3 picture fitted to the
// window (nearest-neighbour, whole multiples where it fits, centred on black),
// redraws at most about 60 times a second and only when the picture changed,
// sleeps in the host's event wait while idle, and turns host key presses into
// PC key texts. F11 toggles full screen; the station has no use for that key.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/keyboard.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/sdl_calls.h"
#include "platform/window.h"

namespace pf {
namespace {

constexpr Uint64 kMinFrameMs = 16;  // about 60 pictures a second at most

// PC scan codes of the letter keys, for Alt-letter texts.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The PC key text of a key press; empty when the key gives text through the
// text-input events instead (or means nothing to the PC).
std::string PcKey(SDL_Keycode sym, Uint16 mod) {
  bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL, alt = mod & KMOD_LALT;
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    int n = static_cast<int>(sym - SDLK_F1);
    if (alt) return ExtendedKey(scan::AltF1 + n);
    if (ctrl) return ExtendedKey(scan::CtrlF1 + n);
    if (shift) return ExtendedKey(scan::ShiftF1 + n);
    return ExtendedKey(scan::F1 + n);
  }
  struct Nav {
    SDL_Keycode sym, kp;
    int code, ctrlCode;
    char shifted;  // the keypad digit a shifted cursor key gives
  };
  static const Nav kNav[] = {
      {SDLK_UP, SDLK_KP_8, scan::Up, 0, '8'},
      {SDLK_DOWN, SDLK_KP_2, scan::Down, 0, '2'},
      {SDLK_LEFT, SDLK_KP_4, scan::Left, scan::CtrlLeft, '4'},
      {SDLK_RIGHT, SDLK_KP_6, scan::Right, scan::CtrlRight, '6'},
      {SDLK_HOME, SDLK_KP_7, scan::Home, scan::CtrlHome, '7'},
      {SDLK_END, SDLK_KP_1, scan::End, scan::CtrlEnd, '1'},
      {SDLK_PAGEUP, SDLK_KP_9, scan::PgUp, scan::CtrlPgUp, '9'},
      {SDLK_PAGEDOWN, SDLK_KP_3, scan::PgDn, scan::CtrlPgDn, '3'},
      {SDLK_INSERT, SDLK_KP_0, scan::Ins, 0, '0'},
      {SDLK_DELETE, SDLK_KP_PERIOD, scan::Del, 0, '.'},
  };
  bool numLock = mod & KMOD_NUM;
  for (const Nav& n : kNav) {
    bool keypad = sym == n.kp;
    if (sym != n.sym && !keypad) continue;
    if (keypad && numLock) return "";  // a digit: comes as text
    if (ctrl && n.ctrlCode) return ExtendedKey(n.ctrlCode);
    if (shift) return std::string(1, n.shifted);
    return ExtendedKey(n.code);
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "\r";
    case SDLK_ESCAPE:
      return "\x1b";
    case SDLK_BACKSPACE:
      return "\b";
    case SDLK_TAB:
      return shift ? ExtendedKey(15) : "\t";
    default:
      break;
  }
  if (sym >= SDLK_a && sym <= SDLK_z) {
    int i = static_cast<int>(sym - SDLK_a);
    if (alt) return ExtendedKey(kLetterScan[i]);
    if (ctrl) return std::string(1, static_cast<char>(i + 1));
  }
  return "";
}

bool IsModifierKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT:
    case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool WindowToPicture(int wx, int wy, int windowW, int windowH, int pictureH, int& x, int& y) {
  const PictureRect r = FitPicture(windowW, windowH);
  if (r.w <= 0 || r.h <= 0 || wx < r.x || wy < r.y || wx >= r.x + r.w || wy >= r.y + r.h) return false;
  x = (wx - r.x) * 640 / r.w;
  y = (wy - r.y) * pictureH / r.h;
  return true;
}

namespace {

// The picture goes straight into the window's own pixels (no renderer, so
// no GPU or software-OpenGL threads), fitted by FitPicture.
class SdlWindow : public Window {
 public:
  explicit SdlWindow(const SdlCalls& sdl) : sdl_(sdl) {}
  ~SdlWindow() override {
    if (window_) sdl_.DestroyWindow(window_);
    sdl_.QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const std::string& title, std::string& error) {
    window_ = sdl_.CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                               SDL_WINDOW_RESIZABLE);
    if (!window_) {
      error = std::string("cannot open a window: ") + sdl_.GetError();
      return false;
    }
    sdl_.SetWindowMinimumSize(window_, 320, 240);
    // The window's pixels stay the host's own (shared memory with X): a
    // renderer behind them would bring an OpenGL stack and its threads.
    // Drivers without pixels of their own keep SDL's renderer-backed ones.
    const std::string driver = sdl_.GetCurrentVideoDriver() ? sdl_.GetCurrentVideoDriver() : "";
    if (driver == "x11" || driver == "offscreen") sdl_.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!sdl_.GetWindowSurface(window_)) {
      error = std::string("cannot draw in the window: ") + sdl_.GetError();
      return false;
    }
    sdl_.StartTextInput();
    return true;
  }

  void Present(const Screen& screen) override {
    if (!PictureDue(screen)) return;
    if (sdl_.GetTicks64() - lastFrame_ < kMinFrameMs) return;
    SDL_Surface* surface = sdl_.GetWindowSurface(window_);
    if (!surface) return;
    const int w = surface->w, h = surface->h;
    pixels_.resize(static_cast<size_t>(w) * h);
    pictureH_ = screen.Height();
    std::vector<uint8_t> rgb = screen.VisibleRgb();
    ScalePicture(rgb.data(), screen.Width(), screen.Height(), FitPicture(w, h), pixels_.data(), w, h);
    SDL_Surface* frame = sdl_.CreateRGBSurfaceWithFormatFrom(pixels_.data(), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_XRGB8888);
    if (!frame) return;
    sdl_.UpperBlit(frame, nullptr, surface, nullptr);
    sdl_.FreeSurface(frame);
    sdl_.UpdateWindowSurface(window_);
    shown_ = screen.Generation();
    lastFrame_ = sdl_.GetTicks64();
    dirty_ = false;
  }

  void WaitEvents(const Screen& screen, double maxSeconds) override {
    double wait = maxSeconds;
    if (PictureDue(screen)) {
      // A changed picture held back by the frame limit: wake when it may go.
      Uint64 since = sdl_.GetTicks64() - lastFrame_;
      wait = std::min(wait, since >= kMinFrameMs ? 0.0 : (kMinFrameMs - since) / 1000.0);
    }
    int ms = static_cast<int>(std::ceil(std::max(wait, 0.0) * 1000));
    if (ms <= 0) {
      sdl_.PumpEvents();
      return;
    }
    sdl_.WaitEventTimeout(nullptr, ms);
  }

  void Pump(Keyboard& keys, bool& quit) override {
    SDL_Event e;
    while (sdl_.PollEvent(&e)) Take(e, keys, quit);
    // The host makes a press's events together; text that found no Ctrl or
    // Alt press among them is typed text.
    FlushText(keys);
  }

 private:
  bool PictureDue(const Screen& screen) const { return dirty_ || screen.Generation() != shown_; }

  // One host event. A key press with Ctrl or Alt gives its PC key, and the
  // text-input event the host also makes for it (before or after it) is
  // dropped: the press's own modifiers decide, never the modifier state at
  // the time the events are read (the keys may be up again by then).
  void Take(const SDL_Event& e, Keyboard& keys, bool& quit) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        dirty_ = true;  // exposed, resized, restored: draw again
        break;
      case SDL_KEYDOWN: {
        const SDL_Keysym& k = e.key.keysym;
        if (IsModifierKey(k.sym)) break;
        if (k.sym == SDLK_F11) {
          FlushText(keys);
          bool full = sdl_.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
          sdl_.SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          dirty_ = true;
          break;
        }
        const bool command = k.mod & (KMOD_CTRL | KMOD_LALT);
        std::string key = PcKey(k.sym, k.mod);
        // Only a character key makes text as well.
        const bool makesText = k.sym >= 32 && k.sym < 127;
        if (command && makesText) {
          // Its text came first: it was this press's, so it goes.
          if (!pendingText_.empty()) pendingText_.clear();
          else swallowText_ = true;
        } else {
          FlushText(keys);
          swallowText_ = false;
        }
        if (!key.empty()) keys.Push(key);
        break;
      }
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN: {
        const bool press = e.type == SDL_MOUSEBUTTONDOWN;
        int x, y;
        if (!PointAt(press ? e.button.x : e.motion.x, press ? e.button.y : e.motion.y, x, y)) break;
        mouse_.x = x;
        mouse_.y = y;
        mouse_.moved = true;
        if (press && e.button.button == SDL_BUTTON_LEFT) mouse_.left = true;
        if (press && e.button.button == SDL_BUTTON_RIGHT) mouse_.right = true;
        break;
      }
      case SDL_TEXTINPUT:
        if (swallowText_) {
          swallowText_ = false;
          break;
        }
        FlushText(keys);
        pendingText_ = e.text.text;
        break;
      default:
        break;
    }
  }

  bool PointAt(int wx, int wy, int& x, int& y) const {
    int w = 0, h = 0;
    sdl_.GetWindowSize(window_, &w, &h);
    return WindowToPicture(wx, wy, w, h, pictureH_, x, y);
  }

 public:
  bool TakeMouse(MouseState& state) override {
    if (!mouse_.moved) return false;
    state = mouse_;
    mouse_.moved = mouse_.left = mouse_.right = false;
    return true;
  }

 private:
  void FlushText(Keyboard& keys) {
    if (pendingText_.empty()) return;
    PushText(keys, pendingText_.c_str());
    pendingText_.clear();
  }

  // Typed text (UTF-8) as PC characters: ASCII as is, Latin-1 letters in
  // code page 437 where it has them, others dropped.
  static void PushText(Keyboard& keys, const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
      unsigned c = *p++;
      if (c < 0x80) {
        keys.Push(std::string(1, static_cast<char>(c)));
        continue;
      }
      unsigned u = 0;
      int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
      u = c & (0x3F >> extra);
      for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) u = (u << 6) | (*p++ & 0x3F);
      static const struct {
        unsigned u;
        unsigned char pc;
      } kLatin[] = {{0xE4, 0x84}, {0xF6, 0x94}, {0xFC, 0x81}, {0xC4, 0x8E}, {0xD6, 0x99},
                    {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE9, 0x82}, {0xE8, 0x8A}, {0xE0, 0x85},
                    {0xE7, 0x87}, {0xF1, 0xA4}, {0xD1, 0xA5}, {0xB0, 0xF8}};
      for (auto& l : kLatin)
        if (l.u == u) keys.Push(std::string(1, static_cast<char>(l.pc)));
    }
  }

  SDL_Window* window_ = nullptr;
  std::vector<uint32_t> pixels_;  // the window's picture, 0x00RRGGBB
  uint64_t shown_ = ~uint64_t{0};
  Uint64 lastFrame_ = 0;
  bool dirty_ = true;
  std::string pendingText_;     // typed text waiting to see whether a Ctrl/Alt press owns it
  bool swallowText_ = false;    // the last press was Ctrl/Alt: the text after it is its own
  SdlCalls sdl_;
  MouseState mouse_;            // the pointer since the last TakeMouse
  int pictureH_ = 350;          // lines of the picture shown
};

}  // namespace

std::unique_ptr<Window> MakeSdlWindow(std::string& error, const std::string& title) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  bool hasDisplay = (x && *x) || (wl && *wl) || (driver && *driver);
  if (!hasDisplay) {
    error = "there is no display to open a window on; run with --headless";
    return nullptr;
  }
  SdlCalls sdl;
  if (!OpenSdl(sdl, error)) {
    error = "cannot open a window: " + error + "; run with --headless";
    return nullptr;
  }
  if (sdl.InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("there is no display to open a window on (") + sdl.GetError() +
            "); run with --headless";
    return nullptr;
  }
  auto w = std::make_unique<SdlWindow>(sdl);
  if (!w->Open(title, error)) {
    error += "; run with --headless";
    return nullptr;
  }
  return w;
}

}  // namespace pf
