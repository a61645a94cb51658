// NMEA GPS input, port sharing and street-map output.
#pragma once

#include <string>

struct Station;

struct GpsState {
  // Options of the SETUP GPS OPTNS menu
  int ggaFlag = 0;              // take GGA sentences (-1 on)
  int timeSyncFlag = 0;         // set the PC clock from the GPS (-1 on)
  int offGps = 0;               // auxiliary devices switched off ("| OFF ") (-1 on)
  int receiverOption = 0;       // GPS-receiver option (hidden MODES key P) (-1 on)
  float lastGpsRead = 0;        // seconds since midnight of the last GPS read burst
  float lastStreetsOutput = 0;  // seconds since midnight of the last street-map output
  bool timeSyncWaiting = false;   // the PC clock waits for the next GPS time
  bool nmeaLogOn = false;   // raw NMEA lines are being logged to LOGS (closed by a backup save)
  // A GPS record of another station waiting for its second sentence line
  int pendingStation = -1;      // position-list slot, -1 none
  std::string pendingRecord;    // the record being completed
  float pendingTime = 0;        // s since midnight it was started
  // Set by the NMEA decoder when the core's deferred update must be merged now
  bool applyDeferredNow = false;
  // The TNC port's DTR line is dropped (the shared port listens to the GPS)
  bool tncDtrLow = false;

  // Decoder flags of the sentence in hand
  bool completeFix = false;     // a VTG or RMC completed a fix
  float lastGoodFix = -1000;    // s since midnight of the last good fix
  float hspToggleTime = 0;      // s since midnight DTR was dropped for the GPS
  std::string logName;          // NMEA log file open ("LOGS\NMEAhhmm.dd"), empty none
  std::string replayCourse = "NUL/NUL";  // course/speed kept between replayed lines
  long badSentences = 0;        // sentences refused (checksum, form, range)
  float silentFrom = -1;        // last good own fix (or the first look), for the silence notice
  bool silentShown = false;     // " NO GPS FIX..." is up for a GPS gone silent
  // Reference-station mode (PDC, the receiver option): the own GPS's error
  // against the surveyed own position, degrees (latitude, longitude west)
  double pdcLatError = 0, pdcLonError = 0;
  bool pdcNumbersShown = false;   // the error figures stand beside "PDC " on the map
};

// GPS input the station core calls.
// One line from the GPS on the auxiliary port, decoded as the own station's
// and applied; true when a complete fix (VTG or RMC) arrived.
bool DecodeNmea(Station& st, const std::string& line);
// HSP cable: drop DTR to listen to the GPS on the TNC port, then raise it.
void HspSwitch(Station& st);
// Street-map position output on the auxiliary port (the periodic one).
void WriteStreetsSentences(Station& st);
// F8: makes the next GPS read, HSP switch and street-map output due now.
void MakeDevicesDue(Station& st);
// A lone GGA/GLL fix still waiting for its VTG after 2.3 s is applied.
void CommitPendingGps(Station& st);
// GPS OPTNS N was pressed: opens or closes the NMEA log as the flag now says.
void NmeaLogSwitched(Station& st);

// GPS input reception calls.
// Decodes one sentence beginning at column E+1 of a received line (E = 0 for a bare sentence).
void DecodeNmea(Station& st, std::string& line, int E, const std::string& sourceKey,
                std::string& reportRecord);
// The GGA-body test: may put "$GPGGA," in front of the information field; true when it did.
bool TestGgaBody(Station& st, std::string& line, int E);
// Clears the port flags of the own GPS before one of its sentences is decoded.
void ClearGpsPortFlags(Station& st);
// Sends a station's updated position to the street-map program on the second port.
void WriteStreetsSentences(Station& st, int slot);
// The STREETS.GPS file of the last 50 stations.
void WriteStreetsFile(Station& st);
// A line of a raw NMEA file as a record text for replay; empty when unusable.
std::string ReplayNmeaLine(Station& st, const std::string& sentence);
// Reference-station mode: measures the own GPS error (own record) or takes it
// off another station's GPS position (written back into the record).
void GpsErrorCheck(Station& st, std::string& record, int slot);
// The checksum test: false when the sentence carries "*hh" that does not match.
bool NmeaChecksumOk(const std::string& sentence);
