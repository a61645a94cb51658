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
  float posInterval = 30;       // current own position (posit) period, seconds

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

  // Schedule
  float beaconPeriod = 120;     // current beacon period, seconds (posInterval is the posit's)
  std::string lastPosit;        // the posit text sent last, for the change test
  bool manualRequest = false;   // the operator asked for this transmit pass (XMT)
  float lastManualTime = -1000; // last XMT choice, for the 8-second guard
  float lastTickTime = 0;       // clock at the last transmit pass (midnight rebase)
  float cyclePeriod = 600;      // net-control cycle period, seconds
  int cycleIndex = 0;           // net-control cycle: record searched from
  float lastCycleTime = 0;      // net-control cycle: last re-transmission
  std::string QueryText = "?APRS?";  // the next query packet
  std::string altPathName;      // alternate beacon/posit path name (kept only)
  long channelCountBase = 0;    // received-line count at the last channel-load measurement

  // The own packets heard back (digipeat analysis)
  float lastOwnEcho = 0;        // an own packet was last heard back
  bool digipeated = false;      // space mode: the own packet was heard repeated
  float digipeatedTime = -10000;  // when
  float relayHeardTime = 0;     // the relay of the own path was last heard (0 = not noted)
  float digiCheckTime = 0;      // the repeat check counts from here (0 = nothing sent yet)
  bool digiCheckPending = false;  // a transmission since the last repeat check
  float channelTime = 0;        // last channel-load measurement (0 = none yet)
  bool queryManual = false;     // the pending query was asked for by the operator
};

// Transmit timing the station core calls (do nothing until built).
void TransmitTick(Station& st);      // housekeeping: schedule, ClockRebase, due reports
void NetCycle(Station& st);          // housekeeping: net-control cycle re-transmission
void ChannelLoadMeter(Station& st);  // housekeeping, every 15 s
void MeteorDuties(Station& st);      // housekeeping: further transmit timing, meteor scatter
void ClearGameCounters(Station& st); // game mode switched on
// MODES T switching meteor scatter on: asks beam heading, power and duty
// cycle and writes the short beacon ("^" + heading and power codes) into the
// own status record. False (nothing changed) when the operator pressed Esc.
bool MeteorScatterSetup(Station& st);

// The transmit flags status line (row TextRows-1); redrawn after every switch change.
void TransmitFlagsLine(Station& st);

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

// Own report (the own position record, slot 0, from column 18).
std::string BuildPosit(Station& st);              // refreshes the time stamp, returns the posit text
void SendPositText(Station& st, const std::string& posit);  // ordinary or AMTOR form; nothing while the position is unknown
std::string BeaconCommandText(const std::string& posit);    // "BT /..."
std::string AmtorText(Station& st);               // the AMTOR form of the own report
void ShowBeaconText(Station& st);                 // the two bottom rows

// Schedule.
float MaximumPeriod(Station& st);    // configured maximum period; below 600 it is 1200
void ClockRebase(Station& st);       // midnight: every next-due time becomes its period
void TransmitPass(Station& st);      // beacon, posit, objects (and messages) when due
void SendBeacon(Station& st);
void SendPosit(Station& st);
void SendObjects(Station& st);       // each own object due by its own per-slot times
void SetTncPath(Station& st, const std::string& path);  // the TNC's unproto path := path
std::string ReadPathBack(Station& st);  // the TNC's path as it answers "UN "
// A path AX.25 can carry (" VIA A,B-1" or empty): calls of at most 6
// characters, SSID 0..15, at most 8 digipeaters.
bool PathCarriable(const std::string& path);
// The Morse code of one character ("" when the table has none).
std::string MorseCode(char c);
// Digipeat analysis: at most once per transmission and every 900 s.
void DigipeatCheck(Station& st);

// The one gate every transmission passes (own reports, objects, messages,
// acknowledgements, queries): false under QRT, without a TNC port, or while
// automatic transmitting is off unless `manual` (the operator asked).
bool TransmitAllowed(Station& st, bool manual = false);
