// Foreign report sources (DX cluster, ARNAV, NWS): not built yet.
#include "station/reception/reception.h"
#include "station/station.h"

bool CaptureDxMail(Station&, const std::string&) { return false; }
void DxClusterLine(Station&, std::string&, int, std::string&, const std::string&, std::string&) {}
std::string ParseArnav(Station&, std::string&, int) { return {}; }
void SortDxList(Station&) {}
void ShowPrefixes(Station&) {}
void DxSpotFilter(Station&) {}
void LoadNwsPositions(Station&) {}
void ReadNwsData(Station&) {}
