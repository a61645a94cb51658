// The command line both programs read the same way: "--name VALUE" or
// "--name=VALUE", the options they share (station or map directory, window or
// headless, scripted keys, port overrides, what is written at the end), and
// the stop signals that end a run the normal way.
#pragma once

#include <csignal>
#include <string>

#include "platform/platform.h"

namespace pf {

struct CommonOptions {
  PlatformOptions platform;
  std::string snapshot, screenText;   // written at the end of the run
  bool haveKeys = false;              // --keys or --keys-file was given
};

class CommandLine {
 public:
  // `program` begins every message ("vemo: --home needs a value").
  CommandLine(const char* program, int argc, char** argv) : program_(program), argc_(argc), argv_(argv) {}
  // Steps to the next argument; false when none is left.
  bool Next();
  const std::string& Arg() const { return arg_; }    // as typed
  const std::string& Name() const { return name_; }  // without "=VALUE"
  bool HasValue() const { return hasValue_; }        // "=VALUE" was typed
  const std::string& InlineValue() const { return value_; }
  // 1 to 4 for "--com1" .. "--com4", else 0.
  int ComNumber() const;
  // The option's value: after "=", else the next argument; false (said on
  // stderr) when there is none.
  bool Value(std::string& out);
  // Takes one of the shared options into `o`: 1 taken, 0 not a shared
  // option, -1 refused (said on stderr).
  int Common(CommonOptions& o);
  // Says the option is unknown; the exit status for it.
  int Unknown() const;
  // Says `text` after the program's name.
  void Complain(const std::string& text) const;

 private:
  const char* program_;
  int argc_;
  char** argv_;
  int i_ = 0;
  std::string arg_, name_, value_;
  bool hasValue_ = false;
};

// After the options: a run with scripted keys, or headless, reads only them.
inline void FinishCommonOptions(CommonOptions& o) {
  o.platform.keysFromScript = o.haveKeys || o.platform.headless;
}

// SIGTERM, SIGHUP and SIGINT set the flag returned; the program ends the
// normal way at its next look at the platform. Each handler is reset after
// one signal, so a second one ends the program at once.
volatile std::sig_atomic_t* CatchStopSignals();

}  // namespace pf
