// DOS file names as the station writes them ("SYSTEM\RESTORE.TNC",
// "\CFIG71.VEM", "MAPS\OHIO.MAP", any case) resolved inside the station
// directory: backslashes are path separators, names match existing files and
// folders case-insensitively, and the "root directory of the current drive"
// is the station directory itself (so is a drive, "C:\"). A name never leaves
// the station directory unless the user typed an absolute host path (leading
// "/") or "..". "NAME." is "NAME", as DOS drops an empty extension.
#pragma once

#include <string>
#include <vector>

namespace pf {

class Files {
 public:
  explicit Files(std::string homeDir);
  const std::string& Home() const { return home_; }

  // The host path for a DOS name; a new file keeps the case as given.
  std::string Resolve(const std::string& dosName) const;
  bool Exists(const std::string& dosName) const;
  bool IsDir(const std::string& dosName) const;

  // Whole-file reads and writes. Lines are split on CR LF, LF or CR; written
  // lines end with CR LF (the files' own form).
  bool ReadLines(const std::string& dosName, std::vector<std::string>& lines) const;
  bool ReadAll(const std::string& dosName, std::string& data) const;
  // Writes to a temporary file in the same folder, flushes it to disk and
  // renames it over the old one, so a failed write leaves the old file whole.
  bool WriteLines(const std::string& dosName, const std::vector<std::string>& lines) const;
  bool WriteAll(const std::string& dosName, const std::string& data) const;
  bool AppendLine(const std::string& dosName, const std::string& line) const;
  bool Remove(const std::string& dosName) const;
  bool MakeDir(const std::string& dosName) const;

  // Names (not paths) of the files matching a DOS pattern such as
  // "BAKS\*.BK" or "*.HST", in any case, sorted; "*.*" takes names without
  // an extension too, "*." only those. Folders and hidden files are left out.
  std::vector<std::string> List(const std::string& dosPattern) const;

  // Runs the user's shell in the station directory (FILE DOS); returns its
  // exit status. Tests replace the command.
  int RunShell() const;
  std::string shellCommand;   // empty: $SHELL, or /bin/sh

  // Host folders that may take a file the station directory could not (the
  // lists when a quit cannot ask): filled by the host from $HOME, $TMPDIR and
  // /tmp; empty unless set (tests name their own).
  std::vector<std::string> spareDirs;

  // For tests: make the next `n` writes fail as a full disk would.
  mutable int failWrites = 0;

 private:
  std::string home_;
};

}  // namespace pf
