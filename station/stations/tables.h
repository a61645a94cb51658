// The station tables: the position list (PosList) with its per-slot values,
// the LATEST, header, heard and beacon-text lists, the track memory, the one
// pending work record, the station indexes other features hold, and the
// current time stamps. Records are fixed-width text, sliced when used.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Station;

// Capacities (index ranges are inclusive from 0).
constexpr int kPosSlots = 81;          // PosList slots 0..80; slot 0 is the own station
constexpr int kMaxStations = 78;       // StationCount / LatestCount never exceed this
constexpr int kRecordWidth = 80;       // PosRecord, HeaderList and TrackMemory width
constexpr int kLatestWidth = 120;      // LatestRecord and BeaconTextList width
constexpr int kHeardColumns = 26;      // HeardTable hour columns 0..25
constexpr int kHeardRows = 80;         // HeardTable LATEST slots 0..79
constexpr int kHeardCap = 99;          // a count never goes above this
constexpr int kTrackSlots = 200;       // TrackMemory slots 0..199 (0 never used)
constexpr int kTrackSaveAt = 198;      // TrackCount at which the memory is saved and reseeded
constexpr int kLastHourColumn = 23;    // HourColumn stays here once the table scrolls

// The template of a new station's record from column 18: position unknown.
constexpr std::string_view kNewStationTemplate = "@******/0000.00N/00000.00W/000/000";

// PosRecord columns (1-based).
constexpr int kColKind = 18;       // data-type / own-object flag
constexpr int kColStamp = 19;      // report time DDHHMM (19-24), zone at 25
constexpr int kColLat = 26;        // latitude DDMM.mmH (26-33)
constexpr int kColTable = 34;      // symbol table
constexpr int kColLon = 35;        // longitude DDDMM.mmH (35-43)
constexpr int kColSymbol = 44;     // symbol code
constexpr int kColCourse = 45;     // course/speed CCC/SSS (45-51)
constexpr int kColComment = 52;    // comment and further fields (52-80)

struct StationTables {
  // Position list
  std::array<std::string, kPosSlots> PosList;        // 80-character PosRecords
  int StationCount = 0;                              // last used slot (0..78)
  std::array<int, kPosSlots> MarkFlag{};             // 0 or -1 per slot
  std::array<float, kPosSlots> ObjectNextTime{};     // own objects: next send, s since midnight
  std::array<float, kPosSlots> ObjectInterval{};     // own objects: repeat interval, s

  // LATEST list, raw headers, heard counts, beacon texts
  std::array<std::string, kPosSlots> LatestList;     // 120-character LatestRecords
  int LatestCount = 0;                               // last used slot (0..78)
  std::array<std::string, kPosSlots> HeaderList;     // "*" heard direct + header, 80 chars
  std::array<std::array<int16_t, kHeardRows>, kHeardColumns> HeardTable{};  // [hour column][slot]
  int HourColumn = 0;                                // column of the current hour
  std::array<std::string, kPosSlots> BeaconTextList; // newest beacon texts, 120 chars
  int BeaconTextCount = 0;

  // Track memory: copies of records of stations that moved
  std::array<std::string, kTrackSlots> TrackMemory;
  int TrackCount = 0;                                // last used slot

  // The one work record every change of a station is built in
  std::string PendingRecord;

  // Station indexes, -1 when none
  int CurrentIndex = -1;    // slot being processed
  int LatestIndex = -1;     // LATEST slot being processed
  int HookedIndex = -1;     // station hooked on the map or a list
  int TrackedIndex = -1;    // station followed by auto-track
  int AlarmIndex = -1;      // station watched by the movement alarm
  bool AlarmRaised = false; // the alarm station moved
  bool AlarmHomed = false;  // the map was homed on it once

  // What reception did with the last line ("Hrd:", "Pos:", "Add:" ...)
  std::string KindLabel = "Hrd:";

  // Current time stamps, refreshed by RefreshStamps
  std::string ReceiptStamp = "000000 ";   // "DDHHMM "
  std::string ReportStamp = "@000000/";   // "@DDHHMM/" or "@DDHHMMz"
  int CurrentHour = 0;                    // hour of the ReceiptStamp

  // Raised by decoders when the report record should be merged (cleared by UpdateStation)
  bool UpdatePending = false;

  // Where FindStation and FindLatest last found a key, by a hash of the key:
  // slot + 1, 0 for none. Only a hint: the slot is checked against the key
  // and the list scanned when it does not hold it.
  static constexpr int kKeyHints = 512;
  std::array<uint8_t, kKeyHints> PosHint{};
  std::array<uint8_t, kKeyHints> LatestHint{};
};

// A decoded record position: degrees, latitude north and longitude WEST positive.
struct PosFix {
  char flag = ' ';     // column 18
  double lat = 0;
  double lon = 0;
  char symbol = ' ';   // column 44
};

// Latitude text "DDMM.mmH" (8) and longitude text "DDDMM.mmH" (9).
struct LatLonText {
  std::string lat;
  std::string lon;
};

// Position texts: EncodeLatLon writes every position the station writes
// (longitude positive west); ParsePosition reads a record's position back.
LatLonText EncodeLatLon(double lat, double lon);
PosFix ParsePosition(std::string_view record);

// Position list
int FindStation(Station& st, std::string_view key);     // sets CurrentIndex; -1 when absent
int AddStation(Station& st, std::string_view key);      // sets CurrentIndex and KindLabel "Add:"
void UpdateStation(Station& st);                        // merges PendingRecord into CurrentIndex
// True when the new record counts as a move (a new track point); raises the alarm.
bool PositionFilter(Station& st, std::string_view newRecord, std::string_view oldRecord, int slot);
// A user deletion of an own object ("+") is refused with a notice; forced is the overflow removal.
void DeleteStation(Station& st, int slot, bool forced = false);
void KillObject(Station& st, int slot);
void ClearLists(Station& st);
void OrderLists(Station& st);

// LATEST list
int FindLatest(Station& st, std::string_view key);      // sets LatestIndex
int AddLatest(Station& st, std::string_view key);       // sets LatestIndex

// Map cursor and hooked station
void HookAtCursor(Station& st);
void HomeOnStation(Station& st, int slot);
// Re-centres the map when the tracked station has left the area; true when it moved the centre.
bool AutoTrackCheck(Station& st, int slot, double lat, double lon);

// Hooked-station toggles
void ToggleMark(Station& st, int slot);
void ToggleTrack(Station& st, int slot);
void ToggleAlarm(Station& st, int slot);
void ToggleUplink(Station& st, int slot);

// Housekeeping duties of the tables
void RefreshStamps(Station& st);      // ReceiptStamp, ReportStamp, CurrentHour from the clock
// The time now in UTC (the clock shifted by the time zone unless it keeps
// UTC): minutes since midnight, the day of the month, and the days before and
// after it.
struct UtcNow {
  int minutes = 0;
  int day = 1, dayBefore = 1, dayAfter = 1;
};
UtcNow UtcReceiptTime(Station& st);
void AdvanceHourColumn(Station& st);  // at the hour change
void RunMovementAlarm(Station& st);   // each housekeeping pass while AlarmRaised

// The record a new station starts with.
std::string NewStationRecord(const Station& st, std::string_view key);
