// Own reports, transmit schedule and paths, objects, Morse announcements.
#pragma once

#include <string>

#include "station/transmit/objects.h"

struct Station;

struct TransmitState {
  // Modes switched from the SETUP MODES menu (more below)
  int gameFlag = 0;             // game mode (-1 on)
  int gridFilter = 0;           // grid-square filter (-1 on): every packet is searched for a square; set by the modes and FILTERS
  float dutyCycle = 0;          // meteor-scatter transmit duty cycle, percent
  float beamHeading = 0;        // meteor-scatter beam heading, degrees
  float txPower = 0;            // meteor-scatter transmitter power, watts
  // Switched by the new-user setup
  int QueryCount = 0;           // "?APRS?" queries still to send once the TNC is up
  float posInterval = 0;        // current own position interval, seconds

  // Schedule (seconds since midnight); moved by queries from other stations
  float NextPositionTime = 0;   // next own position report
  float NextStatusTime = 0;     // next status (beacon) report

  // Switches of the CONTROLS menu and the modes the status lines show (-1 on, 0 off)
  int txEnabled = -1;           // automatic transmissions
  int loggingFlag = 0;          // beacon logging
  int uplinkFlag = -1;          // object uplinks
  int cwEnabled = 0;            // CW announcements
  int qrtFlag = 0;              // QRT: no transmissions
  int netControl = 0;           // net-control mode: this station controls all posits
  int masterSlave = 0;          // 1 master, -1 slave, 0 neither
  int ignoreFlag = 0;           // ignore mode: only SPCL destinations pass
  int altNetFlag = 0;           // alternate-net mode
  int meteorFlag = 0;           // meteor-scatter mode
  float spaceDigiTimer = 0;     // space-digipeat timer, 0 = clear (ARMED)
  int opponentMove = 0;         // game mode: the opponent's last move number
  ObjectState objects;          // own objects, fade points, game and net-control counters
};

// Transmit timing the station core calls (do nothing until built).
void TransmitTick(Station& st);      // housekeeping: schedule, ClockRebase, due reports
void NetCycle(Station& st);          // housekeeping: net-control cycle re-transmission
void ChannelLoadMeter(Station& st);  // housekeeping, every 15 s
void MeteorDuties(Station& st);      // housekeeping: further transmit timing, meteor scatter
void ClearGameCounters(Station& st); // game mode switched on

// The transmit flags status line (row TextRows-1); redrawn after every switch change.
void TransmitFlagsLine(Station& st);

// The objects step of the transmit pass (objects.cpp).
void SendObjects(Station& st);

// Keys and menu choices whose actions are not built yet (they do nothing).
void PosCommands(Station& st);                 // Enter on POSITS: the CMDS menu
void MoveHooked(Station& st);                  // Insert with a station hooked
void ToggleNetControl(Station& st);            // Ctrl-N
void AddObject(Station& st);                   // INPUTS A
void OwnPositionEntry(Station& st);            // INPUTS M
void OwnPositionObject(Station& st, char kind);  // INPUTS S ('*') and U ('+')
void MakeFadePoint(Station& st, const std::string& position);  // F5 at the cursor
void EnterBeaconText(Station& st);             // Alt-B
void UnprotoViaPrompt(Station& st);            // U, OPERATIONS U: the digipeater-path prompt
void DigipathSelect(Station& st);              // OPERATIONS D: saved paths
void QueryCommand(Station& st);                // OPERATIONS Q
void ManualTransmit(Station& st, char which);  // XMT A, B, U, M, P, O
void SendCw(Station& st, const std::string& text);  // Morse on the speaker
void PathCheck(Station& st);                   // before a transmission: warns about the path
void SendPendingQuery(Station& st);            // a query waiting to go out (status row)

// The one gate every transmission passes (own reports, objects, messages,
// acknowledgements, queries): false under QRT, without a TNC port, or while
// automatic transmitting is off unless `manual` (the operator asked).
bool TransmitAllowed(Station& st, bool manual = false);
