// The LATEST list (the last text of every station heard) with its raw
// headers and heard counts, and the hourly advance of the heard table.
#include "platform/text.h"
#include "station/reception/fields.h"
#include "station/reception/settings.h"
#include "station/station.h"

int FindLatest(Station& st, std::string_view key) {
  auto& t = st.tables;
  if (key.size() != 10) {
    t.LatestIndex = -1;
    return -1;
  }
  // Keys are unique: the entry in hand is the one a scan would find.
  int held = t.LatestIndex;
  if (held >= 0 && held <= t.LatestCount && rxtext::KeyAt(t.LatestList[held], key)) return held;
  t.LatestIndex = rxtext::FindKey(t.LatestList, std::min(t.LatestCount, kPosSlots - 1), key, t.LatestHint);
  return t.LatestIndex;
}

int AddLatest(Station& st, std::string_view key) {
  auto& t = st.tables;
  std::string entry;
  if (t.KindLabel == "DX") {
    entry = "DXcluster user";
  } else {
    entry = "NEW";
    t.KindLabel = "Add:";
  }
  bool dx = rxset::DxCluster(st);
  t.LatestCount += 1;
  if (t.LatestCount >= kMaxStations + 1) {
    t.LatestCount = kMaxStations;
    // Slot 1 is dropped; every later entry moves down with its header and counts.
    for (int i = 1; i <= kMaxStations; ++i) {
      t.LatestList[i] = t.LatestList[i + 1];
      if (!dx) t.HeaderList[i] = t.HeaderList[i + 1];
      for (int h = 0; h <= t.HourColumn && h < kHeardColumns; ++h)
        t.HeardTable[h][i] = i + 1 < kHeardRows ? t.HeardTable[h][i + 1] : 0;
    }
  }
  int slot = t.LatestCount;
  t.LatestIndex = slot;
  t.LatestList[slot] =
      text::Pad(std::string(text::Pad(key, 10)) + t.ReceiptStamp + entry, kLatestWidth);
  if (!dx) t.HeaderList[slot] = text::Spaces(kRecordWidth);
  for (int h = 0; h < kHeardColumns && slot < kHeardRows; ++h) t.HeardTable[h][slot] = 0;
  return slot;
}

void AdvanceHourColumn(Station& st) {
  auto& t = st.tables;
  t.HourColumn += 1;
  if (t.HourColumn > kLastHourColumn) {
    // The table scrolls: every row's hour columns 1..24 move one left.
    for (int s = 0; s <= t.LatestCount && s < kHeardRows; ++s)
      for (int c = 1; c <= 24; ++c) t.HeardTable[c][s] = t.HeardTable[c + 1][s];
    t.HourColumn = kLastHourColumn;
  }
  t.HeardTable[t.HourColumn][0] = static_cast<int16_t>(t.CurrentHour);
}
