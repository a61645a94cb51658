// The position list: finding, adding, merging and removing stations, the
// movement filter that decides what is a new track point, kills, clearing and
// ordering. Every slot's per-slot values move with its record, and the
// station indexes other features hold follow their stations.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/reception/settings.h"
#include "station/station.h"

namespace {

// An index that names a slot: -1 when it was the removed one, one lower above it.
void FollowRemoval(int& index, int slot) {
  // DeleteStation passes a slot of 1 or more, so an index of -1 (none) or 0 (the own station)
  // passes through unchanged.
  if (index == slot) index = -1;
  else if (index > slot) index -= 1;
}

// The number in a DDMM.mm field: the plain digits-and-point form read
// directly, anything else the ordinary way.
// The place values after the point, each the one before divided by ten (as
// the reading below divides, so the sums come out the same to the last bit).
struct PlaceValues {
  static constexpr int kCount = 16;
  double v[kCount + 1];
  constexpr PlaceValues() : v() {
    double scale = 1;
    for (int i = 0; i <= kCount; ++i) {
      v[i] = scale;
      scale /= 10;
    }
  }
};
constexpr PlaceValues kPlaces;

double MinutesValue(std::string_view field) {
  const char* p = field.data();
  const char* const end = p + field.size();
  double whole = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) whole = whole * 10 + (*p - '0');
  if (p == end) return whole;
  if (*p != '.') return text::Val(field);
  double scale = 1;
  int place = 0;   // digits after the point so far
  for (++p; p < end; ++p) {
    const char c = *p;
    if (c < '0' || c > '9') return text::Val(field);
    scale = ++place <= PlaceValues::kCount ? kPlaces.v[place] : scale / 10;
    whole += (c - '0') * scale;
  }
  return whole;
}

void AppendTrackPoint(Station& st, int slot) {
  auto& t = st.tables;
  // TrackCount is tested again after the save because the save may have reseeded the memory
  // itself. Either way it restarts with at most 78 copies, so the increment below stays inside the
  // 200 slots.
  if (t.TrackCount >= kTrackSaveAt) {
    SaveTrackHistory(st);
    // The history save reseeds the memory with one copy of every listed
    // station; when it did not (track history off), reseed here.
    if (t.TrackCount >= kTrackSaveAt) {
      for (int r = 1; r <= t.StationCount; ++r) t.TrackMemory[r] = t.PosList[r];
      t.TrackCount = t.StationCount;
    }
  }
  t.TrackCount += 1;
  t.TrackMemory[t.TrackCount] = t.PosList[slot];
}

void DrawSlot(Station& st, int slot, int phase) {
  auto& t = st.tables;
  std::string& record = t.PosList[slot];
  DrwUnit(st, 0, record, t.MarkFlag[slot], st.maps.showJust, 0, phase);
  if (record.size() != kRecordWidth) record = text::Pad(record, kRecordWidth);
}

}  // namespace

int FindStation(Station& st, std::string_view key) {
  auto& t = st.tables;
  if (key.size() != 10) {   // a shorter key never matches
    t.CurrentIndex = -1;
    return -1;
  }
  // Keys are unique, so the station in hand is the one a scan would find
  // (a line looks its station up several times).
  int held = t.CurrentIndex;
  if (held >= 0 && held <= t.StationCount && rxtext::KeyAt(t.PosList[held], key)) return held;
  t.CurrentIndex = rxtext::FindKey(t.PosList, std::min(t.StationCount, kPosSlots - 1), key, t.PosHint);
  return t.CurrentIndex;
}

int AddStation(Station& st, std::string_view key) {
  auto& t = st.tables;
  t.StationCount += 1;
  t.KindLabel = "Add:";
  // With 78 stations the count becomes 79 here. The forced delete drops slot 1, even an own
  // object, shifts the rest down and brings the count back to 78, so the new station takes slot
  // 78. MarkFlag needs no reset, since DeleteStation and ClearLists leave unused slots at 0.
  if (t.StationCount >= kMaxStations + 1) {
    t.StationCount = kMaxStations + 1;
    DeleteStation(st, 1, true);
  }
  int slot = t.StationCount;
  t.CurrentIndex = slot;
  t.PosList[slot] = NewStationRecord(st, key);
  t.ObjectNextTime[slot] = 0;
  t.ObjectInterval[slot] = 8;
  return slot;
}

bool PositionFilter(Station& st, std::string_view newRecord, std::string_view oldRecord, int slot) {
  auto& t = st.tables;
  bool fine = rxset::PosFilterFine(st);
  double threshold = fine ? 0.005 : 0.04;   // minutes of arc: about 30 feet or 80 yards
  bool moved = false;
  char symbol = text::At(newRecord, kColSymbol);
  if (fine && (symbol == '_' || symbol == 'W' || symbol == '\\')) {
    moved = true;   // weather and DF stations keep every report
  } else {
    // Unchanged texts are no move; only changed ones are read as numbers.
    auto differs = [&](int from, int to) {
      std::string_view a = rxtext::View(newRecord, from, to), b = rxtext::View(oldRecord, from, to);
      return a != b && std::fabs(MinutesValue(a) - MinutesValue(b)) > threshold;
    };
    // Comments the same to the last blank need no trimming.
    auto commentDiffers = [&] {
      std::string_view a = rxtext::View(newRecord, kColComment), b = rxtext::View(oldRecord, kColComment);
      return a != b && rxtext::RTrimView(a) != rxtext::RTrimView(b);
    };
    moved = differs(26, 32) || differs(35, 42) || commentDiffers();
  }
  if (moved && slot >= 0 && slot == t.AlarmIndex) t.AlarmRaised = true;
  return moved;
}

void UpdateStation(Station& st) {
  auto& t = st.tables;
  int slot = t.CurrentIndex;
  if (slot < 0 || slot >= kPosSlots) return;
  t.UpdatePending = false;
  st.rx.positionUpdate = false;
  t.PendingRecord.resize(kRecordWidth, ' ');
  const std::string& pending = t.PendingRecord;
  const std::string_view kinds = rxtext::View(pending, kColKind, 43);
  if (kinds.find('%') != std::string_view::npos || kinds.find('&') != std::string_view::npos) return;

  bool moved = PositionFilter(st, pending, t.PosList[slot], slot);
  bool map = rxset::MapShown(st);
  if (map) DrawSlot(st, slot, 2);   // the old position, faintly

  char held = text::At(t.PosList[slot], kColKind);
  bool keepOwn = rxset::MasterOrSlave(st) && (held == '+' || held == '_');
  if (!keepOwn) t.PosList[slot] = pending;

  if (moved) AppendTrackPoint(st, slot);

  if (map) {
    if (slot == t.TrackedIndex) {
      PosFix fix = ParsePosition(t.PosList[slot]);
      if (AutoTrackCheck(st, slot, fix.lat, fix.lon)) RedrawMap(st);
    }
    DrawSlot(st, slot, 1);
  }
  if (rxset::ScreenName(st) == "POSITS" || st.core.secondPage == 1)
    EchoListRow(st, t.PosList[slot], " Pos", st.ui.positsTop);
  if (st.config.streetMapFlag != 0) WriteStreetsSentences(st, slot);
}

void DeleteStation(Station& st, int slot, bool forced) {
  auto& t = st.tables;
  if (slot < 1 || slot > t.StationCount) return;   // the own station is never removed
  if (!forced && text::At(t.PosList[slot], kColKind) == '+') {
    int row = st.core.textRows - 2;
    BlankRow(st, row);
    st.pf.screen.PrintAt(row, 2,
                         "KILL vice DELETE your own OBJ so that it is killed from everyone "
                         "elses screen!");
    FrameRows(st, row, row, 12);
    st.pf.speaker.Bell();
    st.pf.clock.Sleep(3);
    return;
  }
  // The count drops first, so the last pass of the loop copies the old final slot down. A new
  // per-slot array has to be moved here, reset below and swapped in OrderLists.
  t.StationCount -= 1;
  for (int r = slot; r <= t.StationCount; ++r) {
    t.PosList[r] = t.PosList[r + 1];
    t.ObjectInterval[r] = t.ObjectInterval[r + 1];
    t.ObjectNextTime[r] = t.ObjectNextTime[r + 1];
    t.MarkFlag[r] = t.MarkFlag[r + 1];
  }
  // The slot left behind is unused again: blank, with no mark.
  int vacated = t.StationCount + 1;
  t.PosList[vacated] = text::Spaces(kRecordWidth);
  t.MarkFlag[vacated] = 0;
  t.ObjectNextTime[vacated] = 0;
  t.ObjectInterval[vacated] = 0;

  FollowRemoval(t.TrackedIndex, slot);
  // The old value is kept so that the alarm state is cleared when the alarm's own station goes,
  // not when its index merely shifts.
  int alarm = t.AlarmIndex;
  FollowRemoval(t.AlarmIndex, slot);
  if (alarm >= 0 && t.AlarmIndex < 0) {
    t.AlarmRaised = false;
    t.AlarmHomed = false;
  }
  int& deferred = st.core.deferred.target;
  if (deferred == slot) {
    deferred = -1;          // its station is gone: the update is dropped
    st.core.deferred.stamp = 0;
  } else if (deferred > slot) {
    deferred -= 1;
    if (deferred == 0) deferred = -1;
  }
  FollowRemoval(st.gps.pendingStation, slot);
  // The hook is dropped whichever station was removed, unlike the indexes above, which follow
  // theirs.
  t.HookedIndex = -1;
}

void KillObject(Station& st, int slot) {
  auto& t = st.tables;
  if (slot < 0 || slot >= kPosSlots) return;
  if (text::At(t.PosList[slot], kColKind) != '+') return;
  // The killed object stays in the list under '_'. Its next time is set to now, so it is due at
  // once, with the interval back at 8 seconds.
  text::SetAt(t.PosList[slot], kColKind, '_');
  t.ObjectInterval[slot] = 8;
  t.ObjectNextTime[slot] = st.pf.clock.Timer();
}

void ClearLists(Station& st) {
  auto& t = st.tables;
  // The loops start at 1, which keeps the own station in slot 0 and the hour labels in row 0 of
  // HeardTable. The counts are zeroed after the loops, which still need them.
  for (int i = 1; i <= t.LatestCount; ++i) {
    t.LatestList[i] = text::Spaces(kLatestWidth);
    for (int h = 0; h < kHeardColumns && i < kHeardRows; ++h) t.HeardTable[h][i] = 0;
  }
  for (int i = 1; i <= t.StationCount; ++i) {
    t.PosList[i] = text::Spaces(kRecordWidth);
    t.MarkFlag[i] = 0;
  }
  for (int r = 1; r <= MessageState::kMailRows; ++r) st.msg.mailLog[r] = text::Spaces(80);
  st.msg.mailRow = 0;
  t.LatestCount = 0;
  t.StationCount = 0;
  t.HourColumn = 0;
  t.BeaconTextCount = 0;
  t.AlarmIndex = -1;
  t.TrackedIndex = -1;
  t.HookedIndex = -1;
  t.AlarmRaised = false;
  t.AlarmHomed = false;
  st.ui.lastCommand = "L";
}

void OrderLists(Station& st) {
  auto& t = st.tables;
  st.pf.screen.Clear();
  st.pf.screen.PrintAt(1, 1, "Ordering LATEST list with latest last.");
  bool dx = rxset::DxCluster(st);
  // Slots 1..count by receipt time (columns 11-16), equal times in the order they had.
  auto order = [](const auto& records, int count) {
    std::vector<int> slots;
    for (int i = 1; i <= count; ++i) slots.push_back(i);
    std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) {
      return rxtext::View(records[static_cast<size_t>(a)], 11, 16) <
             rxtext::View(records[static_cast<size_t>(b)], 11, 16);
    });
    return slots;
  };
  // Moves every per-slot value: new slot k + 1 takes old slot slots[k].
  auto reorder = [](auto& values, const std::vector<int>& slots) {
    auto old = values;
    for (size_t k = 0; k < slots.size(); ++k) values[k + 1] = old[static_cast<size_t>(slots[k])];
  };

  std::vector<int> latest = order(t.LatestList, t.LatestCount);
  reorder(t.LatestList, latest);
  if (!dx) reorder(t.HeaderList, latest);
  for (int h = 0; h <= t.HourColumn && h < kHeardColumns; ++h) {
    std::vector<int> rows;
    for (int slot : latest) rows.push_back(slot < kHeardRows ? slot : 0);
    auto old = t.HeardTable[h];
    for (size_t k = 0; k < rows.size() && k + 1 < static_cast<size_t>(kHeardRows); ++k)
      t.HeardTable[h][k + 1] = rows[k] > 0 ? old[static_cast<size_t>(rows[k])] : 0;
  }

  st.pf.screen.PrintAt(2, 1, "Now ordering POSITS list with latest last...");
  std::vector<int> pos = order(t.PosList, t.StationCount);
  reorder(t.PosList, pos);
  reorder(t.MarkFlag, pos);
  reorder(t.ObjectNextTime, pos);
  reorder(t.ObjectInterval, pos);
  std::vector<int> moved(static_cast<size_t>(kPosSlots), 0);   // old slot -> new slot
  for (size_t k = 0; k < pos.size(); ++k) moved[static_cast<size_t>(pos[k])] = static_cast<int>(k) + 1;
  auto follow = [&](int& index) {
    if (index >= 1 && index <= t.StationCount) index = moved[static_cast<size_t>(index)];
  };
  follow(t.TrackedIndex);
  follow(t.AlarmIndex);
  follow(t.HookedIndex);
  follow(st.core.deferred.target);
  follow(st.gps.pendingStation);
}

void ToggleMark(Station& st, int slot) {
  if (slot < 0 || slot >= kPosSlots) return;
  st.tables.MarkFlag[slot] = st.tables.MarkFlag[slot] == 0 ? -1 : 0;
}

void ToggleTrack(Station& st, int slot) {
  auto& t = st.tables;
  // One station is tracked at a time: choosing another moves the tracking there, and choosing the
  // same one again ends it.
  t.TrackedIndex = t.TrackedIndex == slot ? -1 : slot;
}

void ToggleAlarm(Station& st, int slot) {
  auto& t = st.tables;
  if (t.AlarmIndex == slot) {
    t.AlarmIndex = -1;
    t.AlarmRaised = false;
    t.AlarmHomed = false;
  } else {
    t.AlarmIndex = slot;
  }
}

void ToggleUplink(Station& st, int slot) {
  auto& t = st.tables;
  if (slot < 0 || slot >= kPosSlots) return;
  char c = text::At(t.PosList[slot], kColKind);
  // Just '+' and '*' change places. A killed object ('_') or a received station keeps its flag, so
  // a kill cannot be undone here.
  if (c == '+') text::SetAt(t.PosList[slot], kColKind, '*');
  else if (c == '*') text::SetAt(t.PosList[slot], kColKind, '+');
}
