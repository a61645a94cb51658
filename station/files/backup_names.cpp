// Backup file names: where a typed name lands ("BAKS\" unless it names its own
// place), the ".BK" extension, the default names and the short answers of the
// reload screen (146 -> FREQ146.BK, 704 on HF -> HF704.BK).
#include <cctype>

#include "platform/text.h"
#include "station/files/files.h"
#include "station/station.h"

namespace {

}  // namespace

bool NamesOwnPlace(const std::string& name) {
  // A drive letter, the root ("\", or "/" as typed on this host) or "..".
  return text::At(name, 2) == ':' || text::StartsWith(name, "\\") || text::StartsWith(name, "/") ||
         text::StartsWith(name, "..");
}

std::string BackupPath(const std::string& name) {
  return NamesOwnPlace(name) ? name : "BAKS\\" + name;
}

// The third character on: "..\X" still gets its extension.
std::string BackupSaveName(const std::string& name) {
  return text::Find(name, ".", 3) == 0 ? name + ".BK" : name;
}

std::string BackupReloadName(const std::string& name) {
  return text::Find(name, ".", 2) == 0 ? name + ".BK" : name;
}

std::string DefaultBackupName(Station& st) {
  if (!st.files.rememberedBackup.empty()) return st.files.rememberedBackup;
  return "BK" + text::Left(st.tables.ReceiptStamp, 6) + ".BK";
}

std::string ReloadAnswerName(const std::string& answer, bool onHf) {
  std::string name = text::Upper(answer);
  if (name == "B") return "BACKUP.BK";
  int len = static_cast<int>(name.size());
  if (text::AllDigits(name) && !onHf && len < 5) name = "FREQ" + name;
  else if (text::AllDigits(name) && onHf && len < 7) name = "HF" + name;
  return BackupReloadName(name);
}
