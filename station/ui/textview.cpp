// The forward-only text viewer for the help and README files.
#include "station/ui/help.h"

#include "station/station.h"

std::string TextFileName(const std::string& name, TextDir dir) {
  return (dir == TextDir::kReadme ? "README\\" : "SYSTEM\\") + name;
}

void ShowTextFile(Station&, const std::string&, TextDir) {}
