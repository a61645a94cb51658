// The PC keyboard as the station reads it. A key text is one character for an
// ordinary key, or character 0 followed by the PC scan code for function,
// cursor, Insert/Delete, Ctrl- and Alt- keys. Keys wait in a type-ahead queue
// that never drops a key.
//
// Key script notation (tests, --keys): plain characters stand for themselves;
// braces name other keys: {Enter} {Esc} {Tab} {Bksp} {Space} {F1}..{F10}
// {Shift-F1}.. {Ctrl-F1}.. {Alt-F1}.. {Up} {Down} {Left} {Right} {Home} {End}
// {PgUp} {PgDn} {Ins} {Del} {Ctrl-PgUp} {Ctrl-PgDn} {Ctrl-Left} {Ctrl-Right}
// {Ctrl-Home} {Ctrl-End} {Shift-Up} ... {Alt-A}..{Alt-Z} {Ctrl-A}..{Ctrl-Z}
// {LBrace} {RBrace}; {Wait N} lets N seconds pass with no key.
// Names are matched in any case. The shifted cursor keys give the keypad
// digits the PC gives for them ({Shift-Up} "8", {Shift-Down} "2",
// {Shift-Left} "4", {Shift-Right} "6", {Shift-Home} "7", {Shift-End} "1",
// {Shift-PgUp} "9", {Shift-PgDn} "3", {Shift-Ins} "0", {Shift-Del} ".").
// A {Wait N} starts once every key before it has been read, so the program
// sees N quiet seconds after the earlier keys whatever they made it do.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace pf {

class Clock;

// PC scan codes of the two-character keys.
namespace scan {
constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
              F10 = 68;
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
              PgDn = 81, Ins = 82, Del = 83;
constexpr int ShiftF1 = 84, CtrlF1 = 94, AltF1 = 104;
constexpr int CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPgDn = 118, CtrlHome = 119,
              CtrlPgUp = 132;
}  // namespace scan

// The key text of a two-character key.
std::string ExtendedKey(int scanCode);

// Parses a key script into timed entries. A {Wait N} entry has an empty key
// and `wait` seconds. Returns false and an error text for a bad brace name.
struct ScriptEntry {
  std::string key;
  double wait = 0;
};
bool ParseKeyScript(const std::string& script, std::vector<ScriptEntry>& out, std::string& error);

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a key is waiting (pulls pending host events first).
  virtual bool KeyWaiting();
  // The next key text, or "" when none is waiting. Never blocks.
  virtual std::string ReadKey();
  // The next key text without taking it, or "" when none is waiting.
  std::string PeekKey() { return KeyWaiting() ? queue_.front() : std::string(); }
  // Puts a key at the end of the type-ahead queue.
  void Push(const std::string& key) { queue_.push_back(key); }
  // Discards waiting keys (up to `max`).
  void Discard(int max = 1 << 30);
  // Discards keys typed ahead before the program was ready for them (up to
  // `max`). A key script is not typed ahead: it starts after this.
  virtual void DiscardTypeAhead(int max) { Discard(max); }
  // Seconds from `now` until a key will be waiting; 0 when one waits now,
  // negative when none will ever come (script used up, no host input).
  virtual double SecondsUntilKey() { return queue_.empty() ? -1 : 0; }
  // Called before every look at the queue; the host platform hangs its
  // window refresh here so the picture and the typed keys stay current.
  std::function<void()> onPoll;

 protected:
  virtual void Pump() {}
  std::deque<std::string> queue_;
};

// Keys from a script, released in order; {Wait N} holds the following keys
// back until N seconds have passed on `clock`.
class ScriptKeyboard : public Keyboard {
 public:
  ScriptKeyboard(Clock& clock, std::vector<ScriptEntry> script);
  void Append(std::vector<ScriptEntry> more);
  double SecondsUntilKey() override;
  void DiscardTypeAhead(int) override {}
  bool Exhausted() const;

 protected:
  void Pump() override;

 private:
  // Seconds on a clock that never jumps: the virtual clock's elapsed time,
  // or the host's monotonic clock.
  double Now() const;

  Clock& clock_;
  std::deque<ScriptEntry> script_;
  bool waiting_ = false;   // the wait at the front of the script has begun
  double waitUntil_ = 0;   // Now() at which that wait ends (or the last one ended)
  bool chained_ = false;   // the last script entry taken was a wait
};

}  // namespace pf
