// Capture files: parsing the optional time offsets and playing the lines
// back on the clock, paced or as fast as they are taken.
#include "platform/tnc_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string_view>

#include "platform/text.h"

namespace pf {

namespace {

// A line's text with room for the line end the TNC puts after it when it
// prints the line, so printing it needs no new buffer.
std::string WithRoom(std::string_view line) {
  std::string text;
  text.reserve(line.size() + 2);
  text.assign(line);
  return text;
}

// The first character from `from` on that is neither a blank nor a tab.
std::size_t FirstNonBlank(std::string_view s, std::size_t from) {
  for (std::size_t i = from; i < s.size(); ++i)
    if (s[i] != ' ' && s[i] != '\t') return i;
  return std::string_view::npos;
}

// The leading offset of a capture line: digits with at most one decimal
// point, then a blank or tab. A callsign is never all digits, so a monitor
// line cannot be mistaken for one.
bool SplitOffset(std::string_view line, double& offset, std::string_view& rest) {
  std::size_t i = 0;
  int digits = 0, points = 0;
  while (i < line.size() && ((line[i] >= '0' && line[i] <= '9') || line[i] == '.')) {
    if (line[i] == '.') ++points;
    else ++digits;
    ++i;
  }
  if (digits == 0 || points > 1 || i >= line.size() || (line[i] != ' ' && line[i] != '\t')) return false;
  // Digits and one point read exactly as the C library reads them; whole
  // seconds of up to 15 digits are exact as they are summed.
  if (points == 0 && digits <= 15) {
    std::uint64_t whole = 0;
    for (std::size_t k = 0; k < i; ++k) whole = whole * 10 + static_cast<std::uint64_t>(line[k] - '0');
    offset = static_cast<double>(whole);
  } else {
    offset = text::Val(line.substr(0, i));
  }
  std::size_t start = FirstNonBlank(line, i);
  rest = start == std::string_view::npos ? std::string_view() : line.substr(start);
  return true;
}

}  // namespace

bool NextCaptureLine(std::string_view all, std::size_t& from, double& at, std::string_view& text) {
  while (from < all.size()) {
    std::size_t nl = all.find('\n', from);
    if (nl == std::string_view::npos) nl = all.size();
    std::string_view line = all.substr(from, nl - from);
    from = nl + 1;
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = FirstNonBlank(line, 0);
    if (first == std::string_view::npos || line[first] == '#') continue;
    double offset;
    std::string_view rest;
    if (SplitOffset(line, offset, rest)) {
      if (rest.empty()) continue;
      at = std::max(at, offset);
      text = rest;
    } else {
      text = line;
    }
    return true;
  }
  return false;
}

namespace {

std::vector<CaptureLine> ParseText(std::string_view all) {
  std::vector<CaptureLine> lines;
  lines.reserve(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
  double at = 0;
  std::size_t from = 0;
  for (std::string_view text; NextCaptureLine(all, from, at, text);) lines.push_back({at, WithRoom(text)});
  return lines;
}

// The whole of an open file; for a regular file read in one go at its length.
std::string ReadAll(int fd) {
  std::string data;
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    data.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    while (got < data.size()) {
      ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    data.resize(got);
  }
  // Whatever follows (a file still growing, a pipe) is appended.
  char chunk[1 << 16];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) data.append(chunk, static_cast<std::size_t>(n));
  return data;
}

// A regular file mapped whole, its pages read in at once. False (and the
// file offset at its start) when it is not one, is empty or still growing,
// so the caller reads it instead.
bool MapWhole(int fd, CaptureText& capture) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return false;
  const auto size = static_cast<std::size_t>(info.st_size);
  void* pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (pages == MAP_FAILED) return false;
  char more;
  if (::pread(fd, &more, 1, info.st_size) != 0) {
    ::munmap(pages, size);
    return false;
  }
  capture.mapped = std::shared_ptr<const char>(static_cast<const char*>(pages),
                                               [size](const char* p) { ::munmap(const_cast<char*>(p), size); });
  capture.mappedSize = size;
  return true;
}

}  // namespace

std::vector<CaptureLine> ParseCapture(const std::string& text) { return ParseText(text); }

bool LoadCapture(const std::string& path, std::vector<CaptureLine>& lines, std::string& error) {
  CaptureText capture;
  if (!LoadCaptureText(path, capture, error)) return false;
  lines = ParseText(capture.View());
  return true;
}

bool LoadCaptureText(const std::string& path, CaptureText& capture, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read capture " + path;
    return false;
  }
  if (!MapWhole(fd, capture)) capture.text = ReadAll(fd);
  ::close(fd);
  return true;
}

CapturePlayer::CapturePlayer(Clock& clock, std::vector<CaptureLine> lines, bool fast, bool loop)
    : elapsed_(clock), lines_(std::move(lines)), fast_(fast), loop_(loop) {}

CapturePlayer::CapturePlayer(Clock& clock, CaptureText capture, bool fast, bool loop)
    : elapsed_(clock), fast_(fast), loop_(loop), fromText_(true), capture_(std::move(capture)) {
  ReadAhead();
  textEmpty_ = !ahead_;
}

void CapturePlayer::ReadAhead() {
  std::string_view line;
  ahead_ = NextCaptureLine(Text(), textFrom_, textAt_, line);
  if (ahead_) {
    aheadFrom_ = static_cast<std::size_t>(line.data() - Text().data());
    aheadSize_ = line.size();
  }
}

bool CapturePlayer::HasNext() const { return fromText_ ? ahead_ : next_ < lines_.size(); }

double CapturePlayer::NextAt() const { return fromText_ ? textAt_ : lines_[next_].at; }

bool CapturePlayer::Empty() const { return fromText_ ? textEmpty_ : lines_.empty(); }

std::string CapturePlayer::TakeNext() {
  if (fromText_) {
    std::string text = WithRoom(Text().substr(aheadFrom_, aheadSize_));
    lastAt_ = textAt_;
    ReadAhead();
    return text;
  }
  // A capture played once hands its lines over; a loop plays them again.
  std::string text = loop_ ? lines_[next_].text : std::move(lines_[next_].text);
  ++next_;
  return text;
}

void CapturePlayer::TakeNextInto(std::string& out) {
  if (!fromText_) {
    // A capture played once lets go of each line as it hands it over.
    std::string& text = lines_[next_++].text;
    if (loop_) {
      out += text;
    } else if (out.empty()) {
      out = std::move(text);
    } else {
      out += text;
      std::string().swap(text);
    }
    return;
  }
  // Room for the line end the TNC puts after it as well.
  out.reserve(out.size() + aheadSize_ + 2);
  out.append(Text().data() + aheadFrom_, aheadSize_);
  lastAt_ = textAt_;
  ReadAhead();
}

std::size_t CapturePlayer::LineCount() const {
  if (!fromText_) return lines_.size();
  std::size_t n = 0, from = 0;
  double at = 0;
  for (std::string_view line; NextCaptureLine(Text(), from, at, line);) ++n;
  return n;
}

void CapturePlayer::Start() {
  if (started_) return;
  started_ = true;
  elapsed_.Restart();
  base_ = 0;
}

void CapturePlayer::Inject(const std::string& text, double delaySeconds) {
  double at = Now() + std::max(0.0, delaySeconds);
  auto pos = std::upper_bound(injected_.begin(), injected_.end(), at,
                              [](double t, const Injected& e) { return t < e.at; });
  injected_.insert(pos, {at, text});
}

void CapturePlayer::Wrap() {
  if (HasNext() || !loop_ || Empty()) return;
  base_ += (fromText_ ? lastAt_ : lines_.back().at) + kLoopGap;
  if (fast_) base_ = 0;
  if (fromText_) {
    textFrom_ = 0;
    textAt_ = 0;
    ReadAhead();
  } else {
    next_ = 0;
  }
}

double CapturePlayer::NextCaptureAt() const {
  if (!started_ || !HasNext()) return -1;
  return fast_ ? 0 : base_ + NextAt();
}

bool CapturePlayer::Ready() {
  if (!started_) return false;
  Wrap();
  double now = Now();
  if (!injected_.empty() && injected_.front().at <= now) return true;
  double next = NextCaptureAt();
  return next >= 0 && next <= now;
}

CapturePlayer::Due CapturePlayer::WhichDue() {
  double now = Now();
  double next = NextCaptureAt();
  bool captureDue = next >= 0 && next <= now;
  bool echoDue = !injected_.empty() && injected_.front().at <= now;
  // Of two due lines the one due first goes first; a tie goes to the echo,
  // which was heard the moment it fell due.
  if (echoDue && (!captureDue || injected_.front().at <= next)) return Due::kEcho;
  return captureDue ? Due::kCapture : Due::kNone;
}

std::string CapturePlayer::Take() {
  switch (WhichDue()) {
    case Due::kNone: return {};
    case Due::kEcho: {
      std::string text = injected_.front().text;
      injected_.pop_front();
      return text;
    }
    case Due::kCapture: break;
  }
  ++played_;
  std::string text = TakeNext();
  Wrap();
  return text;
}

void CapturePlayer::TakeInto(std::string& out) {
  switch (WhichDue()) {
    case Due::kNone: return;
    case Due::kEcho:
      out += injected_.front().text;
      injected_.pop_front();
      return;
    case Due::kCapture: break;
  }
  ++played_;
  TakeNextInto(out);
  Wrap();
}

double CapturePlayer::SecondsUntilReady() {
  if (!started_) return -1;
  Wrap();
  double now = Now();
  double best = -1;
  double next = NextCaptureAt();
  if (next >= 0) best = std::max(0.0, next - now);
  if (!injected_.empty()) {
    double e = std::max(0.0, injected_.front().at - now);
    best = best < 0 ? e : std::min(best, e);
  }
  return best;
}

bool CapturePlayer::Finished() const {
  return started_ && !HasNext() && (!loop_ || Empty()) && injected_.empty();
}

}  // namespace pf
