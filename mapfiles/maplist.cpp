// The map list, the map choice and the four map slots (bodies follow).
#include "mapfiles/maplist.h"

std::string MapListNameFor(std::string_view) { return "MAPLIST.USA"; }
bool ChangeMapListExtension(std::string&, std::string_view) { return false; }
MapListReport ParseMapList(std::string_view, MAPLIST&) { return {}; }
double RangePowerOfTwo(double range) { return range; }
bool EntryCovers(const MapListEntry&, double, double, double) { return false; }
void ChooseMapEntry(MapCache&, const MAPLIST&, double, double, double) {}
void SwapAlternateMap(MapCache&) {}
int FindMapSlot(const MapCache&, std::string_view) { return -1; }
int PickSlotToFill(MapCache&) { return 0; }
std::string MapFilePath(std::string_view) { return {}; }
MapLoadReport ReadMapSlot(std::string_view, MapSlot&, double) { return {}; }
MapLoadReport LoadMapIntoCache(MapCache&, std::string_view, const MapFileReader&, double) { return {}; }
int DrawnSlotIndex(const MapCache& cache) { return cache.currentSlot; }
bool ToggleMapLock(MapCache&) { return false; }
double LimitDisplayRange(double range, double) { return range; }
