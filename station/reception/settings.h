// The settings and switches reception reads, gathered in one place: the
// configuration file's flags, the MODES and FILTERS switches and the GPS
// options, each as a yes/no question in the words the decoders use.
#pragma once

#include <string_view>

#include "station/station.h"

namespace rxset {

inline bool On(int flag) { return flag != 0; }

inline bool HfMode(const Station& st) { return On(st.config.hfFlag); }
inline bool PcClockUtc(const Station& st) { return On(st.config.pcClockUtcFlag); }
inline float TimeZone(const Station& st) { return st.config.timeZone; }
inline bool BeepsOff(const Station& st) { return On(st.config.beepsOffFlag); }
inline bool DxCluster(const Station& st) { return On(st.config.dxClusterFlag); }
inline bool SpaceMode(const Station& st) { return On(st.config.spaceFlag); }
inline bool Aea(const Station& st) { return On(st.config.aeaFlag); }
inline bool DgpsRelay(const Station& st) { return On(st.config.dgpsFlag); }
inline bool GpsOnAuxPort(const Station& st) { return On(st.config.gpsAuxFlag); }
// GPS sentences arrive on the TNC port (shared port, SPM, or the HSP cable).
inline bool GpsMode(const Station& st) { return On(st.config.gpsTncFlag) || On(st.config.hspFlag); }

inline bool MasterOrSlave(const Station& st) { return st.tx.masterSlave != 0; }
inline bool MeteorScatter(const Station& st) { return On(st.tx.meteorFlag); }
inline bool AltNet(const Station& st) { return On(st.tx.altNetFlag); }
inline bool IgnoreMode(const Station& st) { return On(st.tx.ignoreFlag); }
inline bool GameMode(const Station& st) { return On(st.tx.gameFlag); }
inline bool CwEnabled(const Station& st) { return On(st.tx.cwEnabled); }
// The grid-square filter is switched from the MODES menu (with grid-square,
// space and meteor-scatter mode) and from the FILTERS menu.
inline bool GdSqFilter(const Station& st) { return On(st.tx.gridFilter); }

inline bool JunkFilter(const Station& st) { return On(st.rx.junkFilter); }
inline bool HfGateFilter(const Station& st) { return On(st.rx.hfGateFilter); }
inline bool PosFilterFine(const Station& st) { return On(st.rx.posFilter); }
inline bool OtherBcns(const Station& st) { return On(st.rx.otherBcnsFilter); }

// A view, so that asking which screen is up compares the length first.
inline std::string_view ScreenName(const Station& st) { return st.ui.screenName; }
// The map is on screen, or kept drawn on the second display page.
inline bool MapShown(const Station& st) {
  return ScreenName(st) == "MAP" || (st.core.secondPage == 1 && st.maps.mapShown);
}

}  // namespace rxset
