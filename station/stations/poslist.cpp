// The position list (stub bodies until filled in).
#include "station/station.h"

PosFix ParsePosition(std::string_view) { return {}; }
int FindStation(Station&, std::string_view) { return -1; }
int AddStation(Station&, std::string_view) { return -1; }
void UpdateStation(Station&) {}
bool PositionFilter(Station&, std::string_view, std::string_view, int) { return false; }
void DeleteStation(Station&, int, bool) {}
void KillObject(Station&, int) {}
void ClearLists(Station&) {}
void OrderLists(Station&) {}
int FindLatest(Station&, std::string_view) { return -1; }
int AddLatest(Station&, std::string_view) { return -1; }
void HookAtCursor(Station&) {}
void HomeOnStation(Station&, int) {}
bool AutoTrackCheck(Station&, int, double, double) { return false; }
void ToggleMark(Station&, int) {}
void ToggleTrack(Station&, int) {}
void ToggleAlarm(Station&, int) {}
void ToggleUplink(Station&, int) {}
void RefreshStamps(Station&) {}
void AdvanceHourColumn(Station&) {}
void RunMovementAlarm(Station&) {}
std::string NewStationRecord(const Station&, std::string_view) { return {}; }
