// Own reports, transmit schedule and paths, objects, Morse announcements.
#pragma once

struct TransmitState {
  // Schedule (seconds since midnight); moved by queries from other stations
  float NextPositionTime = 0;   // next own position report
  float NextStatusTime = 0;     // next status (beacon) report
};

struct Station;

// The transmit flags status line (row TextRows-1); redrawn after every switch change.
void TransmitFlagsLine(Station& st);
