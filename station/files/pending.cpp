// Track-history and beacon-log writers: not built yet. They do nothing, so a
// backup save that requests them still completes.
#include "station/files/files.h"
#include "station/station.h"

void SaveTrackHistory(Station&) {}
void SaveBeaconLog(Station&) {}
void ReplayFile(Station&) {}
void AutoTrackReplay(Station&) {}
