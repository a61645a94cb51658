// Backups, track history, the beacon log and replay.
//
// A backup ("BAKS\*.BK") holds the station's working picture as tagged text
// lines: map view, latest-packet list, message lines, position list, beacon
// texts, mail log and the heard-per-hour table. "BACKUP.BK" is written at
// every quit and reloaded at start-up with /B.
#pragma once

#include <string>

struct Station;

struct FilesState {
  /* Backups */
  std::string rememberedBackup;   // last FREQ/HF backup reloaded via FILE; default of FILE Save
  float fadeOffTime = -1;         // seconds since midnight the fade display was switched off
                                  // by a reload (-1: not off); back on 9999 s later
  int fadeWasOn = 0;              // the fade setting before that reload, restored then
  static constexpr float kFadeOffSeconds = 9999;
  bool lastSaveFailed = false;    // the last SaveBackup meant to write a file and could not

  /* Track history and beacon log */
  bool saveRequested = false;     // a named backup asked for one track-history and one beacon-log save
  bool beaconLogRequested = false;  // the beacon-text list is about to scroll; log it
  std::string lastLoggedBeacon;   // the beacon text second to last at the last log write
  bool beaconRequestServed = false;  // the scroll's request was handled as it came
};

// Backup file names. A name without a drive letter (second character ":"),
// a leading "\" or a leading ".." goes into "BAKS\". `BackupSaveName` and
// `BackupReloadName` add ".BK" when the name has no "." from its third
// (save) or second (reload) character on.
std::string BackupPath(const std::string& name);
std::string BackupSaveName(const std::string& name);
std::string BackupReloadName(const std::string& name);
// True when a name carries its own place (drive letter, leading "\" or "/", "..").
bool NamesOwnPlace(const std::string& name);
// The file a reload-screen answer names: "B" is "BACKUP.BK"; a short all-digit
// answer is a frequency ("FREQ" in front, "HF" on HF); ".BK" added as above.
std::string ReloadAnswerName(const std::string& answer, bool onHf);

// The save dialog and writer. `defaultName` is "BACKUP.BK" from the quit path
// and the remembered name (or "BKddhhmm.BK") from FILE Save. Returns true when
// a file was written.
bool SaveBackup(Station& st, const std::string& defaultName);
// The default name of FILE Save: the remembered name, else "BK" + day, hour,
// minute + ".BK".
std::string DefaultBackupName(Station& st);

// The reader. `mode` is 'L' (load: replace the lists) or 'A' (append to them).
// Returns false when the file could not be opened (nothing changed).
bool ReloadBackup(Station& st, const std::string& name, char mode);

// The FILE A / FILE L screen: lists "BAKS\*.*", asks for a name and reloads it
// in `mode` ('A' or 'L').
void BackupListScreen(Station& st, char mode);

// The screen shown before quitting; waits for one key. Returns true when the
// operator typed Q (the answer row is then blanked); any other key returns
// false and the program goes on.
bool QuitScreen(Station& st);

// Housekeeping: 9999 s after a reload switched the fade display off, puts it back.
void RestoreFadeAfterReload(Station& st);

// Prints the names matching a DOS pattern in columns of 16 from `row`, never
// past `lastRow`; returns the row after the listing.
int PrintDirectory(Station& st, const std::string& pattern, int row, int lastRow);

// Track history and beacon log. Written only with logging on or when a
// backup save asked (saveRequested, cleared by the beacon log).
// TKddhhmm.HST in HSTS, then the track memory starts again from the present
// positions (kept as it was when the disk refused the file).
void SaveTrackHistory(Station& st);
// BLddhhmm.LOG (DXddhhmm.LOG in DX-cluster mode) in LOGS. Called with
// beaconLogRequested (the list is about to scroll) it writes only when texts
// not logged yet would be lost.
void SaveBeaconLog(Station& st);
// Replay.
void ReplayFile(Station& st);        // FILE R: a track history, a backup (.BK) or an NMEA log (.DOS)
void AutoTrackReplay(Station& st);   // OPERATIONS R: replay of the track memory
