// Captures of monitored traffic and their playback.
//
// A capture file holds one monitored packet per line in TNC monitor form,
//   SRC>DEST,DIGI1*,DIGI2:info
// optionally preceded by a time offset in seconds from the start of the
// capture and a blank or tab:
//   0     W1AW>APRS,RELAY*:!4140.00N/07230.00W-
//   12.5  K1ABC-9>APRS:=4130.00N/07300.00W>
// Blank lines and lines whose first character is "#" are ignored; a line
// ending CR LF counts as ending LF. A line without an offset follows the
// line before it at once, so a plain text file of monitor lines is a valid
// capture. Offsets that go backwards are taken as "at once". Any other text
// on a line (a GPS sentence, a TNC message) is played just as written.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tnc_commands.h"

namespace pf {

struct CaptureLine {
  double at;          // seconds from the start of the capture, never decreasing
  std::string text;   // the line as the TNC prints it, without line end
};

std::vector<CaptureLine> ParseCapture(const std::string& text);
// Reads a capture file; false and an error text when it cannot be read.
bool LoadCapture(const std::string& path, std::vector<CaptureLine>& lines, std::string& error);

// A capture kept as its text, its lines read only as they are played (a long
// capture then needs no list of lines). A capture file is mapped read-only
// rather than copied when it can be; `text` holds one given or read in.
struct CaptureText {
  std::string text;
  std::shared_ptr<const char> mapped;   // the file's pages, unmapped with the last holder
  std::size_t mappedSize = 0;
  std::string_view View() const { return mapped ? std::string_view(mapped.get(), mappedSize) : text; }
};
bool LoadCaptureText(const std::string& path, CaptureText& capture, std::string& error);
// The capture line of `all` starting at or after `from` (which moves past
// it): its text, and in `at` its time, the running time of the lines before
// it carried on. False when no line is left.
bool NextCaptureLine(std::string_view all, std::size_t& from, double& at, std::string_view& text);

// Plays capture lines as received frames. Paced: each line is ready once its
// offset has passed since Start(); fast: every line is ready at once. Lines
// injected from outside (echoes of the station's own frames) are ready after
// their delay in clock seconds, in both modes.
class CapturePlayer : public TncFrameSource {
 public:
  CapturePlayer(Clock& clock, std::vector<CaptureLine> lines, bool fast, bool loop);
  CapturePlayer(Clock& clock, CaptureText capture, bool fast, bool loop);

  // The capture's time begins now (the port was opened). Before the first
  // Start() nothing is ready.
  void Start();
  bool Started() const { return started_; }
  void Inject(const std::string& text, double delaySeconds);

  bool Ready() override;
  std::string Take() override;
  void TakeInto(std::string& out) override;
  double SecondsUntilReady() override;
  bool Finished() const override;

  std::size_t LinesPlayed() const { return played_; }
  std::size_t LineCount() const;

  // Seconds between the last line and the first when playing in a loop.
  static constexpr double kLoopGap = 1.0;

 private:
  struct Injected {
    double at;  // elapsed seconds
    std::string text;
  };
  double Now() { return elapsed_.Seconds(); }
  // Elapsed seconds at which the next capture line is due; negative when none.
  double NextCaptureAt() const;
  void Wrap();
  // The next capture line in either form: there is one, its time, its text.
  bool HasNext() const;
  double NextAt() const;
  std::string TakeNext();
  void TakeNextInto(std::string& out);
  // Which line Take() hands over now: none, the first injected, or the next
  // capture line.
  enum class Due { kNone, kEcho, kCapture };
  Due WhichDue();
  bool Empty() const;
  void ReadAhead();   // from the text: finds the next line

  ElapsedTime elapsed_;
  std::vector<CaptureLine> lines_;
  bool fast_, loop_;
  bool started_ = false;
  std::size_t next_ = 0;     // index of the next capture line
  double base_ = 0;          // elapsed seconds at which the capture (this loop round) began
  std::size_t played_ = 0;   // capture lines taken, over all loop rounds
  std::deque<Injected> injected_;  // in order of `at`

  // Played from the text: the line read ahead is Text()[aheadFrom_, +aheadSize_)
  // at textAt_; the text after it starts at textFrom_.
  bool fromText_ = false;
  CaptureText capture_;
  std::string_view Text() const { return capture_.View(); }
  std::size_t textFrom_ = 0;
  double textAt_ = 0;
  bool ahead_ = false;
  std::size_t aheadFrom_ = 0, aheadSize_ = 0;
  bool textEmpty_ = true;
  double lastAt_ = 0;   // time of the line taken last (the last line, at the end)
};

}  // namespace pf
