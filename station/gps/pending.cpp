// GPS functions other subsystems call before GPS input is built: they do nothing yet.
#include "station/station.h"

void MakeDevicesDue(Station&) {}
