// A GPS receiver for the TNC stand-in: plays NMEA sentences from a small text
// file, one fix (a GGA or RMC sentence and the lines after it up to the next
// GGA or RMC) every `every` seconds, from the first fix again after the last.
// Lines starting with "#" and blank lines are skipped.
//
// The stand-in uses it two ways (see tnc_sim.h): behind the DTR switch of the
// shared-port cable (the sentences reach the station only while DTR is low),
// or passed by the TNC itself between monitored lines.
#pragma once

#include <string>
#include <vector>

#include "platform/tnc_commands.h"

namespace pf {

class CapturePlayer;

class GpsFeed {
 public:
  GpsFeed(Clock& clock, std::vector<std::string> sentences, double every);
  static bool Load(const std::string& path, std::vector<std::string>& sentences, std::string& error);

  void Start();
  bool Empty() const { return fixes_.empty(); }
  // Lines due now, oldest first ("" when none); each without a line end.
  bool Ready();
  std::string Take();
  // Seconds until the next line is due (0 now), negative when it never plays.
  double SecondsUntilReady();
  // Forgets lines that fell due (the switch was turned away from the GPS).
  void SkipDue();
  std::size_t FixesPlayed() const { return played_; }

 private:
  void Fill();

  ElapsedTime elapsed_;
  std::vector<std::vector<std::string>> fixes_;
  double every_;
  bool started_ = false;
  std::size_t next_ = 0;      // next fix to play
  double nextAt_ = 0;         // elapsed seconds it is due
  std::vector<std::string> due_;
  std::size_t played_ = 0;
};

// Monitored lines and GPS sentences in the order they fall due: a TNC that
// passes its GPS's sentences to the computer.
class GpsInterleave : public TncFrameSource {
 public:
  GpsInterleave(TncFrameSource& capture, GpsFeed& gps) : capture_(capture), gps_(gps) {}
  bool Ready() override { return gps_.Ready() || capture_.Ready(); }
  std::string Take() override { return gps_.Ready() ? gps_.Take() : capture_.Take(); }
  double SecondsUntilReady() override;
  bool Finished() const override { return capture_.Finished(); }

 private:
  TncFrameSource& capture_;
  GpsFeed& gps_;
};

}  // namespace pf
