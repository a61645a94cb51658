// Backup save and reload.
#include "station/files/files.h"

#include "station/station.h"

std::string BackupPath(const std::string& name) { return "BAKS\\" + name; }
std::string BackupSaveName(const std::string& name) { return name; }
std::string BackupReloadName(const std::string& name) { return name; }
bool SaveBackup(Station&, const std::string&) { return false; }
std::string DefaultBackupName(Station&) { return "BACKUP.BK"; }
bool ReloadBackup(Station&, const std::string&, char) { return false; }
void BackupListScreen(Station&, char) {}
bool QuitScreen(Station&) { return false; }
