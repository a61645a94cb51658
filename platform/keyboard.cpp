// The type-ahead queue, PC key texts, the key script notation and the
// scripted keyboard that plays a script on the station's clock.
#include "platform/keyboard.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>

#include "platform/clock.h"

namespace pf {

std::string ExtendedKey(int scanCode) {
  // The length is given explicitly because the text starts with a NUL, which would end a C string.
  // Callers must likewise use the string's size.
  std::string k(1, '\0');
  k += static_cast<char>(scanCode);
  return k;
}

bool Keyboard::KeyWaiting() {
  // The hook runs before the queue is examined, so a key it adds is seen in this same call.
  if (onPoll) onPoll();
  Pump();
  return !queue_.empty();
}

// Doesn't wait: empty text means no key is ready, which can't be confused with an extended key
// because that has two characters.
std::string Keyboard::ReadKey() {
  if (onPoll) onPoll();
  Pump();
  if (queue_.empty()) return "";
  std::string k = queue_.front();
  queue_.pop_front();
  return k;
}

// Drops the oldest keys first, and none when `max` is zero or negative. Pump runs once beforehand,
// so script keys already due count too, but onPoll isn't called.
void Keyboard::Discard(int max) {
  Pump();
  while (max-- > 0 && !queue_.empty()) queue_.pop_front();
}

namespace {

std::string LowerName(const std::string& s) {
  std::string r;
  for (char c : s) r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// PC scan codes of the letter keys, for Alt-letter texts.
constexpr int kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                 49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Built on the first call and shared afterwards. Names are stored in lower case, so a lookup must
// lower its text first.
const std::map<std::string, std::string>& KeyNames() {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> m;
    m["enter"] = "\r";
    m["esc"] = "\x1b";
    m["tab"] = "\t";
    m["bksp"] = "\b";
    m["space"] = " ";
    m["lbrace"] = "{";
    m["rbrace"] = "}";
    // Relies on each group of ten scan codes being consecutive: i = 9 gives "f10" as F1 + 9.
    for (int i = 0; i < 10; ++i) {
      std::string n = std::to_string(i + 1);
      m["f" + n] = ExtendedKey(scan::F1 + i);
      m["shift-f" + n] = ExtendedKey(scan::ShiftF1 + i);
      m["ctrl-f" + n] = ExtendedKey(scan::CtrlF1 + i);
      m["alt-f" + n] = ExtendedKey(scan::AltF1 + i);
    }
    struct Nav {
      const char* name;
      int code;
      const char* shifted;  // keypad digit the shifted key gives
    };
    static const Nav kNav[] = {{"up", scan::Up, "8"},     {"down", scan::Down, "2"},
                               {"left", scan::Left, "4"}, {"right", scan::Right, "6"},
                               {"home", scan::Home, "7"}, {"end", scan::End, "1"},
                               {"pgup", scan::PgUp, "9"}, {"pgdn", scan::PgDn, "3"},
                               {"ins", scan::Ins, "0"},   {"del", scan::Del, "."}};
    for (const Nav& n : kNav) {
      m[n.name] = ExtendedKey(n.code);
      m[std::string("shift-") + n.name] = n.shifted;
    }
    m["ctrl-pgup"] = ExtendedKey(scan::CtrlPgUp);
    m["ctrl-pgdn"] = ExtendedKey(scan::CtrlPgDn);
    m["ctrl-left"] = ExtendedKey(scan::CtrlLeft);
    m["ctrl-right"] = ExtendedKey(scan::CtrlRight);
    m["ctrl-home"] = ExtendedKey(scan::CtrlHome);
    m["ctrl-end"] = ExtendedKey(scan::CtrlEnd);
    for (int i = 0; i < 26; ++i) {
      std::string letter(1, static_cast<char>('a' + i));
      m["alt-" + letter] = ExtendedKey(kLetterScan[i]);
      // Ctrl-letters are the control codes 1 to 26, so "ctrl-c" (i = 2) is character 3;
      // Alt-letters need the scan table because those codes don't follow the alphabet.
      m["ctrl-" + letter] = std::string(1, static_cast<char>(i + 1));
    }
    return m;
  }();
  return names;
}

// Reads the seconds of a "{Wait N}"; false when N is not a number >= 0.
bool WaitSeconds(const std::string& arg, double& seconds) {
  // Empty text needs its own test: strtod would return 0 with `end` at the terminator and look
  // like a valid number.
  if (arg.empty()) return false;
  char* end = nullptr;
  seconds = std::strtod(arg.c_str(), &end);
  return end && *end == '\0' && seconds >= 0;
}

}  // namespace

bool ParseKeyScript(const std::string& script, std::vector<ScriptEntry>& out,
                    std::string& error) {
  // On failure `out` still holds the entries parsed before the error, so it should be used only
  // when the result is true.
  out.clear();
  error.clear();
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c != '{') {
      out.push_back({std::string(1, c), 0});
      continue;
    }
    // Braces don't nest; the first "}" closes the name. A literal "{" has to be written {lbrace},
    // while a "}" outside a name is an ordinary key.
    size_t close = script.find('}', i + 1);
    if (close == std::string::npos) {
      error = "key script: unclosed brace at \"" + script.substr(i, 20) + "\"";
      return false;
    }
    std::string name = script.substr(i + 1, close - i - 1);
    std::string lower = LowerName(name);
    // "{Wait 2.5}" passes "2.5" on and becomes an entry with an empty key, which is how Pump
    // recognises a wait. "{Wait}" without a space is looked up as a key name and rejected.
    if (lower.rfind("wait", 0) == 0 && lower.size() > 4 && lower[4] == ' ') {
      double seconds = 0;
      if (!WaitSeconds(lower.substr(5), seconds)) {
        error = "key script: bad wait {" + name + "}";
        return false;
      }
      out.push_back({"", seconds});
    } else {
      auto it = KeyNames().find(lower);
      if (it == KeyNames().end()) {
        error = "key script: unknown key {" + name + "}";
        return false;
      }
      out.push_back({it->second, 0});
    }
    // Leaves i on the closing brace; the loop's own step moves past it.
    i = close;
  }
  return true;
}

// ---- ScriptKeyboard ----

ScriptKeyboard::ScriptKeyboard(Clock& clock, std::vector<ScriptEntry> script) : clock_(clock) {
  Append(std::move(script));
}

void ScriptKeyboard::Append(std::vector<ScriptEntry> more) {
  // A wait appended to a used-up script counts from when it is reached.
  if (script_.empty()) chained_ = false;
  for (auto& e : more) script_.push_back(std::move(e));
}

double ScriptKeyboard::Now() const {
  // Elapsed is used because Timer wraps at midnight, which would upset a wait running across it.
  // The cast requires that only a VirtualClock, or a class derived from it, reports IsVirtual.
  if (clock_.IsVirtual()) return static_cast<const VirtualClock&>(clock_).Elapsed();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ScriptKeyboard::Pump() {
  // Releases keys up to the first wait that is still running or can't start yet. Waits that are
  // overdue end in the same call, together with the keys behind them.
  while (!script_.empty()) {
    ScriptEntry& e = script_.front();
    if (!e.key.empty()) {
      queue_.push_back(e.key);
      script_.pop_front();
      chained_ = false;
      continue;
    }
    // A wait begins when the keys before it have all been read, or, right
    // after another wait, where that one ended.
    if (!waiting_) {
      if (!queue_.empty()) return;
      waiting_ = true;
      // Chaining keeps late polling from stretching a script. With {Wait 2}{Wait 3} begun at 10,
      // the second ends at 15 even if the first was only noticed at 12.7.
      waitUntil_ = (chained_ ? waitUntil_ : Now()) + e.wait;
    }
    // A small allowance so a wait of N seconds ends after N seconds even
    // when the clock's arithmetic rounds.
    if (Now() + 1e-9 < waitUntil_) return;
    waiting_ = false;
    chained_ = true;
    script_.pop_front();
  }
}

// Gives 0 when a key is ready, otherwise the sum of the waits before the next key. With 1.5 s left
// of a running wait and another of 3 s before the key, it returns 4.5.
double ScriptKeyboard::SecondsUntilKey() {
  Pump();
  if (!queue_.empty()) return 0;
  double total = 0;
  bool first = true;
  for (const ScriptEntry& e : script_) {
    if (!e.key.empty()) return total;
    if (first && waiting_) {
      double left = waitUntil_ - Now();
      total += left > 0 ? left : 0;
    } else {
      total += e.wait;
    }
    first = false;
  }
  // No key is left to come, even if waits remain.
  return -1;
}

// Doesn't pump, so a final wait that has run out still counts as unfinished until the next call
// that does.
bool ScriptKeyboard::Exhausted() const { return script_.empty() && queue_.empty(); }

}  // namespace pf
