// Replay helpers, visible for tests.
#pragma once

#include <string>
#include <vector>

struct Station;

enum class ReplayKind { kMemory, kHistory, kBackup, kNmea };

// True when a file line can be replayed: a callsign and a position text in
// the record's columns.
bool ReplayableRecord(const std::string& line);
// An NMEA sentence with a position ($..RMC with status A, $..GGA), its
// checksum right, as a record of the own station (with the course and speed
// of the last VTG or RMC); false for anything else.
bool NmeaRecord(Station& st, const std::string& sentence, std::string& record);
// The records a replay shows, in order: track-memory elements 1 to
// TrackCount - 1, a history's lines, a backup's position records (from the
// first "p," line up to the first line after them that is not one), or the
// positions of an NMEA log. `skipped` counts the lines that held nothing
// readable (an NMEA sentence without a position is not counted).
std::vector<std::string> ReplayRecords(Station& st, ReplayKind kind, const std::vector<std::string>& lines,
                                       int& skipped);
