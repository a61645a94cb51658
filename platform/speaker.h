// The PC loudspeaker: tones of a frequency for a number of clock ticks
// (1/18.2 s), queued and played in the background, and the bell. Nothing
// here ever blocks the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pf {

constexpr double kTicksPerSecond = 18.2;

struct ToneRequest {
  double hz;     // 0 = a rest
  double ticks;  // clock ticks
};

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void Tone(double hz, double ticks) = 0;
  virtual void Bell() = 0;
  // Seconds of queued sound still to play.
  virtual double Pending() { return 0; }
  virtual void Stop() {}
};

// Remembers the tones asked for; plays nothing. Used by tests and headless
// runs: a station left running headless keeps only the latest ones.
class RecordingSpeaker : public Speaker {
 public:
  static constexpr size_t kMostTones = 65536;
  void Tone(double hz, double ticks) override {
    if (tones.size() >= kMostTones) tones.erase(tones.begin(), tones.begin() + kMostTones / 2);
    tones.push_back({hz, ticks});
  }
  void Bell() override { ++bells; }
  std::vector<ToneRequest> tones;
  int bells = 0;
};

// The host's sound device playing square waves in the background. When
// `mute` is set or no device opens, the speaker stays silent (and `note`, if
// given, says why).
std::unique_ptr<Speaker> MakeSdlSpeaker(bool mute, std::string* note = nullptr);

}  // namespace pf
