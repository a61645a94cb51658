// tessel: the map editor. With no job option it opens the interactive
// editor on the map directory (--home); the command-line jobs (--info,
// --ascii, --compress, --png) work on host files without a screen.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "editor/editor.h"
#include "editor/maptool.h"
#include "platform/text.h"

namespace {

const char* kUsage =
    "usage: tessel [options]                   the interactive map editor\n"
    "       tessel --info FILE.MAP\n"
    "       tessel --ascii IN.MAP OUT.MAP      write OUT in the ASCII form\n"
    "       tessel --compress IN.MAP OUT.MAP   write OUT in the compressed form\n"
    "       tessel --png IN.MAP OUT.png        draw the map's lines to a picture\n"
    "\n"
    "Options:\n"
    "  --home DIR            the station or map directory to work in (default: .);\n"
    "                        map names are looked for there and in its MAPS folder\n"
    "  --headless            no window, no audio\n"
    "  --virtual-clock       run on the virtual clock (load times read 0)\n"
    "  --keys TEXT           scripted keys ({Enter} {Esc} {F2} {Alt-A} {Ctrl-S} {Wait N} ...)\n"
    "  --keys-file FILE      scripted keys from a file (line ends are ignored)\n"
    "  --com1 SETTING .. --com4 SETTING\n"
    "                        the digitizer's or mouse's port: a device path (/dev/ttyS0,\n"
    "                        /dev/ttyUSB0), tcp:HOST:PORT, or play:FILE[@SECONDS], a stand-in\n"
    "                        playing the reports in FILE (text lines for a digitizer,\n"
    "                        \"bytes: 192 129 191\" lines for a mouse) SECONDS apart (0.2)\n"
    "  --snapshot FILE.png   at the end of the keys or at quit: the screen as a picture\n"
    "  --screen-text FILE    at the end of the keys or at quit: the text rows\n"
    "  --help                this text\n"
    "A headless run ends when its keys are used up.\n";

struct Options {
  pf::PlatformOptions platform;
  std::map<int, std::string> playFiles;  // --comN play:FILE
  std::string snapshot, screenText;
  bool haveKeys = false;
};

int ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    std::string name = a, value;
    bool hasValue = false;
    size_t eq = a.find('=');
    if (text::StartsWith(a, "--") && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      hasValue = true;
    }
    auto need = [&](std::string& out) -> bool {
      if (hasValue) {
        out = value;
        return true;
      }
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tessel: %s needs a value\n", name.c_str());
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (name == "--help" || name == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    } else if (name == "--home") {
      if (!need(o.platform.home)) return 2;
    } else if (name == "--headless") {
      o.platform.headless = true;
      o.platform.mute = true;
    } else if (name == "--virtual-clock") {
      o.platform.virtualClock = true;
    } else if (name == "--keys") {
      if (!need(v)) return 2;
      o.platform.keyScript += v;
      o.haveKeys = true;
    } else if (name == "--keys-file") {
      if (!need(v)) return 2;
      std::ifstream in(v, std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "tessel: cannot read %s\n", v.c_str());
        return 2;
      }
      std::stringstream ss;
      ss << in.rdbuf();
      for (char c : ss.str())
        if (c != '\n' && c != '\r') o.platform.keyScript += c;
      o.haveKeys = true;
    } else if (name.size() == 6 && text::StartsWith(name, "--com") && name[5] >= '1' &&
               name[5] <= '4') {
      if (!need(v)) return 2;
      if (text::StartsWith(v, "play:")) o.playFiles[name[5] - '0'] = v;
      else o.platform.comOverrides[name[5] - '0'] = v;
    } else if (name == "--snapshot") {
      if (!need(o.snapshot)) return 2;
    } else if (name == "--screen-text") {
      if (!need(o.screenText)) return 2;
    } else {
      std::fprintf(stderr, "tessel: unknown option %s (try --help)\n", a.c_str());
      return 2;
    }
  }
  o.platform.keysFromScript = o.haveKeys || o.platform.headless;
  o.platform.title = "tessel";
  return 0;
}

volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int) { gStopSignal = 1; }

void CatchStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::string op = argc > 1 ? argv[1] : "";
  if (op == "--info" && argc == 3) return MapInfo(argv[2]);
  if (op == "--ascii" && argc == 4) return MapConvert(argv[2], argv[3], false);
  if (op == "--compress" && argc == 4) return MapConvert(argv[2], argv[3], true);
  if (op == "--png" && argc == 4) return MapPicture(argv[2], argv[3]);
  if (op == "--info" || op == "--ascii" || op == "--compress" || op == "--png") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Options o;
  int rc = ParseOptions(argc, argv, o);
  if (rc < 0) return 0;
  if (rc > 0) return rc;
  std::string error;
  std::unique_ptr<pf::PlatformHost> host = pf::PlatformHost::Make(o.platform, error);
  if (!host) {
    std::fprintf(stderr, "tessel: %s\n", error.c_str());
    return 1;
  }
  host->pf().stopSignal = &gStopSignal;
  CatchStopSignals();
  auto ed = std::make_unique<Editor>(host->pf());
  ed->dev.playFiles = o.playFiles;
  RunEditor(*ed);
  if (!o.snapshot.empty() && !host->pf().screen.WritePng(o.snapshot))
    std::fprintf(stderr, "tessel: cannot write %s\n", o.snapshot.c_str());
  if (!o.screenText.empty()) {
    std::ofstream out(o.screenText, std::ios::binary);
    if (!out || !(out << EditorScreenText(*ed)))
      std::fprintf(stderr, "tessel: cannot write %s\n", o.screenText.c_str());
  }
  return 0;
}
