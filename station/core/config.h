// The station's settings as the CFIG file holds them, line by line. The file
// is read once at start-up and written only by the SETUP save command; every
// subsystem reads these settings directly. Flags are numbers: -1 on, 0 off.
// Lines 1 and 2 of the file are the own station's records, which live in the
// station tables (position list slot 0, latest list slot 0). The map centre
// of line 7 is where the display starts; SETUP SAVE writes the current one.
#pragma once

#include <array>
#include <string>

constexpr int kCfigLines = 43;         // lines in a CFIG file
constexpr int kSavedPaths = 12;        // saved digipeater paths, CFIG lines 28-39
constexpr int kSavedViews = 4;         // saved map views 3, 5, 7, 9, CFIG lines 40-43

// One saved map view: centre (degrees, north and west positive) and range (miles).
struct SavedView {
  float lat = 0, lon = 0, range = 0;
};

struct StationConfig {
  // Line 3: map-list file name (always begins "MAPLIST").
  std::string mapListName = "MAPLIST.USA";

  // Line 4: TNC port ("COM1:".."COM4:", "NONE") and TNC kind text.
  std::string tncPortName = "COM1:";
  std::string tncKind = "TNC";
  // Line 5: TNC family; neither flag = TAPR-style.
  int aeaFlag = 0;
  int kamFlag = 0;
  // Line 6: TNC port present, TNC baud text, 600-baud auxiliary device.
  int tncPresent = -1;
  std::string tncBaud = "9600";
  int aux600Flag = 0;

  // Line 7: map centre (degrees) and range (miles).
  float mapLat = 0, mapLon = 0, mapRange = 8192;

  // Line 8: longest time between own packets, seconds.
  float maxPacketPeriod = 1200;

  // Line 9: unproto path text with its leading blank (" VIA RELAY"; empty on HF).
  std::string unprotoPath = " VIA RELAY";
  // Line 10: station works on HF.
  int hfFlag = 0;

  // Line 11: GPS on the auxiliary port; auxiliary port name ("COM2:", "NONE").
  int gpsAuxFlag = 0;
  std::string auxPortName = "NONE";
  // Line 12: GPS shares the TNC port (SPM); HSP switching cable; auxiliary baud text.
  int gpsTncFlag = 0;
  int hspFlag = 0;
  std::string auxBaud;

  // Line 13: weather station; rain-gauge unit (100, 10 or 0).
  int wxFlag = 0;
  int rainGaugeUnit = 0;
  // Line 14: DF unit (-1 home-built design, 99 Doppler Systems unit); DF signal strength (DFSP).
  int dfFlag = 0;
  int dfspFlag = 0;
  // Line 15: street-map position output (Klynas); DeLorme device.
  int streetMapFlag = 0;
  int delormeFlag = 0;
  // Line 16: grid-square mode; space mode.
  int gridSquareFlag = 0;
  int spaceFlag = 0;
  // Line 17: device read period and device position transmit period, seconds.
  float devicePeriod = 30;
  float deviceTxPeriod = 540;
  // Line 18: differential GPS; ARNAV.
  int dgpsFlag = 0;
  int arnavFlag = 0;
  // Line 19: time zone (hours), PC clock is UTC, own beacons only.
  float timeZone = -5;
  int pcClockUtcFlag = 0;
  int ownBeaconsOnlyFlag = -1;
  // Line 20: beeps off; screen saver.
  int beepsOffFlag = 0;
  int screenSaverFlag = 0;
  // Line 21: DX-cluster mode; CW announcement speed, words per minute.
  int dxClusterFlag = 0;
  float cwSpeed = 15;
  // Line 22: DX-frequency CW (CW menu FREQ); DX-spot filter (0, 1 or 2).
  int dxFreqCwFlag = 0;
  int dxSpotFilter = 0;
  // Line 23: Amtor mode; magnetic variation (degrees, west negative); average
  // ground level (feet above sea level).
  int amtorFlag = 0;
  float magVar = 0;
  float groundLevel = 0;
  // Line 24: weather alarm limits, own weather entered, alarm range.
  float highTempAlarm = 999;
  float lowTempAlarm = -99;
  float rainAlarm = 99;
  float windAlarm = 99;
  int ownWxEnteredFlag = 0;
  float alarmRange = 1024;
  // Line 25: own digipeater alias (MYA); the largest text row count is
  // CoreState::maxTextRows.
  std::string alias = "RELAY";
  // Line 26: serial mouse on the auxiliary port.
  int mouseFlag = 0;
  // Line 27: surveyed own position (last typed with INPUTS My-pos), degrees.
  float surveyLat = 0, surveyLon = 0;
  // Lines 28-39: saved digipeater paths 1..12 (slot 0 unused).
  std::array<std::string, kSavedPaths + 1> savedPaths = {"", "*", "*", "*", "*", "*", "*",
                                                         "*", "*", "*", "*", "*", "*"};

  // Lines 40-43: saved map views 3, 5, 7 and 9.
  std::array<SavedView, kSavedViews> savedViews{};

  // The file in use: "\CFIG71." + extension.
  std::string fileName = "\\CFIG71.VEM";
};
