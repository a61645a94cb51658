// The SDL window on the off-screen driver: key presses become PC key texts,
// closing asks to quit, and a picture can be shown. Skipped where SDL cannot
// start at all.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/window.h"

// The host's video and audio drivers keep allocations of their own for the
// life of the process; those are not ours to report.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Allocations made while this object lives are left out of the leak report. The tests put it first
// so that it is destroyed last and also covers the closing of the window or speaker. In builds
// without the address sanitizer the macro is empty.
#define IGNORE_HOST_DRIVER_LEAKS __lsan::ScopedDisabler hostDriverLeaks
#else
#define IGNORE_HOST_DRIVER_LEAKS
#endif

using pf::ExtendedKey;

namespace {

// Restores an environment variable when the test ends.
struct EnvGuard {
  // A null value removes the variable. The old text is copied before the change, since the pointer
  // from getenv may no longer hold it after setenv.
  EnvGuard(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvGuard() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  // Tells a variable that was unset from one set to empty text, which the saved string alone
  // cannot do.
  bool had_ = false;
  std::string old_;
};

// SDL copies the event into its queue, so a local one will do. The event starts zeroed, leaving
// the fields not set here at known values.
void PushKey(SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

}  // namespace

TEST(SdlWindow, NoDisplaySaysToRunHeadless) {
  IGNORE_HOST_DRIVER_LEAKS;
  // Any one of these could lead SDL to a display or driver on the host, so all three are removed,
  // and the guards put them back at the end.
  EnvGuard a("DISPLAY", nullptr), b("WAYLAND_DISPLAY", nullptr), c("SDL_VIDEODRIVER", nullptr);
  std::string error;
  EXPECT_EQ(pf::MakeSdlWindow(error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

// Events are pushed into SDL's own queue, Pump turns them into key texts in the keyboard, and
// ReadKey takes them out, so the test covers the path a real key press takes.
TEST(SdlWindow, KeysBecomePcKeyTextsAndCloseQuits) {
  IGNORE_HOST_DRIVER_LEAKS;
  EnvGuard driver("SDL_VIDEODRIVER", "offscreen");
  std::string error;
  auto window = pf::MakeSdlWindow(error);
  if (!window) GTEST_SKIP() << "SDL cannot start here: " << error;

  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    std::string key;
  };
  // The numbers are PC extended codes. F1 to F10 run from 59 plain, 84 with Shift, 94 with Ctrl
  // and 104 with Alt, so Shift-F3 is 84 + 2 = 86 and Alt-F10 is 104 + 9 = 113. A shifted arrow
  // gives the keypad digit, as on a PC keyboard.
  const Case cases[] = {
      {SDLK_F1, KMOD_NONE, ExtendedKey(59)},
      {SDLK_F10, KMOD_NONE, ExtendedKey(68)},
      {SDLK_F3, KMOD_LSHIFT, ExtendedKey(86)},
      {SDLK_F2, KMOD_LCTRL, ExtendedKey(95)},
      {SDLK_F10, KMOD_LALT, ExtendedKey(113)},
      {SDLK_UP, KMOD_NONE, ExtendedKey(72)},
      {SDLK_LEFT, KMOD_NONE, ExtendedKey(75)},
      {SDLK_LEFT, KMOD_LCTRL, ExtendedKey(115)},
      {SDLK_UP, KMOD_LSHIFT, "8"},
      {SDLK_HOME, KMOD_NONE, ExtendedKey(71)},
      {SDLK_END, KMOD_NONE, ExtendedKey(79)},
      {SDLK_PAGEUP, KMOD_NONE, ExtendedKey(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, ExtendedKey(81)},
      {SDLK_PAGEUP, KMOD_RCTRL, ExtendedKey(132)},
      {SDLK_PAGEDOWN, KMOD_LCTRL, ExtendedKey(118)},
      {SDLK_INSERT, KMOD_NONE, ExtendedKey(82)},
      {SDLK_DELETE, KMOD_NONE, ExtendedKey(83)},
      {SDLK_KP_8, KMOD_NONE, ExtendedKey(72)},  // keypad with Num Lock off
      {SDLK_s, KMOD_LALT, ExtendedKey(31)},
      {SDLK_b, KMOD_LALT, ExtendedKey(48)},
      {SDLK_c, KMOD_LCTRL, "\x03"},
      {SDLK_RETURN, KMOD_NONE, "\r"},
      {SDLK_KP_ENTER, KMOD_NONE, "\r"},
      {SDLK_ESCAPE, KMOD_NONE, "\x1b"},
      {SDLK_BACKSPACE, KMOD_NONE, "\b"},
      {SDLK_TAB, KMOD_NONE, "\t"},
  };
  pf::Keyboard keys;
  bool quit = false;
  for (const Case& c : cases) {
    PushKey(c.sym, c.mod);
    window->Pump(keys, quit);
    EXPECT_EQ(keys.ReadKey(), c.key) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    // One press must leave exactly one key text, so the queue is empty again before the next case.
    EXPECT_EQ(keys.ReadKey(), "");
  }
  // Plain letters come as typed text; F11 is the window's own.
  PushKey(SDLK_a, KMOD_NONE);
  // Neither this press nor that of the letter may leave a key text. If the letter's did, typing it
  // would count twice, once as a key press and once as text input.
  PushKey(SDLK_F11, KMOD_NONE);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "q", sizeof text.text.text);
  SDL_PushEvent(&text);
  window->Pump(keys, quit);
  EXPECT_EQ(keys.ReadKey(), "q");
  EXPECT_EQ(keys.ReadKey(), "");

  pf::Screen screen;
  screen.FillBox(0, 0, 639, 349, 1);
  window->Present(screen);
  window->Present(screen);  // unchanged: nothing to do

  // Checked before the quit event is pushed, to show that none of the earlier pumps asked to quit.
  EXPECT_FALSE(quit);
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  window->Pump(keys, quit);
  EXPECT_TRUE(quit);
}

// Lengths are in PC timer ticks, 18.2 to the second, so the tone lasts 10 seconds and the rest 1.
// Pending gives the seconds still queued, which would be near zero if the calls waited for the
// sound to end.
TEST(SdlSpeaker, QueuesTonesWithoutBlocking) {
  IGNORE_HOST_DRIVER_LEAKS;
  EnvGuard driver("SDL_AUDIODRIVER", "dummy");
  std::string note;
  auto speaker = pf::MakeSdlSpeaker(false, &note);
  ASSERT_NE(speaker, nullptr);
  speaker->Tone(800, 18.2 * 10);  // ten seconds
  speaker->Tone(0, 18.2);         // a rest
  speaker->Bell();
  if (!note.empty()) {
    EXPECT_EQ(speaker->Pending(), 0) << note;  // no device: silent
    GTEST_SKIP() << note;
  }
  double pending = speaker->Pending();
  // The lower bound leaves room for sound already played by now; the upper one is the 11 seconds
  // of tone and rest with a little for the bell.
  EXPECT_GT(pending, 9.0);
  EXPECT_LE(pending, 11.3);
  speaker->Stop();
  EXPECT_EQ(speaker->Pending(), 0);
}

// Muting still gives a speaker that can be called as usual. Nothing is queued, and the note says
// why there is no sound.
TEST(SdlSpeaker, MutedIsSilent) {
  IGNORE_HOST_DRIVER_LEAKS;
  std::string note;
  auto speaker = pf::MakeSdlSpeaker(true, &note);
  speaker->Tone(440, 100);
  speaker->Bell();
  EXPECT_EQ(speaker->Pending(), 0);
  EXPECT_FALSE(note.empty());
}

TEST(SdlWindow, HostPlatformReadsKeysTypedInItsWindow) {
  IGNORE_HOST_DRIVER_LEAKS;
  EnvGuard driver("SDL_VIDEODRIVER", "offscreen");
  // A writable array, because mkdtemp puts the real name over the X characters.
  char tmpl[] = "/tmp/vemo-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  pf::PlatformOptions o;
  o.home = tmpl;
  o.virtualClock = true;
  o.mute = true;
  o.title = "window test";
  std::string error;
  auto host = pf::PlatformHost::Make(o, error);
  if (!host) {
    rmdir(tmpl);
    GTEST_SKIP() << "no window here: " << error;
  }
  pf::Platform& pf = host->pf();
  ASSERT_NE(pf.window, nullptr);
  pf.screen.PrintAt(1, 1, "HELLO");
  PushKey(SDLK_F2, KMOD_NONE);
  // Reading a key pumps the window first.
  EXPECT_EQ(pf.keys.ReadKey(), ExtendedKey(pf::scan::F2));
  SDL_Event q{};
  q.type = SDL_QUIT;
  SDL_PushEvent(&q);
  // No key is read here, so it is Idle that must pump the window for the quit request to be seen.
  pf.Idle(1);
  EXPECT_TRUE(pf.quitRequested);
  // The host is destroyed before its home directory is removed. The order matters, and rmdir takes
  // away only an empty directory.
  host.reset();
  rmdir(tmpl);
}

namespace {

void PushEvent(Uint32 type, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  SDL_PushEvent(&e);
}

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  SDL_PushEvent(&e);
}

// Alt-S pressed and released quickly, in every order the host may deliver
// the events: the station sees Alt-S once and never the letter.
TEST(SdlWindow, EveryAltKeyArrivesExactlyOnce) {
  IGNORE_HOST_DRIVER_LEAKS;
  EnvGuard driver("SDL_VIDEODRIVER", "offscreen");
  std::string error;
  auto window = pf::MakeSdlWindow(error);
  if (!window) GTEST_SKIP() << "SDL cannot start here: " << error;
  pf::Keyboard keys;
  bool quit = false;
  for (bool textFirst : {false, true}) {
    for (bool altUpFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << "text first " << textFirst << ", Alt up first " << altUpFirst);
      for (int press = 0; press < 12; ++press) {
        PushEvent(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
        if (textFirst) PushText("s");
        PushEvent(SDL_KEYDOWN, SDLK_s, KMOD_LALT);
        if (!textFirst) PushText("s");
        if (altUpFirst) {
          PushEvent(SDL_KEYUP, SDLK_LALT, KMOD_NONE);
          PushEvent(SDL_KEYUP, SDLK_s, KMOD_NONE);
        } else {
          PushEvent(SDL_KEYUP, SDLK_s, KMOD_LALT);
          PushEvent(SDL_KEYUP, SDLK_LALT, KMOD_NONE);
        }
        // Every other press is read in a pump of its own.
        if (press % 2) window->Pump(keys, quit);
      }
      window->Pump(keys, quit);
      for (int press = 0; press < 12; ++press) EXPECT_EQ(keys.ReadKey(), ExtendedKey(31)) << press;
      EXPECT_EQ(keys.ReadKey(), "") << "no letter besides the Alt keys";
      // Plain typing right after still arrives, in either order.
      if (textFirst) PushText("a");
      PushEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE);
      if (!textFirst) PushText("a");
      window->Pump(keys, quit);
      EXPECT_EQ(keys.ReadKey(), "a");
      EXPECT_EQ(keys.ReadKey(), "");
    }
  }
}

}  // namespace

namespace {

// With no sound server and no sound card the window starts quietly: no
// audio library is asked, so nothing is printed, and the speaker is silent.
TEST(SdlSpeaker, NoSoundAnywhereStartsQuietly) {
  IGNORE_HOST_DRIVER_LEAKS;
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound devices";
  char tmpl[] = "/tmp/vemo-run-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  EnvGuard a("SDL_AUDIODRIVER", nullptr), b("PULSE_SERVER", nullptr), c("XDG_RUNTIME_DIR", tmpl);
  testing::internal::CaptureStderr();
  std::string note;
  auto speaker = pf::MakeSdlSpeaker(false, &note);
  std::string printed = testing::internal::GetCapturedStderr();
  rmdir(tmpl);
  EXPECT_EQ(printed, "");
  EXPECT_FALSE(note.empty());
  speaker->Tone(440, 10);
  EXPECT_EQ(speaker->Pending(), 0);
}

}  // namespace
