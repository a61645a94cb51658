// Received-packet processing: the receive loop, header parsing with the mode
// filters, the dispatch to the decoders, report recognition and the LATEST
// text update; the report layouts (positions, objects, compressed reports,
// grid squares, AMTOR beacons) and their conversion into one stored form.
#pragma once

#include <string>
#include <string_view>

#include "station/reception/foreign.h"
#include "station/stations/tables.h"

struct Station;

constexpr int kMaxLineLength = 512;          // longer received lines are only labelled "Long"
constexpr size_t kMaxKeptLine = 1024;        // characters of one received line kept; the rest is dropped

struct ReceptionState {
  unsigned randomSeed = 12345;  // for the query answer delays
  float lastPingTime = -1000;   // s since midnight of the last ping alert

  // Header parse of the line in hand
  int AcceptCode = 0;           // 0 ignore, 1 process, 99 compressed report
  std::string sourceKey;        // source callsign padded to 10
  std::string destPrefix;       // 2 characters
  int s = 0;                    // column before the separator
  int E = 0;                    // column of the header's colon

  // Per-line flags and outputs
  bool positionUpdate = false;  // the report record should be merged
  bool newText = false;         // LATEST text update wanted
  bool sameText = false;        // the text equals the one held
  bool gpsSecondLine = false;   // a pending GPS record was completed
  std::string reportRecord;     // the station's new PosRecord
  std::string derivedLine;      // a line a decoder manufactured (processed next)
  std::string pendingOuterHeader;  // header of a third-party packet, for its inner line
  std::string outerHeader;      // the line in hand came from a third-party packet with this header
  std::string heardHeader;      // header (columns 1 to E) of a rewritten line, as heard
  std::string heardSender;      // source key of a line rewritten to come from an object
  std::string echoRow;          // the packet-line row being built (kept for its buffer)
  // Spare buffers of the per-line work texts (see rxtext::Lent).
  std::string spareLine, spareText, spareComment;

  // FILTERS menu switches (-1 on, 0 off)
  int junkFilter = 0;           // hide lines with control characters
  int hfGateFilter = 0;         // drop lines gated to HF
  int posFilter = 0;            // fine (30 ft) position filter
  int otherBcnsFilter = 0;      // accept every destination

  ForeignState foreign;         // DX-cluster prefix table, user-location answer
};

// The receive loop: drains the TNC port line by line.
void ReceivePackets(Station& st);
// Processes one line after it was read and stored in the view ring, then
// merges the updates it asked for. Returns the follow-on line ("" for none).
std::string ProcessLine(Station& st, std::string line);
// One line: fills the report record and derived line, sets KindLabel,
// CurrentIndex, LatestIndex and the position-update flag.
void DoRcvPkt(Station& st, std::string& line, std::string& reportRecord, std::string& derivedLine,
              int& length);
// The dispatch after an accepted header: queries, pings, weather data, the
// LATEST and header lists, messages, objects, GPS sentences and reports.
// `length` is the line length the LATEST comparison uses.
void DispatchReport(Station& st, std::string& line, std::string& reportRecord,
                    std::string& derivedLine, int& length);
// Stores a line in the view ring and processes it and every follow-on line.
void ReceiveLine(Station& st, const std::string& line);
// Header parse: sets st.rx.AcceptCode, sourceKey, destPrefix, s, E and KindLabel.
int ParseHeader(Station& st, const std::string& line);
// Reschedules the own transmissions after a "?APRS?" query (factor 1 from reception).
void AnswerQuery(Station& st, const std::string& line, int E, int factor);
// Shows text on the packet line from a column (raw echo at 6, label at 2).
void PacketLineEcho(Station& st, const std::string& text, int col);
// True when the all-packets flag is set (meteor-scatter mode or the GdSq filter).
bool AllPacketsFlag(const Station& st);

// Report layouts
void StorePosition(Station& st, const std::string& line, const std::string& timePrefix,
                   const std::string& sourceKey, std::string& text, int E, int commentOffset,
                   int alarmCode);
void Caprs(Station& st, std::string_view dest, std::string& line, int E);
char SsidSymbol(Station& st, std::string_view sourceKey);
struct GridSquare {
  std::string position;  // "/" + latitude + "/" + longitude, empty when invalid
  std::string suffix;    // symbol code + the rest of the text
};
GridSquare parseGdSq(Station& st, const std::string& line, int start, std::string_view sourceKey);
void ConvertOldObject(Station& st, std::string& line, int s, int& E, std::string& sourceKey);
void ConvertAmtorBeacon(std::string& line);

// Today's layouts (positions.cpp, mice.cpp, layouts.cpp)
// The position fields of a report in the stored record's form.
struct ReportPosition {
  std::string lat;       // DDMM.mmH, an ambiguous position at the centre of its box
  std::string lon;       // DDDMM.mmH
  char table = '/';      // "/", "\\" or an overlay character A-Z, 0-9
  char symbol = ' ';
  std::string fields;    // course/speed "CCC/SSS", "RNGrrrr" or "/A=aaaaaa" from the position block
  std::string comment;   // the rest of the report
  size_t length = 0;     // characters of the position block read
};
bool SymbolTableChar(char c);
// Blanked trailing digits of the latitude at `latAt` and longitude at
// `lonAt` become the centre of the box they leave (the longitude as
// ambiguous as the latitude). False when the blanks are not trailing digits.
bool CentreAmbiguity(std::string& s, size_t latAt, size_t lonAt);
bool UncompressedPosition(std::string_view body, ReportPosition& out);
bool CompressedPosition(std::string_view body, ReportPosition& out);
bool ReportPositionAt(std::string_view body, ReportPosition& out);   // either, by the first character
// A report's 7-character time stamp as DDHHMM + zone. "h" (HHMMSS, UTC) gets
// the UTC receipt day, or the day before when the stamp lies more than an
// hour after the receipt (sent before midnight, heard after it), or the day
// after when it lies more than 23 hours before it (a clock slightly ahead
// across midnight).
std::string StampFromReport(std::string_view stamp, const UtcNow& receipt);
bool MicEDestination(std::string_view dest);
std::string MicEMessage(std::string_view dest);
bool MicEPosition(std::string_view dest, std::string_view info, ReportPosition& out);
enum class ReportLayout {
  Old,            // not one of today's layouts: the older recognition decides
  Normalised,     // rewritten into the time-stamped layout (objects and items from themselves)
  KilledUnknown,  // a kill of an object or item the list does not hold
  ThirdParty,     // the inner packet is the derived line
  TextOnly,       // today's layout without a readable position: beacon text only
};
// Rewrites the line in hand (st.rx.E, s and sourceKey) when it has one of today's layouts.
ReportLayout NormaliseReport(Station& st, std::string& line, std::string& derivedLine);
// Keeps at most kMaxKeptLine characters of each line gathered in `buffer`
// (lines end with a carriage return); the rest of a longer line is dropped.
// `from`: the buffer's size before the characters just added.
void CapReceivedLines(std::string& buffer, size_t from = 0);

// Digipeat and path analysis (filled by its own subsystem)
void OwnEcho(Station& st);                                  // own packet heard back
void RelayHeard(Station& st, std::string_view sourceKey);   // Space mode: the relay was heard

// Foreign report sources (filled by its own subsystem)
bool CaptureDxMail(Station& st, const std::string& line);   // DX mail-list line; true when taken
void DxClusterLine(Station& st, std::string& line, int E, std::string& text,
                   const std::string& pathText, std::string& reportRecord);
std::string ParseArnav(Station& st, std::string& line, int E);   // returns the derived line
void SortDxList(Station& st);   // DX mail list, sorted by the receive watchdog in DX-cluster mode
void RemoteWeather(Station& st, const std::string& line, int E, std::string& reportRecord);

// DX cluster and NWS data commands, and the digipeat check.
// MODES D: DX-cluster mode on (world view, CW announcements on) or off (the
// home view back, CW off, the HeaderList slots the cluster mail used blanked).
void SwitchDxMode(Station& st, bool on);
void ShowPrefixes(Station& st);      // Alt-A: DX spots by call area
void DxSpotFilter(Station& st);      // Alt-F: HF/VHF spot filter
void LoadNwsPositions(Station& st);  // WX G
void ReadNwsData(Station& st);       // WX L
float SecondsSinceOwnDigipeat(Station& st);  // since an own packet was last heard digipeated
