// The list screens: LATEST, HEARD log, digipeaters, POSITS, ALL BEACONS, VIEW.
#include "station/station.h"

int PageWindow(Station&, int& top, int count) { return top < count ? top : count; }
void ShowLatest(Station&) {}
void ShowHeard(Station&) {}
void ShowDigipeaters(Station&) {}
void ShowPositions(Station&) {}
void AllList(Station&, bool) {}
void ShowSelected(Station&, const std::string&) {}
void ShowOnlyFrom(Station&, const std::string&) {}
void ShowView(Station&, bool) {}
void RedrawList(Station&, const std::string&) {}
void PlaceMarker(Station&) {}
void MoveMarker(Station&, int) {}
int MarkedEntry(const Station&, int) { return -2; }
void ListCommands(Station&) {}
void EchoListRow(Station&, const std::string&, const std::string&, int) {}
void ShowStation(Station&, int) {}
void StationInfo(Station&, int) {}
int FindCommand(Station&) { return 0; }
void ShowFound(Station&, int) {}
void AppendBeaconText(Station&, const std::string&) {}
void DeleteLatest(Station&) {}
