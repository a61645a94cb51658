// Message traffic: not built yet; these do nothing.
#include "station/station.h"

void MailTimeTick(Station&) {}
void ShowBulletins(Station&) {}
void EraseMessages(Station&) {}
void KillMessages(Station&) {}
void ShowMessages(Station&) {}
void EnterMessage(Station&) {}
void ShowMail(Station&) {}
void EraseBulletins(Station&) {}
int MessageLineCount(Station&) { return 0; }
void ReceiveMessage(Station&, std::string&, int, const std::string&) {}
