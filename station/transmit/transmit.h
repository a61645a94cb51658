// Own reports, transmit schedule and paths, objects, Morse announcements.
#pragma once

#include <string>

struct Station;

struct TransmitState {
  // Modes switched from the SETUP MODES menu
  int altNetFlag = 0;           // alternate-net mode (-1 on)
  int meteorFlag = 0;           // meteor-scatter mode (-1 on)
  int gameFlag = 0;             // game mode (-1 on)
  int masterSlave = 0;          // 1 master, -1 slave, 0 neither
  int gridFilter = 0;           // grid-square filter (-1 on)
  float dutyCycle = 0;          // meteor-scatter transmit duty cycle, percent
  float beamHeading = 0;        // meteor-scatter beam heading, degrees
  float txPower = 0;            // meteor-scatter transmitter power, watts
  float spaceDigiTimer = 0;     // space-digipeat timer, seconds since midnight
  // Switched by the new-user setup
  int txEnabled = -1;           // automatic transmissions (0: no TNC port)
  int loggingFlag = 0;          // beacon logging
  int QueryCount = 0;           // "?APRS?" queries still to send once the TNC is up
  float posInterval = 0;        // current own position interval, seconds
  // CW announcements and the game
  int cwEnabled = 0;            // CW announcements of new beacons, grid squares and spots (-1 on)
  int opponentMove = 0;         // the game opponent's last move number

  // Schedule (seconds since midnight); moved by queries from other stations
  float NextPositionTime = 0;   // next own position report
  float NextStatusTime = 0;     // next status (beacon) report
};

// Transmit timing the station core calls (do nothing until built).
void TransmitTick(Station& st);      // housekeeping: schedule, ClockRebase, due reports
void NetCycle(Station& st);          // housekeeping: net-control cycle re-transmission
void ChannelLoadMeter(Station& st);  // housekeeping, every 15 s
void MeteorDuties(Station& st);      // housekeeping: further transmit timing, meteor scatter
void PathCheck(Station& st);         // before the beacon exchange: warns about the path
void ClearGameCounters(Station& st); // game mode switched on

// The transmit flags status line (row TextRows-1); redrawn after every switch change.
void TransmitFlagsLine(Station& st);
// Plays a text in Morse on the loudspeaker.
void SendCw(Station& st, const std::string& text);
