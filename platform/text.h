// Text helpers for the fixed-width, 1-based text records both programs keep
// (station records, list lines, map files, the configuration file).
// Nothing here throws or reads out of range: a slice past the end of a record
// is shorter or empty, the way the records' own column rules expect.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Columns are 1-based; a length below 0 means "to the end".
std::string Mid(std::string_view s, int col, int len = -1);
std::string Left(std::string_view s, int n);
std::string Right(std::string_view s, int n);
// Columns from..to inclusive (1-based).
std::string Cols(std::string_view s, int from, int to);
// Mid and Cols as views into `s` (no copy): the same columns, valid while
// `s` is. (These three are here whole: the records are read through them
// column by column.)
inline std::string_view MidView(std::string_view s, int col, int len = -1) {
  if (col < 1) {
    if (len >= 0) {
      len += col - 1;   // the part before column 1 is not there
      if (len <= 0) return {};
    }
    col = 1;
  }
  if (len == 0 || col > static_cast<int>(s.size())) return {};
  if (len < -1) return {};
  return s.substr(static_cast<size_t>(col - 1),
                  len < 0 ? std::string_view::npos : static_cast<size_t>(len));
}
inline std::string_view ColsView(std::string_view s, int from, int to) {
  if (to < from) return {};
  return MidView(s, from, to - from + 1);
}
// One character at a column, blank when past the end.
inline char At(std::string_view s, int col) {
  if (col < 1 || col > static_cast<int>(s.size())) return ' ';
  return s[static_cast<size_t>(col - 1)];
}

// Overwrites columns col.. with `value`, cut or blank-padded to `len` when
// len >= 0. A record shorter than the columns written is padded with blanks
// first, so the field always lands at its columns.
void SetMid(std::string& s, int col, std::string_view value, int len = -1);
void SetAt(std::string& s, int col, char c);

// 1-based position of `needle` at or after column `from`; 0 when absent.
int Find(std::string_view s, std::string_view needle, int from = 1);
// 1-based position of the last `needle`; 0 when absent.
int FindLast(std::string_view s, std::string_view needle);

std::string Trim(std::string_view s);   // blanks at both ends
std::string_view TrimView(std::string_view s);   // the same, as a view into `s`
std::string_view RTrimView(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
// Cut or blank-pad on the right to exactly `width` characters.
std::string Pad(std::string_view s, int width);
// Blank-pad on the left (right-align) to `width`; longer text is kept whole.
std::string PadLeft(std::string_view s, int width);
std::string Upper(std::string_view s);
std::string Lower(std::string_view s);
std::string Spaces(int n);
bool StartsWith(std::string_view s, std::string_view prefix);
// True for a non-empty text of the digits 0-9 only.
bool AllDigits(std::string_view s);

// Reads a number the way the records expect: leading blanks skipped, an
// optional sign, digits with at most one decimal point and an optional
// exponent; reading stops at the first character that cannot continue the
// number; no digits gives 0.
double Val(std::string_view s);
int ValInt(std::string_view s);  // Val truncated toward zero, clamped to int

// The printed form of a number on screen: a leading blank for values not
// below 0 (the minus sign takes its place otherwise), the shortest form with
// up to 7 significant digits, no zero before a leading decimal point (.5).
std::string Str(double v);
// The same number without the leading blank (the form written into files).
std::string Num(double v);
// Integer as exactly `width` digits, zero padded ("007"); a negative value
// keeps its sign in front of width-1 digits; values too wide are kept whole.
std::string ZeroPad(long v, int width);

}  // namespace text
