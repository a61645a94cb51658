// tessel: the map editor. With no job option it opens the interactive
// editor on the map directory (--home); the command-line jobs (--info,
// --ascii, --compress, --png) work on host files without a screen.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "editor/editor.h"
#include "editor/maptool.h"
#include "platform/command_line.h"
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
  pf::CommonOptions common;
  std::map<int, std::string> playFiles;  // --comN play:FILE
};

int ParseOptions(int argc, char** argv, Options& o) {
  pf::CommandLine args("tessel", argc, argv);
  while (args.Next()) {
    // A port playing a file is the editor's own stand-in, not the platform's.
    if (int n = args.ComNumber()) {
      std::string v;
      if (!args.Value(v)) return 2;
      if (text::StartsWith(v, "play:")) o.playFiles[n] = v;
      else o.common.platform.comOverrides[n] = v;
      continue;
    }
    if (int taken = args.Common(o.common)) {
      if (taken < 0) return 2;
      continue;
    }
    const std::string& name = args.Name();
    if (name == "--help" || name == "-h") {
      std::fputs(kUsage, stdout);
      return -1;
    } else if (name == "--virtual-clock") {
      o.common.platform.virtualClock = true;
    } else {
      return args.Unknown();
    }
  }
  pf::FinishCommonOptions(o.common);
  o.common.platform.title = "tessel";
  return 0;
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
  std::unique_ptr<pf::PlatformHost> host = pf::PlatformHost::Make(o.common.platform, error);
  if (!host) {
    std::fprintf(stderr, "tessel: %s\n", error.c_str());
    return 1;
  }
  host->pf().stopSignal = pf::CatchStopSignals();
  auto ed = std::make_unique<Editor>(host->pf());
  ed->dev.playFiles = o.playFiles;
  RunEditor(*ed);
  const pf::CommonOptions& c = o.common;
  if (!c.snapshot.empty() && !host->pf().screen.WritePng(c.snapshot))
    std::fprintf(stderr, "tessel: cannot write %s\n", c.snapshot.c_str());
  if (!c.screenText.empty()) {
    std::ofstream out(c.screenText, std::ios::binary);
    if (!out || !(out << EditorScreenText(*ed)))
      std::fprintf(stderr, "tessel: cannot write %s\n", c.screenText.c_str());
  }
  if (ed->fatalError != 0) {
    std::fprintf(stderr, "tessel: error beyond repair (number %d)\n", ed->fatalError);
    return 1;
  }
  return 0;
}
