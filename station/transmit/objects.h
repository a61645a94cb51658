// Objects: the station's own position-list records sent on behalf of
// something else, the object editor (also used for the own station), the
// commands for a selected station and net control. Declared here and
// included by transmit.h.
#pragma once

#include <string>

struct Station;

struct ObjectState {
  int ownObjectCounter = 0;  // number of the last object made from the own position
  int fadePass = 0;          // fade points: pass letter "A" + fadePass (0..26)
  int fadePoint = 0;         // fade points: point digit of the pass (0..9)
  int myMoveNumber = 0;      // game mode: our last move number
  float earliestDue = 0;     // next own object due, seconds since midnight
};

// The information field sent for the record in `slot`: ";", its first 9
// columns, "*" (or "_" when killed) and the record from the time stamp on.
std::string ObjectReport(Station& st, int slot);
// The three characters of the own callsign objects of the own position are named with.
std::string ObjectNamePrefix(Station& st);
// Asks for latitude and longitude, proposing `position` (record columns 26-43,
// "DDMM.mmN/DDDMM.mmW"); true with the accepted text, false when cancelled.
bool EnterLatLon(Station& st, std::string& position);
// The object editor on `record` (80 columns): "Y" when the operator
// confirmed (the record then holds the edit), "N" or "" (cancelled) otherwise.
std::string EditObject(Station& st, std::string& record);
// Stores PendingRecord in `slot` and restarts its schedule.
void CommitMove(Station& st, int slot);
// The object send step of the transmit pass: every "+" or "_" record due by
// its own schedule (or all of them when `manual`, leaving the schedules).
// SendObjects runs it with the XMT menu's manual request.
void SendObjectsPass(Station& st, bool manual);

// Shared by the object files: shows `note` on the prompt row in a red frame
// with the bell and holds it for `seconds` (a refused answer).
void ObjectNotice(Station& st, const std::string& note, float seconds = 2);
// Stores PendingRecord in `slot` as UpdateStation does, also where master or
// slave mode would keep the old record (the operator's own edit).
void StoreOwnRecord(Station& st, int slot);
