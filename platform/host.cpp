// Building the platform a program runs on: the host's clock or a virtual
// one, the screen, keys from the window or a script, the loudspeaker, the COM
// ports from the port-settings file, the station directory and the window.
#include <cstdlib>
#include <utility>

#include "platform/platform.h"

namespace pf {

std::unique_ptr<PlatformHost> PlatformHost::Make(const PlatformOptions& o, std::string& error) {
  error.clear();
  auto host = std::unique_ptr<PlatformHost>(new PlatformHost());
  if (o.virtualClock) {
    host->clock = std::make_unique<VirtualClock>(o.startSeconds);
  } else {
    host->clock = std::make_unique<RealClock>();
  }
  host->screen = std::make_unique<Screen>(o.caps);
  host->files = std::make_unique<Files>(o.home);
  for (const char* var : {"HOME", "TMPDIR"}) {
    const char* dir = std::getenv(var);
    if (dir && dir[0] == '/') host->files->spareDirs.push_back(dir);
  }
  host->files->spareDirs.push_back("/tmp");
  if (!host->files->IsDir("\\")) {
    error = "the station directory " + o.home + " does not exist";
    return nullptr;
  }

  if (!o.headless) {
    host->window = MakeSdlWindow(error, o.title);
    if (!host->window) return nullptr;
    std::string fonts = LoadPcFonts();
    if (!fonts.empty()) {
      error = fonts;
      return nullptr;
    }
  } else {
    LoadPcFonts();  // headless pictures (PNG snapshots) still show text when the fonts exist
  }

  if (o.keysFromScript || !o.keyScript.empty()) {
    std::vector<ScriptEntry> script;
    if (!ParseKeyScript(o.keyScript, script, error)) return nullptr;
    host->keys = std::make_unique<ScriptKeyboard>(*host->clock, std::move(script));
  } else {
    host->keys = std::make_unique<Keyboard>();
  }

  if (o.headless || o.mute) {
    host->speaker = std::make_unique<RecordingSpeaker>();
  } else {
    host->speaker = MakeSdlSpeaker(false);
  }

  host->ports = std::make_unique<PortBank>();
  std::string portError =
      host->ports->Configure(host->files->Resolve("PORTS.CFG"), o.home, o.comOverrides, *host->clock);
  if (!portError.empty()) {
    error = portError;
    return nullptr;
  }

  host->view_ = std::unique_ptr<Platform>(new Platform{*host->clock, *host->screen, *host->keys,
                                                       *host->speaker, *host->ports, *host->files});
  host->view_->window = host->window.get();
  host->view_->windowKeys = !o.keysFromScript;
  if (host->window) {
    Platform* view = host->view_.get();
    host->keys->onPoll = [view] { view->Refresh(); };
  }
  return host;
}

}  // namespace pf
