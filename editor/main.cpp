// tessel: the map editor. This build offers its command-line jobs; the
// interactive editing screen is not part of it yet.
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/maptool.h"

namespace {

void Usage(FILE* f) {
  std::fputs(
      "usage: tessel --info FILE.MAP\n"
      "       tessel --ascii IN.MAP OUT.MAP      write OUT in the ASCII form\n"
      "       tessel --compress IN.MAP OUT.MAP   write OUT in the compressed form\n"
      "       tessel --png IN.MAP OUT.png        draw the map's lines to a picture\n"
      "       tessel --help\n"
      "The interactive editing screen is not in this build.\n",
      f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string op = argc > 1 ? argv[1] : "";
  if (op == "--help" || op == "-h") {
    Usage(stdout);
    return 0;
  }
  if (op == "--info" && argc == 3) return MapInfo(argv[2]);
  if (op == "--ascii" && argc == 4) return MapConvert(argv[2], argv[3], false);
  if (op == "--compress" && argc == 4) return MapConvert(argv[2], argv[3], true);
  if (op == "--png" && argc == 4) return MapPicture(argv[2], argv[3]);
  Usage(stderr);
  return 2;
}
