/*
 * Walks argv with one shared index: Next loads an argument and splits off any inline value, then
 * Common matches it and calls Value for an operand. Value may advance that index, so an operand
 * taken from the next argument is not read again as an option. When Common returns 0 the current
 * argument stays loaded for the caller to test.
 */
#include "platform/command_line.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/text.h"

namespace pf {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int) { stopSignal = 1; }

}  // namespace

bool CommandLine::Next() {
  // The index starts at 0, so the first call steps past the program name to argv[1].
  if (++i_ >= argc_) return false;
  arg_ = argv_[i_];
  name_ = arg_;
  value_.clear();
  hasValue_ = false;
  // The first "=" splits, so "--keys=a=b" gives the value "a=b".
  size_t eq = arg_.find('=');
  if (text::StartsWith(arg_, "--") && eq != std::string::npos) {
    name_ = arg_.substr(0, eq);
    value_ = arg_.substr(eq + 1);
    hasValue_ = true;
  }
  return true;
}

int CommandLine::ComNumber() const {
  if (name_.size() == 6 && text::StartsWith(name_, "--com") && name_[5] >= '1' && name_[5] <= '4')
    return name_[5] - '0';
  return 0;
}

bool CommandLine::Value(std::string& out) {
  // Tests the flag, not the text: "--home=" yields an empty value and leaves the next argument
  // alone.
  if (hasValue_) {
    out = value_;
    return true;
  }
  if (i_ + 1 >= argc_) {
    Complain(name_ + " needs a value");
    return false;
  }
  out = argv_[++i_];
  return true;
}

int CommandLine::Common(CommonOptions& o) {
  std::string v;
  if (name_ == "--home") return Value(o.platform.home) ? 1 : -1;
  if (name_ == "--headless") {
    o.platform.headless = true;
    o.platform.mute = true;
    return 1;
  }
  if (name_ == "--keys") {
    if (!Value(v)) return -1;
    // Appends, so repeated --keys and --keys-file options join up in command-line order.
    o.platform.keyScript += v;
    o.haveKeys = true;
    return 1;
  }
  if (name_ == "--keys-file") {
    if (!Value(v)) return -1;
    std::ifstream in(v, std::ios::binary);
    if (!in) {
      Complain("cannot read " + v);
      return -1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Line ends in a key file only separate lines; keys are written in notation.
    for (char c : ss.str())
      if (c != '\n' && c != '\r') o.platform.keyScript += c;
    o.haveKeys = true;
    return 1;
  }
  if (int n = ComNumber()) {
    if (!Value(v)) return -1;
    o.platform.comOverrides[n] = v;
    return 1;
  }
  if (name_ == "--snapshot") return Value(o.snapshot) ? 1 : -1;
  if (name_ == "--screen-text") return Value(o.screenText) ? 1 : -1;
  return 0;
}

int CommandLine::Unknown() const {
  Complain("unknown option " + arg_ + " (try --help)");
  return 2;
}

void CommandLine::Complain(const std::string& text) const {
  std::fprintf(stderr, "%s: %s\n", program_, text.c_str());
}

volatile std::sig_atomic_t* CatchStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  // The reset is per signal: after one SIGINT, a first SIGTERM still only sets the flag.
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
  return &stopSignal;
}

}  // namespace pf
