// Column views of a record or line for the hot paths of reception: slices
// and comparisons that read the text in place instead of copying it.
// Columns are 1-based as everywhere; a view past the end is shorter or empty.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rxtext {

// Columns from..to inclusive; `to` < 0 means to the end.
inline std::string_view View(std::string_view s, int from, int to = -1) {
  if (from < 1) from = 1;
  size_t start = static_cast<size_t>(from - 1);
  if (start >= s.size()) return {};
  size_t end = to < 0 ? s.size() : std::min(s.size(), static_cast<size_t>(to));
  return end > start ? s.substr(start, end - start) : std::string_view();
}

// True when the text at column `col` is exactly `lit`.
inline bool Is(std::string_view s, int col, std::string_view lit) {
  if (col < 1) return false;
  size_t start = static_cast<size_t>(col - 1);
  if (start + lit.size() > s.size()) return false;
  // The first character settles most tests without a compare of the rest.
  return lit.empty() || (s[start] == lit[0] && s.compare(start, lit.size(), lit) == 0);
}

// The same in capitals (`lit` is written in capitals).
inline bool IsUpper(std::string_view s, int col, std::string_view lit) {
  if (col < 1) return false;
  size_t start = static_cast<size_t>(col - 1);
  if (start + lit.size() > s.size()) return false;
  for (size_t i = 0; i < lit.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[start + i])) != lit[i]) return false;
  return true;
}

inline std::string_view RTrimView(std::string_view s) {
  // Records are mostly blank at the end: eight blanks at a time first.
  size_t n = s.size();
  const char* d = s.data();
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  for (uint64_t w; n >= 8; n -= 8) {
    std::memcpy(&w, d + n - 8, 8);
    if (w != kBlanks) break;
  }
  while (n > 0 && d[n - 1] == ' ') --n;
  return s.substr(0, n);
}

inline std::string_view RightView(std::string_view s, int n) {
  if (n <= 0) return {};
  size_t k = std::min(s.size(), static_cast<size_t>(n));
  return s.substr(s.size() - k);
}

// A 10-character search key at the front of a record.
inline bool KeyAt(const std::string& record, std::string_view key) {
  if (record.size() < 10) return false;
  uint64_t a, b;
  uint16_t c, d;
  std::memcpy(&a, record.data(), 8);
  std::memcpy(&b, key.data(), 8);
  std::memcpy(&c, record.data() + 8, 2);
  std::memcpy(&d, key.data() + 8, 2);
  return a == b && c == d;
}

// A work text borrowed from a spare kept only for its buffer, and handed
// back when the scope ends, so a line's texts need no new buffers. A nested
// borrower (a line processed while another is) simply finds the spare empty.
class Lent {
 public:
  explicit Lent(std::string& spare) : spare_(spare), text(std::move(spare)) { text.clear(); }
  ~Lent() { spare_ = std::move(text); }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;

 private:
  std::string& spare_;

 public:
  std::string text;
};

// The bucket of a 10-character key in a table of `buckets` (a power of two).
inline size_t KeyBucket(std::string_view key, size_t buckets) {
  uint64_t a = 0;
  uint16_t c = 0;
  std::memcpy(&a, key.data(), 8);
  std::memcpy(&c, key.data() + 8, 2);
  uint64_t h = (a ^ (static_cast<uint64_t>(c) << 48) ^ c) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(h >> 40) & (buckets - 1);
}

// The slot holding a 10-character key among records[0..count]: the hinted
// slot when it holds the key, else the first found by a scan (the hint then
// learns it); -1 when none does.
template <typename Records, typename Hints>
int FindKey(const Records& records, int count, std::string_view key, Hints& hints) {
  uint8_t& hint = hints[KeyBucket(key, hints.size())];
  int h = static_cast<int>(hint) - 1;
  if (h >= 0 && h <= count && KeyAt(records[static_cast<size_t>(h)], key)) return h;
  uint64_t a;
  uint16_t c;
  std::memcpy(&a, key.data(), 8);
  std::memcpy(&c, key.data() + 8, 2);
  for (int i = 0; i <= count; ++i) {
    const std::string& r = records[static_cast<size_t>(i)];
    if (r.size() < 10) continue;
    uint64_t ra;
    uint16_t rc;
    std::memcpy(&ra, r.data(), 8);
    std::memcpy(&rc, r.data() + 8, 2);
    if (ra == a && rc == c) {
      hint = static_cast<uint8_t>(i + 1);
      return i;
    }
  }
  return -1;
}

}  // namespace rxtext
