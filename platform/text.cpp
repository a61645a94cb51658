// Record text helpers: column slicing, trimming and the number rules.
#include "platform/text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace text {

// MidView does the range work; the copy stays valid after `s` changes. A column before 1 shortens
// the slice: Mid("ABCDE", 0, 3) gives "AB", as column 0 uses up one of the three.
std::string Mid(std::string_view s, int col, int len) { return std::string(MidView(s, col, len)); }


std::string Left(std::string_view s, int n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, int n) {
  if (n <= 0) return {};
  // Without this limit, s.size() - k would wrap round when n exceeds the length.
  size_t k = std::min(s.size(), static_cast<size_t>(n));
  return std::string(s.substr(s.size() - k));
}

std::string Cols(std::string_view s, int from, int to) { return std::string(ColsView(s, from, to)); }


void SetMid(std::string& s, int col, std::string_view value, int len) {
  if (col < 1) return;
  // Copied first because `value` may be a view into `s`, which the resize below could move.
  std::string v(value);
  if (len >= 0) v = Pad(v, len);
  // SetMid("AB", 5, "XYZ", 2) cuts the value to "XY", so end is 4 + 2 = 6; the record grows to six
  // characters and becomes "AB  XY".
  size_t end = static_cast<size_t>(col - 1) + v.size();
  if (s.size() < end) s.resize(end, ' ');
  s.replace(static_cast<size_t>(col - 1), v.size(), v);
}

void SetAt(std::string& s, int col, char c) { SetMid(s, col, std::string_view(&c, 1)); }

int Find(std::string_view s, std::string_view needle, int from) {
  if (from < 1) from = 1;
  // A start one past the last character is still allowed; there only an empty needle is found.
  if (static_cast<size_t>(from - 1) > s.size()) return 0;
  size_t p = needle.size() == 1 ? s.find(needle[0], static_cast<size_t>(from - 1))
                                : s.find(needle, static_cast<size_t>(from - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int FindLast(std::string_view s, std::string_view needle) {
  size_t p = s.rfind(needle);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string LTrim(std::string_view s) {
  size_t i = s.find_first_not_of(' ');
  return i == std::string_view::npos ? std::string() : std::string(s.substr(i));
}

std::string_view RTrimView(std::string_view s) {
  size_t i = s.find_last_not_of(' ');
  return i == std::string_view::npos ? std::string_view() : s.substr(0, i + 1);
}

std::string RTrim(std::string_view s) { return std::string(RTrimView(s)); }

std::string_view TrimView(std::string_view s) {
  // Once a last non-blank exists a first one must too, so `first` needs no check of its own.
  size_t last = s.find_last_not_of(' ');
  if (last == std::string_view::npos) return {};
  size_t first = s.find_first_not_of(' ');
  return s.substr(first, last + 1 - first);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

std::string Pad(std::string_view s, int width) {
  if (width <= 0) return {};
  std::string r(s.substr(0, static_cast<size_t>(width)));
  r.resize(static_cast<size_t>(width), ' ');
  return r;
}

std::string PadLeft(std::string_view s, int width) {
  // Compared as int so that a negative width returns the text here instead of wrapping in the
  // subtraction below.
  if (static_cast<int>(s.size()) >= width) return std::string(s);
  return std::string(static_cast<size_t>(width) - s.size(), ' ') + std::string(s);
}

std::string Upper(std::string_view s) {
  std::string r(s);
  // The cast matters: a negative char passed to toupper is undefined behaviour.
  for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

std::string Spaces(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Scans the text by hand, then converts in one of two ways: short plain numbers by one exact
// division, longer ones or those with an exponent through strtod.
double Val(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t begin = i;  // the sign or the first digit
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool digits = false, point = false;
  uint64_t mantissa = 0;
  int count = 0, fraction = 0;  // digits read, and those after the point
  while (i < n) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      // Nineteen digits always fit in 64 bits. Later ones are only counted, and a count above 15
      // sends the number to strtod, which reads the text itself.
      if (count < 19) mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      ++count;
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++i;
  }
  if (!digits) return 0.0;
  const size_t end = i;
  // An exponent counts only when digits follow it ("5E" reads as 5).
  size_t expSign = 0, expDigits = 0, expEnd = 0;
  // The D marker is accepted like E; the rebuilt text uses 'e' because strtod does not know D.
  if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    // Digits come before the exponent, so a sign's index is never 0, and 0 can stand for "no
    // sign".
    if (j < n && (s[j] == '+' || s[j] == '-')) expSign = j++;
    size_t k = j;
    while (k < n && s[k] >= '0' && s[k] <= '9' && k - j < 4) ++k;
    // At most four exponent digits are taken, enough to reach overflow or zero.
    if (k > j) {
      expDigits = j;
      expEnd = k;
    }
  }
  if (expEnd == 0 && count <= 15) {
    // Both numbers exact, so the one division rounds as reading the text does.
    static constexpr double kPow10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // "12.50" gives 1250 / 100 = 12.5. `fraction` never exceeds `count`, so the index stays inside
    // the table.
    const double v = static_cast<double>(mantissa) / kPow10[fraction];
    return negative ? -v : v;
  }
  // Only the scanned characters go to strtod, so forms it would accept, such as "0x10" or "inf",
  // cannot get through; "0x10" reads as 0.
  std::string num(s.substr(begin, end - begin));
  if (expEnd != 0) {
    num += 'e';
    if (expSign) num += s[expSign];
    num.append(s.substr(expDigits, expEnd - expDigits));
  }
  double v = std::strtod(num.c_str(), nullptr);
  // An overflowing number such as "1E999" reads as 0, not as infinity.
  return std::isfinite(v) ? v : 0.0;
}

int ValInt(std::string_view s) {
  double v = Val(s);
  // The limits are tested before the cast, since casting a double outside the int range is
  // undefined. "-3.9" gives -3.
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

std::string Num(double v) {
  if (!std::isfinite(v)) return "0";
  // Catches negative zero too, which would otherwise print as "-0".
  if (v == 0) return "0";
  // Whole numbers below 10^7 print as their digits.
  if (std::fabs(v) < 1e7 && v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  char buf[48];
  // Seven significant digits: 12345678 becomes "1.234568E+07", and 0.25 becomes "0.25", which
  // loses its zero further down.
  std::snprintf(buf, sizeof buf, "%.7G", v);
  std::string r = buf;
  // Split off an exponent, drop trailing zeros of the mantissa.
  std::string exp;
  size_t e = r.find('E');
  if (e != std::string::npos) {
    // The exponent is set aside so that trimming zeros cannot touch it: the last 0 of "E+10" must
    // stay.
    exp = r.substr(e);
    r = r.substr(0, e);
  }
  if (r.find('.') != std::string::npos) {
    while (!r.empty() && r.back() == '0') r.pop_back();
    if (!r.empty() && r.back() == '.') r.pop_back();
  }
  if (!exp.empty()) {
    // "E+07" form: sign and two digits at least.
    char sign = exp.size() > 1 ? exp[1] : '+';
    int ev = std::atoi(exp.c_str() + 2);
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", sign, ev);
    exp = eb;
  }
  if (text::StartsWith(r, "0.")) r.erase(0, 1);
  else if (text::StartsWith(r, "-0.")) r.erase(1, 1);
  return r + exp;
}

std::string Str(double v) {
  std::string n = Num(v);
  return n[0] == '-' ? n : " " + n;
}

std::string ZeroPad(long v, int width) {
  bool neg = v < 0;
  std::string digits = std::to_string(neg ? -static_cast<long long>(v) : static_cast<long long>(v));
  // The minus sign uses one place: ZeroPad(-7, 3) wants two digits and gives "-07".
  int want = std::max(neg ? width - 1 : width, 1);
  if (static_cast<int>(digits.size()) < want)
    digits.insert(0, static_cast<size_t>(want) - digits.size(), '0');
  return neg ? "-" + digits : digits;
}

}  // namespace text
