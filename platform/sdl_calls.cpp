/*
 * Loads SDL 2 at run time and fills a table of function pointers by symbol name, stopping at the
 * first one the library lacks.
 */
#include "platform/sdl_calls.h"

#include <dlfcn.h>

namespace pf {

bool OpenSdl(SdlCalls& sdl, std::string& error) {
  void* lib = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  // The plain name, usually a development link, is tried only after the versioned one fails.
  if (!lib) lib = ::dlopen("libSDL2.so", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = ::dlerror();
    error = std::string("SDL 2 is not installed (") + (why ? why : "not found") + ")";
    return false;
  }
// After a failure the pointers already found stay set.
#define VEMO_SDL_FIND(name)                                                      \
  sdl.name = reinterpret_cast<decltype(sdl.name)>(::dlsym(lib, "SDL_" #name)); \
  if (!sdl.name) {                                                               \
    error = "the SDL 2 library lacks SDL_" #name;                                \
    return false;                                                                \
  }
  VEMO_SDL_CALLS(VEMO_SDL_FIND)
#undef VEMO_SDL_FIND
  return true;
}

}  // namespace pf
