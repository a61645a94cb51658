// GPS input and street-map output: not built yet; these do nothing.
#include "station/station.h"

bool DecodeNmea(Station&, const std::string&) { return false; }
void HspSwitch(Station&) {}
void WriteStreetsSentences(Station&) {}
void MakeDevicesDue(Station&) {}
void DecodeNmea(Station&, std::string&, int, const std::string&, std::string&) {}
bool TestGgaBody(Station&, std::string&, int) { return false; }
void ClearGpsPortFlags(Station&) {}
void WriteStreetsSentences(Station&, int) {}
