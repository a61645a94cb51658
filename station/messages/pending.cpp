// Message functions other subsystems call before messages are built: they do nothing yet.
#include "station/station.h"

void ShowBulletins(Station&) {}
void EraseMessages(Station&) {}
void KillMessages(Station&) {}
void ShowMessages(Station&) {}
void EnterMessage(Station&) {}
void ShowMail(Station&) {}
void EraseBulletins(Station&) {}
int MessageLineCount(Station&) { return 0; }
