// The station's side of the map list and map slots (bodies follow).
#include "station/maps/maplist_station.h"

#include "station/station.h"

bool ReadMapListFile(Station&, bool) { return true; }
void ChangeMapList(Station&) {}
bool PrepareMap(Station&) { return true; }
