// The status lines: the configuration mode line and the row-1/row-2 indicators.
#include "station/station.h"

void ModeLine(Station&) {}
void TopIndicators(Station&) {}
std::string TimeToGoText(double) { return {}; }
