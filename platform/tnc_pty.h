// The TNC stand-in on a pseudo-terminal: a program (the station, a terminal)
// opens the slave side as it would a serial device and talks to a SimTncPort
// behind the master side. The slave is held open and raw from the start, so
// nothing the stand-in prints is echoed back to it and the station may close
// and reopen the device. The capture's time begins when the station first
// sends something (it always starts with control-C), not when the pty is made.
#pragma once

#include <memory>
#include <string>

#include "platform/tnc_sim.h"

namespace pf {

class PtyTnc {
 public:
  explicit PtyTnc(std::unique_ptr<SimTncPort> sim) : sim_(std::move(sim)) {}
  ~PtyTnc() { Close(); }
  PtyTnc(const PtyTnc&) = delete;
  PtyTnc& operator=(const PtyTnc&) = delete;

  // Makes the pseudo-terminal; false and an error text when it cannot.
  bool Create(std::string& error);
  // The device path to open ("/dev/pts/5").
  const std::string& SlavePath() const { return slavePath_; }
  // The descriptor to wait on for the station's characters, -1 when closed.
  int Fd() const { return master_; }
  // Passes what the station wrote to the stand-in and what the stand-in prints
  // to the station, as far as the pseudo-terminal takes it. False once the
  // pseudo-terminal failed.
  bool Pump();
  // Seconds until the stand-in has more to print (0 = now, negative = not
  // before the station sends something).
  double SecondsUntilData();
  // Printed characters wait for room in the pseudo-terminal (wait for it to
  // become writable).
  bool WantsWrite() const { return !pending_.empty(); }
  SimTncPort& Sim() { return *sim_; }
  // Ends the pseudo-terminal: the station's side sees a hang-up.
  void Close();

  // Characters moved from the stand-in into the pseudo-terminal at a time.
  static constexpr int kChunk = 1024;

 private:
  std::unique_ptr<SimTncPort> sim_;
  int master_ = -1;
  int slave_ = -1;           // held open so the line stays configured
  std::string slavePath_;
  std::string pending_;      // printed by the stand-in, not yet taken by the pty
};

}  // namespace pf
