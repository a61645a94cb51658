// Do-nothing bodies for the digipeat analysis and the foreign report sources,
// until those subsystems are built.
#include "station/reception/reception.h"
#include "station/station.h"

void OwnEcho(Station&) {}
void RelayHeard(Station&, std::string_view) {}
bool CaptureDxMail(Station&, const std::string&) { return false; }
void DxClusterLine(Station&, std::string&, int, std::string&, const std::string&, std::string&) {}
std::string ParseArnav(Station&, std::string&, int) { return {}; }
void RemoteWeather(Station&, const std::string&, int, std::string&) {}
void SortDxList(Station&) {}
void ShowPrefixes(Station&) {}
void DxSpotFilter(Station&) {}
void LoadNwsPositions(Station&) {}
void ReadNwsData(Station&) {}
float SecondsSinceOwnDigipeat(Station&) { return 0; }
