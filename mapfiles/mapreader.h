// The one map-file parser behind both readers: the editor's whole-file model
// and the station's fixed slots feed it a sink that stores what they keep.
// Map files come from outside, so every read is bounded by the text given and
// every store by the sink's capacities; nothing here can run past either.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "mapfiles/mapfile.h"
#include "platform/text.h"

namespace mapread {

// Splits text into lines ended by CR LF, LF or CR. A DOS end-of-file mark
// (Ctrl-Z) at the start of a line ends the text.
class LineReader {
 public:
  explicit LineReader(std::string_view data) : p_(data.data()), end_(data.data() + data.size()) {
    SkipEofMark();
  }
  bool AtEnd() const { return p_ >= end_; }
  bool Next(std::string_view& line) {
    if (p_ >= end_) return false;
    const char* s = p_;
    while (p_ < end_ && *p_ != '\r' && *p_ != '\n') ++p_;
    line = std::string_view(s, static_cast<size_t>(p_ - s));
    if (p_ < end_) {
      if (*p_ == '\r') {
        ++p_;
        if (p_ < end_ && *p_ == '\n') ++p_;
      } else {
        ++p_;
      }
    }
    SkipEofMark();
    return true;
  }

 private:
  void SkipEofMark() {
    if (p_ < end_ && *p_ == '\x1a') p_ = end_;
  }
  const char* p_;
  const char* end_;
};

// A number read the way the files expect (leading blanks skipped, reading
// stops at the first character that cannot continue it, no digits gives 0),
// without allocating: the point lines of an ASCII map go through here.
inline double FastVal(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  double v = 0;
  bool digits = false;
  while (i < n && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i++] - '0');
    digits = true;
  }
  if (i < n && s[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
      v += (s[i++] - '0') * scale;
      scale *= 0.1;
      digits = true;
    }
  }
  if (!digits) return 0;
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) return text::Val(s);
  if (!std::isfinite(v)) return 0;
  return neg ? -v : v;
}

inline int16_t Clamp16(double v) {
  if (!(v == v)) return 0;
  double r = std::floor(v + 0.5);
  if (r > 32767) return 32767;
  if (r < -32768) return -32768;
  return static_cast<int16_t>(r);
}

// "number ,rest": the number up to the first comma, the rest after it.
inline void SplitNumberLine(std::string_view line, double& value, std::string_view& rest) {
  size_t c = line.find(',');
  if (c == std::string_view::npos) {
    value = FastVal(line);
    rest = {};
  } else {
    value = FastVal(line.substr(0, c));
    rest = line.substr(c + 1);
  }
}

// A label line: name, latitude, longitude, range.
inline void ParseLabel(std::string_view line, std::string_view& name, double& lat, double& lon,
                       double& range) {
  std::string_view f[4];
  int k = 0;
  size_t start = 0;
  while (k < 3) {
    size_t c = line.find(',', start);
    if (c == std::string_view::npos) break;
    f[k++] = line.substr(start, c - start);
    start = c + 1;
  }
  f[k] = line.substr(std::min(start, line.size()));
  name = f[0];
  lat = FastVal(f[1]);
  lon = FastVal(f[2]);
  range = FastVal(f[3]);
}

struct ParseReport {
  bool compressed = false;
  bool entriesCut = false;
  bool featuresCut = false;
  bool labelsCut = false;
  bool endMissing = false;
  bool headerShort = false;
};

// A feature marker with no points left after a cut is dropped with its name.
template <class Sink>
void DropTrailingMarker(Sink& sink) {
  if (sink.Entries() > 0 && sink.LastIsMarker()) {
    sink.DropLastEntry();
    sink.DropLastName();
  }
}

// Sink interface (duck-typed):
//   void Header(int index0to6, double value, std::string_view comment);
//   void TypeLine(std::string_view line8);
//   int  Entries() const;                 // entries stored so far
//   void Entry(int16_t x, int16_t y);     // store one more entry
//   void DropLastEntry();                 // forget the last entry stored
//   bool Name(std::string_view name);     // feature name; false: no room
//   void DropLastName();
//   void Title(std::string_view title);   // the end entry's name
//   bool LastIsMarker() const;
//   bool Label(std::string_view name, double lat, double lon, double range);  // false: full
// `verticalFactor` multiplies the Y of every point before rounding.
template <class Sink>
ParseReport Parse(std::string_view data, Sink& sink, int entryCapacity, double verticalFactor) {
  ParseReport rep;
  LineReader in(data);
  std::string_view line;
  for (int i = 0; i < kHeaderNumbers; ++i) {
    if (!in.Next(line)) {
      rep.headerShort = true;
      break;
    }
    double v;
    std::string_view rest;
    SplitNumberLine(line, v, rest);
    sink.Header(i, v, rest);
  }
  if (!rep.headerShort) {
    if (in.Next(line)) {
      sink.TypeLine(line);
      rep.compressed = line == kCompressedTypeLine;
    } else {
      rep.headerShort = true;
    }
  }
  const bool scaleY = verticalFactor != 1.0;
  // Once the capacity is reached the rest of the point section is skipped
  // (up to the end entry), so points never attach to the wrong feature.
  bool skipping = false;
  bool ended = false;
  while (!ended && in.Next(line)) {
    bool marker = false, end = false;
    int px = 0, py = 0;
    if (rep.compressed) {
      if (line == " 0,0") {
        marker = true;
      } else if (line == " 0,-1") {
        end = true;
      } else if (line.size() >= 3) {
        DecodeCompressedPoint(static_cast<unsigned char>(line[0]),
                              static_cast<unsigned char>(line[1]),
                              static_cast<unsigned char>(line.back()), px, py);
        if (scaleY) py = Clamp16(py * verticalFactor);
      } else {
        continue;   // too short to be a point: a damaged line
      }
    } else {
      size_t c = line.find(',');
      double xv = FastVal(line.substr(0, c));
      double yv = c == std::string_view::npos ? 0.0 : FastVal(line.substr(c + 1));
      px = Clamp16(xv);
      if (px == 0) {
        if (Clamp16(yv) == -1) end = true;
        else marker = true;
      } else {
        py = Clamp16(scaleY ? yv * verticalFactor : yv);
      }
    }
    if (end || marker) {
      // The colour (the title line's 0 for the end entry) and the name.
      int16_t colour = 0;
      std::string_view name;
      bool hasName = false;
      if (!in.AtEnd()) {
        std::string_view nl;
        in.Next(nl);
        double cv;
        SplitNumberLine(nl, cv, name);
        colour = Clamp16(cv);
        hasName = true;
      }
      if (end) {
        sink.Entry(0, colour);
        sink.Title(hasName ? name : std::string_view());
        ended = true;
        break;
      }
      if (skipping) continue;
      if (sink.Entries() >= entryCapacity - 1) {
        rep.entriesCut = skipping = true;
        DropTrailingMarker(sink);
        continue;
      }
      if (!sink.Name(name)) {
        rep.featuresCut = skipping = true;
        DropTrailingMarker(sink);
        continue;
      }
      sink.Entry(0, colour);
      continue;
    }
    if (skipping) continue;
    if (sink.Entries() >= entryCapacity - 1) {
      rep.entriesCut = skipping = true;
      DropTrailingMarker(sink);
      continue;
    }
    sink.Entry(static_cast<int16_t>(px), static_cast<int16_t>(py));
  }
  if (!ended) {
    rep.endMissing = true;
    DropTrailingMarker(sink);
    sink.Entry(0, 0);
    sink.Title(std::string_view());
    return rep;
  }
  // Every line after the title is a label, an empty one included.
  while (in.Next(line)) {
    std::string_view name;
    double lat, lon, range;
    ParseLabel(line, name, lat, lon, range);
    if (!sink.Label(name, lat, lon, range)) {
      rep.labelsCut = true;
      break;
    }
  }
  return rep;
}

}  // namespace mapread
