// The station the operator works with on the map: hooking at the cursor,
// homing the map on a station, the movement alarm and the auto-track
// re-centring that keeps a followed station on the screen.
#include <cmath>

#include "platform/text.h"
#include "station/reception/settings.h"
#include "station/station.h"

// Finds the station under the map cursor, hooks or unhooks it, and moves the map when a station is
// homed on, raises the alarm or drifts away while tracked. Hooking and homing both end in
// ShowStation, which labels the station by HookedIndex, so the hook is settled before that call.
// AutoTrackCheck shifts only the centre and reports true; it draws nothing itself.
void HookAtCursor(Station& st) {
  auto& t = st.tables;
  double reach = 0.0008 * st.maps.range;   // degrees either way of the cursor
  int hit = -1;
  // Slots are tried from the highest down to 0, so the highest slot within reach wins where
  // stations overlap.
  for (int slot = t.StationCount; slot >= 0; --slot) {
    PosFix p = ParsePosition(t.PosList[slot]);
    if (std::fabs(p.lat - st.maps.cursor.lat) < reach && std::fabs(p.lon - st.maps.cursor.lon) < reach) {
      hit = slot;
      break;
    }
  }
  if (hit < 0) {
    int row = st.core.textRows - 3;
    st.pf.screen.PrintAt(row, 1, "Nothing found...");
    FrameRows(st, row, row, 10);
    t.HookedIndex = -1;
    BlankRow(st, st.core.textRows - 2);
    return;
  }
  if (hit != t.HookedIndex) {
    t.HookedIndex = hit;
  } else {
    t.HookedIndex = -1;
    t.AlarmRaised = false;
    t.AlarmHomed = false;
  }
  ShowStation(st, hit);
}

void HomeOnStation(Station& st, int slot) {
  auto& t = st.tables;
  if (slot < 0 || slot >= kPosSlots) return;
  PosFix p = ParsePosition(t.PosList[slot]);
  if (p.lat != 0 && p.lon != 0) {
    st.maps.cursor.lat = p.lat;
    st.maps.cursor.lon = p.lon;
    // After a Find, lastCommand is "G": the cursor goes to the station but the map keeps its
    // centre.
    if (st.ui.lastCommand != "G") {
      st.maps.centre = st.maps.cursor;
      RedrawMap(st);
    }
  }
  ShowStation(st, slot);
}

bool AutoTrackCheck(Station& st, int slot, double lat, double lon) {
  if (slot < 0 || slot != st.tables.TrackedIndex) return false;
  auto& m = st.maps;
  double range = m.range;
  double cosLat = std::cos(m.centre.lat / 57.29578);
  if (std::fabs(cosLat) < 1e-6) cosLat = 1e-6;
  double lonLimit = range / (75.0 * cosLat);
  double latLimit = 0.7 * range / 75.0;
  double dLon = m.centre.lon - lon;
  double dLat = m.centre.lat - lat;
  if (std::fabs(dLon) > lonLimit) {
    m.centre.lat = lat;
    // The centre jumps past the station, leaving it room to keep going. With a limit of 2, centre
    // 100 and station 97 give 95.4.
    m.centre.lon = lon - 0.8 * lonLimit * (dLon > 0 ? 1 : -1);
    return true;
  }
  if (std::fabs(dLat) > latLimit) {
    m.centre.lon = lon;
    m.centre.lat = lat - 0.8 * latLimit * (dLat > 0 ? 1 : -1);
    return true;
  }
  return false;
}

void RunMovementAlarm(Station& st) {
  auto& t = st.tables;
  if (!t.AlarmRaised) return;
  if (!rxset::BeepsOff(st)) {
    for (int i = 0; i < 8; ++i) {
      st.pf.speaker.Tone(2000, 1);
      st.pf.speaker.Tone(0, 0.1 * pf::kTicksPerSecond - 1);   // 0.1 s apart
    }
  }
  if (!t.AlarmHomed) {
    // AlarmRaised stays set, so the tones repeat on each call while the homing happens once.
    t.AlarmHomed = true;
    HomeOnStation(st, t.AlarmIndex);
  }
}
