// The digipeater path every transmission uses: setting it on the TNC,
// reading it back, the "Unproto via digi" prompt and the saved paths; the
// query packets; and the channel-load meter.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/text.h"
#include "station/station.h"

namespace {

constexpr char kCtrlC = 3;
// AX.25 version 2.0 allows at most eight digipeaters in the address field.
constexpr int kMaxDigis = 8;

// A callsign AX.25 can carry: 1-6 letters or digits, an optional SSID 0..15.
bool CarriableCall(const std::string& call) {
  std::string base = call;
  std::size_t dash = call.find('-');
  // Only the first dash splits the call. A second one ends up in the SSID and fails the digit
  // test, so "AB--1" is refused.
  if (dash != std::string::npos) {
    std::string ssid = call.substr(dash + 1);
    // The length and digit tests come before std::stoi, which would otherwise throw on an empty,
    // non-numeric or huge SSID.
    if (ssid.empty() || ssid.size() > 2 || ssid.find_first_not_of("0123456789") != std::string::npos) return false;
    if (std::stoi(ssid) > 15) return false;
    base = call.substr(0, dash);
  }
  if (base.empty() || base.size() > 6) return false;
  // The cast is needed because isalnum is undefined for negative char values.
  return std::all_of(base.begin(), base.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// The added comma flushes the last entry. Empty entries are kept, so "A,,B" gives three and an
// empty list gives one; CarriableCall then refuses the blank ones.
std::vector<std::string> SplitDigis(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : list + ",") {
    if (c == ',') {
      out.push_back(text::Trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// The prompt text then "? " and the answer, trimmed.
std::string Ask(Station& st, const std::string& prompt, int maxLen = 60) {
  return text::Trim(PromptInput(st, prompt, nullptr, maxLen));
}

// The message line, in a yellow frame.
void Say(Station& st, const std::string& message) { NoticeLine(st, message, 14); }

// Back to converse mode after a command-mode exchange.
void Converse(Station& st) {
  PacedWait(st, 0.02f);
  SendTncCommand(st, "conv");
  PacedWait(st, 0.1f);
  DrainTnc(st);
}

void ShowSavedPaths(Station& st) {
  pf::Screen& s = st.pf.screen;
  const int h = st.core.cellHeight;
  ClearScreen(st);
  // With the screen name no longer "MAP", RedrawOwnSymbol stops drawing over this list.
  st.ui.screenName = "DIGI";
  s.FillBox(0, h, 639, 2 * h + 2, 9);
  s.SetTextColour(15, 9);
  s.PrintAt(2, 3, " DIGIPEATER PATHS SAVED ");
  s.SetTextColour(15, 0);
  for (int k = 1; k <= kSavedPaths; ++k) s.PrintAt(3 + k, 3, text::Left(st.config.savedPaths[k], 64));
}

// "XY" of a used slot, "* " of a free one.
std::string SlotName(const std::string& slot) {
  // Names always come out at least two characters wide, so callers must pad a typed name before
  // comparing.
  return text::Left(slot, 1) == "*" || slot.empty() ? "* " : text::Pad(text::Left(slot, 2), 2);
}

}  // namespace

// An empty path is valid and means no digipeaters. Otherwise "VIA " and one to eight carriable
// calls are required: " via relay,wide2-2" passes, while "RELAY" alone or a bare "VIA" does not.
// Case and outer blanks don't matter.
bool PathCarriable(const std::string& path) {
  const std::string p = text::Trim(text::Upper(path));
  if (p.empty()) return true;
  if (!text::StartsWith(p, "VIA ")) return false;
  std::vector<std::string> digis = SplitDigis(text::Mid(p, 5));
  if (digis.empty() || static_cast<int>(digis.size()) > kMaxDigis) return false;
  return std::all_of(digis.begin(), digis.end(), CarriableCall);
}

// The comparison is exact, so a path differing only in case or a leading blank is sent to the TNC
// again.
void SetTncPath(Station& st, const std::string& path) {
  if (path == st.core.pathInForce) return;
  ChangeUnprotoPath(st, path);
}

// Ctrl-C takes the TNC out of converse mode and nothing here puts it back, so the caller has to
// run Converse when its exchange is over.
std::string ReadPathBack(Station& st) {
  CoreState& core = st.core;
  SendTnc(st, std::string(1, kCtrlC));
  DrainTnc(st);
  SendTncCommand(st, "UN ");
  ReadTncLine(st, 1);
  // A line under 8 characters is too short to hold the path, so one more is read.
  if (core.workLine.size() < 8) ReadTncLine(st, 1);
  const std::string answer = core.workLine;
  core.workLine.clear();
  const int via = text::Find(text::Upper(answer), "VIA", 7);
  // Starts at the blank before VIA, giving the same form UnprotoViaPrompt builds. In "UNPROTO
  // APRS VIA WIDE" VIA is at column 15 and the result is " VIA WIDE". A VIA outside columns 13-21
  // counts as no path.
  if (via >= 13 && via <= 21) return text::RTrim(text::Mid(answer, via - 1));
  return "";
}

void UnprotoViaPrompt(Station& st) {
  if (TncPort(st) == nullptr) {
    Say(st, " No TNC port: there is no digipeater path to change.");
    return;
  }
  const std::string current = ReadPathBack(st);
  DrainTnc(st);
  Say(st, " Current digipeater path is" + current);
  std::string answer = Ask(st, "Enter a new path, or NONE");
  // Even with nothing to change, Converse is needed because ReadPathBack left the TNC in command
  // mode.
  if (answer.empty()) {
    Converse(st);
    return;
  }
  std::string upper = text::Upper(answer);
  // A typed "VIA " is dropped so that it isn't doubled below: "via relay" and "RELAY" both end up
  // as " VIA RELAY".
  if (text::StartsWith(upper, "VIA ")) upper = text::Trim(text::Mid(upper, 5));
  std::string path;
  // The path stays empty for NONE, and also for any answer while meteorFlag is set.
  if (upper != "NONE" && st.tx.meteorFlag == 0) path = " VIA " + upper;
  if (!PathCarriable(path)) {
    Converse(st);
    Say(st, " Path refused: calls of 1-6 letters or digits, SSID 0-15, at most 8 digis.");
    return;
  }
  SendTncCommand(st, st.core.unprotoHead + path);
  // The wait grows with the answer: 20 characters give 0.2 + 0.06 = 0.26.
  PacedWait(st, 0.2f + 0.003f * static_cast<float>(answer.size()));
  DrainTnc(st);
  std::string readBack = ReadPathBack(st);
  // A TNC that does not answer the read-back keeps the path it was given.
  if (readBack.empty() && !path.empty()) readBack = path;
  // Both copies get the same text, so the next SetTncPath with the configured path finds it in
  // force and sends nothing.
  st.config.unprotoPath = readBack;
  st.core.pathInForce = readBack;
  Converse(st);
  PromptBox(st);
  TransmitFlagsLine(st);
}

// Only the single letters A, D, S and L are commands. Any other answer is cut to two characters
// and looked up as a path name, so "DEL" searches for "DE" and deletes nothing.
void DigipathSelect(Station& st) {
  StationConfig& c = st.config;
  std::string prompt = "SELECT:  [Lst/Sav/Del/Alt],";
  for (int k = 1; k <= kSavedPaths; ++k) prompt += (k > 1 ? "," : "") + SlotName(c.savedPaths[k]);
  const std::string answer = text::Upper(Ask(st, prompt));
  PromptBox(st);
  if (answer.empty()) return;
  if (answer == "A") {
    st.tx.altPathName = text::Left(text::Upper(Ask(st, "Select Alternate Beacon/Pos path")), 2);
    PromptBox(st);
    return;
  }
  if (answer == "D") {
    const std::string name = text::Left(text::Upper(Ask(st, " Delete which TWO letter path name")), 2);
    // Every slot with this name is freed, not just the first.
    if (!name.empty())
      for (int k = 1; k <= kSavedPaths; ++k)
        if (SlotName(c.savedPaths[k]) == text::Pad(name, 2)) c.savedPaths[k] = "*";
    ShowSavedPaths(st);
    return;
  }
  if (answer == "S") {
    Say(st, " Enter TWO letter path NAME followed by  VIA  and then DIGI LIST (with commas)");
    const std::string entry = text::Upper(Ask(st, "Path NAME, VIA and DIGIs"));
    // Shorter entries save nothing and just bring up the list.
    if (entry.size() > 4) {
      const std::string name = text::Left(entry, 2);
      const std::string path = text::RTrim(text::Mid(entry, 3));
      // "W1 VIA RELAY" splits into name "W1" and path " VIA RELAY". The blank must be there
      // because the path is read back from column 3, and a "*" in the name could make the slot
      // look free.
      if (name.find_first_of(" ,*") != std::string::npos || text::Left(path, 1) != " " ||
          !PathCarriable(path)) {
        Say(st, " Path refused: NAME, a blank, VIA and the digis (1-6 characters, SSID 0-15, 8 at most).");
        return;
      }
      // A slot already bearing the name is reused first; failing that, the highest-numbered free
      // slot is taken.
      int slot = 0;
      for (int k = 1; k <= kSavedPaths && slot == 0; ++k)
        if (SlotName(c.savedPaths[k]) == name) slot = k;
      for (int k = kSavedPaths; k >= 1 && slot == 0; --k)
        if (SlotName(c.savedPaths[k]) == "* ") slot = k;
      if (slot == 0) {
        Say(st, " All 12 path slots are in use.  Delete one first (OPS-DIGI-D).");
        return;
      }
      c.savedPaths[slot] = text::Left(name + path, 64);
    }
    ShowSavedPaths(st);
    return;
  }
  if (answer == "L") {
    ShowSavedPaths(st);
    return;
  }
  const std::string name = text::Pad(text::Left(answer, 2), 2);
  for (int k = 1; k <= kSavedPaths; ++k) {
    // Free slots are also called "* ", so a typed "*" has to be kept from matching one.
    if (SlotName(c.savedPaths[k]) != name || name == "* ") continue;
    const std::string path = text::RTrim(text::Mid(c.savedPaths[k], 3));
    // The stored text is checked again before use; if it fails, the path in force stays unchanged.
    if (!PathCarriable(path)) break;
    SetTncPath(st, path);
    c.unprotoPath = path;
    TransmitFlagsLine(st);
    return;
  }
  Say(st, "NO Digipath saved under that name.  Use OPS-DIGI-S to save a Digipath.");
}

// Only prepares the query; SendPendingQuery puts it on the air.
void QueryCommand(Station& st) {
  TransmitState& tx = st.tx;
  if (!TransmitAllowed(st, true)) {
    Say(st, tx.qrtFlag != 0 ? " Query refused: QRT is on." : " Query refused: no TNC port.");
    return;
  }
  const double fallback = st.config.hfFlag != 0 ? 4096 : 64;
  const std::string answer =
      Ask(st, "Enter Query radius in miles (" + text::Str(fallback) + ") or Callsign", 12);
  const double value = text::Val(answer);
  // Tells a number from a callsign by comparing value with length: "128" gives 128 >= 20, a
  // radius, while "K4ABC" gives 0 < 40, a call. A single letter passes as radius 0 and is refused
  // below.
  const bool radius = answer.empty() || value >= 10.0 * (static_cast<double>(answer.size()) - 1);
  PromptBox(st);
  if (radius) {
    const double miles = answer.empty() ? fallback : value;
    // Written as a negation so that a NaN is refused along with zero and negative values.
    if (!(miles > 0)) {
      Say(st, " Query refused: the radius must be above 0 miles.");
      return;
    }
    // Coordinates are cut to 6 and 7 characters, not rounded, and the longitude goes out with the
    // opposite sign to cursor.lon.
    tx.QueryText = "?APRS?" + text::Left(text::Str(st.maps.cursor.lat), 6) + "," +
                   text::Left(text::Str(-st.maps.cursor.lon) + "  ", 7) + "," + text::Str(miles);
  } else {
    const std::string call = text::Upper(answer);
    const bool plain = call.size() <= 9 && std::all_of(call.begin(), call.end(), [](char ch) {
                         return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '-';
                       });
    if (!plain) {
      Say(st, " Query refused: a callsign is letters, digits and \"-\", 9 characters at most.");
      return;
    }
    // The call is padded to nine characters so that the colon always falls in column 10, as in an
    // APRS message.
    tx.QueryText = text::Pad(call, 9) + ":?APRS?";
  }
  // Lets the query pass TransmitAllowed even when txEnabled is 0.
  tx.queryManual = true;
  tx.QueryCount = 2;
}

// Sends at most one query per call, so a count of 2 takes two calls. The manual permission lasts
// until the final one has gone.
void SendPendingQuery(Station& st) {
  TransmitState& tx = st.tx;
  if (tx.QueryCount <= 0) return;
  if (!TransmitAllowed(st, tx.queryManual)) {
    tx.QueryCount = 0;  // not kept for later: it would go out when nobody asked any more
    tx.queryManual = false;
    return;
  }
  // The configured path is put in force first, as another may have been set since; PathCheck then
  // warns and pauses before the line goes out.
  SetTncPath(st, st.config.unprotoPath);
  PathCheck(st);
  TransmitLine(st, tx.QueryText);
  if (--tx.QueryCount <= 0) tx.queryManual = false;
}

void ChannelLoadMeter(Station& st) {
  TransmitState& tx = st.tx;
  const float now = Now(st);
  const float elapsed = now - tx.channelTime;
  const long count = st.core.rxLineCount - tx.channelCountBase;
  // The first call only sets the starting point. A clock that stepped back at midnight, or a gap
  // of 600 seconds or more, gives no reading.
  if (tx.channelTime != 0 && elapsed > 0 && elapsed < 600) {
    // 100% stands for one line every two seconds: 30 lines in 60 seconds give 30 * 200 / 60 = 100.
    // Loads up to 30 are not drawn.
    const int load = static_cast<int>(static_cast<double>(count) * 200 / elapsed);
    if (load > 30) {
      const int colour = load > 90 ? 12 : load > 60 ? 14 : 10;
      const int row = st.core.textRows, h = st.core.cellHeight;
      st.pf.screen.PrintAt(row, 56, text::Pad(text::Left(" Channel Load is at" + text::Str(load) + "%", 25), 25));
      st.pf.screen.Box(55 * 8 - 2, (row - 1) * h, 639, row * h - 1, colour);
    }
  }
  // Moved on at every call, shown or not, so each reading covers only the time since the last one.
  tx.channelTime = now;
  tx.channelCountBase = st.core.rxLineCount;
}
