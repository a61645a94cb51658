// Header parse outcomes: separators, colon, filters and modes.
#include <gtest/gtest.h>

#include <functional>

#include "tests/station/reception/rx_helpers.h"

namespace {

// The label tells why a line was turned away, which the code cannot: "No>:", "Hdr?", "To?", "GFL*"
// and "My:" all come with 0. An accepted line gives "APR" with 1, or with 99 for a compressed
// report.
struct HeaderCase {
  const char* name;
  std::string line;
  std::function<void(Station&)> setup;
  const char* label;   // KindLabel after the parse
  int code;            // AcceptCode
};

// Stands in for "no setup", because calling an empty std::function throws.
void None(Station&) {}

TEST(ParseHeader, OutcomesByLineAndMode) {
  // The literal is split after \x1c because a hex escape takes every hex digit that follows, and
  // the "a" of "arJDZm" would be read as part of it.
  const std::string compressed = std::string("N8CMP-9>Ph01JO,WIDE:\x1c") + "arJDZm";
  const HeaderCase cases[] = {
      {"two-character source", "AB>APRS:!4000.00N/08300.00W-", None, "No>:", 0},
      {"ten-character source", "W8ABCDEFGH>APRS:>status text", None, "No>:", 0},
      {"no separator at all", "JUST SOME TEXT: here", None, "No>:", 0},
      {"two characters after the colon", "W8ABC>APRS:ab", None, "Hdr?", 0},
      {"no colon", "W8ABC>APRS,WIDE", None, "Hdr?", 0},
      {"accepted destination", "W8ABC>APRS,WIDE2-1:>status text", None, "APR", 1},
      {"beacon destination", "W8ABC>BEACON:hello there", None, "APR", 1},
      {"unknown destination", "W8ABC>XYZZY:>status text", None, "To?", 0},
      {"unknown destination, Other/BCNS on", "W8ABC>XYZZY:>status text",
       [](Station& s) { s.rx.otherBcnsFilter = -1; }, "APR", 1},
      {"unknown destination, GdSq filter on", "W8ABC>XYZZY:>status text",
       [](Station& s) { s.tx.gridFilter = -1; }, "APR", 1},
      {"unknown destination, meteor scatter", "W8ABC>XYZZY:>status text",
       [](Station& s) { s.tx.meteorFlag = -1; }, "APR", 1},
      {"gate in path, filter on", "W8ABC>APRS,GATE*,WIDE:>status", [](Station& s) { s.rx.hfGateFilter = -1; },
       "GFL*", 0},
      {"gate in path, filter off", "W8ABC>APRS,GATE*,WIDE:>status", None, "APR", 1},
      {"ignore mode, ordinary packet", "W8ABC>APRS:>status text", [](Station& s) { s.tx.ignoreFlag = -1; },
       "To?", 0},
      {"ignore mode, special destination", "W8ABC>SPCL:>status text", [](Station& s) { s.tx.ignoreFlag = -1; },
       "APR", 1},
      {"ignore mode, acknowledgement", "W8ABC>APRS:N8XYZ    :ack12", [](Station& s) { s.tx.ignoreFlag = -1; },
       "APR", 1},
      {"altNet mode, AL destination", "W8ABC>ALTNET:>status text", [](Station& s) { s.tx.altNetFlag = -1; },
       "APR", 1},
      {"altNet mode, APRS destination", "W8ABC>APRS:>status text", [](Station& s) { s.tx.altNetFlag = -1; },
       "To?", 0},
      {"game mode, GA destination", "W8ABC>GAME:>move", [](Station& s) { s.tx.gameFlag = -1; }, "APR", 1},
      {"ignore then altNet: the last mode decides", "W8ABC>SPCL:>status",
       [](Station& s) { s.tx.ignoreFlag = -1; s.tx.altNetFlag = -1; }, "To?", 0},
      {"AEA: destination after the last >", "W8ABC>K8DEL>APRS:>status text", [](Station& s) { s.config.aeaFlag = -1; },
       "APR", 1},
      {"not AEA: the digipeater is the destination", "W8ABC>K8DEL>APRS:>status text", None, "To?", 0},
      {"own callsign heard back", "W8OWN>APRS,W8CMH*:>my status", None, "My:", 0},
      {"own callsign in master mode", "W8OWN>APRS,W8CMH*:>my status", [](Station& s) { s.tx.masterSlave = 1; },
       "APR", 1},
      {"compressed report with any destination", compressed, None, "APR", 99},
      {"compressed report with a comment after *", compressed + "*hello", None, "APR", 99},
  };
  // Each case gets its own station, so no mode flag carries over to the next. With ignore and
  // altNet both on, SPCL is refused although ignore mode alone accepts it: altNet's verdict
  // replaces the earlier one.
  for (const auto& c : cases) {
    RxStation rx;
    c.setup(rx.st);
    int code = ParseHeader(rx.st, c.line);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(rx.Label(), c.label) << c.name;
  }
}

// The numbers expected here belong to this exact line: eight characters stand before the first
// ">", the "*" included, and the colon is the 29th character. Any edit to the line shifts them.
TEST(ParseHeader, FieldsOfTheHeader) {
  RxStation rx;
  ParseHeader(rx.st, "W8ABC-9*>APRS,W8CMH*,WIDE2-1:>status");
  EXPECT_EQ(rx.st.rx.sourceKey, "W8ABC-9   ");   // trailing "*" dropped
  EXPECT_EQ(rx.st.rx.s, 8);
  EXPECT_EQ(rx.st.rx.E, 29);
  EXPECT_EQ(rx.st.rx.destPrefix, "AP");
}

TEST(ParseHeader, GameModeReadsTheOpponentsMove) {
  RxStation rx;
  rx.st.tx.gameFlag = -1;
  // One ">" and 32 fillers take up characters 1-33, so the digits start at 34.
  std::string info = ">" + std::string(32, 'x') + "0042";   // move number at info 34-37
  ParseHeader(rx.st, "W8ABC>GAME:" + info);
  EXPECT_EQ(rx.st.tx.opponentMove, 42);
  // The parse itself writes the move to the screen, without its leading zeros.
  EXPECT_NE(rx.st.pf.screen.RowText(2).find("His # 42"), std::string::npos);
}

// Has no accept code, because these lines go through the whole reception path and only the label
// is looked at afterwards.
struct LineCase {
  const char* name;
  std::string line;
  const char* label;
};

TEST(DoRcvPkt, PromptsAndLengths) {
  // The part up to the second ">" is 12 characters, and 501 more make 513, one past the longest
  // line taken. The shorter cases are cut from this one, so they differ in length alone.
  const std::string longLine = "W8ABC>APRS:>" + std::string(501, 'x');   // 513 characters
  const LineCase cases[] = {
      {"513 characters", longLine, "Long"},
      {"512 characters", longLine.substr(0, 512), "New:"},
      {"129 characters", longLine.substr(0, 129), "New:"},
      {"mailbox prompt in front", "pms:W8ABC>APRS:>status text", "New:"},
      {"command prompt in front", "cmd:W8ABC>APRS:>status text", "New:"},
      {"command prompt at column 9 stays", "W8ABCDEF cmd:W8ABC>APRS:>status text", "No>:"},
  };
  // A prompt is removed only at the front of a line. Further in it stays, and the text before the
  // first ">" is then 18 characters, too long for a source, which gives "No>:".
  for (const auto& c : cases) {
    RxStation rx;
    rx.Feed(c.line);
    EXPECT_EQ(rx.Label(), c.label) << c.name;
  }
}

TEST(DoRcvPkt, PacketLineShowsTheLineAndItsLabel) {
  RxStation rx;
  rx.Feed("W8ABC>APRS:>status text");
  // The label fills the second to fifth characters of the row and the line follows with no gap; 23
  // is the full length of the line fed.
  std::string row = rx.st.pf.screen.RowText(rx.st.core.textRows);
  EXPECT_EQ(row.substr(1, 4), "New:");
  EXPECT_EQ(row.substr(5, 23), "W8ABC>APRS:>status text");
}

TEST(DoRcvPkt, JunkFilterHidesControlCharacters) {
  RxStation rx;
  rx.st.rx.junkFilter = -1;
  rx.Feed("W8ABC>APRS:>status\x07 text");
  std::string row = rx.st.pf.screen.RowText(rx.st.core.textRows);
  EXPECT_NE(row.find("Embedded Ctrl-Chars.  Packet not displayed"), std::string::npos);
  // The filter governs the display alone. The text starts at 17, after the call padded to 10, a
  // six-digit time and a blank.
  EXPECT_EQ(rx.Latest("W8ABC").substr(17), ">status\x07 text");   // still decoded
}

TEST(DoRcvPkt, NothingEchoedWhileAStationIsHooked) {
  RxStation rx;
  // Index 0 is a real slot and counts as hooked, so a test for "nothing hooked" must not treat 0
  // as none.
  rx.st.tables.HookedIndex = 0;
  rx.Feed("W8ABC>APRS:>status text");
  EXPECT_EQ(text::Trim(rx.st.pf.screen.RowText(rx.st.core.textRows)), "");
}

}  // namespace
