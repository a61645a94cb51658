// Analysis of the own packets heard back: not built yet.
#include "station/reception/reception.h"
#include "station/station.h"

void OwnEcho(Station&) {}
void RelayHeard(Station&, std::string_view) {}
float SecondsSinceOwnDigipeat(Station&) { return 0; }
