// TAPR-style TNC command interpreter: command and converse modes, the
// settings the station sets and queries, and unproto frames built from
// converse lines.
#include "platform/tnc_commands.h"

#include <algorithm>
#include <cctype>

#include "platform/clock.h"

namespace pf {

namespace {

constexpr char kControlC = 3;
constexpr char kBackspace = 8;
constexpr char kDelete = 127;
constexpr int kMaxDigis = 8;  // digipeaters an AX.25 path can carry
constexpr double kSecondsPerDay = 86400;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Trimmed(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Runs of separators count as one, so no word is ever empty, but text made only of separators
// gives an empty list, which callers must check before taking words[0].
std::vector<std::string> Words(const std::string& s, const char* separators) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t a = s.find_first_not_of(separators, i);
    if (a == std::string::npos) break;
    std::size_t b = s.find_first_of(separators, a);
    if (b == std::string::npos) b = s.size();
    words.push_back(s.substr(a, b - a));
    i = b;
  }
  return words;
}

// The commands with a meaning here, with the shortest abbreviation the TNC
// takes (TNC commands may be cut down to any prefix of at least that length).
enum class Cmd { kOther, kMyCall, kMyAlias, kUnproto, kConverse, kBeacon, kBtext, kEcho, kAutoLf, kBkOnDel };
struct CmdName {
  const char* name;
  std::size_t minimum;
  Cmd cmd;
};
// Lookup() takes the first entry that fits, so the minimum lengths decide between shared
// beginnings: "MY" is MYCALL while "MYA" can only be MYALIAS, and "B" is BEACON while "BT" is
// BTEXT. "CON" is too short for CONVERSE and matches nothing.
constexpr CmdName kCommands[] = {
    {"MYCALL", 2, Cmd::kMyCall},   {"MYALIAS", 3, Cmd::kMyAlias}, {"UNPROTO", 1, Cmd::kUnproto},
    {"CONVERSE", 4, Cmd::kConverse}, {"K", 1, Cmd::kConverse},    {"BEACON", 1, Cmd::kBeacon},
    {"BTEXT", 2, Cmd::kBtext},     {"ECHO", 1, Cmd::kEcho},       {"AUTOLF", 2, Cmd::kAutoLf},
    {"BKONDEL", 2, Cmd::kBkOnDel},
};

// Expects `word` in upper case already. A word longer than the full name does not match, and an
// empty one fails every minimum. The pointer returned is into the constant table, so it stays
// valid.
const CmdName* Lookup(const std::string& word) {
  for (const CmdName& c : kCommands) {
    std::string name = c.name;
    if (word.size() >= c.minimum && word.size() <= name.size() && name.compare(0, word.size(), word) == 0)
      return &c;
  }
  return nullptr;
}

// "ON", "YES" -> true; "OFF", "NO" -> false; anything else leaves `value`.
void OnOff(const std::string& arg, bool& value) {
  std::string a = Upper(arg);
  if (a == "ON" || a == "YES" || a == "Y") value = true;
  if (a == "OFF" || a == "NO" || a == "N") value = false;
}

}  // namespace

void ElapsedTime::Restart() {
  started_ = true;
  last_ = clock_.Timer();
  total_ = 0;
}

// Adds up the steps between calls instead of subtracting a start time, because the timer begins
// again at midnight. A gap of more than a day between calls loses the whole days in it.
double ElapsedTime::Seconds() {
  if (!started_) Restart();
  float now = clock_.Timer();
  double step = static_cast<double>(now) - last_;
  // From 86399.5 to 0.5 the step is -86399, which becomes 1 second. A step of -10 is too small for
  // a midnight and adds nothing, but last_ still moves, so counting goes on from the new reading.
  if (step < -kSecondsPerDay / 2) step += kSecondsPerDay;  // passed midnight
  if (step > 0) total_ += step;                            // a clock set back holds still
  last_ = now;
  return total_;
}

std::string TncLogLine(const TncLogEntry& entry) {
  switch (entry.kind) {
    case TncLogEntry::kControlC: return entry.time + " ^C";
    case TncLogEntry::kCommand: return entry.time + " CMD " + entry.text;
    case TncLogEntry::kFrame: return entry.time + " TX " + entry.text;
    case TncLogEntry::kModem: return entry.time + " " + entry.text;
  }
  return entry.time;
}

// Both `source` and `sink` may be null: nothing is then monitored, or frames are only logged. They
// are kept as plain pointers and must outlive the interpreter.
TncCommandInterpreter::TncCommandInterpreter(Clock& clock, TncFrameSource* source, TncFrameSink* sink)
    : clock_(clock), elapsed_(clock), source_(source), sink_(sink) {
  elapsed_.Restart();
}

void TncCommandInterpreter::Record(TncLogEntry::Kind kind, const std::string& text) {
  log_.push_back({kind, text, clock_.TimeText()});
  if (log_.size() > kLogCapacity) log_.pop_front();
  if (listener_) listener_(log_.back());
}

void TncCommandInterpreter::Note(TncLogEntry::Kind kind, const std::string& text) { Record(kind, text); }

// Works byte by byte with the unfinished line kept in line_, so a line may arrive over several
// calls and one call may hold several lines. A mode change takes effect for the very next byte.
void TncCommandInterpreter::Input(const std::string& data) {
  for (char c : data) {
    if (c == kControlC) {
      // A half-typed converse line is abandoned, as the TNC does.
      line_.clear();
      commandMode_ = true;
      Record(TncLogEntry::kControlC, "");
      Emit(Eol() + "cmd:");
    } else if (c == '\r') {
      EndLine();
    } else if (c == '\n') {
      // Line feeds after carriage returns carry no meaning for the TNC.
    } else if (c == kBackspace || c == kDelete) {
      if (!line_.empty()) {
        line_.pop_back();
        // BKONDEL OFF echoes a deletion as a backslash, for terminals that
        // cannot move the cursor back.
        if (echo_) Emit(bkOnDel_ ? "\b \b" : "\\");
      }
    } else if (static_cast<unsigned char>(c) < ' ' && c != '\t') {
      // Other control characters are not part of a line.
    } else {
      // The excess is dropped without an echo; the carriage return still runs the command as far
      // as it was kept.
      if (commandMode_ && line_.size() >= kMaxCommand) continue;
      if (echo_) Emit(std::string(1, c));
      line_ += c;
      // A full packet goes out without waiting for the carriage return. If that return comes next,
      // EndLine() finds an empty line and sends no second frame.
      if (!commandMode_ && line_.size() >= kPacLen) {
        Transmit(line_);
        line_.clear();
      }
    }
  }
}

void TncCommandInterpreter::EndLine() {
  std::string line;
  line.swap(line_);
  // Remembered before the command runs, since ECHO may change echo_ while Prompt() and the
  // converse case need to know whether this carriage return was echoed.
  lineEchoed_ = echo_;
  if (echo_) Emit(Eol());
  if (commandMode_) {
    Command(line);
  } else if (!line.empty()) {
    Transmit(line);
  }
}

// With echo off, a query of MYCALL set to N0CALL prints a line end, "MYCALL N0CALL", a line end
// and "cmd:"; with echo on the first line end is left out.
void TncCommandInterpreter::Prompt(const std::string& answer) {
  // With echo on, the echoed carriage return already began a new line.
  std::string text = lineEchoed_ ? "" : Eol();
  if (!answer.empty()) text += answer + Eol();
  Emit(text + "cmd:");
}

void TncCommandInterpreter::Command(const std::string& raw) {
  std::string line = Trimmed(raw);
  if (line.empty()) {
    Prompt("");
    return;
  }
  Record(TncLogEntry::kCommand, line);
  std::size_t split = line.find_first_of(" \t");
  std::string word = Upper(line.substr(0, split));
  // Taken from the line as typed, so free text such as a BTEXT keeps its case; callsigns and paths
  // are put in upper case in their own branches.
  std::string arg = split == std::string::npos ? "" : Trimmed(line.substr(split));
  const CmdName* known = Lookup(word);
  Cmd cmd = known ? known->cmd : Cmd::kOther;

  std::string answer;
  switch (cmd) {
    case Cmd::kMyCall:
      if (arg.empty()) answer = "MYCALL " + myCall_;
      else if (auto w = Words(Upper(arg), " \t,"); !w.empty()) myCall_ = w[0];
      break;
    case Cmd::kMyAlias:
      if (arg.empty()) answer = "MYALIAS " + myAlias_;
      else if (auto w = Words(Upper(arg), " \t,"); !w.empty()) myAlias_ = w[0];
      break;
    case Cmd::kUnproto:
      if (arg.empty()) {
        answer = "UNPROTO " + unprotoDest_;
        for (std::size_t i = 0; i < unprotoPath_.size(); ++i)
          answer += (i == 0 ? " VIA " : ",") + unprotoPath_[i];
      } else {
        std::vector<std::string> words = Words(Upper(arg), " \t,");
        if (words.empty()) break;
        unprotoDest_ = words[0];
        unprotoPath_.clear();
        for (std::size_t i = 1; i < words.size(); ++i) {
          // The VIA is optional and skipped only right after the destination: "APRS VIA
          // RELAY,WIDE" and "APRS RELAY WIDE" both give the path RELAY,WIDE. Digipeaters beyond
          // kMaxDigis are dropped without a message.
          if (i == 1 && (words[i] == "VIA" || words[i] == "V")) continue;
          if (static_cast<int>(unprotoPath_.size()) < kMaxDigis) unprotoPath_.push_back(words[i]);
        }
      }
      break;
    case Cmd::kConverse:
      commandMode_ = false;
      // Pump() holds monitored frames back until this moment, although converse mode has already
      // begun.
      settleUntil_ = elapsed_.Seconds() + kSettleSeconds;
      // Monitored frames that follow begin on a fresh line, not after "cmd:".
      if (!lineEchoed_) Emit(Eol());
      return;  // no prompt in converse mode
    case Cmd::kEcho:
      if (arg.empty()) answer = std::string("ECHO ") + (echo_ ? "ON" : "OFF");
      else OnOff(arg, echo_);
      break;
    case Cmd::kAutoLf:
      if (arg.empty()) answer = std::string("AUTOLF ") + (autoLf_ ? "ON" : "OFF");
      else OnOff(arg, autoLf_);
      break;
    case Cmd::kBkOnDel:
      if (arg.empty()) answer = std::string("BKONDEL ") + (bkOnDel_ ? "ON" : "OFF");
      else OnOff(arg, bkOnDel_);
      break;
    case Cmd::kBeacon:
    case Cmd::kBtext:
    case Cmd::kOther: {
      // Known commands are stored under their full name, so "BT" and "BTEXT" share one value; an
      // unknown word is its own key and must be repeated in full. Querying a name never set gives
      // just the prompt.
      std::string name = known ? known->name : word;
      if (arg.empty()) {
        auto it = settings_.find(name);
        if (it != settings_.end()) answer = name + " " + it->second;
      } else {
        settings_[name] = arg;
      }
      break;
    }
  }
  Prompt(answer);
}

// Resolves abbreviations just as Command() does when storing, so either form finds the value. An
// empty result means the name has no stored value.
std::string TncCommandInterpreter::Setting(const std::string& name) const {
  std::string key = Upper(name);
  if (const CmdName* known = Lookup(key)) key = known->name;
  auto it = settings_.find(key);
  return it == settings_.end() ? "" : it->second;
}

// Builds the monitor form, such as "N0CALL>APRS,RELAY,WIDE:hello", from the settings in force now.
// The frame is logged before it is handed on, and also when there is no sink.
void TncCommandInterpreter::Transmit(const std::string& text) {
  std::string frame = myCall_ + ">" + unprotoDest_;
  for (const std::string& digi : unprotoPath_) frame += "," + digi;
  frame += ":" + text;
  Record(TncLogEntry::kFrame, frame);
  if (sink_) sink_->Send(frame);
}

void TncCommandInterpreter::Pump() {
  if (commandMode_ || !source_ || out_.size() >= kBacklog) return;
  if (elapsed_.Seconds() < settleUntil_) return;
  // The limit is checked before each frame, so the last one may carry out_ past kBacklog but is
  // never cut. Frames not taken stay with the source, as they do throughout command mode.
  while (out_.size() < kBacklog && source_->Ready()) {
    source_->TakeInto(out_);
    out_ += autoLf_ ? "\r\n" : "\r";
  }
}

// Hands over only what is already in out_ and does not call Pump(). Taking everything swaps the
// buffer out without copying; a smaller `max` leaves the rest in order for the next call.
std::string TncCommandInterpreter::TakeOutput(std::size_t max) {
  std::size_t n = std::min(max, out_.size());
  if (n == out_.size()) {
    std::string taken;
    taken.swap(out_);
    return taken;
  }
  std::string taken(out_, 0, n);
  out_.erase(0, n);
  return taken;
}

void TncCommandInterpreter::TakeOutputInto(std::string& to, std::size_t max) {
  std::size_t n = std::min(max, out_.size());
  to.append(out_, 0, n);
  out_.erase(0, n);
}

// Zero means the backlog is full, and negative that no monitored frame is in prospect. Otherwise
// the later of the two waits counts: a frame due in 0.2 s with 0.5 s left to settle gives 0.5.
double TncCommandInterpreter::SecondsUntilOutput() {
  Pump();
  if (out_.size() >= kBacklog) return 0;
  if (commandMode_ || !source_) return -1;
  double next = source_->SecondsUntilReady();
  if (next < 0) return -1;
  double settle = settleUntil_ - elapsed_.Seconds();
  return std::max({next, settle, 0.0});
}

// Output not yet taken keeps this false even after the source has ended, so the last frames are
// not lost to a caller that stops on it.
bool TncCommandInterpreter::Finished() const {
  return out_.empty() && (!source_ || source_->Finished());
}

}  // namespace pf
