// The backup file's lines, apart from the dialogs around them.
#pragma once

#include <string>
#include <vector>

struct Station;

// The map view a backup keeps: centre (degrees, north and west positive) and range.
struct BackupView {
  float lat = 0, lon = 0, range = 0;
};
BackupView GetBackupView(const Station& st);
void SetBackupView(Station& st, const BackupView& view);

// Every line of a backup of the station's tables, in file order.
std::vector<std::string> BackupLines(const Station& st);
// Puts backup lines into the tables. `mode` 'L' replaces the lists; 'A' adds
// to them (and skips mail, message and heard rows) unless a list is empty.
void ApplyBackupLines(Station& st, const std::vector<std::string>& lines, char mode);
