// The PC loudspeaker on the host's sound device: a queue of square-wave
// tones that SDL's audio thread plays while the program runs on, so a tone
// request never blocks. Without a device (or muted) tones are dropped.
#include <dirent.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>

#include "platform/sdl_calls.h"
#include "platform/speaker.h"

namespace pf {
namespace {

constexpr int kRate = 22050;            // samples a second
constexpr int16_t kAmplitude = 3000;    // a modest volume
constexpr double kBellHz = 800;         // the PC's beep
constexpr double kBellTicks = 0.25 * kTicksPerSecond;
constexpr double kMinHz = 37;           // the lowest tone the PC makes; lower is a rest
constexpr size_t kMaxQueued = 4096;     // tones waiting; more are dropped rather than hoarded

class SilentSpeaker : public Speaker {
 public:
  void Tone(double, double) override {}
  void Bell() override {}
};

class SdlSpeaker : public Speaker {
 public:
  ~SdlSpeaker() override {
    if (device_) sdl_.CloseAudioDevice(device_);
    if (inited_) sdl_.QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    if (!OpenSdl(sdl_, error)) return false;
    if (sdl_.InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = sdl_.GetError();
      return false;
    }
    inited_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlSpeaker::Callback;
    want.userdata = this;
    device_ = sdl_.OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
      error = sdl_.GetError();
      return false;
    }
    sdl_.PauseAudioDevice(device_, 0);
    return true;
  }

  void Tone(double hz, double ticks) override {
    if (!(ticks > 0)) return;
    long samples = std::lround(ticks / kTicksPerSecond * kRate);
    if (samples <= 0) return;
    sdl_.LockAudioDevice(device_);
    if (queue_.size() < kMaxQueued) queue_.push_back({hz >= kMinHz ? hz : 0, samples});
    sdl_.UnlockAudioDevice(device_);
  }

  void Bell() override { Tone(kBellHz, kBellTicks); }

  double Pending() override {
    sdl_.LockAudioDevice(device_);
    long total = 0;
    for (const Part& p : queue_) total += p.samples;
    sdl_.UnlockAudioDevice(device_);
    return static_cast<double>(total) / kRate;
  }

  void Stop() override {
    sdl_.LockAudioDevice(device_);
    queue_.clear();
    sdl_.UnlockAudioDevice(device_);
  }

 private:
  struct Part {
    double hz;
    long samples;  // still to play
  };

  static void Callback(void* self, Uint8* stream, int len) {
    static_cast<SdlSpeaker*>(self)->Fill(reinterpret_cast<int16_t*>(stream),
                                         len / static_cast<int>(sizeof(int16_t)));
  }

  // Runs on the audio thread with the device locked.
  void Fill(int16_t* out, int n) {
    for (int i = 0; i < n; ++i) {
      while (!queue_.empty() && queue_.front().samples <= 0) queue_.pop_front();
      if (queue_.empty()) {
        out[i] = 0;
        phase_ = 0;
        continue;
      }
      Part& p = queue_.front();
      --p.samples;
      if (p.hz <= 0) {
        out[i] = 0;
        continue;
      }
      phase_ += p.hz / kRate;
      if (phase_ >= 1) phase_ -= std::floor(phase_);
      out[i] = phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    }
  }

  SdlCalls sdl_;
  bool inited_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::deque<Part> queue_;
  double phase_ = 0;
};

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// True when there is anything to play on: a sound server's socket or a
// sound card's playback device. Without one the audio libraries would only
// print their failures on the terminal. A chosen SDL audio driver is always
// tried.
bool SoundAvailable() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (driver && *driver) return true;
  const char* server = std::getenv("PULSE_SERVER");
  if (server && *server) return true;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
      if (Exists(std::string(run) + socket)) return true;
  }
  if (DIR* d = ::opendir("/dev/snd")) {
    bool card = false;
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n.rfind("pcmC", 0) == 0 && !n.empty() && n.back() == 'p') card = true;
    }
    ::closedir(d);
    if (card) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Speaker> MakeSdlSpeaker(bool mute, std::string* note) {
  if (mute) {
    if (note) *note = "sound is muted";
    return std::make_unique<SilentSpeaker>();
  }
  if (!SoundAvailable()) {
    if (note) *note = "no sound server or sound card; the speaker is silent";
    return std::make_unique<SilentSpeaker>();
  }
  auto s = std::make_unique<SdlSpeaker>();
  std::string error;
  if (!s->Open(error)) {
    if (note) *note = "no sound device (" + error + "); the speaker is silent";
    return std::make_unique<SilentSpeaker>();
  }
  return s;
}

}  // namespace pf
