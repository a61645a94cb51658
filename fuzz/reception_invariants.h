// The shape the station tables must keep whatever reception is fed: counts
// within capacity, records at their widths, held indexes naming used slots
// or -1. Returns an empty text when all hold, else what broke.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "station/station.h"

// Checks run in a deliberate order and stop at the first broken rule, whose text is returned.
// Counts are proved in range before they bound a loop, and record widths are proved before the
// first ten characters are compared as keys, so a new check belongs after those it depends on. The
// station is only read, and the fuzz targets abort on a non-empty answer.
inline std::string CheckReceptionInvariants(const Station& st) {
  const StationTables& t = st.tables;
  // With `last` 5, the values -1 to 5 pass, while -2 and 6 fail.
  auto index = [](int i, int last) { return i == -1 || (i >= 0 && i <= last); };
  if (t.StationCount < 0 || t.StationCount > kMaxStations) return "StationCount";
  if (t.LatestCount < 0 || t.LatestCount > kMaxStations) return "LatestCount";
  if (t.TrackCount < 0 || t.TrackCount >= kTrackSlots) return "TrackCount";
  if (t.HourColumn < 0 || t.HourColumn > 23) return "HourColumn";
  // Starts at 0 because slot 0, the own station, is not included in StationCount.
  for (int i = 0; i <= t.StationCount; ++i)
    if (t.PosList[i].size() != size_t(kRecordWidth)) return "PosList width at " + std::to_string(i);
  for (int i = 1; i <= t.LatestCount; ++i) {
    if (t.LatestList[i].size() != size_t(kLatestWidth)) return "LatestList width at " + std::to_string(i);
    if (st.config.dxClusterFlag == 0 && t.HeaderList[i].size() != size_t(kRecordWidth))
      return "HeaderList width at " + std::to_string(i);
  }
  for (int i = 1; i <= t.TrackCount; ++i)
    if (t.TrackMemory[i].size() != size_t(kRecordWidth)) return "TrackMemory width at " + std::to_string(i);
  for (int h = 0; h < kHeardColumns; ++h)
    for (int s = 1; s < kHeardRows; ++s)
      if (t.HeardTable[h][s] < 0 || t.HeardTable[h][s] > kHeardCap) return "HeardTable count";
  if (!index(t.CurrentIndex, t.StationCount)) return "CurrentIndex";
  if (!index(t.LatestIndex, t.LatestCount)) return "LatestIndex";
  if (!index(t.HookedIndex, t.StationCount)) return "HookedIndex";
  if (!index(t.TrackedIndex, t.StationCount)) return "TrackedIndex";
  if (!index(t.AlarmIndex, t.StationCount)) return "AlarmIndex";
  if (!index(st.core.deferred.target, t.StationCount)) return "deferred update slot";
  if (t.KindLabel.empty()) return "KindLabel";
  // A key names one station: one position-list slot, one LATEST entry.
  std::set<std::string_view> keys;
  // The set holds views into the records, not copies, which works because nothing changes the
  // tables meanwhile.
  for (int i = 0; i <= t.StationCount; ++i)
    if (!keys.insert(std::string_view(t.PosList[i]).substr(0, 10)).second)
      return "key twice in the position list at " + std::to_string(i);
  // Emptied first, since one station may stand in both lists.
  keys.clear();
  for (int i = 1; i <= t.LatestCount; ++i)
    if (!keys.insert(std::string_view(t.LatestList[i]).substr(0, 10)).second)
      return "key twice in the LATEST list at " + std::to_string(i);
  return {};
}
