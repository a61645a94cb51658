// Help screens: the HELPs menu, the main help page, the new-user help and the
// on-screen help.
#include "station/ui/help.h"

#include "station/station.h"

void HelpsMenu(Station&) {}
void HelpPage(Station&) {}
void NewUserHelp(Station&) {}

const std::string& OnScreenHelpEntry(int) {
  static const std::string empty;
  return empty;
}

int OnScreenHelp(Station&, int p) { return p; }
