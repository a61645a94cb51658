// The receive loop and per-line processing (stub bodies until filled in).
#include "station/reception/reception.h"
#include "station/station.h"

void ReceivePackets(Station&) {}
std::string ProcessLine(Station&, const std::string&) { return {}; }
void DoRcvPkt(Station&, std::string&, std::string&, std::string&, int&) {}
int ParseHeader(Station&, const std::string&) { return 0; }
void AnswerQuery(Station&, const std::string&, int, int) {}
void PacketLineEcho(Station&, const std::string&, int) {}
bool AllPacketsFlag(const Station&) { return false; }
void StorePosition(Station&, const std::string&, const std::string&, const std::string&, std::string&,
                   int, int, int) {}
void Caprs(Station&, std::string_view, std::string&, int) {}
char SsidSymbol(Station&, std::string_view) { return '/'; }
GridSquare parseGdSq(Station&, const std::string&, int, std::string_view) { return {"", "c"}; }
void ConvertOldObject(Station&, std::string&, int, int&, std::string&) {}
void ConvertAmtorBeacon(std::string&) {}
LatLonText EncodeLatLon(double, double) { return {"0000.00N", "00000.00W"}; }
