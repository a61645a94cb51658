// Message traffic: not built yet; these do nothing.
#include "station/station.h"

void MailTimeTick(Station&) {}
