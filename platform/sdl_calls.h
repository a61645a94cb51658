// SDL, opened from its shared library when a window or the sound is first
// wanted: a headless station loads neither it nor the many display, sound
// and input libraries that come with it, and starts sooner.
#pragma once

#include <SDL.h>

#include <string>

namespace pf {

// The SDL functions the window and the speaker use.
#define VEMO_SDL_CALLS(X)                                                                    \
  X(InitSubSystem) X(QuitSubSystem) X(GetError) X(SetHint) X(GetTicks64) X(CreateWindow)    \
  X(DestroyWindow) X(SetWindowMinimumSize) X(GetCurrentVideoDriver) X(GetWindowSurface)     \
  X(UpdateWindowSurface) X(GetWindowFlags) X(SetWindowFullscreen) X(GetWindowSize)          \
  X(StartTextInput) X(CreateRGBSurfaceWithFormatFrom) X(UpperBlit) X(FreeSurface)           \
  X(PumpEvents) X(WaitEventTimeout) X(PollEvent) X(OpenAudioDevice) X(CloseAudioDevice)     \
  X(PauseAudioDevice) X(LockAudioDevice) X(UnlockAudioDevice)

struct SdlCalls {
#define VEMO_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  VEMO_SDL_CALLS(VEMO_SDL_POINTER)
#undef VEMO_SDL_POINTER
};

// Opens the library (it stays open) and finds every call; false, with
// `error` saying why, when SDL 2 is not installed or lacks one.
bool OpenSdl(SdlCalls& sdl, std::string& error);

}  // namespace pf
