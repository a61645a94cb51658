// The whole station program's state: one member per subsystem, each declared
// in its subsystem's folder. Operations are free functions taking Station&
// (or the member they need); there are no globals, so a test builds a fresh
// station with one constructor call.
#pragma once

#include "platform/platform.h"
#include "station/core/config.h"
#include "station/core/core.h"
#include "station/files/files.h"
#include "station/gps/gps.h"
#include "station/maps/maps.h"
#include "station/messages/messages.h"
#include "station/reception/reception.h"
#include "station/stations/tables.h"
#include "station/transmit/transmit.h"
#include "station/ui/ui.h"
#include "station/wx_df_tlm/wx_df_tlm.h"

struct Station {
  explicit Station(pf::Platform& platform) : pf(platform) {}
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  pf::Platform& pf;       // clock, screen, keys, speaker, ports, files

  StationConfig config;   // the CFIG file's settings
  CoreState core;         // start-up, main loop, errors, ports and TNC
  ReceptionState rx;      // received-line processing and decoding
  StationTables tables;   // position list and the related tables
  MapState maps;          // map view, loaded maps, symbols, plotting
  TransmitState tx;       // own reports, schedule, objects, CW
  MessageState msg;       // messages and bulletins
  GpsState gps;           // GPS, port sharing, street-map output
  WxDfTlmState wx;        // weather, DF, telemetry
  FilesState files;       // backups, track history, replay
  UiState ui;             // keys, menus, screens, help
};
