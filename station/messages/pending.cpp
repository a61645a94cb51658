// Message traffic: not built yet; these do nothing.
#include "station/station.h"

void MailTimeTick(Station&) {}
void ReceiveMessage(Station&, std::string&, int, const std::string&) {}
