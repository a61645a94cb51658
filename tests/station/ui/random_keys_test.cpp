// Random key sequences through a running station with the demo capture
// playing: every key of the keyboard notation, menu answers, long and odd
// typed answers, Esc and Enter. After each burst of keys the tables must keep
// their shape and every key must have been read; a quit must leave a backup.
// A watchdog aborts with the seed and the keys when a pass stops advancing.
//
// VEMO_RANDOM_KEYS_SEED and VEMO_RANDOM_KEYS_COUNT run other seeds and longer
// runs (tools/random-keys runs a range of seeds).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "fuzz/reception_invariants.h"
#include "platform/device_sim.h"
#include "platform/keyboard.h"
#include "tests/support/station_rig.h"

namespace {

using pf::ExtendedKey;

// Every key text the keyboard notation names, and the plain characters.
std::vector<std::string> AllKeys() {
  std::vector<std::string> keys;
  for (int c = 32; c < 127; ++c) keys.emplace_back(1, static_cast<char>(c));
  for (int c = 1; c <= 27; ++c) keys.emplace_back(1, static_cast<char>(c));  // Ctrl-A..Z, Esc
  for (int code : {59, 60, 61, 62, 63, 64, 65, 66, 67, 68}) {
    keys.push_back(ExtendedKey(code));
    keys.push_back(ExtendedKey(code + 25));  // Shift-F
    keys.push_back(ExtendedKey(code + 35));  // Ctrl-F
    keys.push_back(ExtendedKey(code + 45));  // Alt-F
  }
  for (int code : {71, 72, 73, 75, 77, 79, 80, 81, 82, 83, 115, 116, 117, 118, 119, 132})
    keys.push_back(ExtendedKey(code));
  for (int code : {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24, 25, 16, 19, 31, 20,
                   22, 47, 17, 45, 21, 44})
    keys.push_back(ExtendedKey(code));  // Alt-letters
  return keys;
}

// Text that shows a key readably in a failure report.
std::string Show(const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') return "{" + std::to_string(static_cast<unsigned char>(key[1])) + "}";
  unsigned char c = static_cast<unsigned char>(key[0]);
  if (c == '\r') return "{Enter}";
  if (c == 27) return "{Esc}";
  if (c < 32 || c >= 127) return "<" + std::to_string(c) + ">";
  return key;
}

// The keys of one feature with answers an operator might give: a message,
// an object, the beacon text, weather and DF entries, a fade point, net
// control, the message and telemetry screens, a replay, XMT, a device read.
std::vector<std::string> FeatureKeys(std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto typed = [](const std::string& t) {
    std::vector<std::string> k;
    for (char c : t) k.emplace_back(1, c);
    return k;
  };
  const char* answers[] = {"", "0", "45", "359", "999", "-5", "4001.50N", "08230.00W", "12", "Y", "N", "x"};
  std::string keys;
  switch (pick(14)) {
    case 0: keys = "SW8ABC\rtest message " + std::to_string(pick(100)) + "\r"; break;
    case 1: keys = " IA\r\rEV" + std::to_string(pick(10)) + "\r"; break;
    case 2: keys = std::string(1, '\0') + char(48) + "QRV " + std::to_string(pick(1000)) + "\r"; break;  // Alt-B
    case 3: keys = "WE"; break;
    case 4: keys = "ID"; break;
    case 5: keys = "IH"; break;
    case 6: keys = std::string(1, '\0') + char(63); break;  // F5, a fade point
    case 7: keys = "\x0e"; break;                           // Ctrl-N, net control
    case 8: keys = std::string("RBT") + '\0' + char(20); break;  // MSGS, BLTNS, MAIL, Alt-T
    case 9: keys = "IU"; break;
    case 10: keys = "FR"; break;
    case 11: keys = std::string("X") + "PBMUAO"[pick(6)]; break;
    case 12: keys = std::string(1, '\0') + char(66); break;  // F8, devices due now
    default: keys = " IM"; break;
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\0') {
      out.push_back(keys.substr(i, 2));
      ++i;
    } else {
      out.emplace_back(1, keys[i]);
    }
  }
  for (int i = pick(9); i > 0; --i) {
    std::vector<std::string> a = typed(answers[pick(12)]);
    out.insert(out.end(), a.begin(), a.end());
    out.push_back("\r");
  }
  return out;
}

// One burst of keys: mostly single keys, some menu answers and typed lines.
std::vector<std::string> Burst(std::mt19937& rng, const std::vector<std::string>& all, bool allowQuit) {
  std::vector<std::string> out;
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  int n = 5 + pick(20);
  for (int i = 0; i < n; ++i) {
    int kind = pick(100);
    if (kind < 55) {
      out.push_back(all[pick(static_cast<int>(all.size()))]);
    } else if (kind < 75) {  // a command letter and a menu answer
      out.emplace_back(1, static_cast<char>("ABCDEFGHIJKLMNOPRSTUVWXYZ/?"[pick(27)]));
      out.emplace_back(1, static_cast<char>('A' + pick(26)));
    } else if (kind < 85) {  // a typed answer: digits, text, long or odd bytes
      int len = pick(4) == 0 ? 60 + pick(200) : pick(12);
      int style = pick(4);
      for (int j = 0; j < len; ++j) {
        char c;
        if (style == 0) c = static_cast<char>('0' + pick(10));
        else if (style == 1) c = "0123456789.-+eE NnSsWw"[pick(22)];
        else if (style == 2) c = static_cast<char>(32 + pick(95));
        else c = static_cast<char>(128 + pick(128));
        if (c == 'Q' || c == 'q') c = 'W';
        out.emplace_back(1, c);
      }
      out.push_back("\r");
    } else if (kind < 88) {  // a feature's keys with plausible answers
      const std::vector<std::string> seq = FeatureKeys(rng);
      out.insert(out.end(), seq.begin(), seq.end());
      continue;
    } else if (kind < 92) {
      out.push_back("\r");
    } else if (kind < 98) {
      out.push_back("\x1b");
    } else if (allowQuit) {  // quit, or go back from the quit screen
      const std::vector<std::string> quit =
          pick(2) ? std::vector<std::string>{"Q", "Q", "\r", "\r"} : std::vector<std::string>{"Q", "\r"};
      out.insert(out.end(), quit.begin(), quit.end());
      continue;
    }
    // Only the quit above may quit, so a quit's default answers can be checked.
    if (out.back() == "Q" || out.back() == "q") out.back() = "W";
  }
  // Typed names stay inside the test's station directory: no host paths.
  for (std::string& k : out)
    if (k == "/" || k == "\\") k = "-";
  return out;
}

// Aborts the run with the keys so far when the station stops advancing.
class Watchdog {
 public:
  explicit Watchdog(double seconds) : limit_(seconds), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
  void Beat(const std::string& history) {
    std::lock_guard<std::mutex> lock(m_);
    history_ = history;
    beat_ = std::chrono::steady_clock::now();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(m_);
    while (!done_) {
      cv_.wait_for(lock, std::chrono::milliseconds(200));
      if (done_) break;
      if (std::chrono::steady_clock::now() - beat_ > std::chrono::duration<double>(limit_)) {
        std::fprintf(stderr, "station stopped advancing; keys:\n%s\n", history_.c_str());
        std::abort();
      }
    }
  }
  double limit_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::string history_;
  std::chrono::steady_clock::time_point beat_ = std::chrono::steady_clock::now();
  std::thread thread_;
};

// Far more stations than the lists hold, positions, objects and statuses,
// arriving fast, so the keys meet full lists and their overflow.
std::string CrowdCapture() {
  std::string cap;
  for (int i = 0; i < 20000; ++i) {
    const int n = i % 150;
    const std::string call = "N" + std::to_string(n % 10) + "Q" + std::string(1, char('A' + n / 10 % 26)) +
                             std::string(1, char('A' + n % 26));
    const double t = 1 + i * 0.05;
    char pos[64];
    std::snprintf(pos, sizeof pos, "!%02d%05.2fN/%03d%05.2fW>", 39 + n % 3, (n * 7) % 60 + 0.5, 82 + n % 3,
                  (n * 11 + i) % 60 + 0.25);
    std::string info = i % 5 == 0 ? ">status " + std::to_string(i)
                       : i % 7 == 0 ? ";OBJ" + std::to_string(n % 20) + "     *201200z3957.00N/08300.00W-obj"
                                    : std::string(pos) + "moving " + std::to_string(i);
    cap += std::to_string(t) + " " + call + ">APRS,WIDE2-1:" + info + "\n";
  }
  return cap;
}

std::string DemoCapture() {
  std::ifstream in(std::string(VEMO_SOURCE_DIR) + "/stationdir/SYSTEM/DEMO.CAP");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A running demo station; the shell command of FILE D does nothing.
// Without a configuration file the start-up runs the new-user setup on the
// first keys.
struct Demo {
  static TestPlatformOptions Options(bool smallAdapter) {
    TestPlatformOptions o = TemplateDir();
    if (smallAdapter) o.caps = {false, true, false, false};  // 640x200, 25 rows, one page
    return o;
  }
  Rig rig;
  Demo(const std::string& capture, bool newUser, bool smallAdapter,
       const std::vector<pf::ScriptEntry>& first, bool gps = false, int devices = 0)
      : rig(Options(smallAdapter)) {
    if (newUser) rig.tp.files.Remove("CFIG71.VEM");
    if (devices) {  // GPS behind the TNC's DTR switch, a weather or DF unit on COM2
      std::vector<std::string> cfig;
      rig.tp.files.ReadLines("CFIG71.VEM", cfig);
      cfig[10] = "0,\"COM2:\"";
      cfig[11] = "-1,-1,\"4800\"";
      if (devices == 1) cfig[12] = "-1,100";
      else cfig[13] = "99,0";
      cfig[16] = "5,30";
      rig.Write("CFIG71.VEM", cfig);
      std::string error;
      auto unit = pf::DeviceSimPort::Make(devices == 1 ? "SYSTEM/WXDEMO.DAT@loop" : "SYSTEM/DFDEMO.DAT@loop",
                                          rig.tp.dir, rig.tp.clock, error);
      if (!unit) ADD_FAILURE() << error;
      else rig.tp.ports.Set(2, std::move(unit));
      rig.Sim(1, capture, "gps=SYSTEM/DRIVE.NMEA");
    }
    if (gps) {  // a GPS on COM2 sending a fix every two seconds
      std::vector<std::string> cfig;
      rig.tp.files.ReadLines("CFIG71.VEM", cfig);
      cfig[10] = "-1,\"COM2:\"";
      rig.Write("CFIG71.VEM", cfig);
      std::string nmea;
      for (int t = 1; t < 4000; t += 2)
        nmea += std::to_string(t) + " $GPRMC,120000,A,3957.00,N,08300.00,W,0.0,0.0,201226,,*00\n" +
                std::to_string(t) + " $GPGGA,120000,3957.00,N,08300.00,W,1,05,1.0,250,M,,,,*00\n";
      rig.Sim(2, nmea);
    }
    if (!devices) rig.Sim(1, capture);
    rig.tp.files.shellCommand = "true";
    rig.tp.keys.Append(first);
    rig.StartUp();
  }
};

// Keys still waiting in the script or the type-ahead queue.
int Left(pf::ScriptKeyboard& keys) {
  int n = 0;
  while (keys.KeyWaiting() && !keys.ReadKey().empty()) ++n;
  return n;
}

// What keys may change beyond the reception tables: the own station's
// records, beacon texts, message counts, the list page windows.
std::string CheckKeyInvariants(const Station& st) {
  std::string broke = CheckReceptionInvariants(st);
  if (!broke.empty()) return broke;
  const StationTables& t = st.tables;
  if (t.LatestList[0].size() != size_t(kLatestWidth)) return "own LATEST record width";
  if (t.BeaconTextCount < 0 || t.BeaconTextCount >= kPosSlots) return "BeaconTextCount";
  for (int i = 1; i <= t.BeaconTextCount; ++i)
    if (t.BeaconTextList[i].size() != size_t(kLatestWidth)) return "BeaconTextList width at " + std::to_string(i);
  const MessageState& m = st.msg;
  if (m.outCount < 0 || m.outCount > MessageState::kMaxOutgoing) return "outCount";
  if (m.inCount < 0 || m.inCount + m.outCount > MessageState::kMaxMessages) return "inCount";
  if (m.mailRow < 0 || m.mailRow > MessageState::kMailRows) return "mailRow";
  if (st.ui.latestTop < 0 || st.ui.positsTop < 0 || st.ui.beaconTop < 0) return "list page window";
  if (st.core.textRows != 25 && st.core.textRows != 43) return "textRows";
  return {};
}

// The indexes and counts, for a failure report.
std::string Describe(const Station& st) {
  const StationTables& t = st.tables;
  return "(StationCount " + std::to_string(t.StationCount) + " LatestCount " +
         std::to_string(t.LatestCount) + " CurrentIndex " + std::to_string(t.CurrentIndex) +
         " LatestIndex " + std::to_string(t.LatestIndex) + " HookedIndex " +
         std::to_string(t.HookedIndex) + " screen " + st.ui.screenName + ")";
}

// Plays `keys` on a station, burst by burst; returns what broke ("" when
// nothing) and the keys of the current station run in `history`.
std::string RunKeys(unsigned seed, int count, bool newUser, bool smallAdapter, std::string& history,
                    bool gps = false, bool crowd = false, int devices = 0) {
  std::mt19937 rng(seed);
  const std::vector<std::string> all = AllKeys();
  const std::string capture = crowd ? CrowdCapture() : DemoCapture();
  Watchdog dog(20);
  std::unique_ptr<Demo> demo;
  history.clear();
  int sent = 0;
  while (sent < count) {
    std::vector<std::string> burst = Burst(rng, all, true);
    sent += static_cast<int>(burst.size());
    std::vector<pf::ScriptEntry> script;
    for (const std::string& k : burst) {
      script.push_back({k, 0});
      history += Show(k);
    }
    history += "|";
    dog.Beat(history);
    if (!demo) {
      demo = std::make_unique<Demo>(capture, newUser, smallAdapter, script, gps, devices);
    } else {
      demo->rig.tp.keys.Append(script);
    }
    Rig& rig = demo->rig;
    // Every key is read within a few minutes of clock time (menus give up
    // after 20 s, prompts when the keys run out).
    bool ended = false;
    std::string broke;
    rig.RunUntil(
        [&] {
          dog.Beat(history);
          ended = rig.st.core.ended;
          broke = CheckKeyInvariants(rig.st);
          return ended || !broke.empty() || rig.tp.keys.Exhausted();
        },
        600);
    if (!broke.empty()) return broke + " " + Describe(rig.st) + ", keys left " + std::to_string(Left(rig.tp.keys));
    if (!ended && !rig.tp.keys.Exhausted()) return "keys not read";
    rig.RunFor(2);  // a little reception after the keys
    broke = CheckKeyInvariants(rig.st);
    if (!broke.empty()) return broke;
    if (rig.st.core.ended) {
      if (!rig.tp.files.Exists("BAKS\\BACKUP.BK")) return "quit without BAKS\\BACKUP.BK";
      demo.reset();
      history.clear();
    }
  }
  return {};
}

unsigned EnvNumber(const char* name, unsigned fallback) {
  const char* v = std::getenv(name);
  return v && *v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : fallback;
}

TEST(RandomKeys, StationSurvivesAFixedSeed) {
  unsigned seed = EnvNumber("VEMO_RANDOM_KEYS_SEED", 20261220);
  int count = static_cast<int>(EnvNumber("VEMO_RANDOM_KEYS_COUNT", 3000));
  std::string history;
  std::string broke = RunKeys(seed, count, false, false, history);
  EXPECT_EQ(broke, "") << "seed " << seed << ", keys since the last start:\n" << history;
}

TEST(RandomKeys, NewUserSetupSurvivesAFixedSeed) {
  unsigned seed = EnvNumber("VEMO_RANDOM_KEYS_SEED", 20261221);
  int count = static_cast<int>(EnvNumber("VEMO_RANDOM_KEYS_COUNT", 1000));
  std::string history;
  std::string broke = RunKeys(seed, count, true, false, history);
  EXPECT_EQ(broke, "") << "seed " << seed << ", keys since the last start:\n" << history;
}

}  // namespace

namespace {

TEST(RandomKeys, SmallAdapterSurvivesAFixedSeed) {
  unsigned seed = EnvNumber("VEMO_RANDOM_KEYS_SEED", 20261222);
  int count = static_cast<int>(EnvNumber("VEMO_RANDOM_KEYS_COUNT", 1000));
  std::string history;
  std::string broke = RunKeys(seed, count, false, true, history);
  EXPECT_EQ(broke, "") << "seed " << seed << ", keys since the last start:\n" << history;
}

}  // namespace

namespace {

TEST(RandomKeys, GpsOnTheAuxiliaryPortSurvivesAFixedSeed) {
  unsigned seed = EnvNumber("VEMO_RANDOM_KEYS_SEED", 20261223);
  int count = static_cast<int>(EnvNumber("VEMO_RANDOM_KEYS_COUNT", 1000));
  std::string history;
  std::string broke = RunKeys(seed, count, false, false, history, true);
  EXPECT_EQ(broke, "") << "seed " << seed << ", keys since the last start:\n" << history;
}

}  // namespace

namespace {

TEST(RandomKeys, FullListsSurviveAFixedSeed) {
  unsigned seed = EnvNumber("VEMO_RANDOM_KEYS_SEED", 20261224);
  int count = static_cast<int>(EnvNumber("VEMO_RANDOM_KEYS_COUNT", 1000));
  std::string history;
  std::string broke = RunKeys(seed, count, false, false, history, false, true);
  EXPECT_EQ(broke, "") << "seed " << seed << ", keys since the last start:\n" << history;
}

}  // namespace

namespace {

// The own position from a GPS behind the TNC's switch while a weather
// instrument (even seeds) or a DF unit (odd seeds) reads on COM2.
TEST(RandomKeys, DevicesOnBothPortsSurviveAFixedSeed) {
  unsigned seed = EnvNumber("VEMO_RANDOM_KEYS_SEED", 20261225);
  int count = static_cast<int>(EnvNumber("VEMO_RANDOM_KEYS_COUNT", 1000));
  std::string history;
  std::string broke = RunKeys(seed, count, false, false, history, false, false, seed % 2 ? 2 : 1);
  EXPECT_EQ(broke, "") << "seed " << seed << ", keys since the last start:\n" << history;
}

}  // namespace
